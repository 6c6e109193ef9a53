#include "document/TextSource.h"

#include "document/DecodingSource.h"
#include "document/MemorySource.h"
#include "document/NotationSource.h"
#include "document/TextDecoder.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <new>
#include <string>

namespace orvex {

namespace {

// The encoding of a stream's first bytes, read as they come for a moment at
// most in all, so that a writer that pauses never holds the text back long.
// Guessed again each time the bytes have doubled, so a stream of many small
// pieces costs no more than one guess over them all.
EncodingGuess GuessArrived(ByteSource& raw)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCutOffWaitMs);
    bool ended = raw.Size() == 0 && !raw.ReadMore();
    std::size_t guessed = 0;  // bytes the last guess looked at
    for (;;) {
        const std::size_t size = raw.Size();
        if (ended || size >= kGuessWindow || size >= 2 * guessed) {
            const EncodingGuess guess = GuessEncoding(raw.Data(), size, ended);
            if (guess.settled || ended || size >= kGuessWindow)
                return guess;
            guessed = size;
        }
        if (!raw.HasWaitingBytes()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0 || !raw.WaitForInput(static_cast<int>(left.count())))
                return GuessEncoding(raw.Data(), raw.Size(), false);
        }
        ended = !raw.ReadMore();
    }
}

}  // namespace

TextSource::TextSource(std::unique_ptr<ByteSource> raw, bool rawWhole, std::size_t rawLimit, const TextOptions& options,
                       const WakeEvent* stop)
{
    if (!raw || !raw->IsValid()) {
        m_source = std::move(raw);
        return;
    }
    EncodingChoice choice = options.encoding;
    bool inPlace = rawWhole;  // a UTF-8 text may be read where it lies
    if (choice.automatic && rawWhole) {
        // A whole text is judged at once; only a stream decides as it comes.
        const EncodingGuess guess = GuessEncoding(raw->Data(), raw->Size(), true);
        choice = EncodingChoice{false, guess.encoding};
    } else if (choice.automatic) {
        // A stream whose first bytes settle it as Shift-JIS or UTF-8 is read
        // as it comes, with no copy; any other is decoded, deciding as it
        // comes.
        const EncodingGuess guess = GuessArrived(*raw);
        if (guess.settled && guess.bomLength == 0 &&
            (guess.encoding == TextEncoding::ShiftJis || guess.encoding == TextEncoding::Utf8)) {
            choice = EncodingChoice{false, guess.encoding};
            inPlace = true;
        }
    }
    if (!choice.automatic && choice.encoding == TextEncoding::ShiftJis) {
        m_source = std::move(raw);
    } else if (!choice.automatic && choice.encoding == TextEncoding::Utf8 && inPlace) {
        // A whole UTF-8 text is read where it lies, past its byte-order mark.
        const Byte* data = raw->Data();
        if (raw->Size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
            m_skip = 3;
        m_encoding = TextEncoding::Utf8;
        m_utf8 = true;
        m_source = std::move(raw);
    } else {
        auto decoder = std::unique_ptr<DecodingSource>(new (std::nothrow)
                                                           DecodingSource(std::move(raw), choice, rawLimit, rawWhole));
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
        while (m_source->Size() < 0x10000 && m_source->HasWaitingBytes() && m_source->ReadMore()) {}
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
    if (translator && !options.keepWholeText)
        translator->KeepOnlyUnread();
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
    text->m_source.reset(
        new (std::nothrow) MemorySource(std::string_view(reinterpret_cast<const char*>(bytes->Data()), bytes->Size())));
    return text->m_source ? std::move(text) : nullptr;
}

bool TextSource::KeepsWholeText() const
{
    return m_first ? m_first->KeepsWholeText() : !m_notation || m_notation->KeepsWholeText();
}

std::size_t TextSource::TranslatedLength(const Byte* text, std::size_t length) const
{
    if (m_first)
        return m_first->TranslatedLength(text, length);
    return m_notation ? m_notation->ShiftJisLengthOf(text, length) : ShiftJisLength(text, length);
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
    if (!text || text < data || length > m_decoder->Size() ||
        static_cast<std::size_t>(text - data) > m_decoder->Size() - length)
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
