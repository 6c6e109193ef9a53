#include "layout/MarkupScanner.h"

#include "document/InternalMarkup.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace orvex {

namespace {

// Inline markers in UTF-8.
constexpr std::string_view kMarkBold = "**";
constexpr std::string_view kMarkLinkWhite = "\u25BD";      // "▽"
constexpr std::string_view kMarkLinkBlack = "\u25BC";      // "▼"
constexpr std::string_view kMarkRubyBase = "\u25C6";       // "◆"
constexpr std::string_view kMarkRubyOpen = "\u3010";       // "【"
constexpr std::string_view kMarkRubyClose = "\u3011";      // "】"
constexpr std::string_view kMarkEmphasis = "\uFFE3";       // "￣"
constexpr std::string_view kMarkWideUnderline = "\uFF3F";  // "＿"

constexpr bool IsBlank(Byte b)
{
    return b <= 0x20;
}
constexpr bool IsLineBreak(Byte b)
{
    return b == '\n' || b == '\r';
}

// The full-width markers, all of three bytes.
constexpr std::string_view kWideMarkers[] = {kMarkLinkWhite, kMarkLinkBlack, kMarkRubyBase,     kMarkRubyOpen,
                                             kMarkRubyClose, kMarkEmphasis,  kMarkWideUnderline};

// Bytes where SkipPlain stops, in each state of a line: those that may
// start a marker (or end the line, or save a point), outside literal and
// ruby text, in literal text and in ruby text. A full-width marker is found
// by its second byte, which no kana has (kana share its first): the scan
// then looks one byte back for the marker's start.
struct StopBytes {
    bool plain[256] = {};
    bool literal[256] = {};
    bool ruby[256] = {};
    bool wideLast[256] = {};  // the markers' third bytes, a first test
    constexpr StopBytes()
    {
        for (const char b : std::string_view("\n\r \t"))
            plain[static_cast<Byte>(b)] = literal[static_cast<Byte>(b)] = ruby[static_cast<Byte>(b)] = true;
        for (const char b : std::string_view("*_`~$"))
            plain[static_cast<Byte>(b)] = true;
        plain[kInlineMarker] = plain[kEscapeMarker] = true;
        for (const std::string_view m : kWideMarkers) {
            plain[static_cast<Byte>(m[1])] = true;
            wideLast[static_cast<Byte>(m[2])] = true;
        }
        literal[static_cast<Byte>('`')] = true;
        ruby[static_cast<Byte>(kMarkRubyOpen[1])] = ruby[static_cast<Byte>(kMarkRubyClose[1])] = true;
    }
};
inline constexpr StopBytes kStopBytes;

// Whether the three bytes at `p` (before `end`) are a full-width marker.
inline bool StartsWideMarker(const Byte* p, const Byte* end)
{
    if (end - p < 3 || !kStopBytes.wideLast[p[2]])
        return false;
    for (const std::string_view m : kWideMarkers)
        if (std::memcmp(p, m.data(), 3) == 0)
            return true;
    return false;
}

}  // namespace

bool MarkupScanner::ScanLine(TokenKind lineKind, bool markupOn)
{
    m_flags = LineFlags();
    m_hotTextMark = nullptr;
    m_runStart = m_pos;
    Append(lineKind);
    if (m_internalMarkup && m_scanEnd - m_pos >= kLineMarkerLength && *m_pos == kLineMarker) {
        Append(TokenKind::LineLayout, m_pos);
        Advance(kLineMarkerLength);
        m_runStart = m_pos;
    }
    SavePoint();
    while (m_pos < m_scanEnd) {
        if (IsLineBreak(*m_pos)) {
            ConsumeLineBreak();
            break;
        }
        if (!markupOn)
            PlainAdvance();
        else if (!SkipPlain() && !ScanMarkup())
            break;
    }
    Flush();
    return true;
}

// The run may start before the saved position. In "see here_" the save point has m_pos at 4 but
// m_runStart at 0, so a Flush after Rewind still emits "see ".
void MarkupScanner::SavePoint()
{
    m_savedPos = m_pos;
    m_savedRunStart = m_runStart;
    m_savedCount = m_tokens->size();
    m_savedFlags = m_flags;
}

void MarkupScanner::Rewind()
{
    m_pos = m_savedPos;
    m_runStart = m_savedRunStart;
    // The flags go back too, so the re-read stretch toggles exactly as the
    // first reading did and the flags agree with the tokens kept.
    m_flags = m_savedFlags;
    if (m_tokens->size() > m_savedCount)
        m_tokens->resize(m_savedCount);
}

