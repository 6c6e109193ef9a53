// The line builder: the second pass of laying out an entry. Walks the token
// array of the markup scanner and appends LayoutLines to a line store: one
// or more lines per source line, in the style and with the marker of the
// line's kind, following the style toggles, and hands each paragraph's
// text, rubies and links to the paragraph breaker of its typesetting rules,
// which breaks it into lines. It also places line markers, aligns source
// lines and turns file references into picture lines.
//
// A builder lives for one pass and borrows everything it is given.
#pragma once

#include "layout/LayoutLine.h"
#include "layout/LineStore.h"
#include "layout/RunStyle.h"
#include "layout/MarkupToken.h"
#include "layout/ParagraphBreaker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex {

class DisplaySettings;
struct ContentsEntry;
class TextPainter;
class TypesettingRules;

// Told the file name (Shift-JIS, as the text gives it) and why, when a
// picture cannot be attached.
using PictureFailureHook = std::function<void(const std::string& fileName, PictureFault fault)>;

class LineBuilder {
public:
    // `painter` must have begun, with its base font set. `pictures` may be
    // null (then no picture is found) and `onPictureFailure` empty. Pictures
    // are looked for in `folder` (the folder of the entry's file, ending in
    // "/"; empty: the current directory), named as the text of `entry` (not
    // owned, may be null) stores names. Paragraphs are broken by `rules`.
    LineBuilder(LineStore& lines, TextPainter& painter, const DisplaySettings& settings, const TypesettingRules& rules,
                const std::vector<MarkupToken>& tokens, PictureSource* pictures,
                const PictureFailureHook& onPictureFailure, std::string folder = {},
                const ContentsEntry* entry = nullptr);

    // Empties the line list, then builds all lines from the tokens.
    bool BuildLines();
    // Builds the lines of the tokens after those already in the list. The
    // tokens start a source line (a layout in steps hands over whole lines).
    bool AppendLines();
    // Appends a text run over `text` in `style` with the advance of the
    // whole string.
    void AddMarkerRun(RunStyle style, const Byte* text, int length);

private:
    // Opens a line with token `index`; picture lines are complete at once,
    // so this returns the index of the first token not taken up.
    std::size_t OpenLine(std::size_t index, RunStyle& style);
    // Opens a text line of a source line of `kind`: sets `style` to its
    // opening style and places its marker.
    // `marker`, when not null, is the line marker of a translated text.
    void OpenTextLine(TokenKind kind, RunStyle& style, const Byte* marker = nullptr);
    // Places text up to its end or its first line break, breaking lines as
    // they fill. Returns where it stopped: the end, or just after the line
    // break (the new-line-pending flag is then set).
    const Byte* PlaceText(const Byte* begin, const Byte* end, RunStyle style);
    // Sets the rest of the open paragraph.
    void FinishParagraph();
    // The breaker's next line: a continuation line in the extent of `style`.
    LayoutLine& AppendWrapLine(RunStyle style);
    void PlaceRuby(const MarkupToken& token, RunStyle style);
    // Emphasis shapes and side lines change `style`; a ruby placement
    // applies to the next ruby.
    void ApplyInlineMarker(const Byte* marker, RunStyle& style);
    void ToggleLink(std::size_t index, RunStyle& style);
    void AppendLine(LineBegan began, int offset);
    // A translated text's indentation or alignment for the source line.
    void ApplyLineMarker(const Byte* marker);
    // Ends a source line: moves it to the end when it is aligned there.
    void FinishSourceLine();
    // The rest of the source line goes to the foot, `room` characters short
    // of the line's end: set from a line of its own, which joins the line
    // before when it fits there.
    void StartAlignedRest(int room, RunStyle style);
    // Joins the aligned rest to the line before it when it fits there with
    // a character's room between; false when it does not.
    bool JoinAlignedRest();
    // Moves the last line to the end of the line's room, less m_alignEnd.
    void AlignLastLine();
    // The advance of a full-width space in the current font.
    int WideSpaceAdvance();
    // Begins the breaker's paragraph on the current line, beside what is
    // left of a window heading's block.
    void BeginParagraph();
    // A window heading's lines, set in its own narrow measure, become the
    // block the next lines start with.
    void TakeWindowHeading();
    // Puts the block's next line at the start of the current line.
    void PutWindowPiece();
    // Lines of their own for what is left of the block after its paragraph.
    void FinishWindow();
    // A run of no text that takes `room` along (drawn by rules that draw leads).
    static std::unique_ptr<TextRun> Space(RunStyle style, int room);
    // Size across of a text line in the current font.
    int TextLineExtent();
    // The same in `style`, measured once per pass; the painter is left in
    // the placing style.
    int ExtentOf(RunStyle style);

    LineStore& m_lines;
    TextPainter& m_painter;
    const DisplaySettings& m_settings;
    const std::vector<MarkupToken>& m_tokens;
    PictureSource* m_pictures;  // not owned
    std::string m_folder;
    const ContentsEntry* m_entry;
    const PictureFailureHook& m_onPictureFailure;
    const TypesettingRules& m_rules;

    LayoutLine* m_line = nullptr;  // the line being filled: the list's last
    int m_indent = 0;              // Offset of the source line's continuation lines
    std::string m_linkTarget;      // the open link's target
    bool m_newLinePending = false;
    std::unique_ptr<ParagraphBreaker> m_breaker;      // the rules', for every paragraph
    RunStyle m_placing = kPlainStyle;                 // the style the painter holds while placing
    std::vector<std::pair<RunStyle, int>> m_extents;  // line extent by style, measured once per pass
    int m_alignEnd = -1;                              // room left at the end of an aligned source line, or -1
    LayoutLine* m_beforeRest = nullptr;               // the line before an aligned rest of a source line
    RunStyle m_openingStyle = kPlainStyle;            // of the line opened last
    LayoutLine* m_windowFirst = nullptr;              // the first line of a window heading being set
    std::vector<RunList> m_windowPieces;              // the lines of its block
    std::size_t m_nextPiece = 0;                      // the first not put yet
    int m_windowRoom = 0;                             // the block's room along, with a space after it
    RunStyle m_rubyPlacement = 0;                     // kRubyOtherSide, kKanbunMark or kWarichu for the next ruby
    int m_headingSpace = 0;                           // room after the open source line: a heading's, else 0
};

}  // namespace orvex
