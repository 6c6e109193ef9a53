/*
 * Answers whether installed faces can draw a character, from a bit table filled from fontconfig's
 * lists on first need and shared from then on. Counting and replacing both walk the text through
 * ForEachFaceless, so they agree on which characters count as missing. ASCII never consults the
 * table, and a purely ASCII text does not even build it.
 */
#include "render/FaceCoverage.h"

#include "platform/Utf8.h"

#include <cstdint>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

namespace orvex {

namespace {

// One bit per code point, set for the characters of every installed face.
class Coverage {
public:
    // The table takes 34816 words of 32 bits, 136 KiB, whatever the number of faces, since their
    // characters are merged with OR.
    Coverage() : m_bits(0x110000 / 32, 0)
    {
        for (const FcSetName which : {FcSetSystem, FcSetApplication}) {
            const FcFontSet* set = FcConfigGetFonts(nullptr, which);
            for (int i = 0; set && i < set->nfont; ++i) {
                FcCharSet* characters = nullptr;
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch)
                    continue;
                FcChar32 map[FC_CHARSET_MAP_SIZE];
                FcChar32 next = 0;
                for (FcChar32 base = FcCharSetFirstPage(characters, map, &next); base != FC_CHARSET_DONE;
                     base = FcCharSetNextPage(characters, map, &next)) {
                    if (base >= 0x110000)
                        break;
                    // Each page is a run of 32-bit words starting at code point base. U+3013 lies
                    // in the page at 0x3000: word 0x180, bit 19, which is where Has looks.
                    for (int k = 0; k < FC_CHARSET_MAP_SIZE; ++k)
                        m_bits[(base >> 5) + static_cast<FcChar32>(k)] |= map[k];
                }
            }
        }
    }
    bool Has(char32_t c) const { return c < 0x110000 && (m_bits[c >> 5] >> (c & 31) & 1) != 0; }

private:
    std::vector<std::uint32_t> m_bits;
};

const Coverage& Faces()
{
    // The language makes concurrent first callers wait for one construction; afterwards the table
    // is only read. Faces installed later are not seen.
    static const Coverage coverage;
    return coverage;
}

// Characters that are not drawn as glyphs of their own, so no face needs them.
bool IsNeverDrawn(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
        (c >= 0x180B && c <= 0x180F) || (c >= 0xE0000 && c <= 0xE007F) || pango_is_zero_width(c);
}

// Calls `faceless(at, length)` for each character of `utf8` no installed
// face has.
template <typename Found>
void ForEachFaceless(std::string_view utf8, Found faceless)
{
    const auto* begin = reinterpret_cast<const Byte*>(utf8.data());
    const Byte* end = begin + utf8.size();
    const Coverage* faces = nullptr;  // read only once a character beyond ASCII comes
    for (const Byte* p = begin; p < end;) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        const char32_t c = Utf8CharAt(p, end, length);
        if (!faces)
            faces = &Faces();
        // The table is asked first because it is the cheaper test. A stray byte arrives here as
        // its own value with length 1, so it is looked up like the character of that number.
        if (!faces->Has(c) && !IsNeverDrawn(c))
            faceless(static_cast<std::size_t>(p - begin), static_cast<std::size_t>(length));
        p += length;
    }
}

}  // namespace

bool AnyFaceHas(char32_t c)
{
    return c < 0x80 || IsNeverDrawn(c) || Faces().Has(c);
}

std::size_t CountFaceless(std::string_view utf8)
{
    std::size_t count = 0;
    ForEachFaceless(utf8, [&count](std::size_t, std::size_t) { ++count; });
    return count;
}

bool ReplaceFaceless(std::string& utf8)
{
    std::string shown;
    std::size_t copied = 0;
    // Here copied is the end of the last character replaced, so each call first appends the
    // untouched text since then.
    ForEachFaceless(utf8, [&](std::size_t at, std::size_t length) {
        shown.append(utf8, copied, at - copied);
        shown += "\u3013";
        copied = at + length;
    });
    // Every character is at least one byte long, so 0 can only mean that nothing was replaced.
    if (copied == 0)
        return false;
    shown.append(utf8, copied, std::string::npos);
    utf8 = std::move(shown);
    return true;
}

}  // namespace orvex