bool MarkupScanner::ScanMarkup()
{
    const Byte c = *m_pos;
    if (m_flags.literal) {
        if (c == '`') {
            m_flags.literal = false;
            Advance(1);
        } else {
            PlainAdvance();
        }
        return true;
    }
    if (m_flags.rubyBase) {
        if (Matches(kMarkRubyOpen)) {
            m_flags.rubyBaseEnd = m_pos;
            Advance(kMarkRubyOpen.size());
            m_flags.rubyBase = false;
            m_flags.rubyText = true;
            m_flags.rubyTextStart = m_pos;
        } else {
            PlainAdvance();
        }
        return true;
    }
    if (m_flags.rubyText) {
        if (Matches(kMarkRubyClose)) {
            const Byte* rubyStart = m_flags.rubyTextStart;
            const Byte* rubyEnd = m_pos;
            if (rubyStart == rubyEnd) {  // «◆漢字【】»: a ruby of one space
                rubyStart = kSingleSpace;
                rubyEnd = kSingleSpace + 1;
            }
            Append(TokenKind::Ruby, m_flags.rubyBaseStart, m_flags.rubyBaseEnd, rubyStart, rubyEnd);
            m_flags.rubyText = false;
            Advance(kMarkRubyClose.size());
            m_runStart = m_pos;
            SavePoint();
        } else {
            PlainAdvance();
        }
        return true;
    }
    if (c == kInlineMarker && m_internalMarkup) {  // marks and ruby placement, read by the line builder
        Flush();
        const bool whole = m_scanEnd - m_pos >= kInlineMarkerLength && !IsLineBreak(m_pos[1]) && !IsLineBreak(m_pos[2]);
        if (whole)
            Append(TokenKind::Inline, m_pos);
        Advance(whole ? kInlineMarkerLength : 1);
        m_runStart = m_pos;
        return true;
    }
    if (c == kEscapeMarker && m_internalMarkup) {  // the next character is text, whatever it is
        Flush();
        Advance(1);
        m_runStart = m_pos;
        if (m_pos < m_scanEnd && !IsLineBreak(*m_pos))
            PlainAdvance();
        return true;
    }
    if (c == '_' && ScanUnderscore())
        return true;
    if (c == '`') {  // the backquote stays part of the text
        m_flags.literal = true;
        Advance(1);
        return true;
    }
    if (c == '~') {
        Toggle(TokenKind::Italic, 1);
        m_flags.italic = !m_flags.italic;
        return true;
    }
    if (ScanTwoByteMarker())
        return true;
    if (m_scanEnd - m_pos >= 3 && m_pos[0] == '$' && m_pos[1] == '$' && IsLineBreak(m_pos[2])) {
        m_endOfText = true;  // the "$$" stays unconsumed
        return false;
    }
    PlainAdvance();
    return true;
}

bool MarkupScanner::ScanUnderscore()
{
    const bool blankBefore = m_pos <= m_scanStart || IsBlank(m_pos[-1]);
    const bool blankAfter = IsWordBoundary(m_pos + 1);
    if (!m_flags.underline && blankBefore) {
        Toggle(TokenKind::Underline, 1);
        m_flags.underline = true;
    } else if (m_flags.underline && blankAfter) {
        Toggle(TokenKind::Underline, 1);
        m_flags.underline = false;
    } else if (m_flags.link && blankAfter) {
        Toggle(TokenKind::Link, 1);
        m_flags.link = false;
    } else if (m_flags.underline || m_flags.link) {
        // Between words of underlined or linked text a "_" shows as a space.
        Flush();
        Append(TokenKind::Text, kSingleSpace, kSingleSpace + 1);
        Advance(1);
        m_runStart = m_pos;
    } else if (blankAfter && (m_hotTextMark == nullptr || m_pos > m_hotTextMark)) {
        // Hot text: a word directly followed by "_". Read the word again as
        // link text; its "_" then closes the link. The mark keeps a word
        // whose re-reading toggles the link off again from looping forever.
        m_hotTextMark = m_pos;
        Rewind();
        Flush();
        Append(TokenKind::Link);
        m_flags.link = true;
        m_runStart = m_pos;
    } else {
        return false;
    }
    return true;
}

