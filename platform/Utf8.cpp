/*
 * Counts characters by stepping over whole sequences and turns code points into one to four bytes.
 */
#include "platform/Utf8.h"

namespace orvex {

int CountUtf8Chars(const Byte* bytes, int length)
{
    int count = 0;
    const Byte* end = bytes + length;
    // Utf8CharLength gives at least 1, so damaged text still ends the loop.
    for (const Byte* p = bytes; p < end; p += Utf8CharLength(p, end))
        ++count;
    return count;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+3013 gives E3 80 93: the top 4 bits, then 6 and 6.
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace orvex
