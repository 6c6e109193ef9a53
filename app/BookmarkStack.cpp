/*
 * Keeps the bookmarks in an array and logs each push and pop made since the last Read or
 * successful Write. Push and Pop change the array at once, but Write reloads the slots from the
 * profile and replays the log on them, so it is the log, not the array, that decides what this
 * program adds to the file. A change that is not logged is lost at the next Write.
 */
#include "app/BookmarkStack.h"

#include "platform/Profile.h"

#include <cstdio>

namespace orvex {

namespace {

// The profile section of a slot: "BM0" for the newest.
void SectionName(int slot, char (&name)[16])
{
    std::snprintf(name, sizeof name, "BM%d", slot);
}

}  // namespace

void BookmarkStack::Push(const BookmarkRecord& record)
{
    // The logged copy is applied, so `record` may refer to a slot that the shift overwrites.
    m_steps.push_back({true, record});
    Apply(m_steps.back());
}

bool BookmarkStack::Pop(BookmarkRecord& record)
{
    if (IsEmpty())
        return false;
    record = m_records[0];
    m_steps.push_back({false, record});
    RemoveSlot(0);
    return true;
}

void BookmarkStack::RemoveSlot(int slot)
{
    for (int i = slot; i < kSlots - 1; ++i)
        m_records[i] = m_records[i + 1];
    BookmarkRecord& last = m_records[kSlots - 1];
    last.m_path.clear();
    last.m_entry = -1;
    last.m_scrollX = -1;
    last.m_scrollY = -1;
}

void BookmarkStack::Apply(const Step& step)
{
    if (step.pushed) {
        // Starts at the oldest slot, so each record is copied before it is overwritten.
        for (int i = kSlots - 1; i > 0; --i)
            m_records[i] = m_records[i - 1];
        m_records[0] = step.record;
        return;
    }
    // Only the newest match goes. Without a match, as when another program has already taken the
    // bookmark off, nothing changes. Window sizes are not compared.
    const BookmarkRecord& popped = step.record;
    for (int slot = 0; slot < kSlots; ++slot) {
        const BookmarkRecord& r = m_records[slot];
        if (!r.IsEmpty() && r.m_path == popped.m_path && r.m_entry == popped.m_entry &&
            r.m_scrollX == popped.m_scrollX && r.m_scrollY == popped.m_scrollY) {
            RemoveSlot(slot);
            return;
        }
    }
}

void BookmarkStack::Read(const Profile& profile)
{
    m_steps.clear();
    ReadSlots(profile);
}

void BookmarkStack::ReadSlots(const Profile& profile)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        char section[16];
        SectionName(slot, section);
        BookmarkRecord& r = m_records[slot];
        r.m_path = profile.ReadPath(section, "F", "");
        r.m_entry = profile.ReadInt(section, "I", -1);
        r.m_scrollX = profile.ReadInt(section, "H", -1);
        r.m_scrollY = profile.ReadInt(section, "V", -1);
        r.m_width = profile.ReadInt(section, "X", -1);
        r.m_height = profile.ReadInt(section, "Y", -1);
        r.m_treeWidth = profile.ReadInt(section, "P", -1);
    }
}

bool BookmarkStack::Write(Profile& profile)
{
    // One rewrite of the file for all five slots.
    const bool saved = profile.Update([this](Profile& latest) {
        // If the file held A when it was read, B was pushed here and another program has since
        // saved X, the slots load as X, A and the replay gives B, X, A. Reloading first also keeps
        // a retry after a failed save from applying the steps twice.
        ReadSlots(latest);
        for (const Step& step : m_steps)
            Apply(step);
        for (int slot = 0; slot < kSlots; ++slot) {
            char section[16];
            SectionName(slot, section);
            const BookmarkRecord& r = m_records[slot];
            latest.WritePath(section, "F", r.m_path);
            latest.WriteInt(section, "I", r.m_entry);
            latest.WriteInt(section, "H", r.m_scrollX);
            latest.WriteInt(section, "V", r.m_scrollY);
            latest.WriteInt(section, "X", r.m_width);
            latest.WriteInt(section, "Y", r.m_height);
            latest.WriteInt(section, "P", r.m_treeWidth);
        }
    });
    if (saved)
        m_steps.clear();
    return saved;
}

}  // namespace orvex
