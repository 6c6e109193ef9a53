/*
 * Maps symbol-face bytes to UTF-8 one at a time, never pairing lead and trail bytes.
 */
#include "layout/FontTypes.h"

namespace orvex {

std::string SymbolTextUtf8(const unsigned char* bytes, int count)
{
    // The quote marker D8 20 becomes the arrow and a space, four bytes from two.
    std::string text;
    for (int i = 0; i < count; ++i) {
        const unsigned char b = bytes[i];
        if (b == 0x6C)
            text += "\u25CF";  // ●
        else if (b == 0xD8)
            text += "\u27A2";  // ➢
        else if (b >= 0x20 && b < 0x7F)
            text += static_cast<char>(b);
        else
            text += ' ';
    }
    return text;
}

}  // namespace orvex
