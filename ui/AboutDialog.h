// The About box: the icon, the name and version, two lines about the program.
#pragma once

namespace Gtk {
class Dialog;
class Window;
}  // namespace Gtk

namespace orvex {

// Shows the box over `owner` (may be null) and returns at once; OK or
// closing it takes it down. A box already up is brought forward instead.
void ShowAboutDialog(Gtk::Window* owner);

// The box on screen, or null.
Gtk::Dialog* AboutDialog();

}  // namespace orvex
