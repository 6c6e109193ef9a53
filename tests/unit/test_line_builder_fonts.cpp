// The line builder with the real fonts and the default settings, on long
// generated Japanese texts in both writing directions: the kinsoku rules
// hold on every line, and the lines hold the text exactly once.
#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "render/PangoDevice.h"
#include "document/ContentsEntry.h"
#include "layout/BodyRun.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace orvex {
namespace {

// Paragraphs of prose in which the characters of both kinsoku sets come
// often, also in runs ("、」", "（「"), with some Latin and digits. No markup.
std::string MakeText(unsigned seed, std::size_t bytes)
{
    const char* pieces[] = {"漢字", "かな", "カタカナ", "、", "。", "「", "」", "（", "）", "『", "』", "・",
                            "ー", "っ", "ゃ", "？", "！", "、」", "（「", "」。", "〕", "〔", "Orvex ",
                            "text", "1998", "読書", "文章を組む", "行末", "行頭", "ぶら下げ", "追い出し",
                            "$", "(", ")", ",", "."};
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
    DisplaySettings settings;
    settings.Vertical = GetParam();
    auto device = CreateImageDevice(1, 1);
    ASSERT_TRUE(device);

    for (unsigned seed : {1u, 2u, 3u}) {
        const std::string body = MakeText(seed, 200000);
        ContentsEntry entry;
        entry.m_title = "T";
        entry.m_kind = kindTitle;
        entry.m_text = reinterpret_cast<const Byte*>(body.data());
        entry.m_length = static_cast<int>(body.size());
        BodyLayout layout;
        layout.AttachSettings(&settings);
        layout.SetCharSet(kShiftJisCharSet);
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
            const Byte* last = CharPrev(start, start + text.size());
            if (line.Length() > settings.WidthNormal) {
                ++hanging;
                EXPECT_TRUE(settings.IsBurasage(last)) << text;
            }
            if (broken && last != start) {
                EXPECT_FALSE(settings.IsOidashi(last)) << text;
            }
        }
        EXPECT_EQ(all, WithoutLineBreaks(body));
        // The texts are long enough that both rules come into play.
        EXPECT_GT(wraps, 1000);
        EXPECT_GT(hanging, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(LineBuilder, RealFonts, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param ? "vertical" : "horizontal");
                         });

}  // namespace
}  // namespace orvex
