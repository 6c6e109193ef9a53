#include "document/NotationScan.h"

#include "platform/CpuFeatures.h"

#include <cstdint>
#include <iterator>

namespace orvex {

namespace {

// The second bytes, after 0x81, of ｜ 《 ［ ※ and of the setext markers
// the translator escapes (▼ ▽ ◆ 【 】 ￣ ＿).
constexpr Byte kSecondBytes[] = {0x62, 0x73, 0x6D, 0xA6, 0xA4, 0xA5, 0x9F, 0x79, 0x7A, 0x50, 0x51};

// Bit 1: the byte is found on its own; bit 2: it is found after 0x81.
struct ByteTable {
    Byte kinds[256] = {};
    constexpr ByteTable()
    {
        for (int b = 0; b < 0x20; ++b)
            kinds[b] = b == '\t' ? 0 : 1;
        for (Byte b : {'*', '$', '~', '_', '`'})
            kinds[b] = 1;
        for (Byte b : kSecondBytes)
            kinds[b] |= 2;
    }
};
constexpr ByteTable kTable;

bool IsNotationByteAt(const Byte* line, std::size_t at, std::size_t end)
{
    if (line[at] == 0x81)
        return at + 1 < end && (kTable.kinds[line[at + 1]] & 2) != 0;
    return (kTable.kinds[line[at]] & 1) != 0;
}

std::size_t FindScalar(const Byte* line, std::size_t from, std::size_t end)
{
    for (std::size_t at = from; at < end; ++at)
        if (IsNotationByteAt(line, at, end))
            return at;
    return end;
}

// Each step tests a block and the block one byte after it (the second byte
// after a 0x81), so it reads one byte past the block; the last bytes go to
// the scalar test.

#if defined(__SSE2__)
inline __m128i Is16(__m128i v, Byte b) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b))); }

// Bit i is set where byte i of the 16 at `p` is found; reads p[16] too.
inline unsigned Mask16(const Byte* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i below = _mm_set1_epi8(0x1F);
    // Unsigned v <= 0x1F is max(v, 0x1F) == 0x1F.
    const __m128i control = _mm_andnot_si128(Is16(v, '\t'), _mm_cmpeq_epi8(_mm_max_epu8(v, below), below));
    __m128i hit = _mm_or_si128(_mm_or_si128(control, Is16(v, '*')),
                               _mm_or_si128(_mm_or_si128(Is16(v, '$'), Is16(v, '~')),
                                            _mm_or_si128(Is16(v, '_'), Is16(v, '`'))));
    const __m128i leads = Is16(v, 0x81);
    if (_mm_movemask_epi8(leads) != 0) {
        const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        // 50 51 62 6D 73 79 7A 9F A4 A5 A6
        const __m128i second = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(Is16(n, 0x50), Is16(n, 0x51)), _mm_or_si128(Is16(n, 0x62), Is16(n, 0x6D))),
            _mm_or_si128(_mm_or_si128(_mm_or_si128(Is16(n, 0x73), Is16(n, 0x79)), _mm_or_si128(Is16(n, 0x7A), Is16(n, 0x9F))),
                         _mm_or_si128(_mm_or_si128(Is16(n, 0xA4), Is16(n, 0xA5)), Is16(n, 0xA6))));
        hit = _mm_or_si128(hit, _mm_and_si128(leads, second));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}

std::size_t FindSse2(const Byte* line, std::size_t from, std::size_t end)
{
    std::size_t at = from;
    for (; at + 17 <= end; at += 16)
        if (const unsigned mask = Mask16(line + at))
            return at + static_cast<std::size_t>(__builtin_ctz(mask));
    // The line's last block again, ending a byte short of its end, the bytes
    // before `at` left out: only the last byte is left to the scalar test.
    if (end >= 17 && at + 1 < end) {
        const std::size_t block = end - 17;
        if (const unsigned mask = Mask16(line + block) & ~((1u << (at - block)) - 1))
            return block + static_cast<std::size_t>(__builtin_ctz(mask));
        at = end - 1;
    }
    return FindScalar(line, at, end);
}
#endif

#if defined(ORVEX_SCAN_AVX2)
#define ORVEX_AVX2 __attribute__((target("avx2")))

// Whether each byte of `v` is in a set of bytes, by nibbles: bit k of
// `low[l]` is set when the set holds (the k-th high nibble it uses) << 4 | l,
// and `high[h]` is that bit for high nibble h.
ORVEX_AVX2 inline __m256i InSet(__m256i v, __m256i low, __m256i high)
{
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i l = _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble));
    const __m256i h = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    return _mm256_xor_si256(_mm256_cmpeq_epi8(_mm256_and_si256(l, h), _mm256_setzero_si256()), _mm256_set1_epi8(-1));
}

