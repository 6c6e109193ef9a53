// The "URL" page of the preferences sheet: the command line that starts the
// web browser for a link; its first "%" stands for the URL. Any text is
// accepted.
#pragma once

#include <gtkmm.h>
#include <string>

namespace orvex {

class BrowserPage : public Gtk::Box {
public:
    BrowserPage();

    // The member into the control (`save` false) or back (true); never fails.
    bool DoDataExchange(bool save);

    std::string m_commandLine;  // Shift-JIS copy of the display settings'

    Gtk::Entry m_commandLineEntry;
};

}  // namespace orvex
