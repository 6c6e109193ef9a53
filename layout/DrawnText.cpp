/*
 * Converts the whole text first, then blanks controls in place: multi-byte UTF-8 holds no byte
 * below 0x20.
 */
#include "layout/DrawnText.h"

namespace orvex {

std::string DrawnTextUtf8(const Byte* bytes, std::size_t count)
{
    std::string text = Cp932ToUtf8(bytes, count);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

}  // namespace orvex
