// Translates a text in the public-domain e-text notation, line by line, into
// the markup the layout draws: ruby in 《》 becomes the setext ruby, emphasis
// notes become emphasis marks, headings become titles and subheads
// underlined with "=" and "-", and the text's first line its top title.
// What setext has no form for uses internal markers the scanner knows
// (InternalMarkup.h): indentation and alignment to the line's end. Every other
// ［＃…］ note is dropped, and characters that setext would read as markup
// are escaped, so the translated text shows exactly what the notation means.
//
// Text in and out is UTF-8. Gaiji notes become the characters they name.
#pragma once

#include "platform/CodePage.h"
#include "platform/EnumArray.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

// True when the start of a text reads as the notation: its header block
// (the explanation of the symbols between rows of hyphens), or notes in
// ［＃…］, or ruby in 《…》 often enough.
bool LooksLikeNotation(const Byte* data, std::size_t size);

class NotationTranslator {
public:
    NotationTranslator();

    // Asked every few hundred kilobytes inside a long line: true abandons
    // the line (TranslateLine returns false, writing nothing of it).
    void SetStopCheck(std::function<bool()> stopped) { m_stopped = std::move(stopped); }

    // Appends the translation of one source line (`length` bytes without its
    // line end) to `out`, ending each line written with `lineEnd` (empty for
    // a last line without one). A line of notes alone writes nothing. Time
    // and memory grow linearly with the line. False when stopped.
    bool TranslateLine(const Byte* line, std::size_t length, const std::string& lineEnd, std::string& out);

    // Characters written as the geta mark: gaiji notes that name no character.
    std::size_t Unshown() const { return m_unshown; }

    // Appends what the text's last lines left to write (a block heading not
    // closed yet); called once, after the last line.
    void Finish(std::string& out) { FlushHeading(out); }

    // The text's name as its first lines give it (title, then subtitle or
    // author, up to the first blank line or row of hyphens), their plain
    // text joined by a full-width space; empty until the first line is read.
    const std::string& TextName() const { return m_name; }

private:
    using Code = char32_t;  // one character, or a byte that starts none (above U+10FFFF)
    using Codes = std::vector<Code>;
    static constexpr std::size_t npos = std::string::npos;

    // A stretch of m_line that is not the line's own text. Everything else
    // in m_line is its text, character for character as the source has it.
    enum class MarkKind : std::uint8_t {
        Escape,    // the escape byte before a character setext would read as markup
        Markup,    // a style marker
        RubyOpen,  // the mark before a ruby base
        RubyText,  // a ruby in its brackets
    };
    struct Mark {
        std::size_t at;  // offset in m_line
        std::size_t length;
        MarkKind kind;
    };
    // Emphasis is the setext marker (the default shape); dots of another
    // shape and side lines are inline markers with a value.
    enum class Style : std::uint8_t { Emphasis, SideLine, Bold, Italic, Dots, Upright };
    static constexpr std::size_t kInlineStyleCount = 6;
    // Every style in the order open ones are marked at a line's start; they
    // close in the reverse order.
    static constexpr std::array<Style, kInlineStyleCount> kInlineStyles = EnumValues<Style, kInlineStyleCount>();
    // Where a ruby's text goes: over the base, on its other side, as a kanbun mark.
    enum class RubyPlace { Over, OtherSide, Kanbun };
    struct Indent {
        int first = 0;  // characters before a line's start
        int rest = 0;   // before its continuation lines
    };

    void Reset();
    // One character of the source at `at` of m_in, read on its own; returns
    // where the next one starts.
    std::size_t Step(std::size_t at);
    std::size_t RubyAt(std::size_t at);
    void PutPlain(Code code);
    void PutSpan(const Byte* bytes, std::size_t length);
    void PutMark(const char* bytes, std::size_t length, MarkKind kind);
    void Insert(std::size_t at, const char* bytes, std::size_t length, MarkKind kind);
    std::size_t MarkEndBefore(std::size_t mark) const;
    std::size_t CharacterBefore(std::size_t end, std::size_t floor) const;
    Code CodeAt(std::size_t at, std::size_t end) const;
    // Where the plain text `x` ends the line, through ruby texts: the offset
    // of its first character (or of its ruby mark if it is a ruby base), or
    // npos.
    std::size_t FindTail(const Codes& x);
    std::size_t RubyBaseStart();
    // False when the ruby cannot be read (the line keeps its characters).
    bool PutRuby(std::size_t base, const std::string& ruby, RubyPlace place = RubyPlace::Over);
    // A ruby note on a base that has a ruby already, `base` being where
    // FindTail found it: on the other side of that ruby, the two are set
    // together; on the same side, the first is kept. False when no ruby
    // stands on `base` alone.
    bool PutSecondRuby(std::size_t base, const std::string& ruby, RubyPlace place);
    // A kanbun mark after the last character put.
    void PutKanbun(const Codes& text);
    // The text put since ［＃割り注］ becomes warichu; false when it cannot
    // (it then stays as it is).
    bool PutWarichu(std::size_t start);
    // The ruby text of m_in[from, to): gaiji read, other notes hidden.
    std::string RubyText(std::size_t from, std::size_t to);
    // The marker that opens (or closes) `style`; an open marker with the
    // style's value.
    std::string StyleMarker(Style style, bool open) const;
    void PutStyleMarker(Style style, bool open);
    void ToggleStyle(Style style, bool on, int value = 0);
    void Wrap(std::size_t at, Style style, int value = 0);
    void Note(const Codes& note, bool atLineStart);
    void Gaiji(std::string_view note);
    void EndLine(const std::string& lineEnd, bool hadNotes, std::string& out);
    // The marker that starts a line written with `align` (characters left
    // free at the end, or -1) or else `indent`; empty when neither moves it.
    static std::string LineMarker(int align, Indent indent);
    // Empties the line so far, its styles open again.
    void RestartLine();
    // Takes the plain text of a line at the text's start into m_name.
    void TakeNameLine(std::string plain, bool empty);
    // The plain text of m_line[from, to): no marks.
    std::string PlainText(std::size_t from, std::size_t to) const;
    // Writes a heading: its plain title with the underline, then, when
    // `marked` or indented, the `shown` line the page draws for it; always
    // for a `window` heading, which the page sets beside its paragraph.
    void WriteHeading(const std::string& plain, const std::string& shown, bool marked, Indent indent, int level,
                      const std::string& lineEnd, std::string& out, bool window = false);
    // Writes the pending block heading, if any.
    void FlushHeading(std::string& out);
    // Writes `title` as a title (level 1) or subhead line with its underline;
    // false when it is blank (nothing is written).
    bool WriteTitle(std::string title, int level, const std::string& lineEnd, std::string& out);
    // A run-in or window heading: the line so far before `start` is written
    // as a line of its own, m_line from `start` as the heading's title, and
    // the rest of the line goes on as the heading's body.
    void CutRunInHeading(std::size_t start, int level, bool window);
    // 〔…〕 at `at` of m_in with accent marks: the accented letters, and
    // where the next character starts; npos when it holds none.
    std::size_t AccentAt(std::size_t at);
    // Where the first 》 at or after `from` in m_in lies, or npos.
    std::size_t RubyClose(std::size_t from);
    // The "］" that closes the "［" at `open` in m_in, or npos.
    std::size_t NoteClose(std::size_t open);

