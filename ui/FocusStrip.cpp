/*
 * Paints a thin strip in one flat theme colour, with a fixed blue when the theme defines none.
 */
#include "ui/FocusStrip.h"

#include <gtkmm/stylecontext.h>

namespace orvex {

FocusStrip::FocusStrip()
{
    set_size_request(-1, 1);
    set_hexpand(true);
    set_vexpand(false);
    set_valign(Gtk::ALIGN_START);
    set_can_focus(false);
    // A parent's show_all() passes the strip by, so it stays hidden until SetActive(true).
    set_no_show_all(true);
}

bool FocusStrip::on_draw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    Gdk::RGBA colour;
    if (!get_style_context()->lookup_color("theme_selected_bg_color", colour))
        colour.set_rgba(0.21, 0.52, 0.89);
    cr->set_source_rgb(colour.get_red(), colour.get_green(), colour.get_blue());
    cr->paint();
    return true;
}

}  // namespace orvex
