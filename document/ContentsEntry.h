// One item of the table of contents: a title, subhead, note or group, with
// its body bytes inside the loaded text. Filled completely before it is linked
// into its ContentsList and never changed afterwards, so readers on any
// thread need no lock to read its fields.
#pragma once

#include "platform/CodePage.h"

#include <string>
#include <glib/gi18n.h>

namespace orvex {

class SetextParser;
class ContentsList;

// Numbers stored in m_kind and compared by the views.
enum EntryKind {
    kindTop = 0,          // a contents-file group; the "(No Contents)" placeholder
    kindTitle = 1,        // a title underlined with "=", "(Top)", "(No Named Title)", kMissingFileTitle
    kindSubhead = 2,      // a subhead underlined with "-"
    kindNotes = 3,        // the "(Notes)" group of one parsed file
    kindNoteText = 4,     // a "Note:" definition
    kindNoteSection = 5,  // a section opened by a note heading
};

// The title of the entry that stands for a listed file that cannot be
// opened: this text, then the file's full path.
inline constexpr char kMissingFileTitle[] = N_("File Not Found: ");

struct ContentsEntry {
    SetextParser* m_parser = nullptr;  // not owned; resolves the body's hot text; null for contents-file entries
    std::string m_title;             // Shift-JIS bytes
    int m_kind = kindTop;              // an EntryKind
    const Byte* m_text = nullptr;      // not owned; first body byte, or null
    int m_length = 0;                  // body bytes
    int m_serial = 0;                  // creation number within one load, from 0
    ContentsList* m_list = nullptr;    // the owning list
    ContentsEntry* m_newer = nullptr;  // made just after this one
    ContentsEntry* m_older = nullptr;  // made just before this one
};

// Number of bytes before the first NUL, LF or CR at or after `p`, never
// reading at or past `end`.
inline int LineLength(const Byte* p, const Byte* end)
{
    const Byte* q = p;
    while (q < end && *q != 0 && *q != '\n' && *q != '\r')
        ++q;
    return static_cast<int>(q - p);
}

}  // namespace orvex
