// Where the reader was in each document: the entry and the scroll position,
// kept for the newest 50 documents in a file of the program's own,
// $XDG_STATE_HOME/orvex/positions (default ~/.local/state/orvex/positions).
// The file is read and replaced under its lock, atomically, as the settings
// file is, so several running readers keep each other's positions.
//
// The file is text, one document a line, newest first:
//   entry TAB scrollX TAB scrollY TAB path TAB title LF
// where path (file-system bytes) and title (Shift-JIS) have backslash,
// tab and line feed written as \\, \t and \n. Lines that do not read so are
// skipped.
#pragma once

#include "platform/SettingsFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvex {

struct ReadingPosition {
    std::string path;  // absolute, in the file system's encoding
    int entry = -1;    // serial of the shown entry
    int scrollX = 0;
    int scrollY = 0;
    std::string title;  // the entry's title as stored (Shift-JIS), for menus

    bool operator==(const ReadingPosition&) const = default;
};

class ReadingPositions {
public:
    static constexpr std::size_t kKept = 50;
    // What makes two positions the same one: their document, or their
    // document and entry (a store of the bookmarks' entry titles).
    enum class Key { document, entry };

    // The store at `file`, or at the default place of `name` when empty.
    explicit ReadingPositions(std::string file = {}, Key key = Key::document, const char* name = "positions");
    // $XDG_STATE_HOME/orvex/NAME.
    static std::string DefaultFile(const char* name = "positions");
    const std::string& File() const { return m_file; }

    // The position last remembered for `path` (and with Key::entry, for
    // `entry` in it); false when there is none.
    bool Find(const std::string& path, ReadingPosition& position, int entry = -1) const;
    // Makes `position` the newest, replacing the one with the same key and
    // dropping the oldest beyond kKept. Creates the folder when needed.
    SettingsStatus Remember(const ReadingPosition& position) const;

    static std::vector<ReadingPosition> Parse(std::string_view bytes);
    static std::string Format(const std::vector<ReadingPosition>& positions);

private:
    bool SameKey(const ReadingPosition& a, const ReadingPosition& b) const
    {
        return a.path == b.path && (m_key == Key::document || a.entry == b.entry);
    }

    std::string m_file;
    Key m_key;
};

}  // namespace orvex
