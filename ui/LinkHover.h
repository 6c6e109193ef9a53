// The links of the pane's page under the pointer: which span a point of the
// view hits, and which one the pointer is over, told once when it comes onto
// a link or leaves the last one. A span lies in the laid-out lines: the
// hover forgets it before they go.
#pragma once

#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "layout/LinkHitTest.h"

#include <functional>

namespace orvex {

// What a hit test needs of the view scrolled to (scrollX, scrollY), the
// view `viewWidth` wide, over `layout` laid out with `settings`.
LinkHitGeometry HitGeometryOf(const BodyLayout& layout, const DisplaySettings& settings, int scrollX, int scrollY,
                              int viewWidth);
// The end of the lines a hit test at view point (x, y) walks back over: on
// a page whose positions grow along it (no negative line space), none from
// the first walk start past the point on.
BodyLayout::LineList::const_iterator HitSearchEnd(const BodyLayout& layout, const DisplaySettings& settings,
                                                  const LinkHitGeometry& view, int x, int y);
// The link span under view point (x, y), or null.
const LinkSpan* LinkUnder(const BodyLayout& layout, const DisplaySettings& settings, const LinkHitGeometry& view, int x,
                          int y);

class LinkHover {
public:
    // `changed` hears each new span under the pointer, null when it left
    // the last one.
    explicit LinkHover(std::function<void(const LinkSpan*)> changed) : m_changed(std::move(changed)) {}

    // The pointer is over `span` now (null: over no link).
    void PointerOver(const LinkSpan* span);
    // The pointer left, or the lines go.
    void Forget() { PointerOver(nullptr); }
    const LinkSpan* Hovered() const { return m_hovered; }

private:
    std::function<void(const LinkSpan*)> m_changed;
    const LinkSpan* m_hovered = nullptr;  // one of the layout's lines' spans
};

}  // namespace orvex
