// Text and ruby runs drawn on the deterministic device (one-byte characters
// 10 pixels, two-byte characters 20, height = font size), the run list's
// operations and the character measuring rules.
#include "layout/DisplaySettings.h"
#include "render/PangoDevice.h"
#include "render/FixedMetricsDevice.h"
#include "layout/TextPainter.h"
#include "layout/CharWidth.h"
#include "layout/RunList.h"
#include "layout/TypesettingRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <string>
#include <vector>

namespace orvex {
namespace {

const Byte* B(const std::string& s)
{
    return reinterpret_cast<const Byte*>(s.data());
}

using Call = FixedMetricsDevice::DrawCall;

const std::string kMark = "\xe3\x83\xbb";  // "・"
const std::string kKanji = "漢字";
const std::string kKana = "かんじ";

class Runs : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.Styles[StyleKind::Normal].Font.family = "Serif";
        settings.Styles[StyleKind::Normal].Font.pixelSize = -16;
        settings.Styles[StyleKind::Ruby].Font.family = "Serif";
        settings.Styles[StyleKind::Ruby].Font.pixelSize = -8;
        settings.Styles[StyleKind::Mono].Font.family = "Sans Mono";
        settings.Styles[StyleKind::Mono].Font.pixelSize = -16;
        for (const StyleKind s : AllStyleKinds())
            settings.SetStyleFont(s, settings.Styles[s].Font, device);
        Begin();
    }
    void TearDown() override { painter.End(); }

    void Begin()
    {
        painter.Begin(&device);
        painter.SetBaseFont(settings.Styles[StyleKind::Normal].Font, settings, RulesFor(settings));
    }
    // Draws the run, starting from an empty record of calls.
    int Draw(const BodyRun& run, int x, int y)
    {
        device.ClearCalls();
        return run.Draw(painter, RulesFor(settings), settings, x, y);
    }
    const std::vector<Call>& Calls() const { return device.Calls(); }

    // Declared before the painter, which is given its address, and therefore destroyed after it.
    FixedMetricsDevice device;
    DisplaySettings settings{*CreateMeasuringDevice(), 1};  // today's drawing rules
    TextPainter painter;
};

TEST_F(Runs, TextRunDrawsItsTextAndReturnsItsAdvance)
{
    const std::string text = "aあb";
    TextRun run(kPlainStyle, B(text), B(text) + text.size());
    EXPECT_EQ(Draw(run, 100, 50), 40);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].kind, FixedMetricsDevice::CallKind::ShowText);
    EXPECT_EQ(Calls()[0].bytes, text);
    EXPECT_EQ(Calls()[0].x, 100);
    EXPECT_EQ(Calls()[0].y, 50);
    EXPECT_EQ(Calls()[0].color, Rgb(0, 0, 0));
}

TEST_F(Runs, EmphasisMarksStandCentredAboveOrRightOfEachCharacter)
{
    // Height 16: across = 32 / -3 = -10. Mark 20 wide: along = w/2 - 10.
    const std::string text = "aあ";
    TextRun run(kPlainStyle | kEmphasis, B(text), B(text) + text.size());
    struct Row {
        int vertical;
        int x1, y1, x2, y2;  // the two marks
    } rows[] = {
        {0, 100 - 5, 50 - 10, 100 + 10, 50 - 10},
        {1, 100 + 10, 50 - 5, 100 + 10, 50 + 10},
    };
    for (const Row& r : rows) {
        settings.Vertical = r.vertical;
        EXPECT_EQ(Draw(run, 100, 50), 30);
        ASSERT_EQ(Calls().size(), 3u);
        EXPECT_EQ(Calls()[0].bytes, text);
        EXPECT_TRUE(Calls()[0].filled);
        for (int i : {1, 2}) {
            EXPECT_EQ(Calls()[i].bytes, kMark);
            EXPECT_FALSE(Calls()[i].filled);
            EXPECT_EQ(Calls()[i].font, Calls()[0].font);
        }
        EXPECT_EQ(Calls()[1].x, r.x1) << "vertical " << r.vertical;
        EXPECT_EQ(Calls()[1].y, r.y1);
        EXPECT_EQ(Calls()[2].x, r.x2);
        EXPECT_EQ(Calls()[2].y, r.y2);
        EXPECT_TRUE(device.TextBackground());  // restored
    }
}

