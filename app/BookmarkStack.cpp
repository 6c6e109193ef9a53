#include "app/BookmarkStack.h"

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
    BookmarkRecord& last = m_records[kSlots - 1];
    last.m_path.clear();
    last.m_entry = -1;
    last.m_scrollX = -1;
    last.m_scrollY = -1;
    return true;
}

void BookmarkStack::Read(const Profile& profile)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        char section[8];
        SectionName(slot, section);
        BookmarkRecord& r = m_records[slot];
        r.m_path = profile.GetProfilePath(section, "F", "");
        r.m_entry = profile.GetProfileInt(section, "I", -1);
        r.m_scrollX = profile.GetProfileInt(section, "H", -1);
        r.m_scrollY = profile.GetProfileInt(section, "V", -1);
        r.m_width = profile.GetProfileInt(section, "X", -1);
        r.m_height = profile.GetProfileInt(section, "Y", -1);
        r.m_treeWidth = profile.GetProfileInt(section, "P", -1);
    }
}

void BookmarkStack::Write(Profile& profile) const
{
    const Profile::Batch batch(profile);  // one rewrite of the file for all five slots
    for (int slot = 0; slot < kSlots; ++slot) {
        char section[8];
        SectionName(slot, section);
        const BookmarkRecord& r = m_records[slot];
        profile.WriteProfilePath(section, "F", r.m_path);
        profile.WriteProfileInt(section, "I", r.m_entry);
        profile.WriteProfileInt(section, "H", r.m_scrollX);
        profile.WriteProfileInt(section, "V", r.m_scrollY);
        profile.WriteProfileInt(section, "X", r.m_width);
        profile.WriteProfileInt(section, "Y", r.m_height);
        profile.WriteProfileInt(section, "P", r.m_treeWidth);
    }
}

}  // namespace orvex
