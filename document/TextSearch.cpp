#include "document/TextSearch.h"

#include <glib.h>

#include <array>
#include <string>

namespace orvex {

namespace {

// Shift-JIS code of one character (a byte, or lead << 8 | trail).
std::uint16_t RawCode(const std::string& sjis)
{
    if (sjis.size() == 1)
        return static_cast<Byte>(sjis[0]);
    if (sjis.size() == 2)
        return static_cast<std::uint16_t>(static_cast<Byte>(sjis[0]) << 8 | static_cast<Byte>(sjis[1]));
    return 0;
}

// The code a character's compatibility form has, when it is one Shift-JIS
// character; 0 otherwise.
std::uint16_t CompatibleCode(const std::string& utf8)
{
    gchar* folded = g_utf8_normalize(utf8.c_str(), -1, G_NORMALIZE_NFKC);
    if (!folded)
        return 0;
    const std::string sjis = Utf8ToCp932(folded);
    const bool one = g_utf8_strlen(folded, -1) == 1 && sjis != "?";
    g_free(folded);
    return one ? RawCode(sjis) : 0;
}

// The folding of the width forms, built once from Unicode's compatibility
// decompositions: the code of every full-width ASCII form, the ideographic
// space and the half-width katakana maps to its other form; the voiced
// pairs of half-width kana map to the composed full-width kana.
struct WidthFolding {
    std::array<std::uint16_t, 65536> single{};
    std::array<std::uint16_t, 256 * 2> voiced{};  // [byte * 2 + (0: U+FF9E, 1: U+FF9F)]

    WidthFolding()
    {
        auto fold = [&](gunichar c) {
            gchar utf8[8] = {};
            g_unichar_to_utf8(c, utf8);
            const std::uint16_t from = RawCode(Utf8ToCp932(utf8));
            const std::uint16_t to = CompatibleCode(utf8);
            if (from && to && from != to)
                single[from] = to;
        };
        fold(0x3000);
        for (gunichar c = 0xFF01; c <= 0xFF5E; ++c)
            fold(c);
        for (gunichar c = 0xFF61; c <= 0xFF9F; ++c)
            fold(c);
        for (int byte = 0xA6; byte <= 0xDD; ++byte) {
            for (int mark = 0; mark < 2; ++mark) {
                const std::string pair = Cp932ToUtf8(std::string{static_cast<char>(byte), static_cast<char>(0xDE + mark)});
                gchar* composed = g_utf8_normalize(pair.c_str(), -1, G_NORMALIZE_NFKC);
                if (composed && g_utf8_strlen(composed, -1) == 1)
                    voiced[byte * 2 + mark] = RawCode(Utf8ToCp932(composed));
                g_free(composed);
            }
        }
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
    for (std::size_t at = 0; at < pattern.size();) {
        std::size_t used = 0;
        m_codes.push_back(CodeAt(bytes, pattern.size(), at, used));
        at += used;
    }
}

std::uint16_t TextMatcher::CodeAt(const Byte* text, std::size_t length, std::size_t at, std::size_t& used) const
{
    used = CharLength(text, length, at);
    std::uint16_t code = used == 2 ? static_cast<std::uint16_t>(text[at] << 8 | text[at + 1]) : text[at];
    if (!m_fold)
        return code;
    const WidthFolding& folding = Folding();
    if (used == 1 && at + 1 < length && (text[at + 1] == 0xDE || text[at + 1] == 0xDF)) {
        if (const std::uint16_t composed = folding.voiced[code * 2 + (text[at + 1] - 0xDE)]) {
            used = 2;
            return composed;
        }
    }
    const std::uint16_t folded = folding.single[code];
    return folded ? folded : code;
}

bool TextMatcher::MatchAt(const Byte* text, std::size_t length, std::size_t at, std::size_t& matched) const
{
    if (m_codes.empty())
        return false;
    // A quick look at the first byte before folding anything.
    if (!m_fold && text[at] != (m_codes[0] > 0xFF ? m_codes[0] >> 8 : m_codes[0]))
        return false;
    std::size_t p = at;
    for (const std::uint16_t wanted : m_codes) {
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
