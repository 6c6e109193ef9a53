// Converting text in one of the known encodings to Shift-JIS, a piece at a
// time, as it arrives.
#pragma once

#include "document/TextEncoding.h"

#include <cstddef>

namespace orvex {

struct DecodeResult {
    std::size_t consumed = 0;  // input bytes converted
    std::size_t written = 0;   // Shift-JIS bytes written
    std::size_t unshown = 0;   // characters written as the geta mark
};

// The most bytes DecodeToShiftJis writes for `size` input bytes.
constexpr std::size_t MaxDecodedSize(std::size_t size) { return 2 * size + 2; }

// Converts the whole characters of `size` bytes at `in` to `out`, which has
// room for MaxDecodedSize(size) bytes. A sequence cut off at the end is left
// unconsumed for the next call, unless `final`: then it too becomes a geta
// mark. A character Shift-JIS cannot hold and a sequence that is invalid in
// the encoding each become one geta mark ("〓") and are counted. Shift-JIS
// input is copied as it is.
DecodeResult DecodeToShiftJis(TextEncoding encoding, const Byte* in, std::size_t size, bool final, Byte* out);

}  // namespace orvex
