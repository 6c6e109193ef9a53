// Measuring UTF-8 text while lines are built and drawn: characters are
// counted and measured one at a time, whole strings in one call.
#pragma once

#include "platform/Utf8.h"

namespace orvex {

class TextPainter;

// Bytes of the character at `p` (1 to 4, never reaching `end`). `p` must
// lie before `end`.
inline int CharLength(const Byte* p, const Byte* end)
{
    return Utf8CharLength(p, end);
}

// Characters in `length` bytes.
inline int CountChars(const Byte* bytes, int length)
{
    return CountUtf8Chars(bytes, length);
}

// Advance of a byte string in the painter's current font: the width of its
// extent, or the height when the font gives its advance as height.
int TextAdvance(TextPainter& painter, const Byte* bytes, int length);

// A character that takes the narrow cell of a fixed-pitch face: what
// Shift-JIS writes in one byte, and a character Shift-JIS lacks that is not
// East Asian wide (é, ø, ř…), which those faces draw narrow as well. What
// Shift-JIS writes in two bytes (α, Д, ａ…) keeps the wide cell.
bool IsNarrowCellByTable(char32_t c);
inline bool IsNarrowCell(char32_t c)
{
    if (IsNarrowChar(c))
        return true;
    // Kana, CJK punctuation and ideographs, full-width forms: wide whether
    // Shift-JIS has them or not, so most characters of a Japanese line are
    // told without the table. Called for every character the setter measures.
    // Tested without branches (0 or 1 as unsigned, joined by `|`): a line
    // mixes the ranges at every character.
    const auto in = [c](char32_t first, char32_t last) { return static_cast<unsigned>(c - first <= last - first); };
    if ((in(0x2E80, 0x4DBF) | in(0x4E00, 0x9FFF) | in(0xF900, 0xFAFF) | in(0xFF01, 0xFF60) | in(0xFFE0, 0xFFE6)) != 0)
        return false;
    return IsNarrowCellByTable(c);
}

// Advance of the one character at `p` (never reading at or past `end`) in
// the painter's current font: from the metrics for a fixed-pitch font
// (averageCharWidth for a narrow cell, maxCharWidth for any other),
// otherwise measured.
int CharWidth(TextPainter& painter, const Byte* p, const Byte* end);

}  // namespace orvex
