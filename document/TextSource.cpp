#include "document/TextSource.h"

#include "document/DecodingSource.h"
#include "document/MemorySource.h"
#include "document/NotationSource.h"
#include "document/TextDecoder.h"

#include <algorithm>
#include <functional>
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
        rawLimit = DecodingSource::MostBytes(rawLimit);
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
            notation = LooksLikeNotation(data, size);
        } else {
            // The notation's marks are looked for in UTF-8.
            std::string utf8;
            AppendShiftJisAsUtf8(utf8, data, std::min<std::size_t>(size, 0x10000));
            notation = LooksLikeNotation(reinterpret_cast<const Byte*>(utf8.data()), utf8.size());
        }
    }
    if (!notation)
        return;
    // The translator reads UTF-8, a Shift-JIS text decoded a line at a time;
    // a UTF-8 text's byte-order mark is read by it, so nothing is skipped.
    const DecodingSource* decoder = m_decoder;
    const bool rawShiftJis = !m_decoder && !m_utf8;
    std::function<bool()> innerShiftJis;
    if (decoder)
        innerShiftJis = [decoder] { return !decoder->HoldsUtf8(); };
    else if (rawShiftJis)
        innerShiftJis = [] { return true; };
    m_skip = 0;
    auto translator = std::unique_ptr<NotationSource>(
        new (std::nothrow) NotationSource(std::move(m_source), stop, std::move(innerShiftJis)));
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

std::string_view TextSource::TextName() const
{
    if (m_first)
        return m_first->TextName();
    return m_notation ? std::string_view(m_notation->TextName()) : std::string_view();
}

bool TextSource::HoldsUtf8() const
{
    if (m_first)
        return m_first->HoldsUtf8();
    if (m_notation)
        return true;
    return m_utf8 || (m_decoder && m_decoder->HoldsUtf8());
}

std::size_t TextSource::DecodedLength(const Byte* text, std::size_t length) const
{
    const Byte* data = m_decoder->Data();
    if (!text || text < data || length > m_decoder->Size() || static_cast<std::size_t>(text - data) > m_decoder->Size() - length)
        return length;
    return m_decoder->SourceLength(static_cast<std::size_t>(text - data), length);
}

TextFacts TextSource::Facts() const
{
    if (m_first)
        return m_first->Facts();
    TextFacts facts;
    facts.encoding = m_decoder ? m_decoder->Encoding() : m_encoding;
    facts.unshown = m_decoder ? m_decoder->Unshown() : 0;
    if (m_notation) {
        facts.format = TextFormat::Notation;
        facts.unshown += m_notation->Unshown();
    }
    return facts;
}

}  // namespace orvex
