#include "layout/CopiedText.h"

#include "layout/CharWidth.h"
#include "layout/MarkupScanner.h"
#include "layout/TextOffsets.h"

#include <algorithm>
#include <vector>

namespace orvex {

namespace {

constexpr char kRubyOpen[] = "\u300A";   // "《"
constexpr char kRubyClose[] = "\u300B";  // "》"

// Collects the characters in the range as UTF-8, token by token.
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

    const std::string& Result() const { return m_out; }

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
        // The characters whose first byte is in the range follow each other.
        const Byte* first = nullptr;
        const Byte* last = nullptr;
        for (const Byte* q = p; q < end;) {
            // CR LF is one line break.
            const int length = q[0] == '\r' && end - q >= 2 && q[1] == '\n' ? 2 : CharLength(q, end);
            if (In(start + (q - p))) {
                if (!first)
                    first = q;
                last = q + length;
            }
            q += length;
        }
        if (first)
            Append(first, last);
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
            m_out += kRubyOpen;
            Append(token.p3, token.p4);
            m_out += kRubyClose;
        }
        m_lastEnd = baseEnd;
    }

    // Appends whole characters; control bytes as the text shows them.
    void Append(const Byte* p, const Byte* end)
    {
        std::string& piece = m_out;
        for (; p < end; ++p) {
            if (*p >= 0x20) {
                const int length = CharLength(p, end);
                piece.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
                p += length - 1;
            } else if (*p == '\n') {
                piece += '\n';
            } else if (*p == '\r') {
                if (p + 1 >= end || p[1] != '\n')
                    piece += '\n';
            } else {
                piece += ' ';
            }
        }
    }

    const ContentsEntry& m_entry;
    long long m_from;
    long long m_to;
    long long m_lastEnd = kNoOffset;  // where the last text from the entry ended
    std::string m_out;  // UTF-8
};

// Whether the scanner starts a line at `p` (before the text's end): after
// a line feed, or a CR not followed by one.
bool StartsLine(const Byte* text, const Byte* p)
{
    if (p == text)
        return true;
    const Byte before = p[-1];
    return before == '\n' || (before == '\r' && *p != '\n');
}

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
    const Byte* text = reinterpret_cast<const Byte*>(TextOf(entry).body.data());
    if (!text || to <= 0)
        return copier.Result();
    // Every line starts with the markup cleared: the scan may begin at a
    // line start at or before `from`.
    const Byte* start = text + std::max(from, 0LL);
    while (!StartsLine(text, start))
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
