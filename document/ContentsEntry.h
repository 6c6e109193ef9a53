// One item of the table of contents: a title, subhead, note or group, with
// its body bytes inside the loaded text. A compact record kept by its
// ContentsList, filled completely before the list counts it and never
// changed afterwards, so readers on any thread need no lock to read it.
#pragma once

#include "platform/CodePage.h"

#include <cstdint>
#include <string_view>

namespace orvex {

class SetextParser;

// What an entry is; its number is what the machine outputs print.
enum class EntryKind : std::uint8_t {
    Top = 0,          // a contents-file group; the "(No Contents)" placeholder
    Title = 1,        // a title underlined with "=", "(Top)", "(No Named Title)", a missing listed file
    Subhead = 2,      // a subhead underlined with "-"
    Notes = 3,        // the "(Notes)" group of one parsed file
    NoteText = 4,     // a "Note:" definition
    NoteSection = 5,  // a section opened by a note heading
};

// An entry whose title is not written in the text but stands in for one.
// Its m_title holds the English words, which the machine outputs print under
// every locale; the window words it in the user's language instead.
enum class Placeholder : std::uint8_t {
    None = 0,
    NoContents,    // "(No Contents)": the group of titles before any group
    Top,           // "(Top)": the text before the first title
    NoNamedTitle,  // "(No Named Title)": the title of subheads before any title
    Notes,         // "(Notes)": the group of a file's notes
    MissingFile,   // "File Not Found: " and the listed file's full path
};

// The English words of a placeholder title, as stored in m_title; for
// MissingFile, the prefix before the path. Empty for None.
std::string_view PlaceholderTitle(Placeholder placeholder);

// The body of the placeholders that stand for a group or title with no text
// of its own ("(No Contents)", "(No Named Title)"), in English: what the
// machine outputs show and count as its LENGTH.
inline constexpr char kEmptyBody[] = "(empty)";  // untranslated: the window words it

struct ContentsEntry {
    const Byte* m_text = nullptr;      // not owned; first body byte, or null
    SetextParser* m_parser = nullptr;  // not owned; resolves the body's hot text; null for contents-file entries
    std::string_view m_title;          // UTF-8, not owned; a NUL follows it
    int m_length = 0;                  // body bytes
    int m_serial = 0;                  // creation number within one load, from 0: the entry's place in the list
    int m_parent = -1;                 // the parent's serial; -1 at the top level
    EntryKind m_kind = EntryKind::Top;
    Placeholder m_placeholder = Placeholder::None;
    bool m_utf8Body = false;  // the body bytes are UTF-8, else Shift-JIS; fixed when the entry is made

    // Its body is the placeholders' "(empty)", in whatever words.
    bool HasEmptyBody() const
    {
        return m_placeholder == Placeholder::NoContents || m_placeholder == Placeholder::NoNamedTitle;
    }
};

// An entry as a parser reports it, before the list gives it its place.
struct FoundEntry {
    std::string_view title;  // Shift-JIS bytes as the parser found them; a placeholder's English words (UTF-8)
    EntryKind kind = EntryKind::Top;
    Placeholder placeholder = Placeholder::None;
    const Byte* text = nullptr;  // body, in the parser's bytes or link table; or null
    int length = 0;              // body bytes
};

// An entry whose body is text of the document: not a group, not the
// placeholder of a missing title or of empty contents, and not only blank
// lines (spaces, tabs and full-width spaces count as blank).
bool HasBodyText(const ContentsEntry& entry);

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
