#include "ui/PreferencesDialog.h"

#include "layout/DisplaySettings.h"
#include "platform/Profile.h"
#include "render/PangoDevice.h"

#include <glib/gi18n.h>
#include <glibmm/main.h>

namespace orvex {

namespace {

// The style page's copies of the geometry fields, in the order of the
// display settings.
struct GeometryField {
    int StylePage::*page;
    int DisplaySettings::*settings;
};
constexpr GeometryField kGeometry[] = {
    {&StylePage::m_lineSpace, &DisplaySettings::LineSpace},
    {&StylePage::m_bottom, &DisplaySettings::Bottom},
    {&StylePage::m_left, &DisplaySettings::Left},
    {&StylePage::m_widthMax, &DisplaySettings::WidthMax},
    {&StylePage::m_widthNormal, &DisplaySettings::WidthNormal},
    {&StylePage::m_right, &DisplaySettings::Right},
    {&StylePage::m_top, &DisplaySettings::Top},
};
struct FlagField {
    bool StylePage::*page;
    bool DisplaySettings::*settings;
};
constexpr FlagField kFlags[] = {
    {&StylePage::m_vertical, &DisplaySettings::Vertical},
    {&StylePage::m_classic, &DisplaySettings::Classic},
    {&StylePage::m_fit, &DisplaySettings::Fit},
};

// The style page's font copies, in the order OK measures them again.
struct FontField {
    FontSpec StylePage::*page;
    int style;
};
constexpr FontField kFonts[] = {
    {&StylePage::m_fontTitle, Title}, {&StylePage::m_fontSub, Sub},   {&StylePage::m_fontNormal, Normal},
    {&StylePage::m_fontBullet, Bullet}, {&StylePage::m_fontMono, Mono}, {&StylePage::m_fontRuby, Ruby},
};

}  // namespace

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
    m_notebook.signal_switch_page().connect(sigc::mem_fun(*this, &PreferencesDialog::OnSwitchPage), false);
    get_content_area()->pack_start(m_notebook, Gtk::PACK_EXPAND_WIDGET);
    add_button(_("OK"), Gtk::RESPONSE_OK)->set_tooltip_text(_("Use these settings"));
    add_button(_("Cancel"), Gtk::RESPONSE_CANCEL)->set_tooltip_text(_("Close without changing the settings"));
    set_default_response(Gtk::RESPONSE_OK);
    m_notebook.show_all();
}

void PreferencesDialog::CopyFrom(const DisplaySettings& settings)
{
    for (const GeometryField& f : kGeometry)
        m_stylePage.*f.page = settings.*f.settings;
    for (const FlagField& f : kFlags)
        m_stylePage.*f.page = settings.*f.settings;
    for (const FontField& f : kFonts)
        m_stylePage.*f.page = settings.Styles[f.style].Font;
    m_kinsokuPage.m_burasage = settings.Burasage;
    m_kinsokuPage.m_oidashi = settings.Oidashi;
    m_urlPage.m_commandLine = settings.CommandLine;
    m_stylePage.DoDataExchange(false);
    m_kinsokuPage.DoDataExchange(false);
    m_urlPage.DoDataExchange(false);
}

bool PreferencesDialog::ExchangePage(int number)
{
    switch (number) {
    case 0: return m_stylePage.DoDataExchange(true);
    case 1: return m_kinsokuPage.DoDataExchange(true);
    case 2: return m_urlPage.DoDataExchange(true);
    default: return true;
    }
}

void PreferencesDialog::OnSwitchPage(Gtk::Widget*, guint number)
{
    int current = m_notebook.get_current_page();
    if (current < 0 || current == static_cast<int>(number))
        return;
    if (!ExchangePage(current))
        g_signal_stop_emission_by_name(m_notebook.gobj(), "switch-page");
}

bool PreferencesDialog::OnOK()
{
    return ExchangePage(m_notebook.get_current_page());
}

void PreferencesDialog::ApplyTo(DisplaySettings& settings) const
{
    for (const GeometryField& f : kGeometry)
        settings.*f.settings = m_stylePage.*f.page;
    for (const FlagField& f : kFlags)
        settings.*f.settings = m_stylePage.*f.page;
    settings.Burasage = m_kinsokuPage.m_burasage;
    settings.Oidashi = m_kinsokuPage.m_oidashi;
    settings.RebuildKinsokuSets();
    settings.CommandLine = m_urlPage.m_commandLine;
    std::unique_ptr<PangoDevice> device = CreateMeasuringDevice();
    for (const FontField& f : kFonts)
        settings.SetStyleFont(f.style, m_stylePage.*f.page, *device);
    settings.DeriveSymbolStyles(*device);
}

PreferencesDialog* EditPreferences(Gtk::Window* parent, DisplaySettings& settings, Profile& profile,
                                   std::function<void()> showEntry, std::function<void(bool)> done)
{
    auto* sheet = new PreferencesDialog(parent);
    sheet->CopyFrom(settings);
    sheet->signal_response().connect([sheet, &settings, &profile, showEntry = std::move(showEntry),
                                      done = std::move(done)](int response) {
        const bool ok = response == Gtk::RESPONSE_OK;
        if (ok && !sheet->OnOK())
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
        if (done)
            done(ok);
    });
    sheet->show();
    return sheet;
}

}  // namespace orvex
