/*
 * Sets up a modal GTK file chooser with Cancel and Open buttons, name filters and a start folder
 * derived from the document on show; it only collects a choice, and acting on the response and the
 * chosen path is left to the caller.
 */
#include "ui/OpenFileDialog.h"

#include <glib/gi18n.h>
#include <glibmm/miscutils.h>
#include <gtkmm/filefilter.h>

#include <initializer_list>

namespace orvex {

namespace {

// Patterns are case-sensitive shell globs, so the callers give each letter as a bracket pair:
// *.[tT][xX][tT] takes both a.txt and A.TXT.
Glib::RefPtr<Gtk::FileFilter> MakeFilter(const char* name, std::initializer_list<const char*> patterns)
{
    Glib::RefPtr<Gtk::FileFilter> filter = Gtk::FileFilter::create();
    filter->set_name(name);
    for (const char* pattern : patterns)
        filter->add_pattern(pattern);
    return filter;
}

}  // namespace

OpenFileDialog::OpenFileDialog(Gtk::Window* parent, const std::string& shownPath)
    : Gtk::FileChooserDialog(_("Open"), Gtk::FILE_CHOOSER_ACTION_OPEN)
{
    set_modal(true);
    if (parent)
        set_transient_for(*parent);
    add_button(_("_Cancel"), Gtk::RESPONSE_CANCEL);
    add_button(_("_Open"), Gtk::RESPONSE_ACCEPT);
    set_default_response(Gtk::RESPONSE_ACCEPT);
    // The first filter takes every kind of text the reader opens.
    add_filter(MakeFilter(_("Texts (*.etx, *.ctt, *.txt)"), {"*.[eE][tT][xX]", "*.[cC][tT][tT]", "*.[tT][xX][tT]"}));
    add_filter(MakeFilter(_("setext Files (*.etx)"), {"*.[eE][tT][xX]"}));
    add_filter(MakeFilter(_("contents Files (*.ctt)"), {"*.[cC][tT][tT]"}));
    add_filter(MakeFilter(_("All Files (*.*)"), {"*"}));
    set_current_folder(StartFolder(shownPath));
}

std::string OpenFileDialog::StartFolder(const std::string& shownPath)
{
    // For /books/a.etx this gives /books; a bare a.etx gives ".", the current folder.
    return !shownPath.empty() && shownPath != "stdin:" ? Glib::path_get_dirname(shownPath) : Glib::get_home_dir();
}

}  // namespace orvex
