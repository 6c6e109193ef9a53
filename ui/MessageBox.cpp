#include "ui/MessageBox.h"

#include "resources/StringTable.h"

#include <glib/gi18n.h>
#include <glibmm/main.h>
#include <gtkmm/application.h>
#include <gtkmm/messagedialog.h>

#include <deque>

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

// The box on screen (owned; null when none) and the texts waiting for it.
Gtk::MessageDialog* g_shown = nullptr;
std::deque<std::string>& Waiting()
{
    static std::deque<std::string> waiting;
    return waiting;
}

// Shows the first waiting text over `owner`, or over the application's
// active window when null: a waiting text is shown later, when the window
// it was asked over may be gone.
void ShowNext(Gtk::Window* owner = nullptr)
{
    if (g_shown || Waiting().empty())
        return;
    auto* dialog = new Gtk::MessageDialog(Waiting().front(), false, Gtk::MESSAGE_OTHER, Gtk::BUTTONS_NONE, true);
    // The program's own OK, in the user's language.
    dialog->add_button(C_("button of a box that only tells", "OK"), Gtk::RESPONSE_OK);
    dialog->set_default_response(Gtk::RESPONSE_OK);
    Waiting().pop_front();
    g_shown = dialog;
    auto application = Glib::RefPtr<Gtk::Application>::cast_dynamic(Gio::Application::get_default());
    if (!owner && application)
        owner = application->get_active_window();
    if (owner)
        dialog->set_transient_for(*owner);
    dialog->set_title(TextOf(TextId::AppTitle));
    // The application runs on while one of its windows is up.
    if (application)
        application->add_window(*dialog);
    dialog->signal_response().connect([dialog](int) {
        dialog->hide();
        g_shown = nullptr;
        // Deleted from the main loop, after its own signal has returned.
        Glib::signal_idle().connect_once([dialog] {
            delete dialog;
            ShowNext();
        });
    });
    dialog->show();
}

}  // namespace

void ShowMessageBox(const std::string& text, Gtk::Window* owner)
{
    if (MessageHook()) {
        MessageHook()(text);
        return;
    }
    Waiting().push_back(text);
    ShowNext(owner);
}

void CloseMessageBoxes()
{
    Waiting().clear();
    delete g_shown;
    g_shown = nullptr;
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
