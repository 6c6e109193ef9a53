// Finding, many bytes at a time, the next line of a Shift-JIS or UTF-8 text
// that may hold setext markup: the parser looks closely only at those and
// passes over all other lines whole.
#pragma once

#include "platform/CodePage.h"

namespace orvex {

constexpr bool IsLineEndByte(Byte b)
{
    return b == '\n' || b == '\r';
}

// True when a line starting at `p` (< end) may hold markup: it starts with
// "-" or "=" (an underline), "..", "▲" or "△" (81 A3, 81 A2 in Shift-JIS;
// in UTF-8, with `utf8`, E2 96 B2 and E2 96 B3, of which the first two bytes
// are looked at), or with their first byte alone at `end`, where the bytes
// read so far stop.
inline bool MayStartMarkup(const Byte* p, const Byte* end, bool utf8 = false)
{
    const Byte b = *p;
    if (b == '-' || b == '=')
        return true;
    const Byte lead = utf8 ? 0xE2 : 0x81;
    if (b != '.' && b != lead)
        return false;
    if (p + 1 == end)
        return true;
    return b == '.' ? p[1] == '.' : utf8 ? p[1] == 0x96 : (p[1] | 1) == 0xA3;  // 96; A2 or A3
}

// The first p in [from, end) that follows a CR or LF and where
// MayStartMarkup holds, or null. from[-1] is read: `from` lies after the
// start of the bytes.
const Byte* FindMarkupLine(const Byte* from, const Byte* end, bool utf8 = false);

// The same, comparing at most `width` bytes at once (1, 16 or 32; a width
// the machine lacks falls back to a narrower one), so tests reach each form.
const Byte* FindMarkupLine(const Byte* from, const Byte* end, int width, bool utf8);

}  // namespace orvex
