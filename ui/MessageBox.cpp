/*
 * Shows message boxes and sounds the beep, unless a hook is set, which then takes the call
 * instead. Each hook sits in a function's static variable that the setters and the callers share
 * by reference.
 */
#include "ui/MessageBox.h"

#include "platform/CodePage.h"
#include "resources/StringTable.h"

#include <gtkmm/messagedialog.h>

namespace orvex {

namespace {

std::function<void(const std::string&)>& MessageHook()
{
    // Built on first use, so it exists however early a caller asks.
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<void()>& BeepHook()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void ShowMessageBox(const std::string& text, Gtk::Window* owner)
{
    if (MessageHook()) {
        MessageHook()(text);
        return;
    }
    // The false turns markup off, so "<" or "&" in the text shows literally.
    Gtk::MessageDialog dialog(Cp932ToUtf8(text), false, Gtk::MESSAGE_OTHER, Gtk::BUTTONS_OK, true);
    if (owner)
        dialog.set_transient_for(*owner);
    dialog.set_title(TextOf(TextId::AppTitle));
    dialog.run();
}

void ErrorBeep()
{
    if (BeepHook()) {
        BeepHook()();
        return;
    }
    // Without a default display there is no beep.
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_beep(display);
}

void SetMessageBoxHook(std::function<void(const std::string& text)> hook)
{
    MessageHook() = std::move(hook);
}

void SetBeepHook(std::function<void()> hook)
{
    BeepHook() = std::move(hook);
}

}  // namespace orvex
