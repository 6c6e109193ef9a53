// Names for the buttons GTK makes inside its own widgets (the close button
// of an info bar or a search bar), which show only a picture: a screen
// reader and a tool tip read the name instead.
#pragma once

#include <gtkmm/widget.h>

#include <string>

namespace orvex {

// Gives every button inside `widget`, its internal children included, that
// has no accessible name the name and tool tip `name` (UTF-8).
void NameUnnamedButtons(Gtk::Widget& widget, const std::string& name);

// Sets the accessible name of `widget` to `name` (UTF-8).
void SetAccessibleName(Gtk::Widget& widget, const std::string& name);

}  // namespace orvex
