#include "document/NotationScan.h"

#include "platform/CpuFeatures.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace orvex {

namespace {

// UTF-8: ｜ EF BD 9C, 《 E3 80 8A, ［ EF BC BB, ※ E2 80 BB, and the setext
// markers the translator escapes: ▼ E2 96 BC, ▽ E2 96 BD, ◆ E2 97 86,
// 【 E3 80 90, 】 E3 80 91, ￣ EF BF A3, ＿ EF BC BF. A three-byte character
// is found by its first two bytes: a lead of E2 E3 EF and a second byte of
// 80 96 97 BC BD BF, then told apart from the others that share them by
// its third. 〔 E3 80 94 starts accent notation.
constexpr Byte kLeads[] = {0xE2, 0xE3, 0xEF};
constexpr Byte kSecondBytes[] = {0x80, 0x96, 0x97, 0xBC, 0xBD, 0xBF};

// Bit 1: the byte is found on its own; bit 2: it is a lead; bit 4: a
// second byte.
struct ByteTable {
    Byte kinds[256] = {};
    constexpr ByteTable()
    {
        for (int b = 0; b < 0x20; ++b)
            kinds[b] = b == '\t' ? 0 : 1;
        for (Byte b : {'*', '$', '~', '_', '`'})
            kinds[b] = 1;
        for (Byte b : kLeads)
            kinds[b] |= 2;
        for (Byte b : kSecondBytes)
            kinds[b] |= 4;
    }
};
constexpr ByteTable kTable;

bool IsNotationByteAt(const Byte* line, std::size_t at, std::size_t end)
{
    if (kTable.kinds[line[at]] & 2)
        return at + 1 < end && (kTable.kinds[line[at + 1]] & 4) != 0;
    return (kTable.kinds[line[at]] & 1) != 0;
}

std::size_t FindScalar(const Byte* line, std::size_t from, std::size_t end)
{
    for (std::size_t at = from; at < end; ++at)
        if (IsNotationByteAt(line, at, end))
            return at;
    return end;
}

// Each step tests a block, the block one byte after it (the second byte
// after a lead) and the block two bytes after it (the third byte, which
// tells 、 。 「 」 and the full-width space from the characters looked
// for: 86 8A 90 91 94 9C A3 BB BC BD BF), so it reads two bytes past the
// block; the last bytes go to the scalar test.

#if defined(__SSE2__)
inline __m128i Is16(__m128i v, Byte b)
{
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b)));
}

// Bit i is set where byte i of the 16 at `p` may start a construct; reads
// p[16] and p[17] too.
__attribute__((always_inline)) inline unsigned Mask16(const Byte* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i below = _mm_set1_epi8(0x1F);
    // Unsigned v <= 0x1F is max(v, 0x1F) == 0x1F.
    const __m128i control = _mm_andnot_si128(Is16(v, '\t'), _mm_cmpeq_epi8(_mm_max_epu8(v, below), below));
    __m128i hit = _mm_or_si128(
        _mm_or_si128(control, Is16(v, '*')),
        _mm_or_si128(_mm_or_si128(Is16(v, '$'), Is16(v, '~')), _mm_or_si128(Is16(v, '_'), Is16(v, '`'))));
    const __m128i leads = _mm_or_si128(_mm_or_si128(Is16(v, 0xE2), Is16(v, 0xE3)), Is16(v, 0xEF));
    if (_mm_movemask_epi8(leads) != 0) {
        const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i second = _mm_or_si128(_mm_or_si128(_mm_or_si128(Is16(n, 0x80), Is16(n, 0x96)), Is16(n, 0x97)),
                                            _mm_or_si128(_mm_or_si128(Is16(n, 0xBC), Is16(n, 0xBD)), Is16(n, 0xBF)));
        const __m128i pairs = _mm_and_si128(leads, second);
        if (_mm_movemask_epi8(pairs) != 0) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
            const __m128i third = _mm_or_si128(
                _mm_or_si128(_mm_or_si128(_mm_or_si128(Is16(t, 0x86), Is16(t, 0x8A)), Is16(t, 0x90)),
                             _mm_or_si128(_mm_or_si128(Is16(t, 0x91), Is16(t, 0x94)), Is16(t, 0x9C))),
                _mm_or_si128(_mm_or_si128(Is16(t, 0xA3), Is16(t, 0xBB)),
                             _mm_or_si128(_mm_or_si128(Is16(t, 0xBC), Is16(t, 0xBD)), Is16(t, 0xBF))));
            hit = _mm_or_si128(hit, _mm_and_si128(pairs, third));
        }
    }
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}

std::size_t FindSse2(const Byte* line, std::size_t from, std::size_t end)
{
    std::size_t at = from;
    for (; at + 18 <= end; at += 16)
        if (const unsigned mask = Mask16(line + at))
            return at + static_cast<std::size_t>(__builtin_ctz(mask));
    // The line's last block again, ending two bytes short of its end, the
    // bytes before `at` left out: only the last two are left to the scalar
    // test.
    if (end >= 18 && at + 2 < end) {
        const std::size_t block = end - 18;
        if (const unsigned mask = Mask16(line + block) & ~((1u << (at - block)) - 1))
            return block + static_cast<std::size_t>(__builtin_ctz(mask));
        at = end - 2;
    }
    return FindScalar(line, at, end);
}
#endif

