// Which link hot zone lies under a point of the text view. Reads the laid-out
// lines only; the view supplies its scroll position and size.
#pragma once

#include "layout/LinkSpan.h"

namespace orvex {

// What the hit test needs to know of the view at the moment of the test.
struct LinkHitGeometry {
    bool Vertical = false;  // the settings' writing direction
    int Left = 0;           // margins of the settings
    int Top = 0;
    int ScrollX = 0;  // current scroll position, pixels
    int ScrollY = 0;
    int ViewWidth = 0;    // width of the pane as shown
    int TotalExtent = 0;  // the page's extent across lines
};

// The line under client point (x, y), as a reverse iterator of `lines`;
// lines.rend() when there is none. The line is chosen across: in horizontal
// writing the last line whose Position <= page y (the spacing below a line
// and the space below the last line belong to it); in vertical writing the
// last line whose Position + shift >= page x, where shift right-aligns a
// page narrower than the window as painting does. `Lines` is any list of
// lines with a Position that can be walked backward.
template <class Lines>
auto LineAt(const Lines& lines, const LinkHitGeometry& view, int x, int y)
{
    const int px = x + view.ScrollX;
    const int py = y + view.ScrollY;
    int shift = 0;
    if (view.Vertical) {
        const int total = view.TotalExtent < 0 ? 0 : view.TotalExtent;
        if (view.ViewWidth >= total)
            shift = view.ViewWidth - total;
    }
    auto line = lines.rbegin();
    for (; line != lines.rend(); ++line)
        if (view.Vertical ? line->Position + shift >= px : line->Position <= py)
            break;
    return line;
}

// How far along its line client point (x, y) lies, from the margin.
inline int AlongLine(const LinkHitGeometry& view, int x, int y)
{
    return view.Vertical ? y + view.ScrollY - view.Top : x + view.ScrollX - view.Left;
}

// The span under client point (x, y), or null: on the line LineAt chooses,
// the first span with Begin <= a < End, a measured along from the margin.
// `Lines` also have Links.
template <class Lines>
const LinkSpan* LinkAt(const Lines& lines, const LinkHitGeometry& view, int x, int y)
{
    const auto line = LineAt(lines, view, x, y);
    if (line == lines.rend())
        return nullptr;
    const int along = AlongLine(view, x, y);
    for (const LinkSpan& span : line->Links())
        if (span.Begin <= along && along < span.End)
            return &span;
    return nullptr;
}

}  // namespace orvex
