// Offers the pane's selection to the clipboard and the primary selection:
// its text built once per selection (SelectionText, off the main loop when
// long), served to GTK as UTF-8 without a conversion, and to other programs
// asking for a long text in pieces (LargeSelectionServer).
#pragma once

#include "ui/SelectionText.h"

namespace orvex {

struct ContentsEntry;

class SelectionOffer {
public:
    SelectionOffer() = default;
    // Withdraws the primary selection: the display must not ask an offer
    // that is gone.
    ~SelectionOffer() { Withdraw(); }
    SelectionOffer(const SelectionOffer&) = delete;
    SelectionOffer& operator=(const SelectionOffer&) = delete;

    // Offers the text of [from, to) of `entry` to the clipboard and/or the
    // primary selection, once it is built; built once until Forget. The
    // entry must outlive the build (Forget or Withdraw cancel it).
    void Offer(const ContentsEntry& entry, long long from, long long to, bool twoByteMarkers, bool clipboard,
               bool primary);
    // The selection changed or went: its text is built anew when next
    // offered, and the primary selection no longer offers the old one.
    void Forget();
    // Cancels a build and withdraws the primary selection.
    void Withdraw();
    // The text is still being built; the offer goes out once it is ready.
    bool IsBuilding() const { return m_text.IsBuilding(); }
    // The primary selection is this offer's.
    bool OwnsPrimary() const { return m_ownsPrimary; }

private:
    void Built(const SelectionText::Text& text);

    SelectionText m_text;
    SelectionText::Text m_built;   // of the range offered; null until built
    bool m_copyWanted = false;     // the clipboard takes the text being built
    bool m_primaryWanted = false;  // so does the primary selection
    bool m_ownsPrimary = false;
};

}  // namespace orvex
