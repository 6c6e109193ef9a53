// The focus mark of a pane: a one-pixel line along the pane's top edge in
// the theme's colour for the active selection (the desktop's accent), shown
// only while the pane's control has the keyboard focus. It lies over the
// pane's content, so showing it moves nothing; it has no content of its own.
#pragma once

#include <gtkmm/drawingarea.h>

namespace orvex {

class FocusStrip : public Gtk::DrawingArea {
public:
    FocusStrip();

    // Shows (true) or hides (false) the mark.
    void SetActive(bool active) { set_visible(active); }
    bool IsActive() const { return get_visible(); }

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

}  // namespace orvex