TEST_F(Runs, RefinedEmphasisMarksStandWhereRubyWouldAtEverySize)
{
    // The refined rules: each mark centred on its character along, in the
    // ruby's size (8 high, its em 8) just beyond the character's em box,
    // as a ruby stands: above it, or right of it (the base's em box is 20
    // of 40 across, inset 10 on each side).
    settings.Classic = 0;
    const std::string text = "aあ";
    TextRun run(kPlainStyle | kEmphasis, B(text), B(text) + text.size());
    struct Row {
        int vertical;
        int height;
        int x1, y1, x2, y2;  // the two marks
    } rows[] = {
        {0, 16, 100 - 5, 50 - 8, 100 + 10, 50 - 8},
        {1, 16, 100 + 8, 50 - 5, 100 + 8, 50 + 10},
        {0, 40, 100 - 5, 50 - 8, 100 + 10, 50 - 8},
        {1, 40, 100 - 10 + 8, 50 - 5, 100 - 10 + 8, 50 + 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.height);
        settings.Vertical = r.vertical;
        settings.Styles[StyleKind::Normal].Font.pixelSize = -r.height;
        painter.End();
        Begin();
        EXPECT_EQ(Draw(run, 100, 50), 30);
        ASSERT_EQ(Calls().size(), 3u);
        EXPECT_FALSE(Calls()[0].filled);
        // Drawn at the advances the dots are placed by.
        EXPECT_EQ(Calls()[0].kind, FixedMetricsDevice::CallKind::ShowSpacedText);
        EXPECT_EQ(Calls()[0].advances, (std::vector<int>{10, 20, 0, 0}));
        EXPECT_EQ(Calls()[1].bytes, "﹅");  // sesame, the default shape
        EXPECT_EQ(Calls()[1].font.pixelSize, -8);
        EXPECT_EQ(Calls()[1].x, r.x1);
        EXPECT_EQ(Calls()[1].y, r.y1);
        EXPECT_EQ(Calls()[2].x, r.x2);
        EXPECT_EQ(Calls()[2].y, r.y2);
        EXPECT_TRUE(device.TextBackground());  // restored
    }
}

TEST_F(Runs, LinkTextAndItsMarksAreGreenButItsRubyIsBlack)
{
    const std::string text = "ab";
    TextRun run(kPlainStyle | kLink | kEmphasis, B(text), B(text) + 2);
    Draw(run, 0, 20);
    ASSERT_EQ(Calls().size(), 3u);
    for (const Call& c : Calls())
        EXPECT_EQ(c.color, Rgb(0, 128, 0));

    RubyRun ruby(B(kKanji), 6, 40, B(kKana), 9, 60, kPlainStyle | kLink);
    Draw(ruby, 0, 20);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].color, Rgb(0, 128, 0));
    EXPECT_EQ(Calls()[1].color, Rgb(0, 0, 0));
}

TEST_F(Runs, RubySpreadsTheNarrowerText)
{
    // Ruby 36 over base 32: each of the two base characters gets 4 / 2 = 2.
    RubyRun wideRuby(B(kKanji), 6, 32, B(kKana), 9, 36, kPlainStyle);
    EXPECT_EQ(Draw(wideRuby, 100, 50), 36);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].kind, FixedMetricsDevice::CallKind::ShowSpacedText);
    EXPECT_EQ(Calls()[0].bytes, kKanji);
    EXPECT_EQ(Calls()[0].advances, (std::vector<int>{22, 0, 0, 22, 0, 0}));
    EXPECT_EQ(Calls()[0].x, 100);
    EXPECT_EQ(Calls()[0].y, 50);
    // The ruby text, unspread, one ruby-font height above the base.
    EXPECT_EQ(Calls()[1].bytes, kKana);
    EXPECT_EQ(Calls()[1].advances, (std::vector<int>{20, 0, 0, 20, 0, 0, 20, 0, 0}));
    EXPECT_EQ(Calls()[1].font.pixelSize, -8);
    EXPECT_EQ(Calls()[1].x, 100);
    EXPECT_EQ(Calls()[1].y, 50 - 8);

    // Base 70 over ruby 60: each of the three ruby characters gets 10 / 3 = 3.
    RubyRun wideBase(B(kKanji), 6, 70, B(kKana), 9, 60, kPlainStyle);
    EXPECT_EQ(Draw(wideBase, 100, 50), 70);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].kind, FixedMetricsDevice::CallKind::ShowText);
    EXPECT_EQ(Calls()[1].advances, (std::vector<int>{23, 0, 0, 23, 0, 0, 23, 0, 0}));

    // Vertical writing: the ruby stands right of the base.
    settings.Vertical = 1;
    Draw(wideBase, 100, 50);
    EXPECT_EQ(Calls()[1].x, 100 + 8);
    EXPECT_EQ(Calls()[1].y, 50);
}

