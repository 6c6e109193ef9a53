#include "render/PagePainter.h"

#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "layout/PageTheme.h"
#include "render/PangoDevice.h"
#include "layout/TextPainter.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace orvex {

namespace {

struct Rect {
    int left, top, right, bottom;
};

void DrawFrame(PaintDevice& device, const DisplaySettings& settings, const LayoutLine& line, int shift, Rgb colour)
{
    int width = 0, height = 0, x = 0, y = 0;
    line.Image()->Size(width, height);
    PictureCorner(settings, line, shift, x, y);
    device.DrawFrame(x, y, width, height, colour);
}

void DrawLine(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings,
              const LayoutLine& line, int shift)
{
    if (line.Image()) {
        // In vertical writing a picture's right edge lies on the column's right edge.
        int x = 0, y = 0;
        PictureCorner(settings, line, shift, x, y);
        line.Image()->Draw(painter, x, y);
    } else if (settings.Vertical) {
        line.Runs.DrawRuns(painter, rules, settings, line.Position + shift, settings.Top + line.Offset);
    } else {
        line.Runs.DrawRuns(painter, rules, settings, settings.Left + line.Offset, line.Position);
    }
}

}  // namespace

void PictureCorner(const DisplaySettings& settings, const LayoutLine& line, int shift, int& x, int& y)
{
    if (settings.Vertical) {
        x = line.Position + shift - line.Extent;
        y = settings.Top;
    } else {
        x = settings.Left;
        y = line.Position;
    }
}

void FillPageColour(PangoDevice& device, const DisplaySettings& settings)
{
    const Rgb page = ColoursOf(settings.Theme).page;
    cairo_t* cr = device.Cairo();
    cairo_save(cr);
    cairo_set_source_rgb(cr, page.Red(), page.Green(), page.Blue());
    cairo_paint(cr);
    cairo_restore(cr);
}

int PageShift(const BodyLayout& layout, const DisplaySettings& settings, int clientWidth)
{
    if (!settings.Vertical)
        return 0;
    int total = layout.TotalExtent();
    if (total < 0)
        total = 0;
    return clientWidth < total ? 0 : clientWidth - total;
}

void PaintPage(PaintDevice& device, const BodyLayout& layout, const DisplaySettings& settings, const PageView& view)
{
    TextPainter painter;
    painter.Begin(&device);
    painter.SetBaseFont(settings.Styles[StyleKind::Normal].Font, settings, layout.Rules());

    const int pageShift = PageShift(layout, settings, view.ViewWidth);
    // The visible part of the page; a shifted page does not scroll along x.
    const int scrollX = settings.Vertical && pageShift > 0 ? 0 : view.ScrollX;
    const Rect r{scrollX, view.ScrollY, scrollX + view.ViewWidth, view.ScrollY + view.ViewHeight};
    // The columns of a vertical page laid out in steps stand PositionShift further right.
    const int shift = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(pageShift) + layout.PositionShift(), INT_MIN, INT_MAX));
    auto reaches = [&](const LayoutLine& line) {
        return settings.Vertical ? line.Position + shift <= r.right : line.Position >= r.top;
    };
    auto beyond = [&](const LayoutLine& line) {
        return settings.Vertical ? line.Position + shift <= r.left : line.Position >= r.bottom;
    };

    const auto& lines = layout.Lines();
    // From two lines before the first one that is not wholly before the
    // visible part (or from the first line). On a page whose positions grow
    // along it, the search starts at the last walk start before that part.
    auto scan = lines.begin();
    if (settings.LineSpace >= 0) {
        const auto& starts = layout.WalkStarts();
        auto after = std::partition_point(starts.begin(), starts.end(), [&](auto line) { return !reaches(*line); });
        if (after != starts.begin())
            scan = *std::prev(after);
    }
    auto first = scan;
    for (auto it = scan; it != lines.end(); ++it) {
        if (reaches(*it)) {
            first = it;
            for (int back = 0; back < 2 && first != lines.begin(); ++back)
                --first;
            break;
        }
    }
    // Up to and including the first line beyond it and the one after that.
    auto stop = first;
    for (int after = -1; stop != lines.end() && after != 0; ++stop) {
        if (after > 0)
            --after;
        else if (after < 0 && beyond(*stop))
            after = 1;
    }
    // The pictures' frames first, so that no frame covers a picture that
    // touches another: each picture is drawn as it is.
    const Rgb frame = ColoursOf(settings.Theme).frame;
    for (auto it = first; it != stop; ++it)
        if (it->Image())
            DrawFrame(device, settings, *it, shift, frame);
    for (auto it = first; it != stop; ++it)
        DrawLine(painter, layout.Rules(), settings, *it, shift);
    painter.End();
}

}  // namespace orvex
