// Finding a pattern in Shift-JIS text: only on character boundaries, with
// and without matching full- and half-width forms alike, in bounded steps.
#include "document/TextSearch.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

std::vector<std::size_t> AllMatches(const std::string& textUtf8, const std::string& patternUtf8, bool fold,
                                    std::size_t budget = 1 << 20)
{
    const std::string text = Utf8ToCp932(textUtf8);
    const TextMatcher matcher(Utf8ToCp932(patternUtf8), fold);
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
        std::vector<std::size_t> offsets;  // byte offsets in the Shift-JIS text
    };
    const Case cases[] = {
        {"abc abc", "bc", false, {1, 5}},
        // ソ is 0x83 0x5C: its trail byte is "\" but never starts a match.
        {"ソ\\", "\\", false, {2}},
        // 表 is 0x95 0x5C, 十 is 0x8F 0x5C.
        {"表十", "\\", false, {}},
        {"日本語の本", "本", false, {2, 8}},
        {"ＡＢＣ abc", "abc", false, {7}},
        {"ＡＢＣ abc", "abc", true, {7}},  // case stays
        {"ＡＢＣ ABC", "ABC", true, {0, 7}},
        {"ｶﾀｶﾅ カタカナ", "カタカナ", true, {0, 5}},
        {"ｶﾞｲﾄﾞ ガイド", "ガイド", true, {0, 6}},
        {"ガイド", "ｶﾞｲﾄﾞ", true, {0}},
        {"ﾊﾟﾝ パン", "パン", true, {0, 4}},
        {"ｶﾞ", "カ", true, {}},  // the voiced kana is another letter
        {"１　２", "1 2", true, {0}},
        {"", "a", true, {}},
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