TEST_F(Runs, RubyOverAnEmptyBaseStillDrawsItsText)
{
    RubyRun run(nullptr, 0, 0, B(kKana), 9, 60, kPlainStyle);
    EXPECT_EQ(Draw(run, 10, 40), 60);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].bytes, kKana);
    EXPECT_EQ(Calls()[0].x, 10);
    EXPECT_EQ(Calls()[0].y, 40 - 8);

    RubyRun nothing(nullptr, 0, 0, nullptr, 0, 0, kPlainStyle);
    EXPECT_EQ(Draw(nothing, 10, 40), 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Runs, RubyKeepsTextsLongerThanSixteenBits)
{
    std::string base, ruby;
    for (int i = 0; i < 20000; ++i)
        base += "あ";  // 60000 bytes
    for (int i = 0; i < 35000; ++i)
        ruby += "い";  // 105000 bytes
    RubyRun run(B(base), static_cast<int>(base.size()), 400000, B(ruby), static_cast<int>(ruby.size()), 700000,
                kPlainStyle);
    EXPECT_EQ(run.Base, base);
    EXPECT_EQ(run.Ruby, ruby);
    EXPECT_EQ(Draw(run, 0, 20), 700000);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].bytes.size(), 60000u);
    EXPECT_EQ(Calls()[0].advances[0], 20 + 300000 / 20000);
    EXPECT_EQ(Calls()[1].bytes.size(), 105000u);
}

TEST_F(Runs, EachEmphasisShapeDrawsItsOwnMark)
{
    // The classic rules keep their dot for the default shape alone.
    const char* const marks[kEmphasisShapeCount] = {"﹅", "﹆", "●", "○", "▲", "△", "◎", "◉", "×"};
    const std::string text = "あ";
    for (int classic : {0, 1}) {
        settings.Classic = classic;
        for (int shape = 0; shape < kEmphasisShapeCount; ++shape) {
            SCOPED_TRACE(std::to_string(classic) + " " + marks[shape]);
            TextRun run(WithEmphasisShape(kPlainStyle | kEmphasis, static_cast<EmphasisShape>(shape)), B(text),
                        B(text) + text.size());
            Draw(run, 100, 50);
            ASSERT_EQ(Calls().size(), 2u);
            EXPECT_EQ(Calls()[1].bytes, classic && shape == 0 ? kMark : std::string(marks[shape]));
        }
    }
}

