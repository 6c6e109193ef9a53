// The "Kinsoku Characters" page of the preferences sheet: the characters
// that must not begin a line (Burasage) and those that must not end one
// (Oidashi). Any text is accepted.
#pragma once

#include <gtkmm.h>
#include <string>

namespace orvex {

class KinsokuPage : public Gtk::Box {
public:
    KinsokuPage();

    // Members into the controls (`save` false) or back (true); never fails.
    bool DoDataExchange(bool save);

    std::string m_burasage;  // UTF-8 copies of the display settings
    std::string m_oidashi;

    Gtk::Entry m_oidashiEntry;
    Gtk::Entry m_burasageEntry;
};

}  // namespace orvex
