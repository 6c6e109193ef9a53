// Converting text in one of the known encodings to UTF-8, a piece at a
// time, as it arrives.
#pragma once

#include "document/TextEncoding.h"

#include <cstddef>
#include <string>

namespace orvex {

struct DecodeResult {
    std::size_t consumed = 0;  // input bytes converted
    std::size_t written = 0;   // bytes written
    std::size_t unshown = 0;   // characters written as the geta mark
};

// The most bytes DecodeToUtf8 writes for `size` input bytes: a byte that
// starts no character becomes a mark of three.
constexpr std::size_t MaxUtf8DecodedSize(std::size_t size)
{
    return 3 * size + 4;
}

// Converts the whole characters of `size` bytes at `in` to UTF-8 at `out`,
// which has room for MaxUtf8DecodedSize(size) bytes. A sequence cut off at
// the end is left unconsumed for the next call, unless `final`: then it
// becomes a geta mark. Every character is kept: only a sequence that is
// invalid in the encoding (an undefined code among them) becomes a geta
// mark ("〓") and is counted. UTF-8 input is checked and copied.
DecodeResult DecodeToUtf8(TextEncoding encoding, const Byte* in, std::size_t size, bool final, Byte* out);

// The geta mark "〓" in UTF-8, drawn for a character that cannot be shown.
inline constexpr char kGetaUtf8[] = "\xE3\x80\x93";

// Appends the UTF-8 form of `size` Shift-JIS bytes to `out`. A byte sequence
// code page 932 does not define (a lead byte without its trail byte
// included) becomes one geta mark; returns how many did.
std::size_t AppendShiftJisAsUtf8(std::string& out, const Byte* in, std::size_t size);

}  // namespace orvex
