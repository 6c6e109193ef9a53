// An entry's whole text as a screen reader reads it: what a selection of
// the whole entry copies (layout/CopiedText.h: title, line breaks, ruby as
// base《ruby》, no markup), counted in Unicode characters, with the place
// (TextOffsets.h) each character comes from. It is made from the entry's
// text, not from its lines, so a part not laid out yet has its characters
// and offsets too.
#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

struct ContentsEntry;

class ReaderText {
public:
    ReaderText() = default;
    // The text of `entry`, its markers read as the layout reads them. A
    // stop requested through `stop` ends it early (the text is then of no use).
    ReaderText(const ContentsEntry& entry, bool twoByteMarkers, std::stop_token stop = {});
    // Any UTF-8 text whose characters take the places `places` (one a
    // character, never decreasing), and `end` the place after the last.
    ReaderText(std::string utf8, std::vector<long long> places, long long end);

    const std::string& Utf8() const { return m_utf8; }
    int CharacterCount() const { return static_cast<int>(m_places.size()); }
    // Characters [from, to) as UTF-8, both clamped to the text.
    std::string_view Slice(int from, int to) const;
    // The character at `offset` (0 outside the text).
    char32_t CharacterAt(int offset) const;
    // Where character `offset` starts in Utf8(); its size at the end.
    std::size_t ByteOf(int offset) const;
    // The place of character `offset`; the end place at or past the end.
    long long PlaceOf(int offset) const;
    // The first character whose place is `place` or after it: the offset of
    // the character starting at that place.
    int OffsetOf(long long place) const;
    // Whether character `offset` has no bytes of its own: a ruby's text or
    // its brackets, which share the place where the base ends.
    bool IsAnnotation(int offset) const;

private:
    void IndexBytes();

    std::string m_utf8;
    std::vector<std::size_t> m_bytes;  // where each character starts, then the size
    std::vector<long long> m_places;   // each character's place
    long long m_end = 0;
};

}  // namespace orvex
