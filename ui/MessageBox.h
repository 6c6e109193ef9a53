// Message boxes and the error beep: the two ways the program tells the user
// that something went wrong. Tests replace both with recorders.
#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Window;
}

namespace orvex {

// Shows `text` (UTF-8) in a modal box captioned "Orvex" with one OK button,
// and returns at once: the box answers through its response signal and goes
// when the user closes it. A box asked for while another is up waits for it
// to close, so messages come one at a time, in order. `owner` may be null;
// the program keeps running while a box is up, also without a window.
void ShowMessageBox(const std::string& text, Gtk::Window* owner = nullptr);

// Takes down the box on screen and drops the waiting texts: the end of a run
// (a box holds on to the application).
void CloseMessageBoxes();

// Sounds the error beep of the default display.
void ErrorBeep();

// While set, ShowMessageBox hands the text to the hook instead of showing a
// box, and ErrorBeep calls its hook instead of beeping. Pass an empty
// function to restore the real behaviour.
void SetMessageBoxHook(std::function<void(const std::string& text)> hook);
void SetBeepHook(std::function<void()> hook);

}  // namespace orvex
