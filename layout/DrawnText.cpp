/*
 * Walks the bytes one UTF-8 sequence at a time, copying whole sequences and substituting bytes
 * that cannot be drawn.
 */
#include "layout/DrawnText.h"

namespace orvex {

std::string DrawnTextUtf8(const Byte* bytes, std::size_t count)
{
    std::string text;
    // A starting size only: each stray byte grows to three.
    text.reserve(count);
    const Byte* end = bytes + count;
    for (const Byte* p = bytes; p < end;) {
        const int length = Utf8CharLength(p, end);
        if (*p < 0x20)
            text += ' ';
        else if (length == 1 && *p >= 0x80)
            text += "\xEF\xBF\xBD";
        else
            text.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
        p += length;
    }
    return text;
}

}  // namespace orvex
