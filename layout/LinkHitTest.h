// Which link hot zone lies under a point of the text view. Reads the laid-out
// lines only; the view supplies its scroll position and size.
#pragma once

#include "layout/LinkSpan.h"

namespace orvex {

// What the hit test needs to know of the view at the moment of the test.
struct LinkHitGeometry {
    int Vertical = 0;     // the settings' writing direction
    int Left = 0;         // margins of the settings
    int Top = 0;
    int ScrollX = 0;      // current scroll position, pixels
    int ScrollY = 0;
    int ClientWidth = 0;  // width of the view's client area
    int TotalExtent = 0;  // the page's extent across lines
};

// The span under client point (x, y), or null. The line is chosen across:
// in horizontal writing the last line whose Position <= page y (the spacing
// below a line and the space below the last line belong to it); in vertical
// writing the last line whose Position + shift >= page x, where shift
// right-aligns a page narrower than the window as painting does. Then the
// first span of that line with Begin <= a < End, a measured along from the
// margin. `Lines` is any list of lines with Position and Links that can be
// walked backward.
template <class Lines>
const LinkSpan* LinkAt(const Lines& lines, const LinkHitGeometry& view, int x, int y)
{
    const int px = x + view.ScrollX;
    const int py = y + view.ScrollY;
    int shift = 0;
    if (view.Vertical) {
        const int total = view.TotalExtent < 0 ? 0 : view.TotalExtent;
        if (view.ClientWidth >= total)
            shift = view.ClientWidth - total;
    }
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const bool hit = view.Vertical ? line->Position + shift >= px : line->Position <= py;
        if (!hit)
            continue;
        const int along = view.Vertical ? py - view.Top : px - view.Left;
        for (const LinkSpan& span : line->Links)
            if (span.Begin <= along && along < span.End)
                return &span;
        return nullptr;
    }
    return nullptr;
}

}  // namespace orvex
