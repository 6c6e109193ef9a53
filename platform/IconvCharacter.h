// The one character a few bytes convert to by an open iconv descriptor: for
// tables and rare characters looked up one at a time.
#pragma once

#include <cstddef>
#include <cstring>
#include <iconv.h>

namespace orvex {

// The character the `length` (at most 8) bytes at `bytes` convert to by `cd`,
// opened to "UTF-32LE"; 0 when `cd` is not open or the bytes are not exactly
// one character.
inline char32_t ConvertedCharacter(iconv_t cd, const char* bytes, std::size_t length)
{
    if (cd == reinterpret_cast<iconv_t>(-1) || length > 8)
        return 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[8];
    std::memcpy(in, bytes, length);
    char32_t out[2] = {0, 0};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    std::size_t left = length;
    std::size_t room = sizeof out;
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0 ||
        room != sizeof out - sizeof(char32_t))
        return 0;
    return out[0];
}

}  // namespace orvex
