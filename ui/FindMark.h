// The find match marked in the shown entry: its bytes, whether the pane has
// still to bring it into view, and how many pieces of text the last paint
// marked. The pane scrolls; the mark says to which line, and when.
#pragma once

#include "layout/BodyLayout.h"
#include "render/PagePainter.h"

#include <cairo.h>

namespace orvex {

struct ContentsEntry;

class FindMark {
public:
    // Marks bytes [start, end) of the shown entry's text (title or body);
    // null clears the mark. A new mark waits to be brought into view.
    void Set(const Byte* start, const Byte* end);
    bool IsSet() const { return m_start != nullptr; }
    bool IsWaiting() const { return m_waiting; }
    // The line holding the waiting mark, once the layout has got past it
    // (or to its end): the mark then waits no more. Null while it has not,
    // and when no mark waits.
    const LayoutLine* TakeLine(const BodyLayout& layout, const ContentsEntry& entry);

    // Paints `layout` in `view` on `device`, the mark's pieces of text with
    // a box under them drawn on `cairo`.
    void Paint(PaintDevice& device, cairo_t* cairo, const BodyLayout& layout, const DisplaySettings& settings,
               const PageView& view);
    int MarkedInLastPaint() const { return m_marked; }

private:
    const Byte* m_start = nullptr;  // in the shown entry's text; not owned
    const Byte* m_end = nullptr;
    bool m_waiting = false;
    int m_marked = 0;
};

}  // namespace orvex
