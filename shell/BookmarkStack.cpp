/*
 * Keeps remembered reading positions in a fixed array, newest in slot 0, and moves them to and
 * from a profile. Slot n maps to section "BMn" in both Read and Write, so the order survives a
 * restart. Push and Pop change memory only; the profile follows when Write is called.
 */
#include "shell/BookmarkStack.h"

#include "platform/Profile.h"

#include <cstdio>

namespace orvex {

namespace {

// The profile section of a slot: "BM0" for the newest.
void SectionName(int slot, char (&name)[8])
{
    std::snprintf(name, sizeof name, "BM%d", slot);
}

}  // namespace

void BookmarkStack::Push(const BookmarkRecord& record)
{
    // Runs from the oldest slot down, so each record is copied before it is overwritten; the one
    // in the last slot drops out.
    for (int i = kSlots - 1; i > 0; --i)
        m_records[i] = m_records[i - 1];
    m_records[0] = record;
}

bool BookmarkStack::Pop(BookmarkRecord& record)
{
    if (IsEmpty())
        return false;
    record = m_records[0];
    for (int i = 0; i < kSlots - 1; ++i)
        m_records[i] = m_records[i + 1];
    // After the shift slots 3 and 4 hold the same record, so the last is emptied here. Its sizes
    // stay, since m_nEntry alone marks an empty record.
    BookmarkRecord& last = m_records[kSlots - 1];
    last.m_strPath.clear();
    last.m_nEntry = -1;
    last.m_nScrollX = -1;
    last.m_nScrollY = -1;
    return true;
}

void BookmarkStack::Read(const Profile& profile)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        char section[8];
        SectionName(slot, section);
        BookmarkRecord& r = m_records[slot];
        r.m_strPath = profile.GetProfilePath(section, "F", "");
        r.m_nEntry = profile.GetProfileInt(section, "I", -1);
        r.m_nScrollX = profile.GetProfileInt(section, "H", -1);
        r.m_nScrollY = profile.GetProfileInt(section, "V", -1);
        r.m_nWidth = profile.GetProfileInt(section, "X", -1);
        r.m_nHeight = profile.GetProfileInt(section, "Y", -1);
        r.m_nTreeWidth = profile.GetProfileInt(section, "P", -1);
    }
}

void BookmarkStack::Write(Profile& profile) const
{
    const Profile::Batch batch(profile);  // one rewrite of the file for all five slots
    // Empty slots are written too, with entry -1, so a popped record does not come back at the
    // next Read.
    for (int slot = 0; slot < kSlots; ++slot) {
        char section[8];
        SectionName(slot, section);
        const BookmarkRecord& r = m_records[slot];
        profile.WriteProfilePath(section, "F", r.m_strPath);
        profile.WriteProfileInt(section, "I", r.m_nEntry);
        profile.WriteProfileInt(section, "H", r.m_nScrollX);
        profile.WriteProfileInt(section, "V", r.m_nScrollY);
        profile.WriteProfileInt(section, "X", r.m_nWidth);
        profile.WriteProfileInt(section, "Y", r.m_nHeight);
        profile.WriteProfileInt(section, "P", r.m_nTreeWidth);
    }
}

}  // namespace orvex