TEST_F(Runs, SideLinesAreDrawnBesideTheTextInTheirShape)
{
    // "aあ" is 30 along at (100, 50), 16 high: lines 1 thick, one apart
    // from the cell; below it in horizontal writing, right of it in
    // vertical writing, the other side with the left flag. Dashes 4 with
    // gaps of 2; a chain is a dash of 8, a gap, a dot and a gap.
    settings.Classic = 0;
    using Rect = std::vector<int>;  // x, y, width, height
    struct Row {
        const char* name;
        SideLine line;
        bool left;
        int vertical;
        std::vector<Rect> rects;
    } rows[] = {
        {"solid", SideLine::Solid, false, 0, {{100, 67, 30, 1}}},
        {"solid left", SideLine::Solid, true, 0, {{100, 48, 30, 1}}},
        {"solid vertical", SideLine::Solid, false, 1, {{101, 50, 1, 30}}},
        {"solid left vertical", SideLine::Solid, true, 1, {{82, 50, 1, 30}}},
        {"double", SideLine::Double, false, 0, {{100, 67, 30, 1}, {100, 69, 30, 1}}},
        {"double left vertical", SideLine::Double, true, 1, {{82, 50, 1, 30}, {80, 50, 1, 30}}},
        {"dashed",
         SideLine::Dashed,
         false,
         0,
         {{100, 67, 4, 1}, {106, 67, 4, 1}, {112, 67, 4, 1}, {118, 67, 4, 1}, {124, 67, 4, 1}}},
        {"chain",
         SideLine::Chain,
         false,
         0,
         {{100, 67, 8, 1}, {110, 67, 1, 1}, {113, 67, 8, 1}, {123, 67, 1, 1}, {126, 67, 4, 1}}},
    };
    const std::string text = "aあ";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        settings.Vertical = r.vertical;
        TextRun run(WithSideLine(kPlainStyle, r.line, r.left), B(text), B(text) + text.size());
        EXPECT_EQ(Draw(run, 100, 50), 30);
        std::vector<Rect> rects;
        for (const Call& c : Calls())
            if (c.kind == FixedMetricsDevice::CallKind::Fill)
                rects.push_back({c.x, c.y, c.width, c.height});
        EXPECT_EQ(rects, r.rects);
    }
    // A wave: a step of 1 along each, going out and back within 3 across.
    settings.Vertical = 0;
    TextRun wavy(WithSideLine(kPlainStyle, SideLine::Wavy, false), B(text), B(text) + text.size());
    Draw(wavy, 100, 50);
    std::vector<int> across;
    for (const Call& c : Calls())
        if (c.kind == FixedMetricsDevice::CallKind::Fill) {
            EXPECT_EQ(c.x, 100 + static_cast<int>(across.size()));
            EXPECT_EQ(c.width, 1);
            across.push_back(c.y);
        }
    ASSERT_EQ(across.size(), 30u);
    EXPECT_EQ(*std::min_element(across.begin(), across.end()), 67);
    EXPECT_EQ(*std::max_element(across.begin(), across.end()), 69);
}

