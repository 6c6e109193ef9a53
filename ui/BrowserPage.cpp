/*
 * Carries one command line between the settings and an entry field set under its caption, with two
 * lines of help below. Show fills the member and the field from the settings, Read takes the field
 * back into the member, and ApplyTo writes out the member alone, so an edit reaches the settings
 * only if Read runs before ApplyTo.
 */
#include "ui/BrowserPage.h"

#include "layout/DisplaySettings.h"
#include "ui/AccessibleNames.h"
#include "ui/DialogText.h"
#include <glib/gi18n.h>

namespace orvex {

BrowserPage::BrowserPage() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6)
{
    set_border_width(12);
    auto* caption = Gtk::make_managed<Gtk::Label>(_("_Command Line:"), true);
    caption->set_mnemonic_widget(m_commandLineEntry);
    NameAfterCaption(m_commandLineEntry, *caption,
                     _("The program that opens web addresses, given the address in place of %"));
    caption->set_xalign(0);
    m_commandLineEntry.set_width_chars(40);
    // Pressing Enter in the field activates the default widget of the window that holds the page.
    m_commandLineEntry.set_activates_default(true);
    pack_start(*caption, Gtk::PACK_SHRINK);
    pack_start(m_commandLineEntry, Gtk::PACK_SHRINK);
    for (const char* line : {_("Example: /usr/bin/xdg-open %"), _("% will be replaced with URL")}) {
        auto* text = Gtk::make_managed<Gtk::Label>(line);
        text->set_justify(Gtk::JUSTIFY_CENTER);
        pack_start(*text, Gtk::PACK_SHRINK);
    }
    show_all_children();
}

void BrowserPage::Show(const DisplaySettings& settings)
{
    m_commandLine = settings.CommandLine;
    SetFieldText(m_commandLineEntry, m_commandLine);
}

void BrowserPage::Read()
{
    GetFieldText(m_commandLineEntry, m_commandLine);
}

void BrowserPage::ApplyTo(DisplaySettings& settings) const
{
    settings.CommandLine = m_commandLine;
}

}  // namespace orvex
