#include "document/TextSource.h"

#include "document/DecodingSource.h"
#include "document/MemorySource.h"
#include "document/NotationSource.h"
#include "document/TextDecoder.h"

#include <algorithm>
#include <new>
#include <string>

namespace orvex {

TextSource::TextSource(std::unique_ptr<ByteSource> raw, bool rawWhole, std::size_t rawLimit,
                       const TextOptions& options, const WakeEvent* stop)
{
    if (!raw || !raw->IsValid()) {
        m_source = std::move(raw);
        return;
    }
    EncodingChoice choice = options.encoding;
    if (choice.automatic && rawWhole) {
        // A whole text is judged at once; only a stream decides as it comes.
        const EncodingGuess guess = GuessEncoding(raw->Data(), raw->Size(), true);
        choice = EncodingChoice{false, guess.encoding};
    }
    if (!choice.automatic && choice.encoding == TextEncoding::ShiftJis) {
        m_source = std::move(raw);
    } else if (!choice.automatic && choice.encoding == TextEncoding::Utf8 && rawWhole) {
        // A whole UTF-8 text is read where it lies, past its byte-order mark.
        const Byte* data = raw->Data();
        if (raw->Size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
            m_skip = 3;
        m_encoding = TextEncoding::Utf8;
        m_utf8 = true;
        m_source = std::move(raw);
    } else {
        auto decoder = std::unique_ptr<DecodingSource>(
            new (std::nothrow) DecodingSource(std::move(raw), choice, rawLimit, rawWhole));
        m_decoder = decoder.get();
        m_source = std::move(decoder);
        rawLimit = DecodingSource::MostBytes(rawLimit, true);
    }
    if (!m_source || !m_source->IsValid())
        return;

    bool notation = !options.format.automatic && options.format.format == TextFormat::Notation;
    if (options.format.automatic) {
        // Judged by what is there without waiting: a file's first piece, or
        // what a pipe has brought so far.
        if (m_source->Size() == 0)
            m_source->ReadMore();
        while (m_source->Size() < 0x10000 && m_source->HasWaitingBytes() && m_source->ReadMore()) {
        }
        const Byte* data = m_source->Data() + std::min<std::size_t>(m_skip, m_source->Size());
        const std::size_t size = m_source->Size() - std::min<std::size_t>(m_skip, m_source->Size());
        if (HoldsUtf8()) {
            // The notation's marks are looked for in Shift-JIS.
            const std::size_t sample = std::min<std::size_t>(size, 0x10000);
            std::string sjis(MaxDecodedSize(sample), '\0');
            const DecodeResult r =
                DecodeToShiftJis(TextEncoding::Utf8, data, sample, false, reinterpret_cast<Byte*>(sjis.data()));
            notation = LooksLikeNotation(reinterpret_cast<const Byte*>(sjis.data()), r.written);
        } else {
            notation = LooksLikeNotation(data, size);
        }
    }
    if (!notation)
        return;
    if (HoldsUtf8()) {
        // The translator reads Shift-JIS: the UTF-8 text is converted again.
        auto sjis = std::unique_ptr<DecodingSource>(new (std::nothrow) DecodingSource(
            std::move(m_source), EncodingChoice{false, TextEncoding::Utf8}, rawLimit, false, false));
        if (!sjis)
            return;
        m_toShiftJis = sjis.get();
        m_source = std::move(sjis);
        m_utf8 = false;
    }
    auto translator = std::unique_ptr<NotationSource>(new (std::nothrow) NotationSource(std::move(m_source), stop));
    m_notation = translator.get();
    m_source = std::move(translator);
}

std::unique_ptr<TextSource> TextSource::Sharing(const TextSource& first)
{
    std::unique_ptr<TextSource> text(new (std::nothrow) TextSource());
    if (!text)
        return nullptr;
    text->m_first = &first;
    const ByteSource* bytes = first.Get();
    text->m_source.reset(new (std::nothrow) MemorySource(
        std::string_view(reinterpret_cast<const char*>(bytes->Data()), bytes->Size())));
    return text->m_source ? std::move(text) : nullptr;
}

bool TextSource::FormDecided() const
{
    if (m_first)
        return m_first->FormDecided();
    return !m_decoder || m_decoder->IsDecided();
}

bool TextSource::HoldsUtf8() const
{
    if (m_first)
        return m_first->HoldsUtf8();
    if (m_notation || m_toShiftJis)
        return false;
    return m_utf8 || (m_decoder && m_decoder->HoldsUtf8());
}

TextFacts TextSource::Facts() const
{
    if (m_first)
        return m_first->Facts();
    TextFacts facts;
    facts.encoding = m_decoder ? m_decoder->Encoding() : m_encoding;
    facts.unshown = m_decoder ? m_decoder->Unshown() : 0;
    if (m_toShiftJis)
        facts.unshown += m_toShiftJis->Unshown();
    if (m_notation) {
        facts.format = TextFormat::Notation;
        facts.unshown += m_notation->Unshown();
    }
    return facts;
}

}  // namespace orvex
