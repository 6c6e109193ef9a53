// The marks beside a text: emphasis marks of each shape over its characters
// and the lines beside it, drawn by the runs; and their names for the
// terminal modes.
#pragma once

#include "layout/RunStyle.h"
#include "platform/CodePage.h"

#include <string_view>

namespace orvex {

class DisplaySettings;
class TextPainter;

// The character an emphasis shape is drawn as ("﹅", "●", ...).
std::string_view EmphasisMarkText(EmphasisShape shape);
// The shape's name in --lines: "sesame", "black-circle", ...
const char* EmphasisShapeName(EmphasisShape shape);
// A side line's name in --lines: "line", "double-line", ..., with "left-"
// before it on the other side; null for none.
const char* SideLineName(SideLine line, bool left);

// Draws the emphasis marks of `style` over the characters [start, end) of
// a run drawn at (x, y): one mark centred on each character, where ruby
// would stand, in the ruby's size. `advances` (one per byte, as the run was
// drawn; null: each character's own width) and `first`, the room before
// the first character, place them. Leaves the painter in the Ruby style.
void DrawEmphasisMarks(TextPainter& painter, const DisplaySettings& settings, RunStyle style, int x, int y,
                       const Byte* start, const Byte* end, const int* advances, int first);

// Draws the side line of `style` along `length` from `from` of a run at
// (x, y) whose characters are `height` high: right of the text in vertical
// writing and below it in horizontal writing, the other side with
// kSideLineLeft.
void DrawSideLine(TextPainter& painter, const DisplaySettings& settings, RunStyle style, int x, int y, int from,
                  int length, int height);

}  // namespace orvex
