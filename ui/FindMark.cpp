/*
 * Keeps the byte range of one find match, gives out the layout line to scroll to once per mark,
 * and paints the page with or without that range marked.
 */
#include "ui/FindMark.h"

#include "layout/LineLookup.h"
#include "ui/MatchMarkDevice.h"

namespace orvex {

void FindMark::Set(const Byte* start, const Byte* end)
{
    m_start = start;
    m_end = end;
    m_waiting = start != nullptr;
}

const LayoutLine* FindMark::TakeLine(const BodyLayout& layout, const ContentsEntry& entry)
{
    if (!m_waiting)
        return nullptr;
    const auto [found, beyond] = LineHolding(layout, entry, m_start);
    // With no line beyond it yet, the line counts only in a complete layout; otherwise the mark
    // stays waiting for a later call.
    if (!found || (!beyond && !layout.IsComplete()))
        return nullptr;
    m_waiting = false;
    return found;
}

void FindMark::Paint(PaintDevice& device, cairo_t* cairo, const BodyLayout& layout, const DisplaySettings& settings,
                     const PageView& view)
{
    if (!m_start) {
        PaintPage(device, layout, settings, view);
        // Clears the count an earlier marked paint left.
        m_marked = 0;
        return;
    }
    MatchMarkDevice marking(device, cairo, m_start, m_end);
    PaintPage(marking, layout, settings, view);
    m_marked = marking.Marked();
}

}  // namespace orvex