TEST_F(Runs, RubyPlacementsPutTheTextOnTheOtherSideAtTheCornerOrInTwoLines)
{
    // The base is 16 high with its em box filling it; the ruby font is 8.
    settings.Classic = 0;
    struct Row {
        const char* name;
        RunStyle placement;
        std::string base, ruby;
        int baseWidth, rubyWidth, vertical;
        int advance;
        std::vector<std::vector<int>> at;  // x, y of each text call after the base
        std::vector<std::string> texts;
    } rows[] = {
        // Other side: below the base's cell, or left of its em box.
        {"left ruby", kRubyOtherSide, kKanji, kKana, 40, 60, 0, 60, {{100, 66}}, {kKana}},
        {"left ruby vertical", kRubyOtherSide, kKanji, kKana, 40, 60, 1, 60, {{84, 50}}, {kKana}},
        // A kanbun mark takes no room: it ends where its base ends.
        {"kanbun", kKanbunMark, "学", "二", 20, 0, 0, 20, {{100, 66}}, {"二"}},
        {"kanbun vertical", kKanbunMark, "学", "二", 20, 0, 1, 20, {{84, 50}}, {"二"}},
        // Warichu: the larger half of the characters first, each line in
        // half the base's height.
        {"warichu", kWarichu, "", "あいうえお", 0, 60, 0, 60, {{100, 50}, {100, 58}}, {"あいう", "えお"}},
        {"warichu vertical", kWarichu, "", "あいうえお", 0, 60, 1, 60, {{100, 50}, {92, 50}}, {"あいう", "えお"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        settings.Vertical = r.vertical;
        RubyRun run(r.base.empty() ? nullptr : B(r.base), static_cast<int>(r.base.size()), r.baseWidth, B(r.ruby),
                    static_cast<int>(r.ruby.size()), r.rubyWidth, kPlainStyle | r.placement);
        EXPECT_EQ(Draw(run, 100, 50), r.advance);
        const std::size_t first = r.base.empty() ? 0 : 1;
        ASSERT_EQ(Calls().size(), first + r.texts.size());
        if (first) {
            EXPECT_EQ(Calls()[0].bytes, r.base);
        }
        for (std::size_t i = 0; i < r.texts.size(); ++i) {
            const Call& c = Calls()[first + i];
            EXPECT_EQ(c.bytes, r.texts[i]);
            EXPECT_EQ(c.font.pixelSize, -8);
            EXPECT_EQ((std::vector<int>{c.x, c.y}), r.at[i]);
        }
    }
}

// A ruby on each side of one base: the over text where a ruby stands, the
// other where a left ruby does, each spread over the room of the widest of
// the three (every wide character 20 on this device), in both directions
// and by both rules.
TEST_F(Runs, ARubyOnBothSidesSetsEachTextOnItsSide)
{
    struct Row {
        const char* name;
        int classic, vertical;
        std::string base, over, other;
        const char* calls;  // each text drawn at x,y
    } rows[] = {
        // The base widest: both texts spread over it, 1:2:1.
        {"base widest", 0, 0, "漢字漢", "かん", "カ", "漢字漢@100,50 かん@105,42 カ@120,66"},
        {"base widest vertical", 0, 1, "漢字漢", "かん", "カ", "漢字漢@100,50 かん@108,55 カ@84,70"},
        {"base widest classic", 1, 0, "漢字漢", "かん", "カ", "漢字漢@100,50 かん@100,42 カ@120,66"},
        // The other side's text widest: the base spreads over it, and so does the over text.
        {"other widest", 0, 0, "漢字", "か", "カンジ", "漢字@105,50 カンジ@100,66 か@120,42"},
        {"other widest vertical", 0, 1, "漢字", "か", "カンジ", "漢字@100,55 カンジ@84,50 か@108,70"},
        // The over text widest: set as a ruby alone is, the other spread under the room.
        {"over widest", 0, 0, "漢字", "かんじ", "カ", "漢字@105,50 かんじ@100,42 カ@120,66"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        settings.Classic = r.classic;
        settings.Vertical = r.vertical;
        const std::string ruby = r.over + '\x1C' + r.other;
        const int baseWidth = FixedMetricsDevice::FixedWidth(B(r.base), static_cast<int>(r.base.size()));
        const int rubyWidth = std::max(FixedMetricsDevice::FixedWidth(B(r.over), static_cast<int>(r.over.size())),
                                       FixedMetricsDevice::FixedWidth(B(r.other), static_cast<int>(r.other.size())));
        RubyRun run(B(r.base), static_cast<int>(r.base.size()), baseWidth, B(ruby), static_cast<int>(ruby.size()),
                    rubyWidth, kPlainStyle | kRubyBothSides);
        EXPECT_EQ(Draw(run, 100, 50), std::max(baseWidth, rubyWidth));
        std::string calls;
        for (const Call& c : Calls())
            if (!c.bytes.empty())
                calls += (calls.empty() ? "" : " ") + c.bytes + "@" + std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(calls, r.calls);
    }
}

TEST_F(Runs, EmphasisOnARubyBaseStandsBeyondTheRuby)
{
    // Base 40 (two characters), ruby 60: the base is spread 10 after each
    // character (classic) or 1:2:1 (refined: 5 before, 10 between). The marks stand
    // one ruby height (8) beyond where the ruby stands, centred on the
    // spread characters; on the other side's ruby, where plain text has them;
    // with ruby on both sides, beyond the over text whichever is the wider.
    const std::string overWider = "かんじ\x1Cカ", otherWider = "か\x1Cカンジ";
    struct Row {
        int classic, vertical;
        RunStyle placement;
        std::vector<int> marks;  // x, y of the two marks
        std::string ruby = kKana;
    } rows[] = {
        {1, 0, 0, {100, 50 - 16, 100 + 30, 50 - 16}},
        {0, 0, 0, {100 + 5, 50 - 16, 100 + 35, 50 - 16}},
        {0, 1, 0, {100 + 16, 50 + 5, 100 + 16, 50 + 35}},
        {0, 0, kRubyOtherSide, {100 + 5, 50 - 8, 100 + 35, 50 - 8}},
        {0, 0, kRubyBothSides, {100 + 5, 50 - 16, 100 + 35, 50 - 16}, overWider},
        {0, 0, kRubyBothSides, {100 + 5, 50 - 16, 100 + 35, 50 - 16}, otherWider},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.classic) + " " + std::to_string(r.vertical) + " " + std::to_string(r.placement) +
                     " " + r.ruby);
        settings.Classic = r.classic;
        settings.Vertical = r.vertical;
        RubyRun run(B(kKanji), 6, 40, B(r.ruby), static_cast<int>(r.ruby.size()), 60,
                    WithEmphasisShape(kPlainStyle | kEmphasis, EmphasisShape::WhiteCircle) | r.placement);
        EXPECT_EQ(Draw(run, 100, 50), 60);
        std::vector<int> marks;
        for (const Call& c : Calls())
            if (c.bytes == "○") {
                marks.push_back(c.x);
                marks.push_back(c.y);
            }
        EXPECT_EQ(marks, r.marks);
    }
}

TEST_F(Runs, DrawRunsStepsAlongByEachDrawnAdvance)
{
    const std::string text = "abc";
    RunList list;
    list.AddCharRun(kPlainStyle, B(text), 3, 999);  // the added advance only sums up
    list.AddRun(std::make_unique<RubyRun>(B(kKanji), 6, 40, B(kKana), 9, 60, kPlainStyle), 60);
    list.AddCharRun(kPlainStyle, B(text), 1, 10);
    EXPECT_EQ(list.Advance, 999 + 60 + 10);
    for (int vertical : {0, 1}) {
        settings.Vertical = vertical;
        device.ClearCalls();
        list.DrawRuns(painter, RulesFor(settings), settings, 100, 50);
        ASSERT_EQ(Calls().size(), 4u);  // text, base, ruby, text
        const Call& last = Calls()[3];
        EXPECT_EQ(vertical ? last.y : last.x, (vertical ? 50 : 100) + 30 + 60);
        EXPECT_EQ(vertical ? last.x : last.y, vertical ? 100 : 50);
    }
}

TEST(RunList, DropLastChar)
{
    const std::string s = "aあbc";
    const Byte* p = B(s);
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> runs;  // byte ranges of the runs
        bool dropped;
        std::vector<std::pair<int, int>> after;
    } rows[] = {
        {"only one one-byte character", {{0, 1}}, false, {{0, 1}}},
        {"only one three-byte character", {{1, 4}}, false, {{1, 4}}},
        {"two characters", {{0, 4}}, true, {{0, 1}}},
        {"a three-byte last character", {{4, 6}, {0, 4}}, true, {{4, 6}, {0, 1}}},
        {"one-character run after another", {{0, 4}, {4, 5}}, true, {{0, 4}}},
        {"three-byte run after another", {{0, 1}, {1, 4}}, true, {{0, 1}}},
    };
    for (const Row& r : rows) {
        RunList list;
        for (auto [from, to] : r.runs)
            list.AddCharRun(kPlainStyle, p + from, to - from, 10);
        const int advance = list.Advance;
        EXPECT_EQ(list.DropLastChar(), r.dropped) << r.name;
        ASSERT_EQ(list.Count(), r.after.size()) << r.name;
        for (std::size_t i = 0; i < r.after.size(); ++i) {
            const auto& run = static_cast<const TextRun&>(*list.Items()[i]);
            EXPECT_EQ(run.Start - p, r.after[i].first) << r.name;
            EXPECT_EQ(run.End - p, r.after[i].second) << r.name;
        }
        EXPECT_EQ(list.Advance, advance);
    }
}

