// The About box: the icon, the name and version, two lines about the program.
#pragma once

namespace Gtk {
class Window;
}

namespace orvex {

// Runs the box modally over `owner` (may be null).
void ShowAboutDialog(Gtk::Window* owner);

}  // namespace orvex
