// Turns the bytes of one file into contents entries in one forward pass, on
// the loader thread: setext titles and subheads, note headings, hot-text
// definitions, and contents files that list other files to load.
#pragma once

#include "document/ByteSource.h"
#include "document/LinkTable.h"
#include "document/TextSource.h"

#include <memory>
#include <string>

namespace orvex {

class ContentsList;
class LoaderThread;

// Result of Parse; also the loader thread's exit code.
enum ParseResult {
    parseDone = 0,     // the whole text was parsed
    parseFailed = 1,   // the text cannot be read, or an entry cannot be added
    parseStopped = 2,  // a stop was requested
    // Parse or Resume only, never an exit code: the contents file waits
    // while the loader parses its listed file (TakeListedFile).
    parseListed = 3,
};

class SetextParser {
public:
    // Made zeroed by the loader thread; lives in its parser list as long as
    // entries point into its bytes and link table.
    SetextParser() = default;
    // Closes the file, then frees the link table, then the source.
    ~SetextParser();
    SetextParser(const SetextParser&) = delete;
    SetextParser& operator=(const SetextParser&) = delete;

    // Parses `file` (taken over: a disk file is closed once its bytes are
    // mapped or read, a pipe when the parse ends) into `list`. Runs
    // once per parser, on `thread` (its stop flag and RunNested). A failure
    // reason goes to the thread.
    //
    // A contents file returns parseListed at each listed file it opened: the
    // loader parses that file with a parser of its own, then hands its
    // result to Resume, which goes on with the list. So no depth of contents
    // files listing contents files deepens the thread's stack.
    ParseResult Parse(int file, ContentsList* list, LoaderThread* thread);
    ParseResult Resume(ParseResult listed);
    // After parseListed: the listed file (taken over by the caller) and its
    // name for failure reasons.
    int TakeListedFile();
    const std::string& ListedName() const { return m_listedName; }
    // What the parse found out about the text: its encoding and format, and
    // the characters drawn as the geta mark.
    TextFacts Facts() const { return m_text ? m_text->Facts() : TextFacts(); }

    // The file's hot-text definitions and note sections; null until the
    // first one. Read only while holding m_list->m_mutex.
    LinkTable* m_links = nullptr;  // owned
    ContentsList* m_list = nullptr;

private:
    // Cursor operations: nothing reads at or past m_end; the end of the data
    // ends a line.
    void Advance();
    bool Need(int n);
    void SkipLineEnd();
    void SkipRestOfLine();
    // Moves to the next CR or LF, or to the end of the data.
    void MoveToLineEnd();
    void SkipBlanks();
    void Skip(int n)
    {
        for (int i = 0; i < n; ++i)
            Advance();
    }
    // Passes one character: a lead byte takes its trail byte along, but never
    // a line end, so a stray lead byte cannot join two lines.
    void AdvanceCharacter()
    {
        const bool lead = !m_atEnd && IsLeadByte(*m_cursor);
        Advance();
        if (lead && !m_atEnd && !AtLineEnd())
            Advance();
    }
    // True, with the line end passed, when the line or the data ends here.
    bool LineEndsHere();
    // True when five bytes are left for a target; else passes over the rest
    // of the data.
    bool TargetCanFollow();
    bool AtLineEnd() const { return !m_atEnd && (*m_cursor == '\n' || *m_cursor == '\r'); }
    // Asks the source for more bytes while the cursor stands at m_end.
    void Refill();
    // The bytes from the cursor to the line end (or the data's end), which is
    // then passed over.
    std::string TakeRestOfLine();
    // The next CR or LF at or after the cursor within the data, or null;
    // scans many bytes at a time.
    const Byte* FindLineEnd();

    // Setext.
    ParseResult LineLoop();
    // The cursor is at "-" or "=": tests for an underline and handles it. -1
    // on failure, 1 for a heading, 0 otherwise.
    int UnderlineTest(Byte c);
    bool NoteHeading();
    bool EndSection(const Byte* end, const std::string& title, int kind);
    ParseResult Finish();
    // Closes the file and passes `result` on, first telling the thread when
    // the file shrank while it was read. A whole parse of a source whose
    // read failed, or that brought no byte, fails.
    ParseResult EndParse(ParseResult result);

    // Link definitions and contents files.
    void ParseDotDotLine();
    void ParseTriangleLine();
    ParseResult ParseContents();
    // Reads list lines up to the next listed file (parseListed) or the end
    // of the list.
    ParseResult ListLoop();
    // EndParse, unless the parse waits for a listed file.
    ParseResult EndUnlessListed(ParseResult result);
    // The name of a definition, from the cursor to its end outside
    // backquotes, where the cursor is left; false, with the line passed,
    // when the line ends first.
    enum NameEnd { nameEndsAtBlank, nameEndsAtTriangle };
    bool TakeDefinitionName(NameEnd end, std::string& name);
    // True when the next five bytes are `marker`, ASCII letters in any case.
    bool MatchMarker(const char* marker) const;
    // Adds a record under the list's mutex; false when the table cannot be made.
    bool AddLink(LinkRecord record);
    // Opens a file listed in a contents file by its trimmed name; -1 when it
    // cannot be found.
    int OpenListedFile(const std::string& trimmed);
    bool StopRequested();

    LoaderThread* m_thread = nullptr;
    int m_file = -1;  // owned; closed once mapped, read or read to its end
    const Byte* m_cursor = nullptr;
    const Byte* m_begin = nullptr;
    const Byte* m_end = nullptr;
    const Byte* m_sectionStart = nullptr;
    bool m_atEnd = false;
    std::unique_ptr<TextSource> m_text;  // owns the source
    ByteSource* m_source = nullptr;      // the text in Shift-JIS, inside m_text
    std::string m_pendingTitle;
    // The contents list: the name of the line being read, whether a quote
    // is open in it, and the listed file just opened.
    std::string m_listName;
    bool m_listQuoted = false;
    int m_listedFile = -1;  // owned until taken
    std::string m_listedName;
    int m_pendingKind = 0;
};

}  // namespace orvex
