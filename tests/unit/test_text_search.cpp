// Finding a pattern in UTF-8 text: only on character boundaries, with
// and without matching full- and half-width forms alike, in bounded steps.
#include "document/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

std::vector<std::size_t> AllMatches(const std::string& textUtf8, const std::string& patternUtf8, bool fold,
                                    std::size_t budget = 1 << 20)
{
    const std::string& text = textUtf8;
    const TextMatcher matcher(patternUtf8, fold);
    std::vector<std::size_t> offsets;
    const auto* bytes = reinterpret_cast<const Byte*>(text.data());
    for (std::size_t at = 0; at < text.size();)
        at = matcher.Scan(bytes, text.size(), at, text.size(), budget, [&](const TextMatcher::Match& m) {
            offsets.push_back(m.offset);
            return true;
        });
    return offsets;
}

TEST(TextSearch, MatchesOnCharacterBoundariesWithAndWithoutWidthFolding)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool fold;
        std::vector<std::size_t> offsets;  // byte offsets in the text
    };
    const Case cases[] = {
        {"abc abc", "bc", false, {1, 5}},
        {"ソ\\", "\\", false, {3}},
        {"表十", "\\", false, {}},
        {"日本語の本", "本", false, {3, 12}},
        {"ＡＢＣ abc", "abc", false, {10}},
        {"ＡＢＣ abc", "abc", true, {10}},  // case stays
        {"ＡＢＣ ABC", "ABC", true, {0, 10}},
        {"ｶﾀｶﾅ カタカナ", "カタカナ", true, {0, 13}},
        {"ｶﾞｲﾄﾞ ガイド", "ガイド", true, {0, 16}},
        {"ガイド", "ｶﾞｲﾄﾞ", true, {0}},
        {"ﾊﾟﾝ パン", "パン", true, {0, 10}},
        {"ｶﾞ", "カ", true, {}},  // the voiced kana is another letter
        {"１　２", "1 2", true, {0}},
        {"", "a", true, {}},
        // Characters Shift-JIS lacks are found as themselves.
        {"𠮷野家の𠮷", "𠮷", false, {0, 13}},
        {"𠮷野家の𠮷", "𠮷野", true, {0}},
        {"Dvořák, Dvorak", "ř", true, {3}},
        {"café cafe", "é", false, {3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AllMatches(c.text, c.pattern, c.fold), c.offsets) << c.text << " / " << c.pattern;
        // In steps of three bytes the same matches come out.
        EXPECT_EQ(AllMatches(c.text, c.pattern, c.fold, 3), c.offsets) << c.text << " / " << c.pattern;
    }
    EXPECT_TRUE(TextMatcher("", true).Empty());
}

}  // namespace
}  // namespace orvex
