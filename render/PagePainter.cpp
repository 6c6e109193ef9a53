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

void DrawLine(TextPainter& painter, const DisplaySettings& settings, const LayoutLine& line, int shift)
{
    if (settings.Vertical) {
        const int x = line.Position + shift;
        // A picture's right edge lies on the column's right edge.
        if (line.Image)
            line.Image->Draw(painter, x - line.Extent, settings.Top);
        else
            line.Runs.DrawRuns(painter, settings, x, settings.Top + line.Offset);
    } else {
        if (line.Image)
            line.Image->Draw(painter, settings.Left, line.Position);
        else
            line.Runs.DrawRuns(painter, settings, settings.Left + line.Offset, line.Position);
    }
}

}  // namespace

void FillPageColour(PangoDevice& device, const DisplaySettings& settings)
{
    const std::uint32_t page = ColoursOf(settings.Theme).page;
    cairo_t* cr = device.Cairo();
    cairo_save(cr);
    cairo_set_source_rgb(cr, (page & 0xFF) / 255.0, ((page >> 8) & 0xFF) / 255.0, ((page >> 16) & 0xFF) / 255.0);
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
    painter.SetBaseFont(settings.Styles[Normal].Font, settings);

    const int pageShift = PageShift(layout, settings, view.ClientWidth);
    // The visible part of the page; a shifted page does not scroll along x.
    const int scrollX = settings.Vertical && pageShift > 0 ? 0 : view.ScrollX;
    const Rect r{scrollX, view.ScrollY, scrollX + view.ClientWidth, view.ScrollY + view.ClientHeight};
    // The columns of a vertical page laid out in steps stand PositionShift further right.
    const int shift = static_cast<int>(std::clamp<long long>(static_cast<long long>(pageShift) + layout.PositionShift(),
                                                             INT_MIN, INT_MAX));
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
    int after = -1;
    for (auto it = first; it != lines.end() && after != 0; ++it) {
        DrawLine(painter, settings, *it, shift);
        if (after > 0)
            --after;
        else if (after < 0 && beyond(*it))
            after = 1;
    }
    painter.End();
}

}  // namespace orvex
