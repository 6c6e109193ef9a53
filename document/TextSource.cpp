#include "document/TextSource.h"

#include "document/DecodingSource.h"
#include "document/MemorySource.h"
#include "document/NotationSource.h"
#include "document/TextDecoder.h"

#include <new>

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
    } else {
        auto decoder = std::unique_ptr<DecodingSource>(
            new (std::nothrow) DecodingSource(std::move(raw), choice, rawLimit, rawWhole));
        m_decoder = decoder.get();
        m_source = std::move(decoder);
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
        notation = LooksLikeNotation(m_source->Data(), m_source->Size());
    }
    if (!notation)
        return;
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
