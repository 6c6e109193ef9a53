// What the rule sets share to draw runs and to say where the characters of
// a drawn run stand.
#pragma once

#include "layout/RunStyle.h"
#include "platform/CodePage.h"

#include <string>
#include <vector>

namespace orvex {

struct CharCell;
class DisplaySettings;
class TextPainter;
class TextRun;

inline const Byte* BytesOf(const std::string& s)
{
    return reinterpret_cast<const Byte*>(s.data());
}

// Draws `text` with every character's own width plus `extra` after it.
void DrawSpread(TextPainter& painter, int x, int y, const std::string& text, int extra);

// Emphasis marks over a ruby run's base, whose characters stand `first`
// along and `between` apart, `beyond` further out than on plain text (past
// the ruby). Leaves the painter in the Ruby style.
void DrawBaseMarks(TextPainter& painter, const DisplaySettings& settings, RunStyle style, int x, int y,
                   const std::string& base, int first, int between, int beyond);

// How far out a ruby reaches from its base: its em across in vertical
// writing, its height in horizontal writing; 0 without ruby text.
int RubyReach(TextPainter& painter, const DisplaySettings& settings, const std::string& ruby);

// The cells of a text run drawn as one string from `pen`, in the painter's
// current font: each character at its own advance (measured once per
// character and font), the last one ending where the whole string does.
// Returns the run's advance.
int WholeTextCells(const TextRun& run, TextPainter& painter, int pen, std::vector<CharCell>& cells);

}  // namespace orvex
