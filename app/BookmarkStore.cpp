/*
 * Ties the bookmark stack to a separate store of entry titles. Push and Pop change the stack and
 * save it straight away; Push then stores the title as well, converted to CP932, and Label
 * converts it back to UTF-8 when it builds the menu text. Labels calls Label for each filled slot.
 */
#include "app/BookmarkStore.h"

#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/TextFormat.h"

#include <glib.h>
#include <glib/gi18n.h>

#include <utility>

namespace orvex {

BookmarkStore::BookmarkStore(std::string titlesFile)
    : m_titles(std::move(titlesFile), ReadingPositions::Key::entry, "bookmark-titles")
{
}

SettingsStatus BookmarkStore::Push(const BookmarkRecord& record, std::string_view title, Profile& profile)
{
    m_stack.Push(record);
    // Saved at once, not only when the window closes.
    m_stack.Write(profile);
    return m_titles.Remember(
        {record.m_path, record.m_entry, record.m_scrollX, record.m_scrollY, Utf8ToCp932WithGeta(title)});
}

bool BookmarkStore::Pop(BookmarkRecord& record, Profile& profile)
{
    if (!m_stack.Pop(record))
        return false;
    // The result does not depend on the save: after a failed one the stack keeps the pop logged
    // for its next Write.
    m_stack.Write(profile);
    return true;
}

std::string BookmarkStore::Label(const BookmarkRecord& record, const std::string& shownTitle,
                                 const ReadingPositions& positions) const
{
    std::string title = shownTitle;
    ReadingPosition position;
    // `positions` is searched by path alone, so its entry has to be compared. It is not consulted
    // once m_titles has a match, even one with an empty title.
    if (title.empty() &&
        (m_titles.Find(record.m_path, position, record.m_entry) ||
         (positions.Find(record.m_path, position) && position.entry == record.m_entry)))
        title = Cp932ToUtf8(position.title);
    // Entry 0 is shown as "Entry 1".
    if (title.empty())
        title = FormatText(_("Entry %d"), record.m_entry + 1);
    gchar* name = g_filename_display_basename(record.m_path.c_str());
    title += " \u2014 ";
    title += name;
    g_free(name);
    return title;
}

std::vector<std::string> BookmarkStore::Labels(const std::function<std::string(const BookmarkRecord&)>& shownTitle,
                                               const ReadingPositions& positions) const
{
    std::vector<std::string> labels;
    for (int slot = 0; slot < BookmarkStack::kSlots; ++slot) {
        const BookmarkRecord& record = m_stack.Slot(slot);
        // An empty slot still adds a string, so a label's index is its slot number.
        labels.push_back(record.IsEmpty() ? std::string() : Label(record, shownTitle(record), positions));
    }
    return labels;
}

}  // namespace orvex