bool MarkupScanner::ScanTwoByteMarker()
{
    if (m_scanEnd - m_pos < 2)
        return false;
    if (Matches(kMarkBold)) {
        Toggle(TokenKind::Bold, kMarkBold.size());
        m_flags.bold = !m_flags.bold;
        return true;
    }
    if (!m_twoByteMarkers)
        return false;
    if (Matches(kMarkLinkWhite) || Matches(kMarkLinkBlack)) {
        Toggle(TokenKind::Link, kMarkLinkWhite.size());
        m_flags.link = !m_flags.link;
        return true;
    }
    if (Matches(kMarkRubyBase)) {  // the "◆" itself is never shown
        Flush();
        m_flags.rubyBase = true;
        Advance(kMarkRubyBase.size());
        m_flags.rubyBaseStart = m_runStart = m_pos;
        return true;
    }
    if (Matches(kMarkEmphasis)) {
        Toggle(TokenKind::Emphasis, kMarkEmphasis.size());
        m_flags.emphasis = !m_flags.emphasis;
        return true;
    }
    if (Matches(kMarkWideUnderline)) {
        Toggle(TokenKind::Underline, kMarkWideUnderline.size());
        m_flags.underline = !m_flags.underline;
        return true;
    }
    if (Matches(kMarkRubyOpen) && m_pos != m_savedPos) {
        // A ruby without "◆": its base is the word before the "【", read
        // again from the save point as plain base text.
        Rewind();
        Flush();
        m_flags.literal = false;
        m_flags.rubyBase = true;
        m_flags.rubyBaseStart = m_runStart = m_pos;
        return true;
    }
    return false;
}

bool MarkupScanner::SkipPlain()
{
    // Stops where ScanMarkup would do more than PlainAdvance: in literal
    // text at "`", in ruby text at a full-width marker, elsewhere at any
    // byte that may start a marker. Spaces save a point, as PlainAdvance does.
    const Byte* const start = m_pos;
    const bool* stop = m_flags.literal         ? kStopBytes.literal
        : m_flags.rubyBase || m_flags.rubyText ? kStopBytes.ruby
                                               : kStopBytes.plain;
    // Locals, so that the byte loop keeps them in registers.
    const Byte* p = m_pos;
    const Byte* const end = m_scanEnd;
    for (;;) {
        while (p < end && !stop[*p])
            ++p;
        if (p == end)
            break;
        const Byte c = *p;
        if (c == ' ' || c == '\t') {
            m_pos = ++p;
            SavePoint();
            continue;
        }
        if (c >= 0x80) {
            // A full-width marker's second byte: the marker starts one byte
            // before, where a character begins (its lead is never a
            // continuation byte).
            if (p > start && StartsWideMarker(p - 1, end)) {
                --p;
                break;
            }
            ++p;
            continue;
        }
        break;
    }
    m_pos = p;
    return m_pos != start;
}

void MarkupScanner::PlainAdvance()
{
    const Byte c = *m_pos;
    Advance(static_cast<std::size_t>(Utf8CharLength(m_pos, m_scanEnd)));
    if (c == ' ' || c == '\t')
        SavePoint();
}

bool MarkupScanner::IsWordBoundary(const Byte* p) const
{
    return p < m_scanStart || p >= m_scanEnd || IsBlank(*p);
}

bool MarkupScanner::Matches(std::string_view marker) const
{
    return static_cast<std::size_t>(m_scanEnd - m_pos) >= marker.size() &&
        std::memcmp(m_pos, marker.data(), marker.size()) == 0;
}

// Stops at the scan end, so a lead byte cut off there advances by one, not two.
void MarkupScanner::Advance(std::size_t n)
{
    m_pos += std::min<std::size_t>(n, static_cast<std::size_t>(m_scanEnd - m_pos));
}

void MarkupScanner::ConsumeLineBreak()
{
    if (m_pos >= m_scanEnd)
        return;
    const Byte c = *m_pos;
    if (c == '\r') {
        Advance(1);
        if (m_pos < m_scanEnd && *m_pos == '\n')
            Advance(1);
    } else if (c == '\n') {
        Advance(1);
    }
}

void MarkupScanner::Flush()
{
    if (m_runStart < m_pos)
        Append(TokenKind::Text, m_runStart, m_pos);
}

void MarkupScanner::Append(TokenKind kind, const Byte* p1, const Byte* p2, const Byte* p3, const Byte* p4)
{
    m_tokens->push_back(MarkupToken{kind, p1, p2, p3, p4});
}

void MarkupScanner::Toggle(TokenKind kind, std::size_t markerLength)
{
    Flush();
    Append(kind);
    Advance(markerLength);
    m_runStart = m_pos;
}

}  // namespace orvex
