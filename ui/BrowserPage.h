// The "URL" page of the preferences sheet: the command line that starts the
// web browser for a link; its first "%" stands for the URL. Any text is
// accepted.
#pragma once

#include <gtkmm.h>
#include <string>

namespace orvex {

class DisplaySettings;

class BrowserPage : public Gtk::Box {
public:
    BrowserPage();

    // Shows the settings' command line in the field.
    void Show(const DisplaySettings& settings);
    // Reads the field back; never fails.
    void Read();
    // Writes the command line read last into `settings`.
    void ApplyTo(DisplaySettings& settings) const;

    Gtk::Entry& CommandLineEntry() { return m_commandLineEntry; }

private:
    std::string m_commandLine;  // Shift-JIS copy of the display settings'
    Gtk::Entry m_commandLineEntry;
};

}  // namespace orvex
