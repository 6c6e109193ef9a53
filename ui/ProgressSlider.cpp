/*
 * Maps document places one to one onto the range of a GTK scale. ShowPlace moves the slider from
 * the program's side, and a user's move goes out through the jump signal. The two do not feed each
 * other, because GTK sends change-value for user moves and not for set_value.
 */
#include "ui/ProgressSlider.h"

#include "document/ContentsList.h"
#include "ui/AccessibleNames.h"
#include "ui/ReadingProgress.h"

#include <glib/gi18n.h>
#include <gtkmm/adjustment.h>

#include <algorithm>
#include <vector>

namespace orvex {

ProgressSlider::ProgressSlider() : Gtk::Scale(Gtk::ORIENTATION_HORIZONTAL)
{
    set_draw_value(false);
    set_range(0, 1);
    set_sensitive(false);
    SetAccessibleName(*this, _("Position in the document"));
    set_tooltip_text(_("Where you are in the document; move it to jump"));
    signal_change_value().connect(
        [this](Gtk::ScrollType, double value) {
            // GTK may pass a value outside the range, so one below zero counts as the start.
            m_jump.emit(static_cast<long long>(std::max(0.0, value)));
            return false;  // the slider takes the value too
        },
        false);
}

void ProgressSlider::MarkTitles(const ReadingProgress& progress, const ContentsList& list)
{
    clear_marks();
    std::vector<long long> starts;
    for (int serial = 0; serial < progress.EntryCount(); ++serial) {
        const ContentsEntry* entry = list.FindBySerial(serial);
        if (entry && entry->m_kind == EntryKind::Title && progress.LengthOf(serial) > 0)
            starts.push_back(progress.StartOf(serial));
    }
    // Rounded up to stay within kMostMarks: 130 titles give 189 / 60 = 3, so every third is
    // marked, 44 in all.
    const std::size_t every = (starts.size() + kMostMarks - 1) / kMostMarks;
    m_marks = 0;
    for (std::size_t i = 0; i < starts.size(); i += std::max<std::size_t>(every, 1)) {
        add_mark(static_cast<double>(starts[i]), Gtk::POS_BOTTOM, "");
        ++m_marks;
    }
}

void ProgressSlider::ShowPlace(long long place, long long total)
{
    set_sensitive(total > 0);
    if (has_grab())
        return;  // the reader is dragging it
    const Glib::RefPtr<Gtk::Adjustment> adjustment = get_adjustment();
    // At least 1, so that an empty document still gives the scale a range with some length.
    const double upper = static_cast<double>(std::max(total, 1LL));
    if (adjustment->get_upper() != upper) {
        set_range(0, upper);
        // Page Up and Page Down step a twentieth of the document.
        set_increments(std::max(1.0, upper / 200), std::max(1.0, upper / 20));
    }
    if (get_value() != static_cast<double>(place))
        set_value(static_cast<double>(place));
}

}  // namespace orvex
