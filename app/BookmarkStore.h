// The five bookmarks of the Bookmarks menu and the titles of their entries.
// The bookmarks live in the profile (BookmarkStack); the titles in a store of
// their own ("bookmark-titles", one per document and entry), so the menu can
// name an entry of a document that is not open.
#pragma once

#include "app/BookmarkStack.h"
#include "platform/ReadingPositions.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class Profile;

class BookmarkStore {
public:
    // The titles at `titlesFile`, or at their default place when empty.
    explicit BookmarkStore(std::string titlesFile = {});

    BookmarkStack& Stack() { return m_stack; }
    const BookmarkStack& Stack() const { return m_stack; }
    const ReadingPositions& Titles() const { return m_titles; }

    void Read(const Profile& profile) { m_stack.Read(profile); }
    // Saves the bookmarks; false when the save failed.
    bool Write(Profile& profile) { return m_stack.Write(profile); }
    // Pushes `record` and saves the bookmarks at once, then its entry's
    // `title` (UTF-8); what the title's store said.
    SettingsStatus Push(const BookmarkRecord& record, std::string_view title, Profile& profile);
    // Takes the newest bookmark off and saves; false when there is none.
    bool Pop(BookmarkRecord& record, Profile& profile);

    // "title — document" for a bookmark's menu item. The title is
    // `shownTitle` (the entry in the shown document) when not empty, else
    // the one stored with the bookmark, else the one `positions` keeps for
    // that entry of its document, else "Entry N".
    std::string Label(const BookmarkRecord& record, const std::string& shownTitle,
                      const ReadingPositions& positions) const;
    // A label for each slot, "" for an empty one; `shownTitle` gives the
    // title a record's entry has in the shown document ("" when none).
    std::vector<std::string> Labels(const std::function<std::string(const BookmarkRecord&)>& shownTitle,
                                    const ReadingPositions& positions) const;

private:
    BookmarkStack m_stack;
    ReadingPositions m_titles;
};

}  // namespace orvex