TEST(RunList, LastCharAndStyleSeeOnlyTextRuns)
{
    const std::string s = "xあ";
    RunList list;
    EXPECT_EQ(list.LastChar(), nullptr);
    EXPECT_EQ(list.LastRunStyle(), 0);
    EXPECT_FALSE(list.DropLastChar());

    list.AddCharRun(RunStyleOf(StyleKind::Title) | kBold, B(s), 4, 30);
    EXPECT_EQ(list.LastChar(), B(s) + 1);
    EXPECT_EQ(list.LastRunStyle(), RunStyleOf(StyleKind::Title) | kBold);

    list.AddRun(std::make_unique<RubyRun>(B(kKanji), 6, 40, B(kKana), 9, 60, RunStyleOf(StyleKind::Title) | kBold), 60);
    EXPECT_EQ(list.LastChar(), nullptr);
    EXPECT_EQ(list.LastRunStyle(), 0);
    EXPECT_FALSE(list.DropLastChar());
    EXPECT_EQ(list.Count(), 2u);
}

// Leads are kept a byte each while every value fits one: a value just past a
// byte, in either direction or only in the room after the run, must come
// back whole.
TEST(RunLeads, KeepEveryValueExactly)
{
    struct Row {
        const char* name;
        std::vector<int> leads;
        int after;
    } rows[] = {
        {"zeros", {0, 0, 0}, 0},
        {"the ends of a byte", {-128, 127, 5}, -1},
        {"just past a byte", {128, -129, 3}, 0},
        {"only the room after is wide", {1, 2}, 4000},
        {"the widest values", {INT_MAX, INT_MIN}, 7},
        {"no characters", {}, -200},
        {"126 characters, the most a short block holds", std::vector<int>(126, -3), 2},
        {"127 characters", std::vector<int>(127, 5), -5},
        {"300 characters", std::vector<int>(300, 1), 0},
        {"300 characters, one wide",
         [] {
             std::vector<int> v(300, 1);
             v[299] = 129;
             return v;
         }(),
         0},
    };
    for (const Row& r : rows) {
        RunLeads leads;
        EXPECT_TRUE(leads.empty());
        leads.Assign(r.leads.data(), r.leads.size(), r.after);
        ASSERT_FALSE(leads.empty()) << r.name;
        ASSERT_EQ(leads.size(), r.leads.size() + 1) << r.name;
        for (std::size_t i = 0; i < r.leads.size(); ++i)
            EXPECT_EQ(leads[i], r.leads[i]) << r.name << " " << i;
        EXPECT_EQ(leads[r.leads.size()], r.after) << r.name;
    }
    // Assigned again, narrower: the old values are gone.
    RunLeads leads;
    const int wide[] = {1000, -1000};
    leads.Assign(wide, 2, 0);
    const int narrow[] = {3};
    leads.Assign(narrow, 1, -3);
    ASSERT_EQ(leads.size(), 2u);
    EXPECT_EQ(leads[0], 3);
    EXPECT_EQ(leads[1], -3);
}

