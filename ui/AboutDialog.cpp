/*
 * Builds the About box in code and keeps at most one on screen through g_about. The first call
 * makes the box, shows it and returns without waiting; a call while it is up raises the same box.
 * The response handler ends its life: it hides the box, clears g_about and leaves the deletion to
 * the main loop.
 */
#include "ui/AboutDialog.h"

#include "resources/Artwork.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/dialog.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <glib/gi18n.h>

namespace orvex {

namespace {

Gtk::Dialog* g_about = nullptr;  // owned while it is up

}  // namespace

Gtk::Dialog* AboutDialog()
{
    return g_about;
}

void ShowAboutDialog(Gtk::Window* owner)
{
    if (g_about) {
        g_about->present();
        return;
    }
    constexpr int kIconSize = 64;
    auto* dialog = new Gtk::Dialog(_("About Orvex"), true);
    g_about = dialog;
    if (owner)
        dialog->set_transient_for(*owner);
    dialog->set_resizable(false);
    dialog->add_button(C_("button of a box that only tells", "OK"), Gtk::RESPONSE_OK);
    dialog->set_default_response(Gtk::RESPONSE_OK);

    // The pixbuf is a copy of the surface's pixels, so the surface can be destroyed as soon as the
    // image is made.
    cairo_surface_t* surface = MakeAppIconSurface(kIconSize);
    auto* icon = Gtk::manage(
        new Gtk::Image(Glib::wrap(gdk_pixbuf_get_from_surface(surface, 0, 0, kIconSize, kIconSize))));
    cairo_surface_destroy(surface);
    auto* texts = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6));
    for (const char* text : {_("Orvex Version 0.03"), _("A reader for Japanese setext texts and collections."),
                             _("Titles grow in the tree while the text loads; pages run across or down.")}) {
        auto* label = Gtk::manage(new Gtk::Label(text));
        label->set_xalign(0);
        texts->pack_start(*label, Gtk::PACK_SHRINK);
    }
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
    row->set_border_width(12);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    dialog->get_content_area()->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
    // dialog->show() shows the window but not what was packed into it, so the row and its children
    // are shown here.
    row->show_all();

    // Any answer, OK or closing, takes the box down; it is deleted from the
    // main loop, once its own signal has returned.
    dialog->signal_response().connect([dialog](int) {
        dialog->hide();
        // Cleared before the deletion runs, so a call in between builds a new box; the idle
        // handler deletes its own captured pointer, not g_about.
        g_about = nullptr;
        Glib::signal_idle().connect_once([dialog] { delete dialog; });
    });
    dialog->show();
}

}  // namespace orvex
