// The entry scanner: the title line and the line-level markup of a body,
// handing every shown line to ScanLine.
#include "document/ContentsEntry.h"
#include "document/EntryText.h"
#include "document/SetextParser.h"
#include "layout/MarkupScanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvex {

namespace {

constexpr std::string_view kSuppressedDots = "..";
constexpr std::string_view kSuppressedTriangle = "\u25B3";  // "△"
constexpr std::string_view kQuotePrefix = "> ";
constexpr std::string_view kBulletPrefix = "* ";
constexpr std::string_view kFileRefMarker = "\u203B\u30D5\u30A1\u30A4\u30EB\u53C2\u7167";  // "※ファイル参照"
constexpr std::string_view kWideSpace = "\u3000";                                          // "　"

bool StartsWith(const Byte* p, const Byte* end, std::string_view prefix)
{
    return static_cast<std::size_t>(end - p) >= prefix.size() && std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

}  // namespace

bool MarkupScanner::ScanEntry(const ContentsEntry& entry)
{
    BeginEntry(entry);
    while (!ScanMore(SIZE_MAX)) {}
    return true;
}

void MarkupScanner::BeginEntry(const ContentsEntry& entry)
{
    m_tokens->clear();
    m_internalMarkup = entry.m_parser != nullptr && entry.m_parser->IsTranslated();

    // The title ends at its first NUL, as a C string would.
    const EntryText& text = TextOf(entry);
    const Byte* title = reinterpret_cast<const Byte*>(text.title.data());
    m_scanStart = m_pos = title;
    m_scanEnd = title + text.title.size();
    ScanLine(entry.m_kind == EntryKind::Title ? TokenKind::LineTitle : TokenKind::LineSub, true);
    Append(TokenKind::Text, kSingleLineFeed, kSingleLineFeed + 1);

    const Byte* body = reinterpret_cast<const Byte*>(text.body.data());
    m_scanStart = m_pos = body;
    m_scanEnd = body + text.body.size();
    m_verbatim = entry.m_kind == EntryKind::NoteText;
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
        Append(TokenKind::Text, m_pos, cut);
        m_pos = cut;
        return m_pos >= m_scanEnd;
    }
    while (m_pos < m_scanEnd && !m_endOfText && !enough()) {
        const Byte* end = m_scanEnd;
        // The last one or two bytes are never a prefix. They may still hold
        // two lines («\nd»), so the loop goes on rather than stopping here.
        if (end - m_pos < 3) {
            ScanLine(TokenKind::LineNormal, true);
        } else if (StartsWith(m_pos, end, kSuppressedDots) || StartsWith(m_pos, end, kSuppressedTriangle)) {
            SkipLine();
        } else if (StartsWith(m_pos, end, kQuotePrefix)) {
            Advance(2);
            ScanLine(TokenKind::LineQuote, false);
        } else if (StartsWith(m_pos, end, kBulletPrefix)) {
            Advance(2);
            ScanLine(TokenKind::LineBullet, true);
        } else if (StartsWith(m_pos, end, kFileRefMarker)) {
            Advance(kFileRefMarker.size());
            ScanFileName();
            SkipLine();
        } else {
            ScanLine(TokenKind::LineNormal, true);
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
        else if (Matches(kWideSpace))
            Advance(kWideSpace.size());
        else
            break;
    }
    const int length = LineLength(m_pos, m_scanEnd);
    if (length > 0)
        Append(TokenKind::FileRef, m_pos, m_pos + length);
}

void MarkupScanner::SkipLine()
{
    while (m_pos < m_scanEnd && *m_pos != '\n' && *m_pos != '\r')
        ++m_pos;
    ConsumeLineBreak();
}

}  // namespace orvex
