#include "shell/CPreferencesSheet.h"

#include "bodyview/DisplaySettings.h"

namespace orvex {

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
    CStylePage& s = m_stylePage;
    s.m_nLineSpace = settings.LineSpace;
    s.m_nBottom = settings.Bottom;
    s.m_nVertical = settings.Vertical;
    s.m_nLeft = settings.Left;
    s.m_nWidthMax = settings.WidthMax;
    s.m_nWidthNormal = settings.WidthNormal;
    s.m_nRight = settings.Right;
    s.m_nTop = settings.Top;
    s.m_fontTitle = settings.Styles[Title].Font;
    s.m_fontSub = settings.Styles[Sub].Font;
    s.m_fontRuby = settings.Styles[Ruby].Font;
    s.m_fontNormal = settings.Styles[Normal].Font;
    s.m_fontMono = settings.Styles[Mono].Font;
    s.m_fontBullet = settings.Styles[Bullet].Font;
    m_kinsokuPage.m_strBurasage = settings.Burasage;
    m_kinsokuPage.m_strOidashi = settings.Oidashi;
    m_urlPage.m_strCommandLine = settings.CommandLine;
    m_stylePage.DoDataExchange(false);
    m_kinsokuPage.DoDataExchange(false);
    m_urlPage.DoDataExchange(false);
}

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
    int current = m_notebook.get_current_page();
    if (current < 0 || current == static_cast<int>(number))
        return;
    if (!ExchangePage(current))
        g_signal_stop_emission_by_name(m_notebook.gobj(), "switch-page");
}

bool CPreferencesSheet::OnOK()
{
    return ExchangePage(m_notebook.get_current_page());
}

bool CPreferencesSheet::DoModal()
{
    for (;;) {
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
    const CStylePage& s = m_stylePage;
    settings.LineSpace = s.m_nLineSpace;
    settings.Bottom = s.m_nBottom;
    settings.Vertical = s.m_nVertical;
    settings.Left = s.m_nLeft;
    settings.WidthMax = s.m_nWidthMax;
    settings.WidthNormal = s.m_nWidthNormal;
    settings.Right = s.m_nRight;
    settings.Top = s.m_nTop;
    settings.Burasage = m_kinsokuPage.m_strBurasage;
    settings.Oidashi = m_kinsokuPage.m_strOidashi;
    settings.RebuildKinsokuSets();
    settings.CommandLine = m_urlPage.m_strCommandLine;
    settings.MeasureStyle(Title, s.m_fontTitle);
    settings.MeasureStyle(Sub, s.m_fontSub);
    settings.MeasureStyle(Normal, s.m_fontNormal);
    settings.MeasureStyle(Bullet, s.m_fontBullet);
    settings.MeasureStyle(Mono, s.m_fontMono);
    settings.MeasureStyle(Ruby, s.m_fontRuby);
    settings.DeriveSymbolStyles();
}

bool EditPreferences(Gtk::Window* parent, DisplaySettings& settings, const std::function<void()>& showEntry)
{
    CPreferencesSheet sheet(parent);
    sheet.CopyFrom(settings);
    if (!sheet.DoModal())
        return false;
    sheet.ApplyTo(settings);
    if (showEntry)
        showEntry();
    return true;
}

}  // namespace orvex
