// The places the reader went from and back to in one document: a step (a
// note link followed, another entry chosen in the tree) leaves a place on
// the back list; going back puts the place left on the forward list, and a
// new step forgets the forward list, as in a browser. Places name an entry
// by its serial, so they outlive the tree's nodes but not the document.
#pragma once

#include "ui/ScrollableArea.h"

#include <deque>
#include <optional>

namespace orvex {

struct ReadingPlace {
    int entry = -1;      // the entry's serial
    ScrollPoint scroll;  // the text view's scroll position in it
};

class ReadingHistory {
public:
    // The reader leaves `from` for another place.
    void Step(const ReadingPlace& from);
    // The place to go back (forward) to from `here`, which the other list
    // keeps; none when the list is empty.
    std::optional<ReadingPlace> Back(const ReadingPlace& here);
    std::optional<ReadingPlace> Forward(const ReadingPlace& here);
    bool CanGoBack() const { return !m_back.empty(); }
    bool CanGoForward() const { return !m_forward.empty(); }
    void Clear();

private:
    // The oldest places go first beyond this many.
    static constexpr std::size_t kMostPlaces = 200;

    std::deque<ReadingPlace> m_back;     // newest last
    std::deque<ReadingPlace> m_forward;  // next last
};

}  // namespace orvex
