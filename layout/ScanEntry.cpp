// The entry scanner: the title line and the line-level markup of a body,
// handing every shown line to ScanLine.
#include "document/ContentsEntry.h"
#include "document/SetextParser.h"
#include "layout/MarkupScanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orvex {

namespace {

constexpr Byte kSuppressedDots[2] = {'.', '.'};
constexpr Byte kSuppressedTriangle[2] = {0x81, 0xA2};  // "△"
constexpr Byte kQuotePrefix[2] = {'>', ' '};
constexpr Byte kBulletPrefix[2] = {'*', ' '};
// "※ファイル参照"
constexpr Byte kFileRefMarker[14] = {0x81, 0xA6, 0x83, 0x74, 0x83, 0x40, 0x83,
                                     0x43, 0x83, 0x8B, 0x8E, 0x51, 0x8F, 0xC6};
constexpr Byte kWideSpace[2] = {0x81, 0x40};  // "　"

bool StartsWith(const Byte* p, const Byte* end, const Byte* prefix, std::size_t length)
{
    return static_cast<std::size_t>(end - p) >= length && std::memcmp(p, prefix, length) == 0;
}

}  // namespace

bool MarkupScanner::ScanEntry(const ContentsEntry& entry)
{
    BeginEntry(entry);
    while (!ScanMore(SIZE_MAX)) {
    }
    return true;
}

void MarkupScanner::BeginEntry(const ContentsEntry& entry)
{
    m_tokens->clear();
    m_internalMarkup = false;

    // The title ends at its first NUL, as a C string would.
    const Byte* title = reinterpret_cast<const Byte*>(entry.m_title.data());
    m_scanStart = m_pos = title;
    m_scanEnd = title + std::strlen(entry.m_title.data());
    ScanLine(entry.m_kind == kindTitle ? tokLineTitle : tokLineSub, true);
    Append(tokText, kSingleLineFeed, kSingleLineFeed + 1);

    const int length = entry.m_text != nullptr && entry.m_length > 0 ? entry.m_length : 0;
    m_internalMarkup = entry.m_parser != nullptr && entry.m_parser->IsTranslated();
    m_scanStart = m_pos = entry.m_text;
    m_scanEnd = entry.m_text + length;
    m_verbatim = entry.m_kind == kindNoteText;
    m_endOfText = false;
}

bool MarkupScanner::ScanMore(std::size_t bytes)
{
    bytes = std::max<std::size_t>(bytes, 1);
    const Byte* const start = m_pos;
    auto enough = [&] { return static_cast<std::size_t>(m_pos - start) >= bytes; };
    if (m_verbatim) {
        // A note's text is shown verbatim: one text token per step, ending
        // after a line feed, so each step starts a line.
        if (m_pos >= m_scanEnd)
            return true;
        const Byte* cut = m_scanEnd;
        if (static_cast<std::size_t>(m_scanEnd - m_pos) > bytes) {
            const Byte* from = m_pos + bytes - 1;
            if (const void* feed = std::memchr(from, '\n', static_cast<std::size_t>(m_scanEnd - from)))
                cut = static_cast<const Byte*>(feed) + 1;
        }
        Append(tokText, m_pos, cut);
        m_pos = cut;
        return m_pos >= m_scanEnd;
    }
    while (m_pos < m_scanEnd && !m_endOfText && !enough()) {
        const Byte* end = m_scanEnd;
        // The last one or two bytes are never a prefix. They may still hold
        // two lines («\nd»), so the loop goes on rather than stopping here.
        if (end - m_pos < 3) {
            ScanLine(tokLineNormal, true);
        } else if (StartsWith(m_pos, end, kSuppressedDots, 2) || StartsWith(m_pos, end, kSuppressedTriangle, 2)) {
            SkipLine();
        } else if (StartsWith(m_pos, end, kQuotePrefix, 2)) {
            Advance(2);
            ScanLine(tokLineQuote, false);
        } else if (StartsWith(m_pos, end, kBulletPrefix, 2)) {
            Advance(2);
            ScanLine(tokLineBullet, true);
        } else if (StartsWith(m_pos, end, kFileRefMarker, sizeof kFileRefMarker)) {
            Advance(sizeof kFileRefMarker);
            ScanFileName();
            SkipLine();
        } else {
            ScanLine(tokLineNormal, true);
        }
    }
    return m_pos >= m_scanEnd || m_endOfText;
}

void MarkupScanner::ScanFileName()
{
    // Skip the blanks after the marker; a marker alone on its line names the
    // whole next line, leading blanks and all.
    while (m_pos < m_scanEnd) {
        const Byte c = *m_pos;
        if (c == '\n' || c == '\r') {
            ConsumeLineBreak();
            break;
        }
        if (c <= 0x20)
            Advance(1);
        else if (MatchTwo(kWideSpace))
            Advance(2);
        else
            break;
    }
    const int length = LineLength(m_pos, m_scanEnd);
    if (length > 0)
        Append(tokFileRef, m_pos, m_pos + length);
}

void MarkupScanner::SkipLine()
{
    while (m_pos < m_scanEnd && *m_pos != '\n' && *m_pos != '\r')
        ++m_pos;
    ConsumeLineBreak();
}

}  // namespace orvex
