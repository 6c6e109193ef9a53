#include "document/TextSearch.h"

#include <glib.h>

#include <array>
#include <string>

namespace orvex {

namespace {

// The one character of a character's compatibility form; 0 when that is not
// one character.
char32_t CompatibleChar(const std::string& utf8)
{
    gchar* folded = g_utf8_normalize(utf8.c_str(), -1, G_NORMALIZE_NFKC);
    if (!folded)
        return 0;
    const char32_t c = g_utf8_strlen(folded, -1) == 1 ? g_utf8_get_char(folded) : 0;
    g_free(folded);
    return c;
}

// The folding of the width forms, built once from Unicode's compatibility
// decompositions: every full-width ASCII form, the ideographic space and
// the half-width katakana map to their other form; the voiced pairs of
// half-width kana map to the composed full-width kana.
struct WidthFolding {
    std::array<char32_t, 0x100> single{};     // [c - 0xFF00], and the space at 0
    std::array<char32_t, 0x40 * 2> voiced{};  // [(c - 0xFF60) * 2 + (0: U+FF9E, 1: U+FF9F)]

    WidthFolding()
    {
        auto fold = [&](gunichar c) {
            gchar utf8[8] = {};
            g_unichar_to_utf8(c, utf8);
            const char32_t to = CompatibleChar(utf8);
            if (to && to != c)
                single[c == 0x3000 ? 0 : c - 0xFF00] = to;
        };
        fold(0x3000);
        for (gunichar c = 0xFF01; c <= 0xFF5E; ++c)
            fold(c);
        for (gunichar c = 0xFF61; c <= 0xFF9F; ++c)
            fold(c);
        for (gunichar c = 0xFF66; c <= 0xFF9D; ++c) {
            for (int mark = 0; mark < 2; ++mark) {
                gchar pair[16] = {};
                const int n = g_unichar_to_utf8(c, pair);
                g_unichar_to_utf8(0xFF9E + mark, pair + n);
                gchar* composed = g_utf8_normalize(pair, -1, G_NORMALIZE_NFKC);
                if (composed && g_utf8_strlen(composed, -1) == 1)
                    voiced[(c - 0xFF60) * 2 + mark] = g_utf8_get_char(composed);
                g_free(composed);
            }
        }
    }
    char32_t Fold(char32_t c) const
    {
        if (c == 0x3000)
            return single[0];
        if (c > 0xFF00 && c <= 0xFFFF && single[c - 0xFF00])
            return single[c - 0xFF00];
        return c;
    }
};

const WidthFolding& Folding()
{
    static const WidthFolding folding;
    return folding;
}

}  // namespace

TextMatcher::TextMatcher(std::string_view pattern, bool foldWidth) : m_fold(foldWidth)
{
    if (m_fold)
        Folding();
    const Byte* bytes = reinterpret_cast<const Byte*>(pattern.data());
    if (!pattern.empty())
        m_first = bytes[0];
    for (std::size_t at = 0; at < pattern.size();) {
        std::size_t used = 0;
        m_codes.push_back(CodeAt(bytes, pattern.size(), at, used));
        at += used;
    }
}

char32_t TextMatcher::CodeAt(const Byte* text, std::size_t length, std::size_t at, std::size_t& used) const
{
    int n = 1;
    const char32_t c = text[at] < 0x80 ? text[at] : Utf8CharAt(text + at, text + length, n);
    used = static_cast<std::size_t>(n);
    if (!m_fold || c < 0x80)
        return c;
    const WidthFolding& folding = Folding();
    if (c >= 0xFF66 && c <= 0xFF9D && at + used + 3 <= length) {
        int markLength = 1;
        const char32_t mark = Utf8CharAt(text + at + used, text + length, markLength);
        if (mark == 0xFF9E || mark == 0xFF9F) {
            if (const char32_t composed = folding.voiced[(c - 0xFF60) * 2 + (mark - 0xFF9E)]) {
                used += static_cast<std::size_t>(markLength);
                return composed;
            }
        }
    }
    return folding.Fold(c);
}

bool TextMatcher::MatchAt(const Byte* text, std::size_t length, std::size_t at, std::size_t& matched) const
{
    if (m_codes.empty())
        return false;
    // A quick look at the first byte before decoding anything.
    if (!m_fold && text[at] != m_first)
        return false;
    std::size_t p = at;
    for (const char32_t wanted : m_codes) {
        if (p >= length)
            return false;
        std::size_t used = 0;
        if (CodeAt(text, length, p, used) != wanted)
            return false;
        p += used;
    }
    matched = p - at;
    return true;
}

}  // namespace orvex
