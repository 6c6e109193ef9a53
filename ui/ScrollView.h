// A view that scrolls a page larger than its window, in pixels: a drawing
// area with a vertical and a horizontal scroll bar, each shown only while
// the page is larger than the window in its direction. The page has a total
// size; the scroll bars step by the line size and the page size; every
// scroll ends clamped to 0 ... total - client in each direction.
#pragma once

#include "ui/BodyAccessible.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/grid.h>
#include <gtkmm/scrollbar.h>

namespace orvex {

struct ScrollPoint {
    int x = 0;
    int y = 0;
};

struct ScrollSize {
    int width = 0;
    int height = 0;
};

class ScrollView : public Gtk::Grid {
public:
    ScrollView();
    ~ScrollView() override;

    // Sets the three sizes at once and updates the scroll bars.
    void SetScrollSizes(ScrollSize total, ScrollSize page, ScrollSize line);
    ScrollSize GetTotalSize() const { return m_total; }
    ScrollSize GetPageSize() const { return m_page; }
    ScrollSize GetLineSize() const { return m_line; }

    ScrollPoint GetScrollPosition() const;
    // Scrolls so that page point `p` is at the client's top left, each
    // coordinate clamped to 0 ... the largest scroll position.
    void ScrollToPosition(ScrollPoint p);

    // The drawing area's size in pixels.
    ScrollSize ClientSize() const;
    // Repaints the whole client area.
    void Invalidate();

    TextArea& Area() { return m_area; }
    // Lays `strip` (not owned) over the top pixel row of the client area.
    void SetTopStrip(Gtk::Widget& strip);

protected:
    // Paints the page; `cr` is already moved by the scroll position, so the
    // view draws in page coordinates.
    virtual void OnDraw(const Cairo::RefPtr<Cairo::Context>& cr) = 0;
    // The client area got a new size; `scrollBefore` and `clientBefore` are
    // the scroll position and client size the reader saw until now (the
    // position may since have been clamped to the new size).
    virtual void OnSize(ScrollPoint /*scrollBefore*/, ScrollSize /*clientBefore*/) {}

    void on_size_allocate(Gtk::Allocation& allocation) override;

private:
    bool OnAreaDraw(const Cairo::RefPtr<Cairo::Context>& cr);
    void ConfigureAdjustments();
    // Decides from the whole size and the total size which bars are needed
    // and what client size that leaves; true when the client size changed.
    bool DecideLayout();
    // Gives the drawing area, the needed bars and the top strip their places
    // within `allocation`, as DecideLayout decided.
    void PlaceChildren(const Gtk::Allocation& allocation);

    TextArea m_area;
    Glib::RefPtr<Gtk::Adjustment> m_hadjustment;
    Glib::RefPtr<Gtk::Adjustment> m_vadjustment;
    Gtk::Scrollbar m_hbar;
    Gtk::Scrollbar m_vbar;
    ScrollSize m_total;
    ScrollSize m_page{1, 1};
    ScrollSize m_line{1, 1};
    ScrollSize m_client;
    ScrollSize m_full;  // the whole view, bars included
    bool m_needH = false;
    bool m_needV = false;
    Gtk::Widget* m_topStrip = nullptr;
    bool m_inOnSize = false;
};

}  // namespace orvex
