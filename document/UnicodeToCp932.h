// The Shift-JIS (code page 932) form of Unicode characters, from constant
// tables worked out at compile time.
#pragma once

#include "platform/CodePage.h"

#include <cstdint>

namespace orvex {

// The geta mark "〓", drawn for a character that cannot be shown.
constexpr Byte kGetaLead = 0x81;
constexpr Byte kGetaTrail = 0xAC;

// The code page 932 code of `c`: below 0x100 a one-byte character, else a
// lead byte (high) and a trail byte (low); 0 when code page 932 has no form
// for it (U+0000 itself maps to 0 as well, so callers pass it through).
std::uint16_t UnicodeToCp932(char32_t c);

// The table UnicodeToCp932 reads: 0x10000 codes, one per character of the
// Basic Multilingual Plane. Lives as long as the process.
const std::uint16_t* Cp932FromUnicodeTable();

// The characters of code page 932: a one-byte code at its byte, a pair at
// lead << 8 | trail; 0 where it defines none (and at 0, U+0000). Lives as
// long as the process.
const char32_t* Cp932ToUnicodeTable();

// A character of code page 932 in UTF-8, four bytes to copy at once: its
// bytes, then its length (1 to 3; 0 where code page 932 defines none).
struct Cp932Utf8 {
    Byte bytes[3];
    Byte length;
};

// The characters of Cp932ToUnicodeTable in UTF-8, at the same places. Lives
// as long as the process.
const Cp932Utf8* Cp932ToUtf8Table();

// True when the two bytes form a character code page 932 defines.
bool IsCp932Pair(Byte lead, Byte trail);

// The Unicode character of a JIS X 0213 code, plane 1 or 2, row and cell
// 1..94; 0 when there is none.
char32_t Jisx0213ToUnicode(int plane, int row, int cell);

// The Unicode character of a three-byte EUC-JP sequence 0x8F b1 b2; 0 when
// there is none.
char32_t EucJpSupplementToUnicode(Byte b1, Byte b2);

// Writes the code page 932 bytes of `code` (from UnicodeToCp932) at `out`,
// or the geta mark when `code` is 0; returns the bytes written.
inline int PutCp932(std::uint16_t code, Byte* out)
{
    if (code == 0) {
        out[0] = kGetaLead;
        out[1] = kGetaTrail;
        return 2;
    }
    if (code < 0x100) {
        out[0] = static_cast<Byte>(code);
        return 1;
    }
    out[0] = static_cast<Byte>(code >> 8);
    out[1] = static_cast<Byte>(code);
    return 2;
}

}  // namespace orvex
