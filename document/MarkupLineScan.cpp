#include "document/MarkupLineScan.h"

#include "platform/CpuFeatures.h"

#include <cstdint>

namespace orvex {

namespace {

const Byte* FindMarkupLineScalar(const Byte* from, const Byte* end, bool utf8)
{
    for (const Byte* p = from; p < end; ++p)
        if (IsLineEndByte(p[-1]) && MayStartMarkup(p, end, utf8))
            return p;
    return nullptr;
}

// Each step below compares a block of bytes, the block one byte before (a
// line end there) and the block one byte after (the second byte of a
// marker); bit i of its mask is set where byte i starts a line that may
// hold markup. The last bytes, whose block after would pass `end`, go to
// the scalar test.

#if defined(__SSE2__)
inline __m128i At16(const Byte* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m128i Is16(__m128i v, Byte b)
{
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b)));
}

template <bool utf8>
std::uint32_t MarkupLineMask16(const Byte* p)
{
    const __m128i v = At16(p), before = At16(p - 1), after = At16(p + 1);
    const __m128i dots = _mm_and_si128(Is16(v, '.'), Is16(after, '.'));
    const __m128i triangles = utf8 ? _mm_and_si128(Is16(v, 0xE2), Is16(after, 0x96))
                                   : _mm_and_si128(Is16(v, 0x81), Is16(_mm_or_si128(after, _mm_set1_epi8(1)), 0xA3));
    const __m128i markup = _mm_or_si128(_mm_or_si128(Is16(v, '-'), Is16(v, '=')), _mm_or_si128(dots, triangles));
    const __m128i ended = _mm_or_si128(Is16(before, '\n'), Is16(before, '\r'));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(markup, ended)));
}

template <bool utf8>
const Byte* FindMarkupLineSse2(const Byte* p, const Byte* end)
{
    for (; end - p > 16; p += 16)
        if (const std::uint32_t mask = MarkupLineMask16<utf8>(p))
            return p + __builtin_ctz(mask);
    return FindMarkupLineScalar(p, end, utf8);
}
#endif

#if defined(ORVEX_SCAN_AVX2)
#define ORVEX_AVX2 __attribute__((target("avx2")))
ORVEX_AVX2 inline __m256i At32(const Byte* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
ORVEX_AVX2 inline __m256i Is32(__m256i v, Byte b)
{
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(b)));
}

template <bool utf8>
ORVEX_AVX2 std::uint32_t MarkupLineMask32(const Byte* p)
{
    const __m256i v = At32(p), before = At32(p - 1), after = At32(p + 1);
    const __m256i dots = _mm256_and_si256(Is32(v, '.'), Is32(after, '.'));
    const __m256i triangles = utf8
        ? _mm256_and_si256(Is32(v, 0xE2), Is32(after, 0x96))
        : _mm256_and_si256(Is32(v, 0x81), Is32(_mm256_or_si256(after, _mm256_set1_epi8(1)), 0xA3));
    const __m256i markup = _mm256_or_si256(_mm256_or_si256(Is32(v, '-'), Is32(v, '=')),
                                           _mm256_or_si256(dots, triangles));
    const __m256i ended = _mm256_or_si256(Is32(before, '\n'), Is32(before, '\r'));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(markup, ended)));
}

// Most blocks start no line with the first byte of a marker: two loads and
// six compares tell, and only the others take the whole test.
template <bool utf8>
ORVEX_AVX2 const Byte* FindMarkupLineAvx2(const Byte* p, const Byte* end)
{
    constexpr Byte lead = utf8 ? 0xE2 : 0x81;
    for (; end - p > 32; p += 32) {
        const __m256i v = At32(p), before = At32(p - 1);
        const __m256i starts = _mm256_or_si256(_mm256_or_si256(Is32(v, '-'), Is32(v, '=')),
                                               _mm256_or_si256(Is32(v, '.'), Is32(v, lead)));
        const __m256i ended = _mm256_or_si256(Is32(before, '\n'), Is32(before, '\r'));
        if (_mm256_testz_si256(starts, ended))
            continue;
        if (const std::uint32_t mask = MarkupLineMask32<utf8>(p))
            return p + __builtin_ctz(mask);
    }
    return FindMarkupLineScalar(p, end, utf8);
}
#endif

}  // namespace

const Byte* FindMarkupLine(const Byte* from, const Byte* end, int width, bool utf8)
{
#if defined(ORVEX_SCAN_AVX2)
    if (width >= 32 && HasAvx2())
        return utf8 ? FindMarkupLineAvx2<true>(from, end) : FindMarkupLineAvx2<false>(from, end);
#endif
#if defined(__SSE2__)
    if (width >= 16)
        return utf8 ? FindMarkupLineSse2<true>(from, end) : FindMarkupLineSse2<false>(from, end);
#endif
    return FindMarkupLineScalar(from, end, utf8);
}

const Byte* FindMarkupLine(const Byte* from, const Byte* end, bool utf8)
{
    return FindMarkupLine(from, end, 32, utf8);
}

}  // namespace orvex
