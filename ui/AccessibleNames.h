// Names for the buttons GTK makes inside its own widgets (the close button
// of an info bar or a search bar), which show only a picture: a screen
// reader and a tool tip read the name instead.
#pragma once

#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include <string>

namespace orvex {

// Gives every button inside `widget`, its internal children included, that
// has no accessible name the name and tool tip `name` (UTF-8).
void NameUnnamedButtons(Gtk::Widget& widget, const std::string& name);

// Sets the accessible name of `widget` to `name` (UTF-8).
void SetAccessibleName(Gtk::Widget& widget, const std::string& name);

// Names `control` after its caption (without its mnemonic and closing
// colon) and gives it the tool tip `tip` (both UTF-8).
void NameAfterCaption(Gtk::Widget& control, const Gtk::Label& caption, const std::string& tip);

// Makes `status` a status line that describes `control`: whenever its text
// changes, it becomes the control's accessible description, which a screen
// reader speaks while the control has the focus.
void AnnounceThrough(Gtk::Label& status, Gtk::Widget& control);

}  // namespace orvex
