// The line forms of SetextParser that define hot text (".. _name target" and
// "△name△target") and the contents file that lists other files to load.
#include "document/ContentsEntry.h"
#include "document/SetextParser.h"

namespace orvex {

namespace {

// The full-width markers in Shift-JIS and in UTF-8.
constexpr std::string_view kWhiteTriangle[] = {"\x81\xA2", "\u25B3"};   // "△"
constexpr std::string_view kFullWidthSpace[] = {"\x81\x40", "\u3000"};  // "　"

Byte FoldAscii(Byte b)
{
    return (b >= 'A' && b <= 'Z') ? static_cast<Byte>(b - 'A' + 'a') : b;
}

// The name with trailing spaces and full stops removed, as a listed file is
// opened ("a.etx. " opens "a.etx").
std::string TrimListedName(const std::string& name)
{
    // Spaces and full stops lie below every Shift-JIS trail byte, so going back byte by byte
    // cannot split a character. A name made of nothing else comes out empty.
    std::size_t n = name.size();
    while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '.'))
        --n;
    return name.substr(0, n);
}

}  // namespace

// Ignores ASCII case, so "FILE:" matches "file:", and moves nothing. It reads five bytes
// unchecked: call TargetCanFollow first.
bool SetextParser::MatchMarker(const char* marker) const
{
    for (int i = 0; i < 5; ++i)
        if (FoldAscii(m_cursor[i]) != FoldAscii(static_cast<Byte>(marker[i])))
            return false;
    return true;
}

// More than a test: a line end found here is also consumed, so a caller that gets true returns
// without skipping the line again.
bool SetextParser::LineEndsHere()
{
    if (m_atEnd)
        return true;
    if (!AtLineEnd())
        return false;
    SkipLineEnd();
    return true;
}

// Makes sure of the five bytes MatchMarker reads. When they cannot be had, the rest of the text is
// used up and the definition is dropped.
bool SetextParser::TargetCanFollow()
{
    if (Need(5))
        return true;
    while (!m_atEnd)
        SkipRestOfLine();
    return false;
}

// On success the cursor stands on the mark that ended the name, and backquotes stay in the name.
// False when the line ends first, as it does after an unclosed backquote, which hides every later
// mark.
bool SetextParser::TakeDefinitionName(NameEnd end, std::string& name)
{
    const Byte* start = m_cursor;
    bool quoted = false;
    for (;;) {
        if (LineEndsHere())
            return false;
        const Byte b = *m_cursor;
        if (b == '`') {
            quoted = !quoted;
        } else if (!quoted) {
            const bool ends = end == NameEnd::AtBlank ? (b == ' ' || b == '\t')
                                                      : (b >= 0x80 && AtMarker(kWhiteTriangle[0], kWhiteTriangle[1]));
            if (ends)
                break;
        }
        // By whole characters, since a Shift-JIS trail byte may equal the backquote (0x60).
        AdvanceCharacter();
    }
    name.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(m_cursor - start));
    return true;
}

bool SetextParser::AddLink(LinkRecord record)
{
    return m_links.Add(std::move(record));
}

void SetextParser::ParseDotDotLine()
{
    if (LineEndsHere())
        return;
    if (*m_cursor != '_') {  // a comment
        SkipRestOfLine();
        return;
    }
    Advance();
    // The name ends at the first blank outside backquotes.
    std::string name;
    if (!TakeDefinitionName(NameEnd::AtBlank, name))
        return;
    // Underscores outside backquotes stand for spaces: "my_link`a_b`" becomes "my link`a_b`". In
    // Shift-JIS the byte after a lead byte is passed over, as it may equal "_" or "`"; UTF-8 has
    // no such bytes inside a character.
    bool quoted = false;
    const bool shiftJis = !HoldsUtf8();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const Byte b = static_cast<Byte>(name[i]);
        if (shiftJis && IsLeadByte(b)) {
            ++i;
        } else if (b == '`') {
            quoted = !quoted;
        } else if (b == '_' && !quoted) {
            name[i] = ' ';
        }
    }

    SkipBlanks();
    if (LineEndsHere())
        return;
    if (!TargetCanFollow())
        return;
    LinkKind kind = LinkKind::Url;
    if (MatchMarker("Note:"))  // untranslated: a marker of the text format
        kind = LinkKind::Note;
    else if (MatchMarker("file:"))
        kind = LinkKind::File;
    if (kind != LinkKind::Url)
        Skip(5);
    SkipBlanks();
    if (LineEndsHere())
        return;
    std::string target = TakeRestOfLine();
    // Takes the wrapping off ("text"), each end by itself. Four bytes are the least at which the
    // two pairs cannot overlap; both are tested before either is erased.
    if (target.size() >= 4) {
        const bool open = target[0] == '(' && target[1] == '"';
        const bool close = target[target.size() - 2] == '"' && target[target.size() - 1] == ')';
        if (close)
            target.erase(target.size() - 2);
        if (open)
            target.erase(0, 2);
    }
    LinkRecord record;
    record.m_name = std::move(name);
    record.m_target = std::move(target);
    record.m_kind = kind;
    AddLink(std::move(record));
}

