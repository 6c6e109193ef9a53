// A drawing area that a Gtk::ScrolledWindow scrolls: it implements
// Gtk::Scrollable over a content of a size the owner sets, in pixels. The
// scrolled window hands it the adjustments; the area keeps their range at
// 0 ... content size, their page at its own size, and their steps at the
// owner's, and paints the part of the content the adjustments point at.
// Every scroll is clamped to 0 ... content - view in each direction.
#pragma once

#include <gtkmm/adjustment.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/scrollable.h>

namespace orvex {

struct ScrollPoint {
    int x = 0;
    int y = 0;
};

struct ScrollSize {
    int width = 0;
    int height = 0;
};

// Gtk::Scrollable comes first: the interface must be added to the derived
// type before its instance is made.
class ScrollableArea : public Gtk::Scrollable, public Gtk::DrawingArea {
public:
    ScrollableArea();
    ~ScrollableArea() override;

    // The widget's GObject, not the interface's.
    using Gtk::DrawingArea::gobj;

    // The content's size, and how far a page and a line step go. `slack`
    // lets the view go past the content's left end (its width) and past its
    // bottom (its height), so that any part of it can stand first in view.
    void SetContent(ScrollSize content, ScrollSize page, ScrollSize line, ScrollSize slack = {});
    ScrollSize Content() const { return m_content; }
    ScrollSize PageStep() const { return m_page; }
    ScrollSize LineStep() const { return m_line; }

    ScrollPoint Position() const;
    // Scrolls so that content point `p` is at the view's top left, each
    // coordinate clamped to 0 ... the largest scroll position.
    void ScrollTo(ScrollPoint p);
    // The area's size in pixels, as last allocated.
    ScrollSize ViewSize() const { return m_view; }

    // Paints the content; the context is already moved by the scroll
    // position, so the handler draws in content coordinates.
    sigc::signal<void(const Cairo::RefPtr<Cairo::Context>&)>& signal_paint() { return m_paint; }
    // The area got a new size; the arguments are the scroll position and
    // view size the reader saw until then (the position may since have been
    // clamped to the new size).
    sigc::signal<void(ScrollPoint, ScrollSize)>& signal_resized() { return m_resized; }

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    void on_size_allocate(Gtk::Allocation& allocation) override;

private:
    // The scrolled window gave (or took) an adjustment.
    void TakeAdjustment(Glib::RefPtr<Gtk::Adjustment> adjustment, sigc::connection& watch);
    void Configure();

    ScrollSize m_content;
    ScrollSize m_slack;
    ScrollSize m_page{1, 1};
    ScrollSize m_line{1, 1};
    ScrollSize m_view;
    sigc::connection m_hwatch;  // redraws on a new horizontal value
    sigc::connection m_vwatch;
    sigc::signal<void(const Cairo::RefPtr<Cairo::Context>&)> m_paint;
    sigc::signal<void(ScrollPoint, ScrollSize)> m_resized;
};

}  // namespace orvex
