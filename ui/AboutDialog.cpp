/*
 * Builds the box from widgets that live on the stack and shows it in a nested main loop, so they
 * stay alive until the user closes it.
 */
#include "ui/AboutDialog.h"

#include "resources/Artwork.h"

#include <gtkmm/box.h>
#include <gtkmm/dialog.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <glib/gi18n.h>

namespace orvex {

void ShowAboutDialog(Gtk::Window* owner)
{
    constexpr int kIconSize = 64;
    Gtk::Dialog dialog(_("About Orvex"), true);
    // With no owner the dialog simply has no parent window to stay above.
    if (owner)
        dialog.set_transient_for(*owner);
    dialog.set_resizable(false);
    dialog.add_button(_("OK"), Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);

    cairo_surface_t* surface = MakeAppIconSurface(kIconSize);
    Gtk::Image icon(Glib::wrap(gdk_pixbuf_get_from_surface(surface, 0, 0, kIconSize, kIconSize)));
    // The pixbuf holds its own copy of the pixels, so the surface can go now, and the wrapped
    // image owns the pixbuf.
    cairo_surface_destroy(surface);
    Gtk::Label version(_("Orvex Version 0.03"));
    Gtk::Label purpose(_("A reader for Japanese setext texts and collections."));
    Gtk::Label reading(_("Titles grow in the tree while the text loads; pages run across or down."));
    for (Gtk::Label* label : {&version, &purpose, &reading})
        label->set_xalign(0);

    Gtk::Box texts(Gtk::ORIENTATION_VERTICAL, 6);
    texts.pack_start(version, Gtk::PACK_SHRINK);
    texts.pack_start(purpose, Gtk::PACK_SHRINK);
    texts.pack_start(reading, Gtk::PACK_SHRINK);
    Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 12);
    row.set_border_width(12);
    row.pack_start(icon, Gtk::PACK_SHRINK);
    row.pack_start(texts, Gtk::PACK_EXPAND_WIDGET);
    dialog.get_content_area()->pack_start(row, Gtk::PACK_EXPAND_WIDGET);
    // Running the dialog shows the dialog itself but not what was packed into it, so the row is
    // shown first.
    row.show_all();
    dialog.run();
}

}  // namespace orvex
