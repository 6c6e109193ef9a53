#include "document/EntryText.h"

#include "document/InternalMarkup.h"
#include "document/SetextParser.h"
#include "document/TextDecoder.h"
#include "document/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orvex {

const DecodedBodies::Body& DecodedBodies::Of(const Byte* text, int length, bool utf8, ByteSource* source)
{
    std::lock_guard lock(m_mutex);
    std::unique_ptr<Body>& body = m_bodies[{text, length}];
    const auto size = static_cast<std::size_t>(length);
    if (body && m_bytesMayChange && std::memcmp(body->source.data(), text, size) != 0)
        body.reset();
    if (body)
        return *body;
    body = std::make_unique<Body>();
    if (m_bytesMayChange)
        body->source.assign(reinterpret_cast<const char*>(text), size);
    const std::size_t ascii = FindNonAscii(text, size);
    if (ascii == size || (utf8 && IsValidUtf8(text + ascii, size - ascii))) {
        body->inPlace = true;  // read where it lies
    } else {
        // Each byte sequence that reads as no character becomes a geta mark.
        body->utf8.reset(new (std::nothrow) char[MaxUtf8DecodedSize(size)]);
        if (body->utf8) {
            const DecodeResult r = DecodeToUtf8(utf8 ? TextEncoding::Utf8 : TextEncoding::ShiftJis, text, size, true,
                                                reinterpret_cast<Byte*>(body->utf8.get()));
            body->size = r.written;
            body->unshown = r.unshown;
            // Only the decoded form is read from now on.
            if (source)
                source->Decoded(text, size);
        }
    }
    return *body;
}

std::size_t ShownTitleLength(const ContentsEntry& entry, std::string_view body)
{
    if (!entry.m_parser || !entry.m_parser->IsTranslated() || body.size() < kLineMarkerLength ||
        body[0] != static_cast<char>(kLineMarker) ||
        (body[1] != static_cast<char>(kHeadingKind) && body[1] != static_cast<char>(kWindowHeadingKind)))
        return 0;
    std::size_t end = std::min(body.find_first_of("\r\n"), body.size());
    if (end < body.size())
        end += body.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    return end;
}

EntryText TextOf(const ContentsEntry& entry)
{
    EntryText text;
    text.title = std::string_view(entry.m_title.data(), entry.m_title.data() ? std::strlen(entry.m_title.data()) : 0);
    if (!entry.m_text || entry.m_length <= 0)
        return text;
    // The "(empty)" of a placeholder is in UTF-8 (the words or the window's).
    const bool utf8 = entry.HasEmptyBody() || entry.m_utf8Body;
    // Entries without a parser (tests, and what a fuzzer makes) share one
    // store; a document's entries all have their parser.
    static DecodedBodies shared(true);
    DecodedBodies& bodies = entry.m_parser ? entry.m_parser->DecodedBodyStore() : shared;
    const DecodedBodies::Body& body = bodies.Of(entry.m_text, entry.m_length, utf8,
                                                entry.m_parser ? entry.m_parser->Source() : nullptr);
    if (body.inPlace)
        text.body = std::string_view(reinterpret_cast<const char*>(entry.m_text),
                                     static_cast<std::size_t>(entry.m_length));
    else
        text.body = std::string_view(body.utf8.get(), body.size);
    text.unshown = body.unshown;
    // A translated heading's title line as the page shows it (marks and
    // all) may open its body: it stands for the plain title there.
    if (const std::size_t shown = ShownTitleLength(entry, text.body); shown > 0) {
        text.title = text.body.substr(0, std::min(text.body.find_first_of("\r\n"), text.body.size()));
        text.body.remove_prefix(shown);
    }
    return text;
}

std::string StoredForm(const ContentsEntry* entry, std::string_view utf8)
{
    if (entry && entry->m_utf8Body)
        return std::string(utf8);
    return Utf8ToCp932(utf8);
}

bool IsValidUtf8(const Byte* text, std::size_t size)
{
    const Byte* end = text + size;
    for (const Byte* p = text; p < end;) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = Utf8SequenceLength(*p);
        if (length == 0 || end - p < length)
            return false;
        char32_t c = *p & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = c << 6 | (p[i] & 0x3F);
        }
        if (c < Utf8SequenceMinimum(length) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

}  // namespace orvex
