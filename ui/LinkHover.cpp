/*
 * Finds the link span under a view point by gathering the scroll and page geometry, cutting the
 * laid-out lines off past the point and hit-testing the rest, and reports when the hovered span
 * changes.
 */
#include "ui/LinkHover.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace orvex {

LinkHitGeometry HitGeometryOf(const BodyLayout& layout, const DisplaySettings& settings, int scrollX, int scrollY,
                              int viewWidth)
{
    LinkHitGeometry view;
    view.Vertical = settings.Vertical;
    view.Left = settings.Left;
    view.Top = settings.Top;
    // The columns of a vertical page laid out in steps stand PositionShift
    // further right: the point moves left by as much instead.
    view.ScrollX = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(scrollX) - layout.PositionShift(), INT_MIN, INT_MAX));
    view.ScrollY = scrollY;
    view.ViewWidth = viewWidth;
    view.TotalExtent = layout.TotalExtent();
    return view;
}

BodyLayout::LineList::const_iterator HitSearchEnd(const BodyLayout& layout, const DisplaySettings& settings,
                                                  const LinkHitGeometry& view, int x, int y)
{
    // Negative line space can make positions run backwards, which the binary search below cannot
    // handle, so every line stays in.
    if (settings.LineSpace < 0)
        return layout.Lines().end();
    const int total = std::max(0, view.TotalExtent);
    // A vertical page narrower than the view is moved right by the spare width: 800 wide with an
    // extent of 300 gives 500.
    const int shift = view.Vertical && view.ViewWidth >= total ? view.ViewWidth - total : 0;
    const auto& starts = layout.WalkStarts();
    // With y 300 and ScrollY 400, horizontal starts at 0 and 500 pass, and one at 1000 ends the
    // search.
    auto past = std::partition_point(starts.begin(), starts.end(), [&](auto line) {
        return view.Vertical ? line->Position + shift >= x + view.ScrollX : line->Position <= y + view.ScrollY;
    });
    return past != starts.end() ? *past : layout.Lines().end();
}

const LinkSpan* LinkUnder(const BodyLayout& layout, const DisplaySettings& settings, const LinkHitGeometry& view, int x,
                          int y)
{
    struct Range {
        BodyLayout::LineList::const_iterator begin, end;
        auto rbegin() const { return std::make_reverse_iterator(end); }
        auto rend() const { return std::make_reverse_iterator(begin); }
    } range{layout.Lines().begin(), HitSearchEnd(layout, settings, view, x, y)};
    return LinkAt(range, view, x, y);
}

void LinkHover::PointerOver(const LinkSpan* span)
{
    if (span == m_hovered)
        return;
    // Stored before the call, so a callback that asks Hovered() gets the new span.
    m_hovered = span;
    if (m_changed)
        m_changed(span);
}

}  // namespace orvex
