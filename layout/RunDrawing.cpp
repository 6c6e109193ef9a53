/*
 * Measures characters one by one in the painter's current font and turns the widths into advances
 * for drawing or into cells. The painter's style is shared state: RubyReach and DrawBaseMarks
 * apply the one they need, while DrawSpread and WholeTextCells use the one in force, so their
 * caller must apply it first.
 */
#include "layout/RunDrawing.h"

#include "layout/BodyRun.h"
#include "layout/CharWidth.h"
#include "layout/DisplaySettings.h"
#include "layout/SideMarks.h"
#include "layout/TextPainter.h"
#include "layout/TextSelection.h"

#include <algorithm>

namespace orvex {

void DrawSpread(TextPainter& painter, int x, int y, const std::string& text, int extra)
{
    const Byte* p = BytesOf(text);
    const Byte* end = p + text.size();
    std::vector<int> advances(text.size(), 0);
    // The advances run parallel to the bytes: a three-byte character of width 16 with 4 extra
    // stores 20, 0, 0.
    for (const Byte* q = p; q < end; q += CharLength(q, end))
        advances[static_cast<std::size_t>(q - p)] = CharWidth(painter, q, end) + extra;
    painter.Device->ShowSpacedText(x, y, p, static_cast<int>(text.size()), advances.data());
}

void DrawBaseMarks(TextPainter& painter, const DisplaySettings& settings, RunStyle style, int x, int y,
                   const std::string& base, int first, int between, int beyond)
{
    if (!(style & kEmphasis) || base.empty())
        return;
    // The ruby's style may still be in force here, and the base must be measured in its own font.
    painter.ApplyRunStyle(style, settings);
    const Byte* p = BytesOf(base);
    const Byte* end = p + base.size();
    std::vector<int> advances(base.size(), 0);
    for (const Byte* q = p; q < end; q += CharLength(q, end))
        advances[static_cast<std::size_t>(q - p)] = CharWidth(painter, q, end) + between;
    const bool vertical = settings.Vertical != 0;
    DrawEmphasisMarks(painter, settings, style, vertical ? x + beyond : x, vertical ? y : y - beyond, p, end,
                      advances.data(), first);
}

int RubyReach(TextPainter& painter, const DisplaySettings& settings, const std::string& ruby)
{
    if (ruby.empty())
        return 0;
    painter.ApplyRunStyle(kRubyStyle, settings);
    const int h = painter.CurrentMetrics.height;
    // With a maximum width of 10 and a height of 12, this gives 10 in vertical writing and 12 in
    // horizontal.
    return settings.Vertical ? std::min(painter.CurrentMetrics.maxCharWidth, h) : h;
}

int WholeTextCells(const TextRun& run, TextPainter& painter, int pen, std::vector<CharCell>& cells)
{
    const int length = static_cast<int>(run.End - run.Start);
    const int total = length > 0 ? TextAdvance(painter, run.Start, length) : 0;
    int before = 0;
    for (const Byte* p = run.Start; p < run.End;) {
        const Byte* next = p + CharLength(p, run.End);
        // Single advances can add up to more than the whole string's: three of 11 with a total of
        // 30 end at 11, 22 and 30.
        const int after = next < run.End ? std::min(total, before + TextAdvance(painter, p, static_cast<int>(next - p)))
                                         : total;
        cells.push_back({p, next, pen + before, pen + after});
        before = after;
        p = next;
    }
    return total;
}

}  // namespace orvex