    std::function<bool()> m_stopped;

    // State of the text.
    bool m_titleWritten = false;
    std::string m_name;
    int m_nameLines = 0;           // lines taken into m_name; -1 once it is whole
    int m_headerRows = 0;          // rows of hyphens seen at the text's start
    bool m_legendPending = false;  // a first row was seen; the next line says if a legend follows
    bool m_titleBeforeLegend = false;
    int m_blockHeading = 0;           // inside ここから…見出し: its level
    bool m_blockWindow = false;       // that block is a window heading's (ここから窓中見出し)
    bool m_blockHeadingEnds = false;  // its end came on the line being translated
    // The lines of a block heading so far: they make one heading, written
    // when the block ends.
    struct PendingHeading {
        int level = 0;  // 0: none
        int lines = 0;
        bool marked = false;  // the lines hold more than their text
        bool window = false;  // a window heading's
        Indent indent;
        std::string plain, shown, lineEnd;
    };
    PendingHeading m_pending;
    int m_lineNumber = 0;
    EnumArray<Style, bool, kInlineStyleCount> m_open = {};
    EnumArray<Style, int, kInlineStyleCount> m_styleValue = {};  // of an open style with a value
    Indent m_blockIndent;
    int m_blockAlign = -1;  // characters left free at the line's end, or -1
    std::size_t m_unshown = 0;

    // The line being translated.
    const Byte* m_in = nullptr;
    std::size_t m_length = 0;
    // Its translation so far.
    std::string m_line;
    std::vector<Mark> m_marks;  // in the order of m_line
    std::size_t m_markBytes = 0;
    std::size_t m_bar = npos;                       // offset of a "｜" that no ruby has taken yet
    std::size_t m_lastEscape = npos;                // offset of the last escape byte value in m_line
    std::size_t m_baseFloor = 0;                    // no ruby base found later starts before this
    bool m_nonSpace = false;                        // a character other than the full-width space was put
    std::size_t m_gaiji = npos, m_gaijiEnd = npos;  // the gaiji last put, while nothing follows it
    bool m_gaijiKanji = false;                      // that gaiji is a kanji, described as 「…」
    int m_heading = 0;                              // 1 title, 2 subhead
    std::size_t m_runInStart = npos;                // where a paired run-in or window heading began
    std::size_t m_warichuStart = npos;              // where ［＃割り注］ stood
    const std::string* m_lineEnd = nullptr;         // of the line being translated
    std::string* m_out = nullptr;
    Indent m_lineIndent;
    bool m_lineIndented = false;
    int m_lineAlign = -1;
    int m_pageBreak = 0;  // blank lines after the line
    bool m_hadNotes = false;

    // What is known of m_in past the point reached.
    std::size_t m_closeFrom = npos, m_close = npos;  // RubyClose(m_closeFrom) and all up to m_close
    // The ruby texts that end at m_close, from m_rubyFrom: the last character
    // kept in them, and the last "】" their kept bytes show.
    std::size_t m_rubyFrom = npos, m_rubyTo = npos, m_rubyLastKept = npos, m_rubyLastClose = npos;
    std::size_t m_rubyEmptyFrom = npos;                     // the ruby text from here to m_rubyTo is empty once read
    std::size_t m_accentFrom = npos, m_accentClose = npos;  // the first 〕 at or after m_accentFrom, or npos
    std::size_t m_notesTo = 0;                              // brackets are matched up to here
    std::vector<std::size_t> m_noteOpens;                   // "［" found, in order
    std::vector<std::size_t> m_noteCloses;                  // the "］" of each, or npos
    std::vector<std::size_t> m_noteStack;                   // opens not closed yet (indexes)
    std::size_t m_noteLookup = 0;
};

}  // namespace orvex
