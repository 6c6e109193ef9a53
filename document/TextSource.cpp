#include "document/TextSource.h"

#include "document/DecodingSource.h"

#include <new>

namespace orvex {

TextSource::TextSource(std::unique_ptr<ByteSource> raw, bool rawWhole, std::size_t rawLimit,
                       const TextOptions& options)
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
        return;
    }
    auto decoder = std::unique_ptr<DecodingSource>(
        new (std::nothrow) DecodingSource(std::move(raw), choice, rawLimit, rawWhole));
    m_decoder = decoder.get();
    m_source = std::move(decoder);
}

TextFacts TextSource::Facts() const
{
    TextFacts facts;
    facts.encoding = m_decoder ? m_decoder->Encoding() : m_encoding;
    facts.unshown = m_decoder ? m_decoder->Unshown() : 0;
    return facts;
}

}  // namespace orvex
