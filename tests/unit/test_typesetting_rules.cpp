// The two typesetting rule sets through a whole layout on the exact-pixel
// device: each breaks, draws and selects the same paragraph its own way, and
// a layout keeps the rules it was begun with until it is laid out again.
#include "document/ContentsEntry.h"
#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "layout/TextSelection.h"
#include "render/FixedMetricsDevice.h"
#include "render/PagePainter.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace orvex {
namespace {

// Five wide characters fill the 100 px measure; the sixth, "ー", may not
// start a line by the refined rules, while the classic kinsoku strings let
// it (it is neither Burasage nor Oidashi).
const std::string kParagraph = "あいうえおーかき\n";

struct Page {
    FixedMetricsDevice device;
    DisplaySettings settings{device, false};
    std::string body = Utf8ToCp932(kParagraph);
    ContentsEntry entry;
    BodyLayout layout;

    explicit Page(bool classic)
    {
        settings.Classic = classic;
        settings.WidthNormal = 100;
        settings.WidthMax = 100;
        // A large body, so that the refined rules size the subhead by it
        // (35 px) and the classic ones keep its stored size (20 px).
        FontSpec font = settings.Styles[StyleKind::Normal].Font;
        font.pixelSize = 28;
        settings.SetStyleFont(StyleKind::Normal, font, device);
        entry.m_title = "T";
        entry.m_kind = EntryKind::Subhead;
        entry.m_text = reinterpret_cast<const Byte*>(body.data());
        entry.m_length = static_cast<int>(body.size());
        layout.AttachSettings(&settings);
    }
    bool LayOut() { return layout.LayOutEntry(entry, device); }
    // The n-th line (0: the title line).
    const LayoutLine& Line(int n) const { return *std::next(layout.Lines().begin(), n); }
    // The calls that draw the page, or only its body's first line.
    std::vector<FixedMetricsDevice::DrawCall> Painted(bool firstBodyLine = true)
    {
        device.ClearCalls();
        PaintPage(device, layout, settings, PageView{0, 0, 400, 400});
        std::vector<FixedMetricsDevice::DrawCall> calls;
        for (const auto& call : device.Calls())
            if (!firstBodyLine || call.y == Line(1).Position)
                calls.push_back(call);
        return calls;
    }
    std::vector<std::pair<int, int>> Cells()
    {
        std::vector<std::pair<int, int>> spans;
        for (const CharCell& cell : LineCells(Line(1), layout.Rules(), device, settings))
            spans.emplace_back(cell.begin, cell.finish);
        return spans;
    }
};

TEST(TypesettingRules, EachRuleSetBreaksDrawsAndSelectsItsOwnWay)
{
    struct Case {
        bool classic;
        std::string secondLine;  // where the paragraph broke
        bool spaced;             // the first line drawn at its own advances
        bool filled;             // on filled cells
        std::vector<std::pair<int, int>> cells;
    };
    const Case cases[] = {
        // Broken at the overflowing character, drawn as one string.
        {true, "ーかき", false, true, {{0, 20}, {20, 40}, {40, 60}, {60, 80}, {80, 100}}},
        // "お" goes down with "ー"; the 20 px left are spread between the
        // four characters (7, 7, 6), each cell taking the room after it.
        {false, "おーかき", true, false, {{0, 27}, {27, 54}, {54, 80}, {80, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classic ? "classic" : "refined");
        Page page(c.classic);
        ASSERT_TRUE(page.LayOut());
        EXPECT_EQ(&page.layout.Rules(), c.classic ? &ClassicTypesetting() : &RefinedTypesetting());
        ASSERT_EQ(page.layout.Lines().size(), 3u);
        std::string second;
        for (const auto& run : page.Line(2).Runs.Items())
            second.append(reinterpret_cast<const char*>(static_cast<const TextRun&>(*run).Start),
                          static_cast<const TextRun&>(*run).End - static_cast<const TextRun&>(*run).Start);
        EXPECT_EQ(second, c.secondLine);

        const auto painted = page.Painted();
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_EQ(painted[0].kind == FixedMetricsDevice::CallKind::ShowSpacedText, c.spaced);
        EXPECT_EQ(painted[0].filled, c.filled);
        EXPECT_EQ(page.Cells(), c.cells);
    }
}

// The preferences change the settings before the view lays the entry out
// again: until then the page is drawn and selected as it was set.
TEST(TypesettingRules, ALayoutKeepsTheRulesItWasBegunWith)
{
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic first" : "refined first");
        Page page(classic);
        ASSERT_TRUE(page.LayOut());
        const auto painted = page.Painted(false);
        ASSERT_FALSE(painted.empty());
        EXPECT_EQ(painted[0].font.pixelSize, classic ? 20 : 35);  // the subhead "T"
        const auto cells = page.Cells();
        page.settings.Classic = !classic;
        EXPECT_EQ(&page.layout.Rules(), &RulesFor(Page(classic).settings));
        const auto repainted = page.Painted(false);
        ASSERT_EQ(repainted.size(), painted.size());
        for (std::size_t i = 0; i < painted.size(); ++i) {
            EXPECT_EQ(repainted[i].kind, painted[i].kind);
            EXPECT_EQ(repainted[i].advances, painted[i].advances);
            EXPECT_EQ(repainted[i].filled, painted[i].filled);
            EXPECT_EQ(repainted[i].font.pixelSize, painted[i].font.pixelSize);
        }
        EXPECT_EQ(page.Cells(), cells);

        ASSERT_TRUE(page.LayOut());
        EXPECT_EQ(&page.layout.Rules(), &RulesFor(page.settings));
        EXPECT_NE(page.Cells(), cells);
    }
}

}  // namespace
}  // namespace orvex
