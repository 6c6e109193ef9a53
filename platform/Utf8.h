// Reading UTF-8 text one character at a time. Texts are UTF-8 from the
// decoder on, so these expect valid UTF-8; a byte that starts no whole
// sequence still counts as a character of one byte, so no reader ever runs
// past the end or stalls.
#pragma once

#include <cstddef>
#include <string>

namespace orvex {

using Byte = unsigned char;

// Bytes of the character at `p` (1 to 4); 1 for a byte that starts no whole
// sequence before `end`. `p` must lie before `end`.
inline int Utf8CharLength(const Byte* p, const Byte* end)
{
    const Byte b = *p;
    if (b < 0x80)
        return 1;
    const int length = b >= 0xF0 ? (b <= 0xF4 ? 4 : 0) : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (length == 0 || end - p < length)
        return 1;
    for (int i = 1; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 1;
    return length;
}

// The character at `p` and its length in `length`; a byte that starts no
// whole sequence reads as itself (below 0x100).
inline char32_t Utf8CharAt(const Byte* p, const Byte* end, int& length)
{
    // Most characters of a Japanese text take three bytes: those first, by
    // the same test as below.
    if ((*p & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        length = 3;
        return static_cast<char32_t>(*p & 0x0F) << 12 | static_cast<char32_t>(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    }
    length = Utf8CharLength(p, end);
    if (length == 1)
        return *p;
    char32_t c = *p & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        c = c << 6 | (p[i] & 0x3F);
    return c;
}

// Start of the character before `p`, never before `start`.
inline const Byte* Utf8CharPrev(const Byte* start, const Byte* p)
{
    if (p <= start)
        return start;
    const Byte* q = p - 1;
    // Back over at most three continuation bytes, then check that the lead
    // found really spans up to `p`.
    for (int i = 0; i < 3 && q > start && (*q & 0xC0) == 0x80; ++i)
        --q;
    return q + Utf8CharLength(q, p) == p ? q : p - 1;
}

// Characters in `length` bytes.
int CountUtf8Chars(const Byte* bytes, int length);

// Appends the UTF-8 form of `c` (below 0x110000).
void AppendUtf8(std::string& out, char32_t c);

// A character that Shift-JIS writes in one byte: ASCII and the half-width
// katakana. Fixed-pitch faces give it the narrow cell, every other character
// the wide one.
constexpr bool IsNarrowChar(char32_t c)
{
    return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
}

}  // namespace orvex
