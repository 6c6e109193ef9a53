// The "Kinsoku Characters" page of the preferences sheet: the characters
// that must not begin a line (Burasage) and those that must not end one
// (Oidashi). Any text is accepted.
#pragma once

#include <gtkmm.h>
#include <string>

namespace orvex {

class DisplaySettings;

class KinsokuPage : public Gtk::Box {
public:
    KinsokuPage();

    // Shows the settings' two kinsoku strings in the fields.
    void Show(const DisplaySettings& settings);
    // Reads the fields back; never fails.
    void Read();
    // Writes the strings read last into `settings` and rebuilds its sets.
    void ApplyTo(DisplaySettings& settings) const;

    Gtk::Entry& OidashiEntry() { return m_oidashiEntry; }
    Gtk::Entry& BurasageEntry() { return m_burasageEntry; }

private:
    std::string m_burasage;  // UTF-8 copies of the display settings'
    std::string m_oidashi;
    Gtk::Entry m_oidashiEntry;
    Gtk::Entry m_burasageEntry;
};

}  // namespace orvex
