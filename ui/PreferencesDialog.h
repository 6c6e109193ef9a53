// The preferences sheet: a modal dialog with the pages "Display Style",
// "Kinsoku Characters" and "URL", which edit copies of the text view's
// display settings. Only OK writes the copies back. Built for one showing;
// it answers through its response signal.
#pragma once

#include "ui/KinsokuPage.h"
#include "ui/StylePage.h"
#include "ui/BrowserPage.h"

#include <functional>
#include <gtkmm.h>

namespace orvex {

class DisplaySettings;
class Profile;

class PreferencesDialog : public Gtk::Dialog {
public:
    explicit PreferencesDialog(Gtk::Window* parent);

    // Shows the settings in the pages.
    void Show(const DisplaySettings& settings);
    // What OK does before the sheet closes: reads the active page back with
    // validation (the others were read when they were left). False keeps the
    // sheet open.
    bool ReadActivePage();
    // Writes the pages' values into `settings` and rebuilds what derives from
    // them: geometry, kinsoku strings and sets, command line, the six style
    // fonts measured again (changed or not), the two symbol fonts.
    void ApplyTo(DisplaySettings& settings) const;

    StylePage& Style() { return m_stylePage; }
    KinsokuPage& Kinsoku() { return m_kinsokuPage; }
    BrowserPage& Browser() { return m_urlPage; }
    Gtk::Notebook& Pages() { return m_notebook; }

private:
    // Leaving a page reads it back; a page that fails validation stays.
    void LeavePage(Gtk::Widget* page, guint number);
    bool ReadPage(int number);

    StylePage m_stylePage;
    KinsokuPage m_kinsokuPage;
    BrowserPage m_urlPage;
    Gtk::Notebook m_notebook;
};

// The Preferences command: shows the sheet on `settings` and returns it at
// once (it deletes itself when it goes). After OK applies it, saves it to
// `profile` at once (so no later fault can lose it) and calls `showEntry` to
// lay out the shown entry again; `done` is told whether OK applied. An OK
// with a field that does not read keeps the sheet up. `settings` and
// `profile` must outlive the sheet.
PreferencesDialog* EditPreferences(Gtk::Window* parent, DisplaySettings& settings, Profile& profile,
                                   std::function<void()> showEntry, std::function<void(bool applied)> done = {});

}  // namespace orvex
