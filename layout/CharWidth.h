// Measuring Shift-JIS text while lines are built and drawn: characters are
// counted and measured one at a time, whole strings in one call.
#pragma once

#include "platform/CodePage.h"

namespace orvex {

class TextPainter;

// Bytes of the character at `p`: 2 for a lead byte followed by a byte
// before `end`, else 1. `p` must lie before `end`.
inline int CharLength(const Byte* p, const Byte* end) { return IsLeadByte(*p) && end - p >= 2 ? 2 : 1; }

// Characters in `length` bytes: a lead byte and its follower count as one.
int CountChars(const Byte* bytes, int length);

// Advance of a byte string in the painter's current font: the width of its
// extent, or the height when the font gives its advance as height.
int TextAdvance(TextPainter& painter, const Byte* bytes, int length);

// Advance of the one character at `p` (never reading at or past `end`) in
// the painter's current font: from the metrics for a fixed-pitch font
// (averageCharWidth for one byte, maxCharWidth for two), otherwise measured.
int CharWidth(TextPainter& painter, const Byte* p, const Byte* end);

}  // namespace orvex
