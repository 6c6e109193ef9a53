// Turns the bytes of one file into contents entries in one forward pass:
// setext titles and subheads, note headings, hot-text definitions, and
// contents files that list other files to load. Bytes come from a
// ByteSource; what is found goes to a ParseSink.
#pragma once

#include "document/ByteSource.h"
#include "document/EntryText.h"
#include "document/LinkTable.h"
#include "document/ParseSink.h"
#include "document/TextSource.h"

#include <memory>
#include <string>
#include <string_view>

namespace orvex {

class TextArena;
class WakeEvent;

// The text that `file` holds, in Shift-JIS: read or mapped at once for a
// disk file (the descriptor is no longer needed then), read in chunks for a
// pipe, whose waits end when `wake` (not owned, may be null) is signalled;
// converted as `options` and the bytes say. A large disk file is read into
// `readInto` (not owned, outliving the text) instead of mapped when given.
// Null, with `problem` set (not a file or a pipe), for any other kind. The
// file is not taken over.
std::unique_ptr<TextSource> MakeFileSource(int file, const WakeEvent* wake, const TextOptions& options,
                                           LoadProblem& problem, TextArena* readInto = nullptr);

class SetextParser {
public:
    // `folder` is where the parsed file lies (ending in "/"; empty for the
    // current directory): names in the text resolve there. The parser lives
    // as long as entries point into its bytes and link table.
    explicit SetextParser(std::string folder = {}) : m_folder(std::move(folder)) {}
    // Closes the file, then frees the link table, then the source.
    ~SetextParser();
    SetextParser(const SetextParser&) = delete;
    SetextParser& operator=(const SetextParser&) = delete;

    // Parses the Shift-JIS bytes of `text` (taken over) into `sink`; `file`,
    // when not kInvalidFile, is the descriptor the source reads (a pipe),
    // closed when the parse ends. Runs once per parser.
    //
    // A contents file returns ParseResult::Listed at each listed file the sink
    // opened: the sink's owner parses that file with a parser of its own,
    // then hands its result to Resume, which goes on with the list. So no
    // depth of contents files listing contents files deepens the stack.
    ParseResult Parse(std::unique_ptr<TextSource> text, ParseSink& sink, int file = -1);
    ParseResult Resume(ParseResult listed);
    // What the parse found out about the text: its encoding and format, and
    // the characters drawn as the geta mark.
    TextFacts Facts() const { return m_text ? m_text->Facts() : TextFacts(); }
    // The bytes are a translated text and hold the internal markers; fixed
    // before the first entry is made.
    bool IsTranslated() const { return m_text && m_text->IsTranslated(); }
    // The text parsed; null before Parse.
    const TextSource* Text() const { return m_text.get(); }
    // The bytes are UTF-8 (else Shift-JIS): its entries' bodies and link
    // names are in this form. Fixed once a byte beyond ASCII was read.
    bool HoldsUtf8() const
    {
        const int form = m_form.load(std::memory_order_relaxed);
        return form == kFormUnknown ? FindForm() : form == kFormUtf8;
    }

    // The folder of the parsed file, for the names its text uses: listed
    // files, pictures and file: targets.
    const std::string& Folder() const { return m_folder; }

    // The file's hot-text definitions and note sections, in text order;
    // filled while the parse runs, read by any thread.
    const LinkTable& Links() const { return m_links; }

    // The UTF-8 forms of the bodies of its entries, decoded as the layout
    // first asks for them (EntryText.h); any thread.
    DecodedBodies& DecodedBodyStore() const { return m_decodedBodies; }
    // The source whose bytes the entries' bodies lie in (null before Parse).
    ByteSource* Source() const { return m_source; }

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
    // Passes one character: a Shift-JIS lead byte takes its trail byte
    // along, but never a line end, so a stray lead byte cannot join two
    // lines. In UTF-8 no ASCII byte is part of another character: a byte at
    // a time.
    void AdvanceCharacter()
    {
        const bool lead = !m_atEnd && IsLeadByte(*m_cursor) && !HoldsUtf8();
        Advance();
        if (lead && !m_atEnd && !AtLineEnd())
            Advance();
    }
    // True when the cursor stands at a full-width marker: `shiftJis` or
    // `utf8`, as the text is held; MarkerLength is the bytes it takes.
    bool AtMarker(std::string_view shiftJis, std::string_view utf8);
    int MarkerLength() const { return HoldsUtf8() ? 3 : 2; }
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
    // From a line start, passes over the lines that start with no markup
    // byte, up to a bounded span of the data read so far.
    void SkipOrdinaryLines();
    // The cursor is at "-" or "=": tests for an underline and handles it. -1
    // on failure, 1 for a heading, 0 otherwise.
    int UnderlineTest(Byte c);
    bool NoteHeading();
    bool EndSection(const Byte* end, const std::string& title, EntryKind kind, Placeholder placeholder);
    ParseResult Finish();
    // Closes the file and passes `result` on, first telling the thread when
    // the file shrank while it was read. A whole parse of a source whose
    // read failed, or that brought no byte, fails.
    ParseResult EndParse(ParseResult result);

    // Link definitions and contents files.
    void ParseDotDotLine();
    void ParseTriangleLine();
    ParseResult ParseContents();
    // Reads list lines up to the next listed file (ParseResult::Listed) or the end
    // of the list.
    ParseResult ListLoop();
    // EndParse, unless the parse waits for a listed file.
    ParseResult EndUnlessListed(ParseResult result);
    // The name of a definition, from the cursor to its end outside
    // backquotes, where the cursor is left; false, with the line passed,
    // when the line ends first.
    enum class NameEnd { AtBlank, AtTriangle };
    bool TakeDefinitionName(NameEnd end, std::string& name);
    // True when the next five bytes are `marker`, ASCII letters in any case.
    bool MatchMarker(const char* marker) const;
    // Adds a record to the link table; false when it cannot be stored.
    bool AddLink(LinkRecord record);

    // The form of the text, once it is fixed; asked on any thread.
    static constexpr int kFormUnknown = 0, kFormShiftJis = 1, kFormUtf8 = 2;
    bool FindForm() const;
    mutable std::atomic<int> m_form{kFormUnknown};

    std::string m_folder;
    LinkTable m_links;
    mutable DecodedBodies m_decodedBodies;
    ParseSink* m_sink = nullptr;                   // from Parse on
    const std::atomic<int>* m_stopFlag = nullptr;  // the sink's
    int m_file = -1;                               // owned; closed when the parse ends
    const Byte* m_cursor = nullptr;
    const Byte* m_begin = nullptr;
    const Byte* m_end = nullptr;
    const Byte* m_sectionStart = nullptr;
    bool m_atEnd = false;
    std::unique_ptr<TextSource> m_text;  // owns the source
    ByteSource* m_source = nullptr;      // the text in Shift-JIS, inside m_text
    std::string m_pendingTitle;
    // The contents list: the name of the line being read and whether a
    // quote is open in it.
    std::string m_listName;
    bool m_listQuoted = false;
    EntryKind m_pendingKind = EntryKind::Top;
    Placeholder m_pendingPlaceholder = Placeholder::None;  // the pending title stands in for one
};

}  // namespace orvex
