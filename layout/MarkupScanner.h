// The markup scanner: turns the title and body of one contents entry into a
// flat array of markup tokens, one source line at a time. It recognises the
// line-level markup of a body (suppressed, quoted, bullet and file-reference
// lines, the end-of-text marker) and the inline markup of each line (bold,
// italic, underline, hot text and links, ruby, emphasis, literal passages).
//
// The text is UTF-8 and is read in place; the scanner never reads at or
// past the scan end. Tokens point into the scanned text or into the
// constants of layout/MarkupToken.h.
//
// The body view's layout object embeds one scanner; its state members are
// public because the layout object shares them (the line builder reuses the
// three range members as its text cursor, the view sets the character set).
#pragma once

#include "layout/FontTypes.h"
#include "layout/MarkupToken.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvex {

struct ContentsEntry;

class MarkupScanner {
public:
    // `tokens` is not owned: the layout pass owns the array; it may also be
    // set later through m_tokens.
    explicit MarkupScanner(std::vector<MarkupToken>* tokens = nullptr) : m_tokens(tokens) {}

    // Empties the token array, then fills it with the tokens of the entry's
    // title line and of every shown line of its body, in source order.
    // Always true. The token array must be set.
    bool ScanEntry(const ContentsEntry& entry);

    // The same in steps: BeginEntry empties the array and appends the title
    // line's tokens; each ScanMore appends those of the body's next whole
    // source lines, at least `bytes` of them (or the rest of the body), and
    // returns true once the body is done. A layout clears the array between
    // steps, whose tokens are for whole lines.
    void BeginEntry(const ContentsEntry& entry);
    bool ScanMore(std::size_t bytes);

    // Scans from m_pos to the end of the current line, appending a
    // `lineKind` token (TokenKind::LineNormal..TokenKind::LineSub) and the line's inline
    // tokens; inline markup only when `markupOn`. Leaves m_pos after the
    // line break, at the scan end, or at a "$$" that ends the text (then
    // m_endOfText is set). Always true.
    bool ScanLine(TokenKind lineKind, bool markupOn);

    // Remembers the position, the run start, the token count and the line's
    // markup flags.
    void SavePoint();
    // Goes back to the remembered point, dropping the tokens appended since.
    void Rewind();

    std::vector<MarkupToken>* m_tokens = nullptr;  // not owned

    const Byte* m_scanStart = nullptr;  // first byte of the scanned text
    const Byte* m_pos = nullptr;        // next byte to scan
    const Byte* m_scanEnd = nullptr;    // one past the last byte of the text
    const Byte* m_runStart = nullptr;   // first byte not yet emitted as text
    bool m_endOfText = false;           // "$$" and a line break were met
    // The text holds the internal markers of a translated text
    // (InternalMarkup.h); other texts show those bytes as they show any.
    bool m_internalMarkup = false;
    // Whether the full-width markers (links, ruby, emphasis, ...) are
    // recognised; without them only the ASCII markers are.
    bool m_twoByteMarkers = true;

private:
    // Markup state of one line scan; all clear at the start of every line.
    struct LineFlags {
        bool literal = false;
        bool bold = false;
        bool italic = false;
        bool emphasis = false;
        bool underline = false;
        bool link = false;
        bool rubyBase = false;
        bool rubyText = false;
        const Byte* rubyBaseStart = nullptr;
        const Byte* rubyBaseEnd = nullptr;
        const Byte* rubyTextStart = nullptr;
    };

    // One step of the inline scan at m_pos (markup on); false when the line
    // is finished.
    bool ScanMarkup();
    bool ScanUnderscore();
    bool ScanTwoByteMarker();
    // Steps over the plain text at m_pos up to the next byte that may start
    // markup or end the line; false when there was none.
    bool SkipPlain();
    void PlainAdvance();
    // Entry scanner helpers: the name of a file reference; skipping a line.
    void ScanFileName();
    void SkipLine();

    bool IsWordBoundary(const Byte* p) const;
    bool Matches(std::string_view marker) const;
    void Advance(std::size_t n);
    void ConsumeLineBreak();
    void Flush();
    void Append(TokenKind kind, const Byte* p1 = nullptr, const Byte* p2 = nullptr, const Byte* p3 = nullptr,
                const Byte* p4 = nullptr);
    // Appends a toggle token after flushing, steps over the marker and starts
    // a new run behind it.
    void Toggle(TokenKind kind, std::size_t markerLength);

    LineFlags m_flags;
    bool m_verbatim = false;  // the body is a note's text, shown as it is
    // The furthest "_" that has already sent the scan back to re-read its
    // word as hot text; a rescan never does so again for it or one before it.
    const Byte* m_hotTextMark = nullptr;

    const Byte* m_savedPos = nullptr;
    const Byte* m_savedRunStart = nullptr;
    std::size_t m_savedCount = 0;
    LineFlags m_savedFlags;
};

}  // namespace orvex
