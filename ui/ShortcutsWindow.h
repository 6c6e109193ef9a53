// The keyboard shortcuts window (F1): GTK's own, listing every command
// that has keys.
#pragma once

#include "ui/WindowCommands.h"

#include <gtkmm/window.h>

#include <memory>

namespace orvex {

// A shortcuts window for `shortcuts`, transient for `parent`. The caller owns
// it; it hides itself when closed.
std::unique_ptr<Gtk::Window> MakeShortcutsWindow(Gtk::Window& parent, const std::vector<CommandShortcut>& shortcuts);

}  // namespace orvex
