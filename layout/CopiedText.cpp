#include "layout/CopiedText.h"

#include "layout/CharWidth.h"
#include "layout/MarkupScanner.h"
#include "layout/TextOffsets.h"

#include <algorithm>
#include <vector>

namespace orvex {

namespace {

constexpr Byte kRubyOpen[2] = {0x81, 0x73};   // "《"
constexpr Byte kRubyClose[2] = {0x81, 0x74};  // "》"

// Collects the Shift-JIS bytes of the characters in the range, token by
// token; converted to UTF-8 once at the end.
class Copier {
public:
    Copier(const ContentsEntry& entry, long long from, long long to) : m_entry(entry), m_from(from), m_to(to) {}

    void Take(const MarkupToken& token)
    {
        switch (token.kind) {
        case tokText:
            Text(token.p1, token.p2);
            break;
        case tokRuby:
            Ruby(token);
            break;
        default:
            break;  // line kinds, styles, links, pictures, markers: no text of their own
        }
    }

    // A line break whose first byte is at `at`.
    void Break(long long at)
    {
        if (In(at))
            m_out += '\n';
    }

    std::string Result() const { return Cp932ToUtf8(reinterpret_cast<const Byte*>(m_out.data()), m_out.size()); }

private:
    bool In(long long offset) const { return offset != kNoOffset && offset >= m_from && offset < m_to; }

    // The characters of [p, end) that lie in the range. Text from the
    // program's constants (a "_" shown as a space) stands where the text
    // before it ended.
    void Text(const Byte* p, const Byte* end)
    {
        if (!p || p >= end)
            return;
        const long long start = OffsetOf(m_entry, p);
        if (start == kNoOffset) {
            if (In(m_lastEnd))
                Append(p, end);
            return;
        }
        for (const Byte* q = p; q < end;) {
            // CR LF is one line break.
            const int length = q[0] == '\r' && end - q >= 2 && q[1] == '\n' ? 2 : CharLength(q, end);
            if (In(start + (q - p)))
                Append(q, q + length);
            q += length;
        }
        m_lastEnd = start + (end - p);
    }

    void Ruby(const MarkupToken& token)
    {
        const long long base = OffsetOf(m_entry, token.p1);
        if (base == kNoOffset)
            return;
        Text(token.p1, token.p2);
        const long long baseEnd = base + (token.p2 - token.p1);
        // An empty ruby (the scanner's constant space) adds nothing.
        const bool rubyShown = OffsetOf(m_entry, token.p3) != kNoOffset && token.p3 < token.p4;
        if (rubyShown && m_from <= base && baseEnd <= m_to && base < m_to) {
            Append(kRubyOpen, kRubyOpen + 2);
            Append(token.p3, token.p4);
            Append(kRubyClose, kRubyClose + 2);
        }
        m_lastEnd = baseEnd;
    }

    // Appends whole characters; control bytes as the text shows them.
    void Append(const Byte* p, const Byte* end)
    {
        for (; p < end; ++p) {
            if (*p >= 0x20) {
                const int length = CharLength(p, end);
                m_out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
                p += length - 1;
            } else if (*p == '\n') {
                m_out += '\n';
            } else if (*p == '\r') {
                if (p + 1 >= end || p[1] != '\n')
                    m_out += '\n';
            } else {
                m_out += ' ';
            }
        }
    }

    const ContentsEntry& m_entry;
    long long m_from;
    long long m_to;
    long long m_lastEnd = kNoOffset;  // where the last text from the entry ended
    std::string m_out;
};

}  // namespace

std::string CopiedText(const ContentsEntry& entry, long long from, long long to, bool twoByteMarkers)
{
    from = std::max(from, EntryBegin(entry));
    to = std::min(to, EntryEnd(entry));
    if (from >= to)
        return {};
    Copier copier(entry, from, to);
    std::vector<MarkupToken> tokens;
    MarkupScanner scanner(&tokens);
    scanner.m_twoByteMarkers = twoByteMarkers;
    scanner.BeginEntry(entry);
    if (from < 0) {
        // The title's tokens, and the line feed the scanner puts after them.
        for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
            copier.Take(tokens[i]);
        copier.Break(-1);
    }
    tokens.clear();
    const Byte* text = entry.m_text;
    if (!text || to <= 0)
        return copier.Result();
    // Every line starts with the markup cleared: the scan may begin at the
    // start of the line holding `from`. A trail byte is never a line break.
    const Byte* start = text + std::max(from, 0LL);
    while (start > text && start[-1] != '\n' && start[-1] != '\r')
        --start;
    scanner.m_pos = start;
    for (bool done = false; !done && scanner.m_pos < text + to;) {
        // A line at a time; the text of a line ends with its line break.
        done = scanner.ScanMore(1);
        for (const MarkupToken& token : tokens)
            copier.Take(token);
        tokens.clear();
    }
    return copier.Result();
}

}  // namespace orvex
