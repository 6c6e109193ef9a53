// The line builder with the real fonts and the default settings, on long
// generated Japanese texts in both writing directions: the kinsoku rules
// hold on every line, the refined rules fill every line but a paragraph's
// last, and the lines hold the text exactly once.
#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "render/PangoDevice.h"
#include "document/ContentsEntry.h"
#include "layout/BodyRun.h"
#include "layout/CharClass.h"
#include "layout/CharWidth.h"
#include "layout/ParagraphSetter.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace orvex {
namespace {

// The character at `p` of a laid-out line.
char32_t CharAt(const Byte* p)
{
    int length = 0;
    return Utf8CharAt(p, p + 4, length);
}

// Paragraphs of prose in which the characters of both kinsoku sets come
// often, also in runs ("、」", "（「"), with some Latin and digits. No markup.
std::string MakeText(unsigned seed, std::size_t bytes)
{
    const char* pieces[] = {"漢字", "かな", "カタカナ", "、",       "。",     "「",   "」",   "（",   "）",
                            "『",   "』",   "・",       "ー",       "っ",     "ゃ",   "？",   "！",   "、」",
                            "（「", "」。", "〕",       "〔",       "Orvex ", "text", "1998", "読書", "文章を組む",
                            "行末", "行頭", "ぶら下げ", "追い出し", "$",      "(",    ")",    ",",    "."};
    std::string utf8;
    while (utf8.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = seed >> 16;
        if (r % 97 == 0)
            utf8 += "\r\n";
        else
            utf8 += pieces[r % (sizeof pieces / sizeof pieces[0])];
    }
    return Utf8ToCp932(utf8 + "\r\n");
}

std::string WithoutLineBreaks(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

class RealFonts : public testing::TestWithParam<int> {};

TEST_P(RealFonts, KinsokuHoldsAndNothingIsLostOrDoubled)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    settings.Vertical = GetParam();
    auto device = CreateImageDevice(1, 1);
    ASSERT_TRUE(device);

    for (unsigned seed : {1u, 2u, 3u}) {
        const std::string body = MakeText(seed, 200000);
        ContentsEntry entry;
        entry.m_title = "T";
        entry.m_kind = EntryKind::Title;
        entry.m_text = reinterpret_cast<const Byte*>(body.data());
        entry.m_length = static_cast<int>(body.size());
        BodyLayout layout;
        layout.AttachSettings(&settings);
        ASSERT_TRUE(layout.LayOutEntry(entry, *device));

        std::string all;
        int wraps = 0;
        int hanging = 0;
        const auto& lines = layout.Lines();
        for (auto it = std::next(lines.begin()); it != lines.end(); ++it) {
            const LayoutLine& line = *it;
            std::string text;
            for (const auto& run : line.Runs.Items()) {
                ASSERT_TRUE(run->IsText());
                const auto& t = static_cast<const TextRun&>(*run);
                if (t.Start == BreakHyphen())
                    continue;  // drawn where a word breaks, not the text's
                text.append(reinterpret_cast<const char*>(t.Start), t.End - t.Start);
            }
            all += text;
            const auto next = std::next(it);
            const bool broken = next != lines.end() && next->Began == LineBegan::Wrap;
            wraps += broken;
            EXPECT_LE(line.Length(), settings.WidthMax) << text;
            if (text.empty())
                continue;
            const Byte* start = reinterpret_cast<const Byte*>(text.data());
            const Byte* last = Utf8CharPrev(start, start + text.size());
            if (line.Length() > settings.WidthNormal) {
                ++hanging;
                EXPECT_TRUE(settings.IsBurasage(CharAt(last))) << text;
            }
            if (broken && last != start) {
                EXPECT_FALSE(settings.IsOidashi(CharAt(last))) << text;
            }
        }
        EXPECT_TRUE(all == WithoutLineBreaks(Cp932ToUtf8(body)));
        // The texts are long enough that both rules come into play.
        EXPECT_GT(wraps, 1000);
        EXPECT_GT(hanging, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(LineBuilder, RealFonts, testing::Values(0, 1), [](const testing::TestParamInfo<int>& info) {
    return std::string(info.param ? "vertical" : "horizontal");
});

// What the refined rules promise, counted over a laid-out entry.
struct Violations {
    int starts = 0;       // a line starts with a character that may not start one, not alone
    int ends = 0;         // a broken line ends with an opening bracket
    int unfilled = 0;     // a broken line neither fills the measure (within 1) nor hangs one character
    int brokenWords = 0;  // a word of half-width letters broken, though it fits on a line
    int wraps = 0;
    int hanging = 0;
    std::string text;  // all lines together
};

std::string LineBytes(const LayoutLine& line)
{
    std::string text;
    for (const auto& run : line.Runs.Items()) {
        const auto& t = static_cast<const TextRun&>(*run);
        if (t.Start == BreakHyphen())
            continue;  // drawn where a word breaks, not the text's
        text.append(reinterpret_cast<const char*>(t.Start), t.End - t.Start);
    }
    return text;
}

Violations Check(const BodyLayout& layout, const DisplaySettings& settings)
{
    Violations v;
    const auto& lines = layout.Lines();
    std::string previous;
    for (auto it = std::next(lines.begin()); it != lines.end(); ++it) {
        const std::string text = LineBytes(*it);
        v.text += text;
        const auto next = std::next(it);
        const bool broken = next != lines.end() && next->Began == LineBegan::Wrap;
        const std::string nextText = broken ? LineBytes(*next) : std::string();
        if (text.empty())
            continue;
        const Byte* start = reinterpret_cast<const Byte*>(text.data());
        const Byte* end = start + text.size();
        const Byte* last = Utf8CharPrev(start, end);
        const bool alone = last == start;
        if (it->Began == LineBegan::Wrap && !alone &&
            (NeverStartsLine(ClassOf(start, end)) || settings.IsBurasage(CharAt(start))))
            ++v.starts;
        if (!broken)
            continue;
        ++v.wraps;
        if (NeverEndsLine(ClassOf(last, end)) || settings.IsOidashi(CharAt(last)))
            ++v.ends;
        const bool hangs = it->Length() > settings.WidthNormal && it->Length() <= settings.WidthMax &&
            MayHang(ClassOf(last, end));
        v.hanging += hangs;
        if (!hangs && std::abs(it->Length() - settings.WidthNormal) > 1)
            ++v.unfilled;
        // A break inside a word is right only when the word began the line
        // or at a hyphenation point, where the line ends with a hyphen.
        const auto& runs = it->Runs.Items();
        const bool hyphenated = !runs.empty() && runs.back()->IsText() &&
            static_cast<const TextRun&>(*runs.back()).Start == BreakHyphen();
        const Byte* first = reinterpret_cast<const Byte*>(nextText.data());
        if (!hyphenated && !nextText.empty() && ClassOf(last, end) == CharClass::Latin &&
            ClassOf(first, first + nextText.size()) == CharClass::Latin) {
            bool wholeLine = true;
            for (const Byte* p = start; p < end; p += CharLength(p, end))
                wholeLine = wholeLine && ClassOf(p, end) == CharClass::Latin;
            v.brokenWords += !wholeLine;
        }
    }
    return v;
}

BodyLayout& LayOut(BodyLayout& layout, const DisplaySettings& settings, const std::string& body, ContentsEntry& entry)
{
    entry.m_title = "T";
    entry.m_kind = EntryKind::Title;
    entry.m_text = reinterpret_cast<const Byte*>(body.data());
    entry.m_length = static_cast<int>(body.size());
    layout.AttachSettings(&settings);
    auto device = CreateImageDevice(1, 1);
    EXPECT_TRUE(device && layout.LayOutEntry(entry, *device));
    return layout;
}

class RefinedRealFonts : public testing::TestWithParam<int> {};

TEST_P(RefinedRealFonts, EveryLineKeepsTheRules)
{
    for (unsigned seed : {4u, 5u}) {
        const std::string body = MakeText(seed, 200000);
        DisplaySettings settings{*CreateMeasuringDevice()};  // the defaults: refined rules
        settings.Vertical = GetParam();
        ContentsEntry entry;
        BodyLayout layout;
        const Violations v = Check(LayOut(layout, settings, body, entry), settings);
        EXPECT_EQ(v.starts, 0);
        EXPECT_EQ(v.ends, 0);
        EXPECT_EQ(v.unfilled, 0);
        EXPECT_EQ(v.brokenWords, 0);
        EXPECT_TRUE(v.text == WithoutLineBreaks(Cp932ToUtf8(body)));
        EXPECT_GT(v.wraps, 1000);
        EXPECT_GT(v.hanging, 10);
    }
}

// The checks above catch each fault: today's rules (Classic 1) let lines
// start with small kana, leave lines short and break words; without the
// stored opening brackets they end lines with them; a lost character shows.
TEST_P(RefinedRealFonts, EachCheckFailsWithoutItsRule)
{
    // (A seed whose text has no line starting "..", which would be a comment.)
    const std::string body = MakeText(5, 200000);
    DisplaySettings classic(*CreateMeasuringDevice(), 1);
    classic.Vertical = GetParam();
    ContentsEntry entry;
    BodyLayout layout;
    Violations v = Check(LayOut(layout, classic, body, entry), classic);
    EXPECT_GT(v.starts, 0);
    EXPECT_GT(v.unfilled, 0);
    EXPECT_GT(v.brokenWords, 0);
    EXPECT_TRUE(v.text == WithoutLineBreaks(Cp932ToUtf8(body)));

    classic.Oidashi.clear();
    classic.RebuildKinsokuSets();
    BodyLayout open;
    EXPECT_GT(Check(LayOut(open, classic, body, entry), classic).ends, 0);

    DisplaySettings refined{*CreateMeasuringDevice()};
    refined.Vertical = GetParam();
    BodyLayout lossy;
    LayOut(lossy, refined, body, entry);
    const RunList::Runs runs = std::next(lossy.Lines().begin(), 5)->Runs.Items();
    auto& run = static_cast<TextRun&>(*runs.front());
    run.Start += CharLength(run.Start, run.End);
    EXPECT_FALSE(Check(lossy, refined).text == WithoutLineBreaks(Cp932ToUtf8(body)));
}

INSTANTIATE_TEST_SUITE_P(LineBuilder, RefinedRealFonts, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param ? "vertical" : "horizontal");
                         });

}  // namespace
}  // namespace orvex
