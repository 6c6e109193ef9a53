#include "document/EntryText.h"

#include "document/SetextParser.h"
#include "document/TextDecoder.h"
#include "document/TextEncoding.h"

#include <cstring>

namespace orvex {

const DecodedBodies::Body& DecodedBodies::Of(const Byte* text, int length)
{
    std::lock_guard lock(m_mutex);
    std::unique_ptr<Body>& body = m_bodies[{text, length}];
    const auto size = static_cast<std::size_t>(length);
    if (body && m_bytesMayChange && std::memcmp(body->source.data(), text, size) != 0)
        body.reset();
    if (!body) {
        body = std::make_unique<Body>();
        body->unshown = AppendShiftJisAsUtf8(body->utf8, text, size);
        if (m_bytesMayChange)
            body->source.assign(reinterpret_cast<const char*>(text), size);
    }
    return *body;
}

EntryText TextOf(const ContentsEntry& entry)
{
    EntryText text;
    text.title = std::string_view(entry.m_title.data(), entry.m_title.data() ? std::strlen(entry.m_title.data()) : 0);
    if (!entry.m_text || entry.m_length <= 0)
        return text;
    const auto length = static_cast<std::size_t>(entry.m_length);
    if (FindNonAscii(entry.m_text, length) == length) {
        text.body = std::string_view(reinterpret_cast<const char*>(entry.m_text), length);
        return text;
    }
    // Entries without a parser (tests, and what a fuzzer makes) share one
    // store; a document's entries all have their parser.
    static DecodedBodies shared(true);
    DecodedBodies& bodies = entry.m_parser ? entry.m_parser->DecodedBodyStore() : shared;
    const DecodedBodies::Body& body = bodies.Of(entry.m_text, entry.m_length);
    text.body = body.utf8;
    text.unshown = body.unshown;
    return text;
}

std::string StoredForm(const SetextParser* parser, std::string_view utf8)
{
    (void)parser;  // every parser stores Shift-JIS
    return Utf8ToCp932(utf8);
}

}  // namespace orvex
