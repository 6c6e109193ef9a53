#include "document/NotationSource.h"

#include "document/ConvertingRead.h"
#include "document/NotationScan.h"
#include "document/TextDecoder.h"
#include "platform/CpuFeatures.h"
#include "platform/WakeEvent.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace orvex {

namespace {

// EF BD A1-BF and EF BE 80-9F, half-width katakana, one byte in Shift-JIS.
bool IsHalfWidthKana(const Byte* p, std::size_t left)
{
    return left >= 3 && p[0] == 0xEF &&
        ((p[1] == 0xBD && p[2] >= 0xA1 && p[2] <= 0xBF) || (p[1] == 0xBE && p[2] >= 0x80 && p[2] <= 0x9F));
}

}  // namespace

std::size_t ShiftJisLength(const Byte* text, std::size_t size)
{
    // Lead bytes count two and continuation bytes none: the size, less the
    // continuation bytes, plus the leads, counted eight bytes at a time.
    // Half-width katakana (EF BD A1-BF, EF BE 80-9F) count one less.
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t length = size;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen at a time: the bytes from C0 up lead, those from 80 to BF
    // continue.
    // continue; the byte sums of the two counts add up in `leads` and
    // `continuations`.
    const __m128i leadFloor = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i one = _mm_set1_epi8(1), zero = _mm_setzero_si128();
    __m128i leads = zero, continuations = zero;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i high = _mm_cmplt_epi8(v, zero);
        const __m128i lead = _mm_cmpeq_epi8(_mm_max_epu8(v, leadFloor), v);
        leads = _mm_add_epi64(leads, _mm_sad_epu8(_mm_and_si128(lead, one), zero));
        continuations = _mm_add_epi64(continuations,
                                      _mm_sad_epu8(_mm_and_si128(_mm_andnot_si128(lead, high), one), zero));
    }
    const __m128i net = _mm_sub_epi64(leads, continuations);
    length += static_cast<std::size_t>(_mm_cvtsi128_si64(net) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(net, net)));
#endif
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        const std::uint64_t high = word & kHigh, second = (word << 1) & kHigh;
        // One bit a byte, summed by a multiplication into the top byte.
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        length += static_cast<std::size_t>((((high & second) >> 7) * kOnes) >> 56);
        length -= static_cast<std::size_t>((((high & ~second) >> 7) * kOnes) >> 56);
    }
    for (; i < size; ++i)
        length += static_cast<std::size_t>(text[i] >= 0xC0) -
            static_cast<std::size_t>(text[i] >= 0x80 && text[i] < 0xC0);
    for (const Byte* p = text; (p = static_cast<const Byte*>(std::memchr(p, 0xEF, size - (p - text)))); ++p)
        if (IsHalfWidthKana(p, size - static_cast<std::size_t>(p - text)))
            --length;
    return length;
}

NotationSource::NotationSource(std::unique_ptr<ByteSource> inner, const WakeEvent* stop,
                               std::function<bool()> innerShiftJis)
    : m_inner(std::move(inner)), m_innerShiftJis(std::move(innerShiftJis)), m_stop(stop)
{
    // Notes may make the text several times longer (styles left open over
    // many blank lines), so the whole range a text may take is reserved;
    // what it did not take is given back when the translation ends.
    m_buffer.Reserve(INT_MAX);
    if (m_stop)
        m_translator.SetStopCheck([this] { return m_stop->IsSignalled(); });
}

void NotationSource::KeepOnlyUnread()
{
    if (m_size > 0 || m_sliding)
        return;
    m_sliding = true;
    m_buffer.SlideOldPages();
    // Smaller pieces keep fewer bytes between two looks back.
    m_pieceSize = kPieceSize / 4;
}

std::size_t NotationSource::RangeLength(std::size_t from, std::size_t to) const
{
    const Byte* base = m_buffer.Base();
    std::size_t length = ShiftJisLength(base + from, to - from);
    for (std::size_t at = std::max(from, to >= 2 ? to - 2 : 0); at < to; ++at)
        if (IsHalfWidthKana(base + at, m_size - at))
            --length;
    return length;
}

void NotationSource::CountTo(std::size_t at) const
{
    if (at <= m_counted)
        return;
    // Unsigned: a range that starts inside a character may count below
    // nothing on its own; the sums are right.
    m_countedLength += RangeLength(m_counted, at);
    m_counted = at;
}

std::size_t NotationSource::LengthBefore(std::size_t at) const
{
    if (at >= m_counted) {
        CountTo(at);
        return m_countedLength;
    }
    if (at == m_edge.at)
        return m_edge.length;
    const auto lasting = std::lower_bound(m_lastingEdges.begin(), m_lastingEdges.end(), at,
                                          [](const Edge& edge, std::size_t offset) { return edge.at < offset; });
    if (lasting != m_lastingEdges.end() && lasting->at == at)
        return lasting->length;
    if (at == 0)
        return 0;
    if (at >= m_buffer.ReadableFrom())
        return m_countedLength - RangeLength(at, m_counted);
    return m_countedLength;  // an edge never marked: the parser marks every one it gives
}