#if defined(ORVEX_SCAN_AVX2)
#define ORVEX_AVX2 __attribute__((target("avx2")))

ORVEX_AVX2 inline __m256i Is32(__m256i v, Byte b)
{
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(b)));
}

// Where a byte of `v` is in a set given by two tables of its nibbles: the
// bits of its high nibble's entry and of its low nibble's entry meet.
ORVEX_AVX2 inline __m256i InNibbleSet32(__m256i v, __m256i high, __m256i low)
{
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i h = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    const __m256i l = _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble));
    return _mm256_cmpgt_epi8(_mm256_and_si256(h, l), _mm256_setzero_si256());
}

ORVEX_AVX2 __attribute__((always_inline)) inline unsigned Mask32(const Byte* p)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i below = _mm256_set1_epi8(0x1F);
    const __m256i control = _mm256_andnot_si256(Is32(v, '\t'), _mm256_cmpeq_epi8(_mm256_max_epu8(v, below), below));
    __m256i hit = _mm256_or_si256(
        _mm256_or_si256(control, Is32(v, '*')),
        _mm256_or_si256(_mm256_or_si256(Is32(v, '$'), Is32(v, '~')), _mm256_or_si256(Is32(v, '_'), Is32(v, '`'))));
    const __m256i leads = _mm256_or_si256(_mm256_or_si256(Is32(v, 0xE2), Is32(v, 0xE3)), Is32(v, 0xEF));
    if (_mm256_movemask_epi8(leads) != 0) {
        // Second bytes 80 96 97 BC BD BF: high nibbles 8 9 B (bits 1 2 4),
        // low nibbles 0 (8x), 6 7 (9x), C D F (Bx).
        const __m256i secondHigh = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    0, 1, 2, 0, 4, 0, 0, 0, 0);
        const __m256i secondLow = _mm256_setr_epi8(1, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 4, 4, 0, 4, 1, 0, 0, 0, 0, 0, 2,
                                                   2, 0, 0, 0, 0, 4, 4, 0, 4);
        const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        const __m256i pairs = _mm256_and_si256(leads, InNibbleSet32(n, secondHigh, secondLow));
        if (_mm256_movemask_epi8(pairs) != 0) {
            // Third bytes 86 8A, 90 91 94 9C, A3, BB BC BD BF: high nibbles
            // 8 9 A B (bits 1 2 4 8) and the low nibbles of each.
            const __m256i thirdHigh = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                       0, 0, 1, 2, 4, 8, 0, 0, 0, 0);
            const __m256i thirdLow = _mm256_setr_epi8(2, 2, 0, 4, 2, 0, 1, 0, 0, 0, 1, 8, 10, 8, 0, 8, 2, 2, 0, 4, 2, 0,
                                                      1, 0, 0, 0, 1, 8, 10, 8, 0, 8);
            const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
            hit = _mm256_or_si256(hit, _mm256_and_si256(pairs, InNibbleSet32(t, thirdHigh, thirdLow)));
        }
    }
    return static_cast<unsigned>(_mm256_movemask_epi8(hit));
}

ORVEX_AVX2 std::size_t FindAvx2(const Byte* line, std::size_t from, std::size_t end)
{
    std::size_t at = from;
    for (; at + 34 <= end; at += 32)
        if (const unsigned mask = Mask32(line + at))
            return at + static_cast<std::size_t>(__builtin_ctz(mask));
    // As FindSse2 does: the last block again, less the bytes before `at`.
    if (end >= 34 && at + 2 < end) {
        const std::size_t block = end - 34;
        const unsigned skipped = static_cast<unsigned>(at - block);
        const unsigned mask = Mask32(line + block) & (skipped >= 32 ? 0u : ~((1u << skipped) - 1));
        if (mask)
            return block + static_cast<std::size_t>(__builtin_ctz(mask));
        return FindScalar(line, std::max(at, end - 2), end);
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
        if (const unsigned mask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))))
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

namespace {

std::size_t FindCandidate(const Byte* line, std::size_t from, std::size_t end, int width)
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

// A three-byte character found by its first two bytes is one of those
// looked for (、 。 「 」 … share them).
bool IsWanted(const Byte* line, std::size_t at, std::size_t end)
{
    if ((kTable.kinds[line[at]] & 2) == 0)
        return true;
    if (end - at < 3)
        return false;
    static constexpr Byte kWanted[][3] = {{0xEF, 0xBD, 0x9C}, {0xE3, 0x80, 0x8A}, {0xEF, 0xBC, 0xBB},
                                          {0xE2, 0x80, 0xBB}, {0xE2, 0x96, 0xBC}, {0xE2, 0x96, 0xBD},
                                          {0xE2, 0x97, 0x86}, {0xE3, 0x80, 0x90}, {0xE3, 0x80, 0x91},
                                          {0xEF, 0xBF, 0xA3}, {0xEF, 0xBC, 0xBF}, {0xE3, 0x80, 0x94}};
    for (const auto& w : kWanted)
        if (line[at] == w[0] && line[at + 1] == w[1] && line[at + 2] == w[2])
            return true;
    return false;
}

}  // namespace

std::size_t FindNotationByte(const Byte* line, std::size_t from, std::size_t end, int width)
{
    for (std::size_t at = from;; ++at) {
        at = FindCandidate(line, at, end, width);
        if (at >= end || IsWanted(line, at, end))
            return at;
    }
}

}  // namespace orvex