// Unlike the ".. _" form, this one keeps underscores in the name, knows no "Note:" and leaves a
// ("...") target as it is.
void SetextParser::ParseTriangleLine()
{
    if (LineEndsHere())
        return;
    // The name runs to the closing "△" outside backquotes.
    std::string name;
    if (!TakeDefinitionName(NameEnd::AtTriangle, name))
        return;
    Skip(MarkerLength());

    while (!m_atEnd) {
        if (*m_cursor == ' ' || *m_cursor == '\t')
            Advance();
        else if (*m_cursor >= 0x80 && AtMarker(kFullWidthSpace[0], kFullWidthSpace[1]))
            Skip(MarkerLength());
        else
            break;
    }
    if (LineEndsHere())
        return;
    if (!TargetCanFollow())
        return;
    LinkKind kind = LinkKind::Url;
    if (MatchMarker("file:")) {
        kind = LinkKind::File;
        Skip(5);
    }
    SkipBlanks();
    if (LineEndsHere())
        return;
    LinkRecord record;
    record.m_name = std::move(name);
    record.m_target = TakeRestOfLine();
    record.m_kind = kind;
    AddLink(std::move(record));
}

ParseResult SetextParser::ParseContents()
{
    SkipBlanks();
    if (m_atEnd) {
        m_sink->OnFailure({LoadFault::NothingAfterTitle});
        return ParseResult::Failed;
    }
    m_sink->OnCollectionTitle(TakeRestOfLine());
    return ListLoop();
}

// The loader calls this once the listed file is parsed. Anything but Done fails this contents file
// too. The name and quote state are cleared here because ListLoop only appends to them.
ParseResult SetextParser::Resume(ParseResult listed)
{
    if (listed != ParseResult::Done)
        return EndParse(ParseResult::Failed);
    m_listName.clear();
    m_listQuoted = false;
    return EndUnlessListed(ListLoop());
}

// Handles one "name;title" line per call, then returns Listed so that the loader can parse that
// file before Resume reads on. Quotes are dropped but protect a separator: "a;b.etx";Part opens
// a;b.etx under the heading Part.
ParseResult SetextParser::ListLoop()
{
    std::string& name = m_listName;
    bool& quoted = m_listQuoted;
    for (;;) {
        if (m_atEnd)
            return ParseResult::Done;
        const Byte b = *m_cursor;
        if (b == '\n' || b == '\r') {  // a line without a separator ends the list
            SkipLineEnd();
            return ParseResult::Done;
        }
        if (b == '"') {
            quoted = !quoted;
            Advance();
            continue;
        }
        if (b != ';' || quoted) {
            name += static_cast<char>(b);
            Advance();
            continue;
        }

        Advance();
        SkipBlanks();
        const std::string title = TakeRestOfLine();
        // The heading goes in before the file is opened, so that it precedes the file's own
        // entries. An empty title adds no heading, yet the file is still opened.
        if (!title.empty() && !m_sink->OnEntry(*this, {title, EntryKind::Top})) {
            m_sink->OnFailure({LoadFault::EntryNotAdded});
            return ParseResult::Failed;
        }
        // No OnFailure here: the loader's OpenListedFile records the reason itself.
        if (!m_sink->OpenListedFile(*this, TrimListedName(name)))
            return ParseResult::Failed;
        return ParseResult::Listed;
    }
}

}  // namespace orvex
