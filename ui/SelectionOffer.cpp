#include "ui/SelectionOffer.h"

#include "ui/LargeSelectionServer.h"

#include <gtkmm/clipboard.h>

#include <vector>

namespace orvex {

void SelectionOffer::Offer(const ContentsEntry& entry, long long from, long long to, bool twoByteMarkers,
                           bool clipboard, bool primary)
{
    m_copyWanted = m_copyWanted || clipboard;
    m_primaryWanted = m_primaryWanted || primary;
    if (m_built)
        Built(m_built);
    else if (!m_text.IsBuilding())
        m_text.Build(entry, from, to, twoByteMarkers, [this](const SelectionText::Text& text) { Built(text); });
}

void SelectionOffer::Forget()
{
    m_text.Cancel();
    m_built.reset();
    m_copyWanted = m_primaryWanted = false;
    // The text offered is no longer the selection's.
    if (m_ownsPrimary)
        Gtk::Clipboard::get(GDK_SELECTION_PRIMARY)->clear();
}

void SelectionOffer::Withdraw()
{
    m_text.Cancel();
    if (m_ownsPrimary)
        Gtk::Clipboard::get(GDK_SELECTION_PRIMARY)->clear();
}

// The clipboard and the primary selection serve the text built, each a
// copy when asked: nothing is converted on the main loop.
void SelectionOffer::Built(const SelectionText::Text& text)
{
    m_built = text;
    if (text->empty())
        m_copyWanted = m_primaryWanted = false;
    const std::vector<Gtk::TargetEntry> targets = {Gtk::TargetEntry("UTF8_STRING"), Gtk::TargetEntry("TEXT"),
                                                   Gtk::TargetEntry("STRING"),
                                                   Gtk::TargetEntry("text/plain;charset=utf-8")};
    // UTF-8 targets take the bytes as they are: one copy, no conversion.
    auto serve = [text](Gtk::SelectionData& data, guint) {
        GtkSelectionData* raw = data.gobj();
        const auto* bytes = reinterpret_cast<const guchar*>(text->data());
        const auto length = static_cast<gint>(text->size());
        const GdkAtom target = gtk_selection_data_get_target(raw);
        if (target == gdk_atom_intern_static_string("UTF8_STRING") ||
            target == gdk_atom_intern_static_string("text/plain;charset=utf-8"))
            gtk_selection_data_set(raw, target, 8, bytes, length);
        else
            gtk_selection_data_set_text(raw, text->data(), length);
    };
    // Another program asking for a long text takes it in pieces from the
    // text itself (X11), without GTK's copy.
    LargeSelectionServer& pieces = LargeSelectionServer::Default();
    if (m_copyWanted) {
        m_copyWanted = false;
        const auto withdraw = [] { LargeSelectionServer::Default().Withdraw(GDK_SELECTION_CLIPBOARD); };
        if (Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set(targets, serve, withdraw))
            pieces.Offer(GDK_SELECTION_CLIPBOARD, text);
    }
    if (m_primaryWanted) {
        m_primaryWanted = false;
        m_ownsPrimary = Gtk::Clipboard::get(GDK_SELECTION_PRIMARY)->set(targets, serve, [this] {
            m_ownsPrimary = false;
            LargeSelectionServer::Default().Withdraw(GDK_SELECTION_PRIMARY);
        });
        if (m_ownsPrimary)
            pieces.Offer(GDK_SELECTION_PRIMARY, text);
    }
}

}  // namespace orvex
