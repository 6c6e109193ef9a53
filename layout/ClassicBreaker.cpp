#include "layout/ClassicBreaker.h"

#include "layout/BodyRun.h"
#include "layout/CharWidth.h"
#include "layout/DisplaySettings.h"
#include "layout/LayoutLine.h"
#include "layout/TextPainter.h"

#include <memory>
#include <utility>
#include <vector>

namespace orvex {

ClassicBreaker::ClassicBreaker(const DisplaySettings& settings, TextPainter& painter, NewLine newLine)
    : m_settings(settings), m_painter(painter), m_newLine(std::move(newLine))
{
}

void ClassicBreaker::Begin(LayoutLine& line, int indent)
{
    m_line = &line;
    m_indent = indent;
}

const Byte* ClassicBreaker::AddText(const Byte* pos, const Byte* end, RunStyle style, TextPainter& painter)
{
    for (;;) {
        const Byte* start = pos;
        int runWidth = 0;
        for (;;) {
            if (pos == end || *pos == '\n' || *pos == '\r') {
                if (pos != start)
                    m_line->Runs.AddRun(std::make_unique<TextRun>(style, start, pos), runWidth);
                return pos;
            }
            // A byte that starts no character belongs to no kinsoku set.
            int n = 1;
            const char32_t c = Utf8CharAt(pos, end, n);
            const bool whole = n > 1 || c < 0x80;
            const int w = CharWidth(painter, pos, end);
            const int total = m_line->Length() + runWidth + w;
            const bool fits = total <= m_settings.WidthNormal ||
                (total <= m_settings.WidthMax && whole && m_settings.IsBurasage(c));
            if (pos != start && !fits) {
                m_line->Runs.AddRun(std::make_unique<TextRun>(style, start, pos), runWidth);
                BreakLine(style);
                break;  // a new run begins with this character on the new line
            }
            runWidth += w;
            pos += n;
        }
    }
}

void ClassicBreaker::AddRuby(const Byte* base, int baseLength, int baseWidth, const Byte* ruby, int rubyLength,
                             int rubyWidth, int, RunStyle style)
{
    const int used = m_line->Length();
    if (used + baseWidth > m_settings.WidthNormal || used + rubyWidth > m_settings.WidthNormal)
        BreakLine(style);
    m_line->AddRubyRun(base, baseLength, baseWidth, ruby, rubyLength, rubyWidth, style);
}

void ClassicBreaker::OpenLink(std::string target)
{
    m_linkStart = m_line->Length();
    m_linkTarget = std::move(target);
}

void ClassicBreaker::CloseLink()
{
    m_line->EditLinks().push_back({m_linkStart, m_line->Length(), m_linkTarget});
}

void ClassicBreaker::BreakLine(RunStyle style)
{
    LayoutLine& old = *m_line;

    // Oidashi: the characters that must not end a line, last first.
    struct Moved {
        const Byte* bytes;
        int length;
        RunStyle style;
    };
    std::vector<Moved> moved;
    for (;;) {
        const Byte* c = old.Runs.LastChar();
        if (!c)
            break;
        // LastChar is set only when the last run is text.
        const Byte* runEnd = static_cast<const TextRun&>(*old.Runs.Items().back()).End;
        int length = 1;
        const char32_t code = Utf8CharAt(c, runEnd, length);
        if ((length == 1 && code >= 0x80) || !m_settings.IsOidashi(code))
            break;
        const RunStyle charStyle = old.Runs.LastRunStyle();
        if (!old.Runs.DropLastChar())
            break;
        moved.push_back({c, length, charStyle});
    }

    m_line = &m_newLine(style);
    int movedLink = 0;  // advance of the moved characters that lead in link style
    bool leading = true;
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        m_painter.ApplyRunStyle(it->style, m_settings);
        const int w = CharWidth(m_painter, it->bytes, it->bytes + it->length);
        // The old line no longer holds the character: its length shrinks.
        old.Runs.Advance -= w;
        m_line->Runs.AddCharRun(it->style, it->bytes, it->length, w);
        leading = leading && (it->style & kLink);
        movedLink += leading ? w : 0;
    }
    // A link that closed over moved characters ends where the old line now
    // ends, and goes on over them at the start of the new line.
    std::string carried;
    bool carry = false;
    std::vector<LinkSpan> noLinks;
    std::vector<LinkSpan>& oldLinks = old.Links().empty() ? noLinks : old.EditLinks();
    for (auto it = oldLinks.begin(); it != oldLinks.end();) {
        if (it->End > old.Length()) {
            it->End = old.Length();
            carried = it->Target;
            carry = true;
            if (it->End <= it->Begin) {
                it = oldLinks.erase(it);
                continue;
            }
        }
        ++it;
    }
    if (carry && !(style & kLink) && movedLink > 0)
        m_line->EditLinks().push_back({m_indent, m_indent + movedLink, carried});
    // The open link goes on at the start of the new line.
    if (style & kLink) {
        if (old.Length() > m_linkStart)
            old.EditLinks().push_back({m_linkStart, old.Length(), m_linkTarget});
        m_linkStart = m_indent;
    }
    m_painter.ApplyRunStyle(style, m_settings);
}

}  // namespace orvex
