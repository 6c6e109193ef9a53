// Text fields of the preferences pages edit Shift-JIS strings; the widgets
// hold UTF-8.
#pragma once

#include <gtkmm.h>
#include <string>

namespace orvex {

// Shows the Shift-JIS `value` in `entry`.
void SetFieldText(Gtk::Entry& entry, const std::string& value);

// Reads `entry` back into `value` as Shift-JIS. A text the user left as it
// was shown keeps its exact bytes, also bytes that have no character form.
void GetFieldText(const Gtk::Entry& entry, std::string& value);

}  // namespace orvex
