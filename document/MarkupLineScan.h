// Finding, many bytes at a time, the next line of a Shift-JIS text that may
// hold setext markup: the parser looks closely only at those and passes
// over all other lines whole.
#pragma once

#include "platform/CodePage.h"

namespace orvex {

constexpr bool IsLineEndByte(Byte b) { return b == '\n' || b == '\r'; }

// True when a line starting at `p` (< end) may hold markup: it starts with
// "-" or "=" (an underline), "..", "▲" or "△" (81 A3, 81 A2), or with their
// first byte alone at `end`, where the bytes read so far stop.
inline bool MayStartMarkup(const Byte* p, const Byte* end)
{
    const Byte b = *p;
    if (b == '-' || b == '=')
        return true;
    if (b != '.' && b != 0x81)
        return false;
    if (p + 1 == end)
        return true;
    return b == '.' ? p[1] == '.' : (p[1] | 1) == 0xA3;  // A2 or A3
}

// The first p in [from, end) that follows a CR or LF and where
// MayStartMarkup holds, or null. from[-1] is read: `from` lies after the
// start of the bytes.
const Byte* FindMarkupLine(const Byte* from, const Byte* end);

// The same, comparing at most `width` bytes at once (1, 16 or 32; a width
// the machine lacks falls back to a narrower one), so tests reach each form.
const Byte* FindMarkupLine(const Byte* from, const Byte* end, int width);

}  // namespace orvex
