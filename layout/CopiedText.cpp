#include "layout/CopiedText.h"

#include "layout/CharWidth.h"
#include "layout/MarkupScanner.h"
#include "layout/TextOffsets.h"
#include "document/InternalMarkup.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvex {

namespace {

constexpr char kRubyOpen[] = "\u300A";   // "《"
constexpr char kRubyClose[] = "\u300B";  // "》"

// Collects the characters in the range as UTF-8, token by token.
class Copier {
public:
    Copier(const ContentsEntry& entry, long long from, long long to, std::vector<long long>* places)
        : m_entry(entry), m_from(from), m_to(to), m_places(places)
    {
    }

    void Take(const MarkupToken& token)
    {
        switch (token.kind) {
        case TokenKind::Text:
            Text(token.p1, token.p2);
            break;
        case TokenKind::Ruby:
            if (m_warichu)
                Text(token.p3, token.p4);  // warichu is text of the line, set small
            else
                Ruby(token);
            m_warichu = false;
            m_bothSides = false;
            break;
        case TokenKind::Inline:
            m_warichu = token.p1[1] == kWarichuKind;
            m_bothSides = token.p1[1] == kBothSidesRubyKind;
            break;
        default:
            break;  // line kinds, styles, links, pictures, markers: no text of their own
        }
    }

    // A line break whose first byte is at `at`.
    void Break(long long at)
    {
        if (In(at)) {
            m_out += '\n';
            if (m_places)
                m_places->push_back(at);
        }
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
                Append(p, end, m_lastEnd, false);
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
            Append(first, last, start + (first - p), true);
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
            // The ruby's characters stand where its base ends; a ruby on each
            // side of it is two, the one over it first.
            const Byte* separator = m_bothSides ? std::find(token.p3, token.p4, kRubySidesSeparator) : token.p4;
            AppendMark(kRubyOpen, baseEnd);
            Append(token.p3, separator, baseEnd, false);
            AppendMark(kRubyClose, baseEnd);
            if (separator != token.p4) {
                AppendMark(kRubyOpen, baseEnd);
                Append(separator + 1, token.p4, baseEnd, false);
                AppendMark(kRubyClose, baseEnd);
            }
        }
        m_lastEnd = baseEnd;
    }

    // A bracket the copy writes around a ruby, standing at `place`.
    void AppendMark(const char* mark, long long place)
    {
        const auto* p = reinterpret_cast<const Byte*>(mark);
        if (m_places)
            AppendPlaced(p, p + std::strlen(mark), place, false);
        else
            m_out += mark;
    }

    // Appends whole characters; control bytes as the text shows them. With
    // places asked for, each character is given `place`, advanced by its
    // bytes when `advance` (the piece lies in the entry's text).
    void Append(const Byte* p, const Byte* end, long long place, bool advance)
    {
        if (m_places)
            AppendPlaced(p, end, place, advance);
        else
            AppendPiece(p, end);
    }

    void AppendPiece(const Byte* p, const Byte* end)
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

    // Appends a character at a time, each with its place.
    void AppendPlaced(const Byte* p, const Byte* end, long long place, bool advance)
    {
        const Byte* const start = p;
        while (p < end) {
            const Byte* next = p + (*p == '\r' && end - p >= 2 && p[1] == '\n' ? 2 : CharLength(p, end));
            const std::string::size_type before = m_out.size();
            AppendPiece(p, next);
            const long long at = advance ? place + (p - start) : place;
            const auto* out = reinterpret_cast<const Byte*>(m_out.data());
            for (const Byte* q = out + before; q < out + m_out.size(); q += Utf8CharLength(q, out + m_out.size()))
                m_places->push_back(at);
            p = next;
        }
    }

    const ContentsEntry& m_entry;
    long long m_from;
    long long m_to;
    std::vector<long long>* m_places;  // not owned; null unless asked for
    bool m_warichu = false;            // the next ruby is warichu
    bool m_bothSides = false;          // the next ruby has a text on each side
    long long m_lastEnd = kNoOffset;   // where the last text from the entry ended
    std::string m_out;                 // UTF-8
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

std::string CopiedText(const ContentsEntry& entry, long long from, long long to, bool twoByteMarkers,
                       std::vector<long long>* places, std::stop_token stop)
{
    if (places)
        places->clear();
    from = std::max(from, EntryBegin(entry));
    to = std::min(to, EntryEnd(entry));
    if (from >= to)
        return {};
    Copier copier(entry, from, to, places);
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
    for (bool done = false; !done && scanner.m_pos < text + to && !stop.stop_requested();) {
        // A line at a time; the text of a line ends with its line break.
        done = scanner.ScanMore(1);
        for (const MarkupToken& token : tokens)
            copier.Take(token);
        tokens.clear();
    }
    return copier.Result();
}

}  // namespace orvex
