/*
 * Draws what accompanies a run of text, emphasis marks over its characters and a line along its
 * side, and names both. The style word selects the mark and the line, and settings.Vertical swaps
 * the axes. Both drawing functions read painter.CurrentMetrics, so the run's own style must still
 * be applied when they start. DrawEmphasisMarks leaves the ruby font set, so a vertical side line
 * drawn after it needs the run style applied again.
 */
#include "layout/SideMarks.h"

#include "layout/CharWidth.h"
#include "layout/DisplaySettings.h"
#include "layout/PageTheme.h"
#include "layout/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvex {

namespace {

struct ShapeInfo {
    std::string_view text;
    const char* name;
};

// Indexed by the value of EmphasisShape, so the rows must keep the enum's order.
constexpr ShapeInfo kShapes[kEmphasisShapeCount] = {
    {"\uFE45", "sesame"},       {"\uFE46", "white-sesame"},   {"\u25CF", "black-circle"},
    {"\u25CB", "white-circle"}, {"\u25B2", "black-triangle"}, {"\u25B3", "white-triangle"},
    {"\u25CE", "bullseye"},     {"\u25C9", "fisheye"},        {"\u00D7", "saltire"},
};

const ShapeInfo& Shape(EmphasisShape shape)
{
    // A value beyond the table takes the first row, so the callers get a text and a name for it
    // too.
    const auto index = static_cast<std::size_t>(shape);
    return kShapes[index < kEmphasisShapeCount ? index : 0];
}

const Byte* Bytes(std::string_view s)
{
    return reinterpret_cast<const Byte*>(s.data());
}

}  // namespace

std::string_view EmphasisMarkText(EmphasisShape shape)
{
    return Shape(shape).text;
}

const char* EmphasisShapeName(EmphasisShape shape)
{
    return Shape(shape).name;
}

const char* SideLineName(SideLine line, bool left)
{
    static const char* const kNames[2][kSideLineCount] = {
        {nullptr, "line", "double-line", "chain-line", "dashed-line", "wavy-line"},
        {nullptr, "left-line", "left-double-line", "left-chain-line", "left-dashed-line", "left-wavy-line"}};
    const auto index = static_cast<std::size_t>(line);
    return index < kSideLineCount ? kNames[left ? 1 : 0][index] : nullptr;
}

void DrawEmphasisMarks(TextPainter& painter, const DisplaySettings& settings, RunStyle style, int x, int y,
                       const Byte* start, const Byte* end, const int* advances, int first)
{
    const bool vertical = settings.Vertical != 0;
    // Each character's width in the run's own font, before the marks' font is set.
    std::vector<int> widths;
    for (const Byte* p = start; p < end; p += CharLength(p, end))
        widths.push_back(CharWidth(painter, p, end));
    const int baseHeight = painter.CurrentMetrics.height;
    const int baseInset = (baseHeight - std::min(painter.CurrentMetrics.maxCharWidth, baseHeight)) / 2;
    painter.ApplyRunStyle(kRubyStyle, settings);
    if (style & kLink)
        painter.Device->SetTextColor(ColoursOf(settings.Theme).link);  // in the colour of their text
    const std::string_view mark = EmphasisMarkText(EmphasisShapeOf(style));
    const int markLength = static_cast<int>(mark.size());
    const int markWidth = TextAdvance(painter, Bytes(mark), markLength);
    const int h = painter.CurrentMetrics.height;
    const int em = std::min(painter.CurrentMetrics.maxCharWidth, h);
    int offset = first;
    std::size_t c = 0;
    for (const Byte* p = start; p < end; p += CharLength(p, end), ++c) {
        const int width = widths[c];
        const int along = offset + (width - markWidth) / 2;
        // Here x is the right edge of the text's cell, and the mark's box starts where the text's
        // box ends. With x 100, baseInset 2, h 10 and em 8 the mark is shown at 107, and its box
        // covers 98 to 106.
        if (vertical)
            painter.Device->ShowText(x - baseInset + (h + em) / 2, y + along, Bytes(mark), markLength);
        else
            painter.Device->ShowText(x + along, y - h, Bytes(mark), markLength);
        // The mark is centred on the character's width but the step is the drawn advance, found at
        // the character's first byte. With first 0, widths of 16, a mark of 8 and advances of 20,
        // the marks stand at 4, 24 and 44.
        offset += advances ? advances[p - start] : width;
    }
}

void DrawSideLine(TextPainter& painter, const DisplaySettings& settings, RunStyle style, int x, int y, int from,
                  int length, int height)
{
    const SideLine line = SideLineOf(style);
    if (line == SideLine::None || length <= 0)
        return;
    const bool vertical = settings.Vertical != 0;
    const bool left = (style & kSideLineLeft) != 0;
    const int thick = std::max(1, height / 16);
    const int inset = (height - std::min(painter.CurrentMetrics.maxCharWidth, height)) / 2;
    // Across: where the line nearest the text lies, and which way the
    // second line of a double line and the crests of a wave go.
    int across = 0;
    int outward = 1;
    if (vertical) {
        // A gap of one thickness stays between text and line. On the left the line's own thickness
        // is taken off too, because FillRect is given the lower edge.
        across = left ? x - height + inset - 2 * thick : x - inset + thick;
        outward = left ? -1 : 1;
    } else {
        across = left ? y - 2 * thick : y + height + thick;
        outward = left ? -1 : 1;
    }
    PaintDevice& device = *painter.Device;
    // A stretch of the line from `a` to `b` along, `shift` further out.
    const auto stroke = [&](int a, int b, int shift) {
        // Clipping here lets the patterns below step past the end: a last dash is cut off at
        // length.
        a = std::max(a, 0);
        b = std::min(b, length);
        if (b <= a)
            return;
        const int at = across + shift * outward;
        if (vertical)
            device.FillRect(at, y + from + a, thick, b - a);
        else
            device.FillRect(x + from + a, at, b - a, thick);
    };
    const int dash = std::max(2, height / 4);
    const int gap = std::max(2, height / 8);
    switch (line) {
    case SideLine::Solid:
        stroke(0, length, 0);
        break;
    case SideLine::Double:
        stroke(0, length, 0);
        stroke(0, length, 2 * thick);
        break;
    case SideLine::Dashed:
        for (int a = 0; a < length; a += dash + gap)
            stroke(a, a + dash, 0);
        break;
    case SideLine::Chain:
        // A long dash and a dot, over and over.
        for (int a = 0; a < length; a += 2 * dash + 2 * gap + thick) {
            // With height 32 the dash covers 0 to 16, the dot 20 to 22, and the next dash starts
            // at 26.
            stroke(a, a + 2 * dash, 0);
            stroke(a + 2 * dash + gap, a + 2 * dash + gap + thick, 0);
        }
        break;
    case SideLine::Wavy: {
        const int amplitude = std::max(1, thick + thick / 2);
        const double period = std::max(4, height / 2);
        for (int a = 0; a < length; ++a) {
            const double phase = 2 * M_PI * a / period;
            // Adding the amplitude keeps the shift from going negative, so the wave stays clear of
            // the text: height 32 gives shifts of 0 to 6 over a period of 16.
            const int shift = amplitude + static_cast<int>(std::lround(amplitude * std::sin(phase)));
            stroke(a, a + 1, shift);
        }
        break;
    }
    case SideLine::None:
        break;
    }
}

}  // namespace orvex
