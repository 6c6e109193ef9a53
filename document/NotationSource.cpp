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
    for (const Byte* p = text; (p = static_cast<const Byte*>(std::memchr(p, 0xEF, size - (p - text)))); ++p) {
        const std::size_t left = size - static_cast<std::size_t>(p - text);
        if (left >= 3 &&
            ((p[1] == 0xBD && p[2] >= 0xA1 && p[2] <= 0xBF) || (p[1] == 0xBE && p[2] >= 0x80 && p[2] <= 0x9F)))
            --length;
    }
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
    const std::size_t stop = std::min(size, m_done + kPieceSize);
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
