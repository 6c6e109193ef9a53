// The five remembered reading positions, slot 0 the newest. Kept by the
// application; read from the profile when the main window is made and
// written back at each change, in sections "BM0" to "BM4".
#pragma once

#include "app/BookmarkRecord.h"

#include <vector>

namespace orvex {

class Profile;

class BookmarkStack {
public:
    static constexpr int kSlots = 5;

    // Slot 3 goes to 4, ..., 0 to 1 (the old slot 4 is lost); record to slot 0.
    void Push(const BookmarkRecord& record);
    // Fails when slot 0 is empty. Otherwise hands out slot 0, moves the
    // others up one and clears slot 4's path, entry and scroll position
    // (its window size and tree width stay).
    bool Pop(BookmarkRecord& record);
    // The stack is empty when slot 0 is; the other slots are not looked at.
    bool IsEmpty() const { return m_records[0].IsEmpty(); }
    const BookmarkRecord& Slot(int slot) const { return m_records[slot]; }

    // Reads all five slots ("F" default "", the integers default -1).
    void Read(const Profile& profile);
    // Writes all five slots, empty ones included, merged with what other
    // programs saved since the stack was read: the pushes and pops made here
    // are replayed, in order, onto the stack in the file, so the bookmarks of
    // both survive. False when the save failed (the changes are then kept).
    bool Write(Profile& profile);

private:
    struct Step {
        bool pushed;  // else popped
        BookmarkRecord record;
    };
    // Pushes, or takes out the popped record wherever it now is.
    void Apply(const Step& step);
    void ReadSlots(const Profile& profile);
    void RemoveSlot(int slot);

    BookmarkRecord m_records[kSlots];
    std::vector<Step> m_steps;  // made since the last Read or Write
};

}  // namespace orvex