void NotationSource::MarkBodyEdge(const Byte* at, bool lasting)
{
    const Byte* base = m_buffer.Base();
    if (!m_sliding || at < base || at > base + m_size)
        return;
    const auto offset = static_cast<std::size_t>(at - base);
    const Edge edge{offset, LengthBefore(offset)};
    m_edge = edge;
    if (lasting && (m_lastingEdges.empty() || m_lastingEdges.back().at < offset))
        m_lastingEdges.push_back(edge);
}

std::size_t NotationSource::ShiftJisLengthOf(const Byte* text, std::size_t length) const
{
    const Byte* base = m_buffer.Base();
    if (!m_sliding || !text || text < base || length > m_size ||
        static_cast<std::size_t>(text - base) > m_size - length)
        return ShiftJisLength(text, length);
    const auto from = static_cast<std::size_t>(text - base);
    const std::size_t start = LengthBefore(from);
    return LengthBefore(from + length) - start;
}

LoadProblem NotationSource::Problem() const
{
    return {IsValid() ? LoadFault::None : LoadFault::NoRoom};
}

void NotationSource::Halt()
{
    m_halted = true;
    m_buffer.ReleaseUnused();
}

bool NotationSource::Append(const std::string& bytes)
{
    if (m_sliding) {
        // The parser reads back at most to the start of the line before its
        // own, and a few bytes ahead: lines come whole in one append, so the
        // bytes from the one before the last on stay. Those before are
        // counted before they go.
        const std::size_t keep = m_previousAppend - std::min<std::size_t>(m_previousAppend, 64);
        CountTo(keep);
        m_buffer.Forget(keep);
        m_previousAppend = m_lastAppend;
        m_lastAppend = m_size;
    }
    const std::size_t need = m_size + bytes.size();
    if (need > m_buffer.Reserved() || (need > m_buffer.Used() && m_buffer.Append(need - m_buffer.Used()) < 0)) {
        m_full = true;
        Halt();
        return false;
    }
    std::memcpy(m_buffer.Base() + m_size, bytes.data(), bytes.size());
    m_size = need;
    return true;
}

bool NotationSource::DecodeLine(const Byte* line, std::size_t length)
{
    // Bytes decoded between two looks at a stop request.
    constexpr std::size_t kStopSpan = 0x400000;
    m_decoded.clear();
    for (std::size_t at = 0; at < length;) {
        std::size_t cut = std::min(length, at + kStopSpan);
        // A character starts after the last byte that cannot lead one, so an
        // odd run of lead-range bytes before the cut ends in a lead byte.
        std::size_t run = 0;
        while (cut < length && cut - run > at && IsLeadByte(line[cut - run - 1]))
            ++run;
        cut -= run % 2;
        m_undecoded += AppendShiftJisAsUtf8(m_decoded, line + at, cut - at);
        at = cut;
        if (at < length && m_stop && m_stop->IsSignalled())
            return false;
    }
    return true;
}

void NotationSource::Translate()
{
    const Byte* data = m_inner->Data();
    const std::size_t size = m_inner->Size();
    const std::size_t stop = std::min(size, m_done + m_pieceSize);
    m_scratch.clear();
    std::size_t at = m_done;
    bool stopped = false;
    while (at < size) {
        // A line still arriving is searched on from where the last look ended.
        const std::size_t from = std::max(at, m_searched);
        const std::size_t end = FindLineEnd(data, from, size);
        std::string lineEnd;
        std::size_t next;
        if (end == size) {
            if (!m_innerEnded) {
                m_searched = size;  // the line is still arriving
                break;
            }
            next = size;
        } else if (data[end] == '\r' && end + 1 == size && !m_innerEnded) {
            m_searched = end;  // a CR at the end may be the first half of CR LF
            break;
        } else if (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') {
            lineEnd = "\r\n";
            next = end + 2;
        } else {
            lineEnd.assign(1, static_cast<char>(data[end]));
            next = end + 1;
        }
        const Byte* line = data + at;
        std::size_t length = end - at;
        if (m_innerShiftJis && m_innerShiftJis()) {
            if (!DecodeLine(line, length)) {
                stopped = true;
                break;
            }
            line = reinterpret_cast<const Byte*>(m_decoded.data());
            length = m_decoded.size();
        }
        if (!m_translator.TranslateLine(line, length, lineEnd, m_scratch)) {
            stopped = true;
            break;
        }
        at = next;
        if (at >= stop)
            break;
    }
    if (m_innerEnded && at >= size && !stopped)
        m_translator.Finish(m_scratch);
    if (!m_scratch.empty() && !Append(m_scratch))
        return;
    m_done = at;
    if (stopped || (m_innerEnded && m_done >= size))
        Halt();
}

bool NotationSource::ReadMore()
{
    if (!IsValid() || m_halted)
        return false;
    // Lines of notes alone write nothing: at the inner end the rest is
    // translated on.
    return ReadConverted(
        *m_inner, m_innerEnded, m_done, m_size, m_halted, [this] { Translate(); }, [] { return false; });
}

}  // namespace orvex
