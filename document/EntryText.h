// The title and body of a contents entry as UTF-8, the form the layout, the
// search and the clipboard read. Titles are kept in UTF-8 by the list. A
// body held in Shift-JIS (a mapped Shift-JIS file) is decoded when first
// asked for and kept as long as the parser that holds it; a UTF-8 or ASCII
// body is read where it lies.
#pragma once

#include "document/ContentsEntry.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace orvex {

class ByteSource;

// What an entry reads as. The views stay valid as long as the entry.
struct EntryText {
    // Up to the title's first NUL; for a translated heading whose body opens
    // with its shown line (InternalMarkup.h), that line, marks and all.
    std::string_view title;
    std::string_view body;    // empty when the entry has no body
    std::size_t unshown = 0;  // characters of the body decoded as the geta mark
};

// The entry's text; a Shift-JIS body is decoded on the first call (any
// thread).
EntryText TextOf(const ContentsEntry& entry);

// The bytes (line end included) of the shown title line that opens `body`,
// the entry's body as stored; 0 when it opens with none.
std::size_t ShownTitleLength(const ContentsEntry& entry, std::string_view body);

// A text of the layout (UTF-8) in the form the text of `entry` (may be
// null: Shift-JIS) stores its link names in: to look a link's hot text up
// among them. Reads only the entry, so any thread may ask while its text is
// still being read.
std::string StoredForm(const ContentsEntry* entry, std::string_view utf8);

// Whether `size` bytes are valid UTF-8 throughout.
bool IsValidUtf8(const Byte* text, std::size_t size);

// Decoded bodies, by the bytes they were decoded from. A parser keeps those
// of its text, which never change; entries without a parser (made by tests
// and fuzzers, which fill one buffer again) share one that compares the
// bytes too.
class DecodedBodies {
public:
    explicit DecodedBodies(bool bytesMayChange = false) : m_bytesMayChange(bytesMayChange) {}

    struct Body {
        bool inPlace = false;  // the bytes are UTF-8 (or ASCII) as they are
        // The decoded text in a block of room for the most it could take, of
        // which only what was written is ever touched (so resident).
        std::unique_ptr<char[]> utf8;
        std::size_t size = 0;
        std::size_t unshown = 0;
        std::string source;  // the bytes decoded, when they may change
    };
    // The UTF-8 form of the `length` bytes at `text`, Shift-JIS or (with
    // `utf8`) UTF-8 with invalid sequences, made once (again when they
    // changed). `source` (may be null), which holds the bytes, is told when
    // they are decoded.
    const Body& Of(const Byte* text, int length, bool utf8, ByteSource* source = nullptr);

private:
    const bool m_bytesMayChange;
    std::mutex m_mutex;
    std::map<std::pair<const Byte*, int>, std::unique_ptr<Body>> m_bodies;
};

}  // namespace orvex
