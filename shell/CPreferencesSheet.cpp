/*
 * Runs the modal preferences dialog on copies of the display settings, so Cancel leaves the
 * settings as they were. EditPreferences drives it: CopyFrom fills the three pages, DoModal runs
 * until OK is accepted or the dialog is dismissed, and ApplyTo writes the pages' fields back. The
 * two tables pair page fields with settings, so both directions cover the same geometry and fonts.
 */
#include "shell/CPreferencesSheet.h"

#include "bodyview/DisplaySettings.h"

namespace orvex {

namespace {

// The style page's copies of the geometry fields, in the order of the
// display settings.
struct GeometryField {
    int CStylePage::*page;
    int DisplaySettings::*settings;
};
constexpr GeometryField kGeometry[] = {
    {&CStylePage::m_nLineSpace, &DisplaySettings::LineSpace},
    {&CStylePage::m_nBottom, &DisplaySettings::Bottom},
    {&CStylePage::m_nVertical, &DisplaySettings::Vertical},
    {&CStylePage::m_nLeft, &DisplaySettings::Left},
    {&CStylePage::m_nWidthMax, &DisplaySettings::WidthMax},
    {&CStylePage::m_nWidthNormal, &DisplaySettings::WidthNormal},
    {&CStylePage::m_nRight, &DisplaySettings::Right},
    {&CStylePage::m_nTop, &DisplaySettings::Top},
};

// The style page's font copies, in the order OK measures them again.
struct FontField {
    LogFont CStylePage::*page;
    int style;
};
constexpr FontField kFonts[] = {
    {&CStylePage::m_fontTitle, Title}, {&CStylePage::m_fontSub, Sub},   {&CStylePage::m_fontNormal, Normal},
    {&CStylePage::m_fontBullet, Bullet}, {&CStylePage::m_fontMono, Mono}, {&CStylePage::m_fontRuby, Ruby},
};

}  // namespace

CPreferencesSheet::CPreferencesSheet(Gtk::Window* parent)
{
    // The sheet has no title of its own.
    set_title("");
    set_modal(true);
    if (parent)
        set_transient_for(*parent);
    set_resizable(false);
    m_notebook.append_page(m_stylePage, "Display Style");
    m_notebook.append_page(m_kinsokuPage, "Kinsoku Characters");
    m_notebook.append_page(m_urlPage, "URL");
    // Connected before the notebook's own handler, so it can keep the page.
    m_notebook.signal_switch_page().connect(sigc::mem_fun(*this, &CPreferencesSheet::OnSwitchPage), false);
    get_content_area()->pack_start(m_notebook, Gtk::PACK_EXPAND_WIDGET);
    add_button("OK", Gtk::RESPONSE_OK);
    add_button("Cancel", Gtk::RESPONSE_CANCEL);
    set_default_response(Gtk::RESPONSE_OK);
    m_notebook.show_all();
}

void CPreferencesSheet::CopyFrom(const DisplaySettings& settings)
{
    for (const GeometryField& f : kGeometry)
        m_stylePage.*f.page = settings.*f.settings;
    for (const FontField& f : kFonts)
        m_stylePage.*f.page = settings.Styles[f.style].Font;
    m_kinsokuPage.m_strBurasage = settings.Burasage;
    m_kinsokuPage.m_strOidashi = settings.Oidashi;
    m_urlPage.m_strCommandLine = settings.CommandLine;
    // The pages exchange their data last, once the fields above hold the settings' values.
    m_stylePage.DoDataExchange(false);
    m_kinsokuPage.DoDataExchange(false);
    m_urlPage.DoDataExchange(false);
}

// The numbers follow the order of the append_page calls in the constructor and must change with
// it. False means the page refused its input; a number without a page, such as -1 for no current
// page, counts as accepted.
bool CPreferencesSheet::ExchangePage(int number)
{
    switch (number) {
    case 0: return m_stylePage.DoDataExchange(true);
    case 1: return m_kinsokuPage.DoDataExchange(true);
    case 2: return m_urlPage.DoDataExchange(true);
    default: return true;
    }
}

void CPreferencesSheet::OnSwitchPage(Gtk::Widget*, guint number)
{
    // The notebook still reports the page being left, as its own handler has not run yet. Going
    // from page 0 to page 2 exchanges page 0, and if that fails, stopping the signal keeps page 0
    // in front.
    int current = m_notebook.get_current_page();
    if (current < 0 || current == static_cast<int>(number))
        return;
    if (!ExchangePage(current))
        g_signal_stop_emission_by_name(m_notebook.gobj(), "switch-page");
}

bool CPreferencesSheet::OnOK()
{
    // The visible page is enough: the others were exchanged when the reader left them, or were
    // never opened and still hold what CopyFrom gave them.
    return ExchangePage(m_notebook.get_current_page());
}

bool CPreferencesSheet::DoModal()
{
    for (;;) {
        // Closing the dialog by other means than OK counts as Cancel. A refused OK goes round the
        // loop again with the dialog still open.
        if (run() != Gtk::RESPONSE_OK) {
            hide();
            return false;
        }
        if (OnOK()) {
            hide();
            return true;
        }
    }
}

void CPreferencesSheet::ApplyTo(DisplaySettings& settings) const
{
    for (const GeometryField& f : kGeometry)
        settings.*f.settings = m_stylePage.*f.page;
    settings.Burasage = m_kinsokuPage.m_strBurasage;
    settings.Oidashi = m_kinsokuPage.m_strOidashi;
    // Must follow both assignments above, so that the sets are built from the new strings.
    settings.RebuildKinsokuSets();
    settings.CommandLine = m_urlPage.m_strCommandLine;
    for (const FontField& f : kFonts)
        settings.MeasureStyle(f.style, m_stylePage.*f.page);
    // Comes after the loop, when all six fonts have been measured anew.
    settings.DeriveSymbolStyles();
}

bool EditPreferences(Gtk::Window* parent, DisplaySettings& settings, const std::function<void()>& showEntry)
{
    CPreferencesSheet sheet(parent);
    sheet.CopyFrom(settings);
    if (!sheet.DoModal())
        return false;
    sheet.ApplyTo(settings);
    // Called after ApplyTo, so the entry is shown with the new settings; an empty function is
    // allowed.
    if (showEntry)
        showEntry();
    return true;
}

}  // namespace orvex