ORVEX_AVX2 inline __m256i Table(const Byte (&t)[16])
{
    const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    return _mm256_broadcastsi128_si256(half);
}

ORVEX_AVX2 std::size_t FindAvx2(const Byte* line, std::size_t from, std::size_t end)
{
    // The one-byte set: 00-1F but 09, and 24 2A 5F 60 7E.
    static constexpr Byte firstLow[16] = {0x13, 0x03, 0x03, 0x03, 0x07, 0x03, 0x03, 0x03,
                                          0x03, 0x02, 0x07, 0x03, 0x03, 0x03, 0x23, 0x0B};
    static constexpr Byte firstHigh[16] = {0x01, 0x02, 0x04, 0, 0, 0x08, 0x10, 0x20, 0, 0, 0, 0, 0, 0, 0, 0};
    // The second bytes after 0x81: 50 51 62 6D 73 79 7A 9F A4 A5 A6.
    static constexpr Byte secondLow[16] = {0x01, 0x01, 0x02, 0x04, 0x10, 0x10, 0x10, 0x00,
                                           0x00, 0x04, 0x04, 0x00, 0x00, 0x02, 0x00, 0x08};
    static constexpr Byte secondHigh[16] = {0, 0, 0, 0, 0, 0x01, 0x02, 0x04, 0, 0x08, 0x10, 0, 0, 0, 0, 0};
    const __m256i fl = Table(firstLow), fh = Table(firstHigh), sl = Table(secondLow), sh = Table(secondHigh);
    const __m256i lead = _mm256_set1_epi8(static_cast<char>(0x81));
    std::size_t at = from;
    for (; at + 33 <= end; at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + at + 1));
        const __m256i hit = _mm256_or_si256(InSet(v, fl, fh), _mm256_and_si256(_mm256_cmpeq_epi8(v, lead), InSet(next, sl, sh)));
        if (const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit)))
            return at + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    // As FindSse2 does: the last block again, less the bytes before `at`.
    if (end >= 33 && at + 1 < end) {
        const std::size_t block = end - 33;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + block));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + block + 1));
        const __m256i hit = _mm256_or_si256(InSet(v, fl, fh), _mm256_and_si256(_mm256_cmpeq_epi8(v, lead), InSet(next, sl, sh)));
        const unsigned skipped = static_cast<unsigned>(at - block);
        const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit)) &
                              (skipped >= 32 ? 0u : ~((1u << skipped) - 1));
        if (mask)
            return block + static_cast<std::size_t>(__builtin_ctz(mask));
        return IsNotationByteAt(line, end - 1, end) ? end - 1 : end;
    }
    return FindSse2(line, at, end);
}
#endif

#if defined(ORVEX_SCAN_AVX2)
ORVEX_AVX2 std::size_t FindLineEndAvx2(const Byte* bytes, std::size_t at, std::size_t end)
{
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    for (; at + 32 <= end; at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        if (const unsigned mask = static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, lf)))))
            return at + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    return at;
}
#endif

#if defined(__SSE2__)
std::size_t FindLineEndSse2(const Byte* bytes, std::size_t at, std::size_t end)
{
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; at + 16 <= end; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        if (const unsigned mask =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))))
            return at + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    return at;
}
#endif

}  // namespace

std::size_t FindLineEnd(const Byte* bytes, std::size_t from, std::size_t end, int width)
{
    std::size_t at = from;
#if defined(ORVEX_SCAN_AVX2)
    if (width >= 32 && HasAvx2())
        at = FindLineEndAvx2(bytes, at, end);
#endif
#if defined(__SSE2__)
    if (width >= 16)
        at = FindLineEndSse2(bytes, at, end);
#endif
    while (at < end && bytes[at] != '\r' && bytes[at] != '\n')
        ++at;
    return at;
}

std::size_t FindNotationByte(const Byte* line, std::size_t from, std::size_t end, int width)
{
#if defined(ORVEX_SCAN_AVX2)
    if (width >= 32 && HasAvx2())
        return FindAvx2(line, from, end);
#endif
#if defined(__SSE2__)
    if (width >= 16)
        return FindSse2(line, from, end);
#endif
    return FindScalar(line, from, end);
}

}  // namespace orvex
