/*
 * Carries two kinsoku strings between the display settings and a pair of text fields. Show fills
 * the page's copies and the fields, Read takes the fields into the copies, and ApplyTo writes the
 * copies out. An edit therefore reaches the settings only when Read runs before ApplyTo.
 */
#include "ui/KinsokuPage.h"

#include "layout/DisplaySettings.h"
#include "ui/AccessibleNames.h"
#include "ui/DialogText.h"
#include <glib/gi18n.h>

namespace orvex {

namespace {

void AddField(Gtk::Box& page, const char* label, Gtk::Entry& entry, const char* tip)
{
    auto* caption = Gtk::make_managed<Gtk::Label>(label, true);
    // The underscore in the label marks its access key, so Alt+O on "_Oidashi" moves the focus to
    // this entry.
    caption->set_mnemonic_widget(entry);
    NameAfterCaption(entry, *caption, tip);
    caption->set_xalign(0);
    entry.set_width_chars(40);
    entry.set_activates_default(true);
    page.pack_start(*caption, Gtk::PACK_SHRINK);
    page.pack_start(entry, Gtk::PACK_SHRINK);
}

}  // namespace

KinsokuPage::KinsokuPage() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6)
{
    set_border_width(12);
    AddField(*this, _("_Oidashi-Kinsoku:"), m_oidashiEntry, _("Characters that may not start a line"));
    AddField(*this, _("_Burasage-Kinsoku:"), m_burasageEntry, _("Characters that may hang past the end of a line"));
    show_all_children();
}

// The strings are UTF-8, as the fields are.
void KinsokuPage::Show(const DisplaySettings& settings)
{
    m_burasage = settings.Burasage;
    m_oidashi = settings.Oidashi;
    m_burasageEntry.set_text(m_burasage);
    m_oidashiEntry.set_text(m_oidashi);
}

void KinsokuPage::Read()
{
    m_burasage = m_burasageEntry.get_text();
    m_oidashi = m_oidashiEntry.get_text();
}

void KinsokuPage::ApplyTo(DisplaySettings& settings) const
{
    settings.Burasage = m_burasage;
    settings.Oidashi = m_oidashi;
    // Comes after both assignments, so the sets are rebuilt from the new strings.
    settings.RebuildKinsokuSets();
}

}  // namespace orvex
