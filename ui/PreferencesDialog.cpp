/*
 * Runs the preferences sheet from showing to saving. Show fills the three pages, a page is read
 * back when the user leaves it or presses OK on it, and ApplyTo then copies the pages' values into
 * the settings. EditPreferences ties these steps together through the response signal and sees to
 * the sheet's deletion.
 */
#include "ui/PreferencesDialog.h"

#include "layout/DisplaySettings.h"
#include "platform/Profile.h"
#include "render/PangoDevice.h"

#include <glib/gi18n.h>
#include <glibmm/main.h>

namespace orvex {

PreferencesDialog::PreferencesDialog(Gtk::Window* parent)
{
    set_title(_("Preferences"));
    set_modal(true);
    if (parent)
        set_transient_for(*parent);
    set_resizable(false);
    m_notebook.append_page(m_stylePage, _("Display Style"));
    m_notebook.append_page(m_kinsokuPage, _("Kinsoku Characters"));
    m_notebook.append_page(m_urlPage, _("URL"));
    // Connected before the notebook's own handler, so it can keep the page.
    m_notebook.signal_switch_page().connect(sigc::mem_fun(*this, &PreferencesDialog::LeavePage), false);
    get_content_area()->pack_start(m_notebook, Gtk::PACK_EXPAND_WIDGET);
    add_button(_("OK"), Gtk::RESPONSE_OK)->set_tooltip_text(_("Use these settings"));
    add_button(_("Cancel"), Gtk::RESPONSE_CANCEL)->set_tooltip_text(_("Close without changing the settings"));
    set_default_response(Gtk::RESPONSE_OK);
    m_notebook.show_all();
}

void PreferencesDialog::Show(const DisplaySettings& settings)
{
    m_stylePage.Show(settings);
    m_kinsokuPage.Show(settings);
    m_urlPage.Show(settings);
}

// The numbers follow the append_page order in the constructor. Only the style page can refuse its
// input.
bool PreferencesDialog::ReadPage(int number)
{
    switch (number) {
    case 0:
        return m_stylePage.Read();
    case 1:
        m_kinsokuPage.Read();
        return true;
    case 2:
        m_urlPage.Read();
        return true;
    default:
        return true;
    }
}

void PreferencesDialog::LeavePage(Gtk::Widget*, guint number)
{
    int current = m_notebook.get_current_page();
    // The current page is still the old one here, because the notebook switches in its own handler
    // afterwards; a negative number means there is none.
    if (current < 0 || current == static_cast<int>(number))
        return;
    // Stopping the emission keeps the notebook's handler from running, so the page with the bad
    // field stays up.
    if (!ReadPage(current))
        g_signal_stop_emission_by_name(m_notebook.gobj(), "switch-page");
}

bool PreferencesDialog::ReadActivePage()
{
    return ReadPage(m_notebook.get_current_page());
}

void PreferencesDialog::ApplyTo(DisplaySettings& settings) const
{
    // One measuring device serves the style page and the symbol styles; the latter are derived
    // last, from the settings the pages have just written.
    std::unique_ptr<PangoDevice> device = CreateMeasuringDevice();
    m_stylePage.ApplyTo(settings, *device);
    m_kinsokuPage.ApplyTo(settings);
    m_urlPage.ApplyTo(settings);
    settings.DeriveSymbolStyles(*device);
}

PreferencesDialog* EditPreferences(Gtk::Window* parent, DisplaySettings& settings, Profile& profile,
                                   std::function<void()> showEntry, std::function<void(bool)> done)
{
    auto* sheet = new PreferencesDialog(parent);
    sheet->Show(settings);
    sheet->signal_response().connect(
        [sheet, &settings, &profile, showEntry = std::move(showEntry), done = std::move(done)](int response) {
            // Closing the window sends a response other than OK, so it takes the Cancel path and
            // leaves settings and profile alone.
            const bool ok = response == Gtk::RESPONSE_OK;
            if (ok && !sheet->ReadActivePage())
                return;  // a field that does not read keeps the sheet up; a message said why
            sheet->hide();
            if (ok) {
                sheet->ApplyTo(settings);
                settings.SaveSettings(profile);
                if (showEntry)
                    showEntry();
            }
            // Deleted from the main loop, once its own signal has returned.
            Glib::signal_idle().connect_once([sheet] { delete sheet; });
            // Runs for OK and Cancel alike, but not for an OK that was refused above.
            if (done)
                done(ok);
        });
    sheet->show();
    return sheet;
}

}  // namespace orvex