TEST_F(Runs, CharWidthMeasuresOneBoundedCharacter)
{
    const std::string s = "aあ\xe3";  // "aあ" and a sequence cut off
    const Byte* p = B(s);
    const Byte* end = p + s.size();
    painter.ApplyRunStyle(kPlainStyle, settings);
    EXPECT_EQ(CharWidth(painter, p, end), 10);
    EXPECT_EQ(CharWidth(painter, p + 1, end), 20);
    EXPECT_EQ(CharWidth(painter, p + 4, end), 10);  // never reads past the end
    EXPECT_EQ(CharLength(p + 4, end), 1);
    EXPECT_EQ(CountChars(p, 5), 3);
    EXPECT_EQ(CountChars(p, 4), 2);

    // A fixed-pitch font takes the widths from its metrics; whole strings are
    // still measured, so the two may differ.
    painter.CurrentFixedPitch = 1;
    painter.CurrentMetrics.averageCharWidth = 7;
    painter.CurrentMetrics.maxCharWidth = 15;
    EXPECT_EQ(CharWidth(painter, p, end), 7);
    EXPECT_EQ(CharWidth(painter, p + 1, end), 15);
    EXPECT_EQ(TextAdvance(painter, p, 4), 30);

    // A rotated font without outlines gives its advance as the height.
    painter.CurrentAdvanceFromHeight = 1;
    painter.Device->SetFont(FontSpec{"Bitmap", -12, 400, false, true});
    EXPECT_EQ(TextAdvance(painter, p, 4), 30);
}

}  // namespace
}  // namespace orvex
