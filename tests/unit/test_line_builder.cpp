// The line builder and the layout pass on the deterministic device: every
// one-byte character 10 pixels, every two-byte character 20, text height the
// font size. Default settings: WidthNormal 600, WidthMax 624.
#include "layout/BodyLayout.h"
#include "render/PictureCache.h"
#include "render/PangoDevice.h"
#include "layout/DisplaySettings.h"
#include "render/FixedMetricsDevice.h"
#include "layout/LineText.h"
#include "layout/TextPainter.h"
#include "document/ContentsEntry.h"
#include "layout/BodyRun.h"
#include "layout/CharWidth.h"
#include "layout/LineBuilder.h"
#include "layout/ShownSettings.h"
#include "layout/MarkupScanner.h"
#include "layout/DrawnText.h"
#include "layout/UprightRun.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvex {
namespace {

std::string Sjis(const std::string& utf8)
{
    return Utf8ToCp932(utf8);
}

std::string Repeat(const std::string& utf8, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += utf8;
    return s;
}

// One entry laid out on the fixed device; the body and title are kept here
// because the lines point into them.
struct Layout {
    DisplaySettings settings{*CreateMeasuringDevice()};
    FixedMetricsDevice device;
    BodyLayout layout;
    PictureCache pictures;
    ContentsEntry entry;
    std::string body;
    bool utf8 = false;                  // the body is stored in UTF-8, not Shift-JIS
    std::vector<std::string> messages;  // the file names of pictures that failed
    std::vector<PictureFault> faults;   // and why

    // Classic 1 by default: the exact numbers of today's rules.
    explicit Layout(int classic = 1) : settings(*CreateMeasuringDevice(), classic)
    {
        layout.AttachSettings(&settings);
        layout.SetPictureSource(&pictures);
        layout.SetPictureFailureHook([this](const std::string& m, PictureFault fault) {
            messages.push_back(m);
            faults.push_back(fault);
        });
    }

    // Lays out a subhead titled "T" whose body is `utf8`, stored in
    // Shift-JIS as a Shift-JIS file holds it.
    bool Run(const std::string& utf8, EntryKind kind = EntryKind::Subhead)
    {
        body = this->utf8 ? utf8 : Sjis(utf8);
        entry.m_utf8Body = this->utf8;
        entry.m_title = "T";
        entry.m_kind = kind;
        entry.m_text = reinterpret_cast<const Byte*>(body.data());
        entry.m_length = static_cast<int>(body.size());
        return layout.LayOutEntry(entry, device);
    }

    // The body lines, after the title line.
    std::vector<const LayoutLine*> Body() const
    {
        std::vector<const LayoutLine*> lines;
        for (const LayoutLine& line : layout.Lines())
            lines.push_back(&line);
        lines.erase(lines.begin());
        return lines;
    }

    // Draws `line`'s runs from (x, y) onto a cleared device, as the page
    // painter does.
    void Draw(const LayoutLine& line, int x = 0, int y = 0)
    {
        device.ClearCalls();
        TextPainter painter;
        painter.Begin(&device);
        painter.SetBaseFont(settings.Styles[StyleKind::Normal].Font, settings, layout.Rules());
        line.Runs.DrawRuns(painter, layout.Rules(), settings, x, y);
        painter.End();
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const LayoutLine* line : Body())
            texts.push_back(LineTextUtf8(*line));
        return texts;
    }
};

using Texts = std::vector<std::string>;

// ---- Kinsoku --------------------------------------------------------------

struct KinsokuCase {
    const char* name;
    std::string body;
    Texts lines;
    std::vector<int> lengths;  // length along of each line
    int widthNormal = 600;
    int widthMax = 624;
    int classic = 1;
};

void PrintTo(const KinsokuCase& c, std::ostream* os)
{
    *os << c.name;
}

class Kinsoku : public testing::TestWithParam<KinsokuCase> {};

TEST_P(Kinsoku, BreaksLikeThis)
{
    const KinsokuCase& c = GetParam();
    Layout l(c.classic);
    l.settings.WidthNormal = c.widthNormal;
    l.settings.WidthMax = c.widthMax;
    ASSERT_TRUE(l.Run(c.body));
    EXPECT_EQ(l.Texts(), c.lines);
    std::vector<int> lengths;
    for (const LayoutLine* line : l.Body())
        lengths.push_back(line->Length());
    EXPECT_EQ(lengths, c.lengths);
}

const std::string A30 = Repeat("あ", 30);
const std::string A29 = Repeat("あ", 29);
const std::string A28 = Repeat("あ", 28);

INSTANTIATE_TEST_SUITE_P(
    LineBuilder, Kinsoku,
    testing::Values(
        // A Burasage character hangs beyond WidthNormal up to WidthMax.
        KinsokuCase{"comma_hangs", A30 + "、\r\n", {A30 + "、"}, {620}},
        KinsokuCase{"plain_breaks", A30 + "い\r\n", {A30, "い"}, {600, 20}},
        // The second one would reach 640 > 624: it starts the next line.
        KinsokuCase{"second_does_not_hang", A30 + "、」\r\n", {A30 + "、", "」"}, {620, 20}},
        // An opening bracket never ends a broken line: it moves along.
        KinsokuCase{"bracket_moves", A29 + "「いう\r\n", {A29, "「いう"}, {580, 60}},
        KinsokuCase{"two_brackets_move", A28 + "（「いう\r\n", {A28, "（「いう"}, {560, 80}},
        // A hard line end does not move anything.
        KinsokuCase{"hard_end_keeps_bracket", A29 + "「\r\nい\r\n", {A29 + "「", "い"}, {600, 20}},
        // A style change at a full line: the first bold character is placed
        // without the width test, here beyond WidthMax.
        KinsokuCase{"style_change_at_full_line", A30 + "、**いう**\r\n", {A30 + "、い", "う"}, {640, 20}},
        // One-byte text: 60 characters fit, "!" hangs, "(" moves.
        KinsokuCase{"single_bytes", std::string(60, 'a') + "!b\r\n", {std::string(60, 'a') + "!", "b"}, {610, 10}},
        KinsokuCase{"single_byte_bracket", std::string(59, 'a') + "(bc\r\n", {std::string(59, 'a'), "(bc"}, {590, 30}},
        // A line whose only content is an opening bracket keeps it.
        KinsokuCase{"lone_bracket_stays", "「あ\r\n", {"「", "あ"}, {20, 20}, 20, 20},
        // A ruby moves whole even from an empty line, which stays behind.
        KinsokuCase{"ruby_leaves_empty_line", "◆漢字【かんじ】\r\n", {"", "漢字《かんじ》"}, {0, 60}, 50, 50}),
    [](const testing::TestParamInfo<KinsokuCase>& info) { return std::string(info.param.name); });

TEST(LineBuilder, BulletContinuationLinesHangBehindTheMarker)
{
    Layout l;
    ASSERT_TRUE(l.Run("* " + Repeat("あ", 60) + "\r\n"));
    auto lines = l.Body();
    ASSERT_EQ(lines.size(), 3u);
    // The marker "l " is two one-byte characters: 20 pixels.
    EXPECT_EQ(l.Texts(), (Texts{"\u25CF " + A29, A29, "ああ"}));
    EXPECT_EQ(lines[0]->Offset, 0);
    EXPECT_EQ(lines[0]->Length(), 600);
    EXPECT_EQ(lines[1]->Offset, 20);
    EXPECT_EQ(lines[2]->Offset, 20);
    EXPECT_EQ(lines[0]->Began, LineBegan::Line);
    EXPECT_EQ(lines[1]->Began, LineBegan::Wrap);
    const auto& marker = static_cast<const TextRun&>(*lines[0]->Runs.Items().front());
    EXPECT_EQ(marker.Style, RunStyleOf(StyleKind::BulletSymbol));
    EXPECT_EQ(StyleKindOf(static_cast<const TextRun&>(*lines[1]->Runs.Items().front()).Style), StyleKind::Bullet);
}

TEST(LineBuilder, QuoteLineHasItsMarkerAndNoMarkup)
{
    Layout l;
    ASSERT_TRUE(l.Run("> a **b**\r\n"));
    EXPECT_EQ(l.Texts(), (Texts{"\u27A2 a **b**"}));
    const auto& runs = l.Body()[0]->Runs.Items();
    EXPECT_EQ(runs[0]->Style, RunStyleOf(StyleKind::MonoSymbol));
    EXPECT_EQ(runs[1]->Style, RunStyleOf(StyleKind::Mono));
}

TEST(LineBuilder, LinkBrokenOverTwoLinesGivesTwoSpans)
{
    Layout l;
    // Within a bullet line, so the second span starts at the indent.
    ASSERT_TRUE(l.Run("* " + Repeat("あ", 24) + "▽" + Repeat("い", 10) + "▽う\r\n"));
    auto lines = l.Body();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0]->Links().size(), 1u);
    ASSERT_EQ(lines[1]->Links().size(), 1u);
    const LinkSpan& first = lines[0]->Links()[0];
    const LinkSpan& second = lines[1]->Links()[0];
    EXPECT_EQ(first.Begin, 20 + 24 * 20);
    EXPECT_EQ(first.End, 600);
    EXPECT_EQ(second.Begin, 20);
    EXPECT_EQ(second.End, 20 + 5 * 20);
    EXPECT_EQ(first.Target, Repeat("い", 10));
    EXPECT_EQ(second.Target, first.Target);
}

TEST(LineBuilder, LinkCharacterMovedByOidashiKeepsItsLink)
{
    Layout l;
    // The ruby does not fit and breaks the line after the closed link.
    ASSERT_TRUE(l.Run(A28 + "▽あ「▽◆漢字【かんじ】\r\n"));
    auto lines = l.Body();
    ASSERT_EQ(l.Texts(), (Texts{A28 + "あ", "「漢字《かんじ》"}));
    ASSERT_EQ(lines[0]->Links().size(), 1u);
    ASSERT_EQ(lines[1]->Links().size(), 1u);
    EXPECT_EQ(lines[0]->Links()[0].Begin, 560);
    EXPECT_EQ(lines[0]->Links()[0].End, 580);
    EXPECT_EQ(lines[1]->Links()[0].Begin, 0);
    EXPECT_EQ(lines[1]->Links()[0].End, 20);
    EXPECT_EQ(lines[1]->Links()[0].Target, "あ「");
}

TEST(LineBuilder, HotTextTargetJoinsItsWords)
{
    Layout l;
    ASSERT_TRUE(l.Run("see hot_text_ now\r\n"));
    auto lines = l.Body();
    ASSERT_EQ(lines[0]->Links().size(), 1u);
    EXPECT_EQ(lines[0]->Links()[0].Target, "hot text");
    EXPECT_EQ(lines[0]->Links()[0].Begin, 40);
    EXPECT_EQ(lines[0]->Links()[0].End, 120);
    EXPECT_EQ(l.Texts(), (Texts{"see hot text now"}));
}

TEST(LineBuilder, UnclosedLinkIsDrawnAsLinkButRecordsNoSpan)
{
    Layout l;
    ASSERT_TRUE(l.Run("▽abc\r\ndef\r\n"));
    auto lines = l.Body();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0]->Links().empty());
    const auto& runs = lines[0]->Runs.Items();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->Style, kPlainStyle | kLink);
    // The link never carries over a line end.
    EXPECT_EQ(lines[1]->Runs.Items()[0]->Style, kPlainStyle);
}

TEST(LineBuilder, RubyMovesWhole)
{
    // The base fits (560 + 40) but the ruby text (60) does not.
    Layout l;
    ASSERT_TRUE(l.Run(A28 + "◆漢字【かんじ】です\r\n"));
    EXPECT_EQ(l.Texts(), (Texts{A28, "漢字《かんじ》です"}));
    auto lines = l.Body();
    EXPECT_EQ(lines[1]->Length(), 60 + 40);
    EXPECT_FALSE(lines[1]->Runs.Items()[0]->IsText());
}

TEST(LineBuilder, StylesFollowTheTogglesAndResetAtEveryLine)
{
    Layout l;
    ASSERT_TRUE(l.Run("a**b~c _d_ e￣f\r\ng\r\n"));
    auto lines = l.Body();
    std::vector<RunStyle> styles;
    for (const auto& run : lines[0]->Runs.Items())
        styles.push_back(run->Style);
    EXPECT_EQ(styles,
              (std::vector<RunStyle>{kPlainStyle, kPlainStyle | kBold, kPlainStyle | kBold | kItalic,
                                     kPlainStyle | kBold | kItalic | kUnderline, kPlainStyle | kBold | kItalic,
                                     kPlainStyle | kBold | kItalic | kEmphasis}));
    EXPECT_EQ(lines[1]->Runs.Items()[0]->Style, kPlainStyle);
}

TEST(LineBuilder, TextLineExtentIsTakenInTheOpeningFont)
{
    Layout l;
    ASSERT_TRUE(l.Run("a\r\n* b\r\n"));
    const LayoutLine& title = l.layout.Lines().front();
    EXPECT_EQ(title.Extent, 20);  // Sub, 20 pixels
    EXPECT_EQ(l.Body()[0]->Extent, 16);
    EXPECT_EQ(l.Body()[1]->Extent, 16);  // the Bullet font, not the marker's
    Layout t;
    ASSERT_TRUE(t.Run("", EntryKind::Title));
    EXPECT_EQ(t.layout.Lines().front().Extent, 22);
}

TEST(LineBuilder, NoteTextIsNormalTextBrokenAtWidthNormal)
{
    Layout l;
    ASSERT_TRUE(l.Run("see **this**_ " + Repeat("あ", 30), EntryKind::NoteText));
    EXPECT_EQ(l.Texts(), (Texts{"see **this**_ " + Repeat("あ", 23), Repeat("あ", 7)}));
    EXPECT_EQ(l.Body()[0]->Runs.Items()[0]->Style, kPlainStyle);
    // A line break inside it ends a line; nothing after it is lost.
    ASSERT_TRUE(l.Run("one\r\ntwo\rthree\n", EntryKind::NoteText));
    EXPECT_EQ(l.Texts(), (Texts{"one", "two", "three"}));
    EXPECT_EQ(l.Body()[1]->Began, LineBegan::Line);
}

// ---- Pictures ---------------------------------------------------------------

// Writes a 24-bit BMP of the given size and returns its path.
std::string WriteBmp(const std::string& dir, int width, int height)
{
    const int row = (width * 3 + 3) / 4 * 4;
    const int size = 54 + row * height;
    std::vector<unsigned char> b(size, 0xFF);
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    b[26] = 1;
    b[27] = 0;
    b[28] = 24;
    b[29] = 0;
    put32(30, 0);
    put32(34, row * height);
    put32(38, 2835);
    put32(42, 2835);
    put32(46, 0);
    put32(50, 0);
    std::string path = dir + "/photo.BMP";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), size);
    return path;
}

struct TempDir {
    std::string path;
    TempDir()
    {
        char name[] = "/tmp/orvex-lines-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

TEST(LineBuilder, FileReferenceThatFailsLeavesAnEmptyLineAndTellsWhy)
{
    Layout l;
    ASSERT_TRUE(l.Run("※ファイル参照 a.gif\r\nnext\r\n"));
    auto lines = l.Body();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->Began, LineBegan::Image);
    EXPECT_EQ(lines[0]->Extent, 0);
    EXPECT_FALSE(lines[0]->Image());
    EXPECT_TRUE(lines[0]->Runs.Empty());
    EXPECT_EQ(l.messages, (std::vector<std::string>{"a.gif"}));
    EXPECT_EQ(l.faults, (std::vector<PictureFault>{PictureFault::NotFound}));
    EXPECT_EQ(l.Texts()[1], "next");
    // Each layout tells it again.
    ASSERT_TRUE(l.layout.LayOutEntry(l.entry, l.device));
    EXPECT_EQ(l.messages.size(), 2u);
}

TEST(LineBuilder, PictureLineTakesThePictureSizeAcross)
{
    TempDir dir;
    const std::string path = WriteBmp(dir.path, 120, 80);
    for (int vertical : {0, 1}) {
        Layout l;
        l.settings.Vertical = vertical;
        ASSERT_TRUE(l.Run("a\r\n※ファイル参照 " + path + "\r\n※ファイル参照 missing.bmp\r\nb\r\n"));
        auto lines = l.Body();
        ASSERT_EQ(lines.size(), 4u);
        ASSERT_TRUE(lines[1]->Image());
        EXPECT_EQ(lines[1]->Extent, vertical ? 120 : 80);
        EXPECT_EQ(LineTextUtf8(*lines[1]), "[image 120x80]");
        EXPECT_FALSE(lines[2]->Image());
        EXPECT_EQ(l.messages, (std::vector<std::string>{"missing.bmp"}));
        EXPECT_EQ(l.Texts()[3], "b");
    }
}

TEST(LayoutLine, AttachImageTakesTheSharedPictureOrSaysWhyNot)
{
    TempDir dir;
    const std::string path = WriteBmp(dir.path, 3, 2);
    const std::string gif = dir.path + "/a.gif";
    std::ofstream(gif) << "GIF89a";
    PictureCache pictures;
    LayoutLine line;
    LayoutLine again;
    EXPECT_EQ(line.AttachImage(path, &pictures), PictureFault::None);
    EXPECT_EQ(again.AttachImage(path, &pictures), PictureFault::None);
    ASSERT_TRUE(line.Image());
    EXPECT_EQ(line.Image(), again.Image());  // one decoded picture for both lines
    struct Case {
        std::string name;
        PictureSource* source;
        PictureFault fault;
    } cases[] = {
        {path + "x", &pictures, PictureFault::NotFound},
        {"bmp", &pictures, PictureFault::NotFound},
        {dir.path + "/none.bmp", &pictures, PictureFault::NotFound},
        {gif, &pictures, PictureFault::NotBmp},   // there, but only .bmp names are pictures
        {path, nullptr, PictureFault::NotFound},  // no source of pictures
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutLine failed;
        EXPECT_EQ(failed.AttachImage(c.name, c.source), c.fault);
        EXPECT_FALSE(failed.Image());
    }
}

// ---- Positions and page extent ---------------------------------------------

struct PositionCase {
    const char* name;
    int vertical;
    int lineSpace;
    std::vector<int> extents;  // negative: a picture line of that extent
    std::vector<int> positions;
    int total;
};

void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Positions : public testing::TestWithParam<PositionCase> {};

TEST_P(Positions, AreAssignedAcrossThePage)
{
    const PositionCase& c = GetParam();
    DisplaySettings settings{*CreateMeasuringDevice(), 1};
    settings.Vertical = c.vertical;
    settings.LineSpace = c.lineSpace;
    BodyLayout layout;
    layout.AttachSettings(&settings);
    TempDir dir;
    const std::string path = WriteBmp(dir.path, 100, 100);
    PictureCache pictures;
    for (int e : c.extents) {
        layout.Lines().emplace_back();
        LayoutLine& line = layout.Lines().back();
        line.Extent = e < 0 ? -e : e;
        if (e < 0) {
            ASSERT_EQ(line.AttachImage(path, &pictures), PictureFault::None);
        }
    }
    layout.AssignPositions();
    std::vector<int> positions;
    for (const LayoutLine& line : layout.Lines())
        positions.push_back(line.Position);
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(layout.TotalExtent(), c.total);
}

INSTANTIATE_TEST_SUITE_P(BodyLayout, Positions,
                         testing::Values(PositionCase{"horizontal", 0, 150, {16, 16, 16}, {8, 32, 56}, 88},
                                         PositionCase{"vertical", 1, 150, {16, 16, 16}, {80, 56, 32}, 88},
                                         PositionCase{"picture_horizontal", 0, 150, {16, -100, 16}, {8, 32, 132}, 214},
                                         PositionCase{"picture_vertical", 1, 150, {16, -100, 16}, {206, 182, 82}, 214},
                                         PositionCase{"truncated_step", 0, 150, {15, 15}, {8, 30}, 60},
                                         PositionCase{"no_lines", 1, 150, {}, {}, 16},
                                         PositionCase{"zero_line_space", 0, 0, {16, 16}, {8, 8}, 16},
                                         PositionCase{"negative_line_space", 0, -100, {16, 16}, {8, -8}, -16}),
                         [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

TEST(BodyLayout, WithoutSettingsNothingIsLaidOut)
{
    BodyLayout layout;
    FixedMetricsDevice device;
    ContentsEntry entry;
    entry.m_title = "T";
    EXPECT_FALSE(layout.LayOutEntry(entry, device));
    EXPECT_EQ(layout.TotalExtent(), 0);
}

TEST(BodyLayout, ClearLinesEmptiesTheList)
{
    Layout l;
    // The "$$" line opens a line of its own before it ends the text.
    ASSERT_TRUE(l.Run("a\r\n$$\r\nnot shown\r\n"));
    EXPECT_EQ(l.Texts(), (Texts{"a", ""}));
    l.layout.ClearLines();
    EXPECT_TRUE(l.layout.Lines().empty());
    EXPECT_EQ(l.layout.TotalExtent(), 16);
    l.layout.ClearLines();
    EXPECT_TRUE(l.layout.Lines().empty());
}

TEST(BodyLayout, LaidOutPagePositionsInBothDirections)
{
    for (int vertical : {0, 1}) {
        Layout l;
        l.settings.Vertical = vertical;
        ASSERT_TRUE(l.Run("a\r\nb\r\n"));
        // Title (Sub, 20) and two Normal lines (16): 30 + 24 + 24.
        EXPECT_EQ(l.layout.TotalExtent(), 16 + 30 + 24 + 24);
        std::vector<int> positions;
        for (const LayoutLine& line : l.layout.Lines())
            positions.push_back(line.Position);
        EXPECT_EQ(positions, vertical ? (std::vector<int>{86, 56, 32}) : (std::vector<int>{8, 38, 62}));
        // The painter put the device back as it found it.
        EXPECT_EQ(l.device.Font(), FontSpec{});
        EXPECT_FALSE(l.device.Underline());
    }
}

TEST(BodyLayout, RubyGetsRoomBeforeItsLineInBothDirections)
{
    for (int vertical : {0, 1}) {
        Layout l;
        l.settings.Vertical = vertical;
        FontSpec ruby = l.settings.Styles[StyleKind::Ruby].Font;
        ruby.pixelSize = 12;  // 12 high on the fixed device
        l.settings.SetStyleFont(StyleKind::Ruby, ruby, l.device);
        ASSERT_TRUE(l.Run("a\r\n\xe2\x97\x86\xe6\xbc\xa2\xe3\x80\x90\xe3\x81\x8b\xe3\x82\x93\xe3\x80\x91\r\nb\r\n"));
        // The gap after the line "a" is 24 - 16 = 8: the ruby line moves on by
        // 12 - 8 = 4 so its ruby stays clear of "a"; the page grows by as much.
        EXPECT_EQ(l.layout.TotalExtent(), 16 + 30 + 24 + 4 + 24 + 24);
        std::vector<int> positions;
        for (const LayoutLine& line : l.layout.Lines())
            positions.push_back(line.Position);
        EXPECT_EQ(positions, vertical ? (std::vector<int>{114, 84, 56, 32}) : (std::vector<int>{8, 38, 66, 90}));
    }
}

// Every line of a page as text: place, size, start, text and links.
std::vector<std::string> Describe(const BodyLayout& layout)
{
    std::vector<std::string> rows;
    for (const LayoutLine& line : layout.Lines()) {
        std::string row = std::to_string(line.Position + layout.PositionShift()) + ' ' + std::to_string(line.Extent) +
            ' ' + std::to_string(line.Offset) + ' ' + std::to_string(line.Runs.Advance) + ' ' +
            std::to_string(static_cast<int>(line.Began)) + ' ' + LineTextUtf8(line);
        for (const LinkSpan& span : line.Links())
            row += " [" + std::to_string(span.Begin) + ' ' + std::to_string(span.End) + ' ' + span.Target + ']';
        rows.push_back(row);
    }
    return rows;
}

TEST(BodyLayout, LaidOutInStepsAsAtOnce)
{
    // Whole documents as bodies: titles, notes, links, ruby, quotes,
    // bullets, pictures and "$$"; also as a note's verbatim text.
    std::vector<std::string> bodies;
    for (const std::string& path :
         {std::string(ORVEX_SOURCE_DIR) + "/samples/guide.etx", std::string(ORVEX_SOURCE_DIR) + "/samples/essay.etx",
          std::string(ORVEX_FIXTURES) + "/layout/rich.etx"}) {
        std::ifstream in(path, std::ios::binary);
        bodies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bodies.back().empty()) << path;
    }
    bodies.push_back(Sjis("a\r\n\r\nb\rc\n$$\r\nnot shown\r\n"));
    for (const std::string& body : bodies) {
        for (EntryKind kind : {EntryKind::Title, EntryKind::NoteText}) {
            for (int classic : {1, 0}) {
                for (int vertical : {0, 1}) {
                    Layout whole(classic), steps(classic);
                    whole.settings.Vertical = steps.settings.Vertical = vertical;
                    whole.body = steps.body = body;
                    for (Layout* l : {&whole, &steps}) {
                        l->entry.m_title = "T";
                        l->entry.m_kind = kind;
                        l->entry.m_text = reinterpret_cast<const Byte*>(l->body.data());
                        l->entry.m_length = static_cast<int>(l->body.size());
                    }
                    ASSERT_TRUE(whole.layout.LayOutEntry(whole.entry, whole.device));
                    EXPECT_TRUE(whole.layout.IsComplete());
                    for (std::size_t bytes : {std::size_t{1}, std::size_t{100}, std::size_t{4096}}) {
                        ASSERT_TRUE(steps.layout.BeginEntry(steps.entry));
                        int count = 0;
                        while (!steps.layout.IsComplete() && count < 100000) {
                            ASSERT_TRUE(steps.layout.LayOutMore(steps.device, bytes));
                            ++count;
                            // Each line laid out so far stands as far from
                            // the page's start as it will on the whole page.
                            auto final = whole.layout.Lines().begin();
                            for (const LayoutLine& line : steps.layout.Lines()) {
                                if (final == whole.layout.Lines().end()) {
                                    ADD_FAILURE() << "more lines in steps than at once";
                                    break;
                                }
                                const int place = line.Position + steps.layout.PositionShift();
                                EXPECT_EQ(vertical ? steps.layout.TotalExtent() - place : place,
                                          vertical ? whole.layout.TotalExtent() - final->Position : final->Position);
                                ++final;
                            }
                        }
                        EXPECT_EQ(Describe(steps.layout), Describe(whole.layout))
                            << "kind " << static_cast<int>(kind) << " classic " << classic << " vertical " << vertical
                            << " steps of " << bytes;
                        EXPECT_EQ(steps.layout.TotalExtent(), whole.layout.TotalExtent());
                        EXPECT_EQ(steps.messages, whole.messages);
                        steps.messages.clear();
                    }
                }
            }
        }
    }
}

// ---- Odd profile values ------------------------------------------------------

TEST(LineBuilder, OddGeometryNeitherHangsNorLosesText)
{
    struct Geometry {
        int widthNormal, widthMax, lineSpace, margin;
    };
    const Geometry cases[] = {
        {0, 0, 150, 8},
        {-5, -5, 150, 8},
        {600, -1, 0, -50},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
    };
    const std::string text = "* 「あい」、◆漢字【かんじ】▽link▽ **b** text\r\n> q\r\n";
    for (const Geometry& g : cases) {
        for (int vertical : {0, 1}) {
            Layout l;
            l.settings.WidthNormal = g.widthNormal;
            l.settings.WidthMax = g.widthMax;
            l.settings.LineSpace = g.lineSpace;
            l.settings.Left = l.settings.Right = l.settings.Top = l.settings.Bottom = g.margin;
            l.settings.Vertical = vertical;
            ASSERT_TRUE(l.Run(text));
            std::string all;
            for (const std::string& t : l.Texts())
                all += t;
            EXPECT_EQ(all, "\u25CF 「あい」、漢字《かんじ》link b text\u27A2 q") << g.widthNormal;
            (void)l.layout.TotalExtent();
        }
    }
}

// ---- Refined rules -------------------------------------------------------

const std::string A27 = Repeat("あ", 27);

// Each case with Classic 0 on the fixed device: a two-byte character is 20
// pixels wide (its blank half 10), a one-byte one 10.
INSTANTIATE_TEST_SUITE_P(
    Refined, Kinsoku,
    testing::Values(
        // One comma hangs; the line is the measure plus the comma.
        KinsokuCase{"comma_hangs", A30 + "、\r\n", {A30 + "、"}, {620}, 600, 624, 0},
        // Two prohibited characters at the end: the comma cannot hang with
        // "」" after it, so the last "あ" goes along with both; the line it
        // leaves is justified, and "、」" share one blank.
        KinsokuCase{"two_prohibited_push_out", A29 + "あ、」い\r\n", {A29, "あ、」い"}, {600, 70}, 600, 624, 0},
        KinsokuCase{"second_does_not_hang", A30 + "、」\r\n", {A29, "あ、」"}, {600, 50}, 600, 624, 0},
        // Small kana and the prolonged sound mark never start a line.
        KinsokuCase{"small_kana_at_start", A29 + "かっこ\r\n", {A29, "かっこ"}, {600, 60}, 600, 624, 0},
        KinsokuCase{"prolonged_mark_at_start", A29 + "リーダー\r\n", {A29, "リーダー"}, {600, 80}, 600, 624, 0},
        // An opening bracket never ends a line (as before) and now both
        // brackets at the start of a line share one blank; the first keeps
        // its full width.
        KinsokuCase{"brackets_at_line_start", A29 + "「（いう\r\n", {A29, "「（いう"}, {600, 70}, 600, 624, 0},
        // A closing and an opening bracket at a line end: the break falls
        // between them and each keeps its full width.
        KinsokuCase{"pair_at_line_end", A28 + "う」「え\r\n", {A28 + "う」", "「え"}, {600, 40}, 600, 624, 0},
        // A word without a hyphenation point moves whole to the next line;
        // one longer than the line breaks where the line is full, and leaves
        // no character alone on the line before it.
        KinsokuCase{"word_moves_whole", A28 + "words\r\n", {A28, "words"}, {600, 50}, 600, 624, 0},
        KinsokuCase{"word_longer_than_line",
                    "\xe3\x81\x82" + std::string(70, 'x') + "\r\n",
                    {"\xe3\x81\x82" + std::string(58, 'x'), std::string(12, 'x')},
                    {600, 120},
                    600,
                    624,
                    0},
        // A word may break after a hyphen.
        KinsokuCase{"break_after_hyphen",
                    Repeat("あ", 26) + "ab-strength\r\n",
                    {Repeat("あ", 26) + "ab-", "strength"},
                    {600, 80},
                    600,
                    624,
                    0},
        // An English word breaks at its last hyphenation point that fits,
        // with a hyphen, rather than leave its line spaced out by 100.
        KinsokuCase{"word_hyphenated",
                    Repeat("あ", 25) + "hyphenation\r\n",
                    {Repeat("あ", 25) + "hyphen-", "ation"},
                    {600, 50},
                    600,
                    624,
                    0},
        // Each paragraph's words break at their own points, however often
        // a word comes back.
        KinsokuCase{"words_hyphenated_again",
                    Repeat("あ", 25) + "hyphenation\r\n" + Repeat("あ", 25) + "internationalization\r\n" +
                        Repeat("あ", 25) + "hyphenation\r\n",
                    {Repeat("あ", 25) + "hyphen-", "ation", Repeat("あ", 25) + "interna-", "tionalization",
                     Repeat("あ", 25) + "hyphen-", "ation"},
                    {600, 50, 600, 130, 600, 50},
                    600,
                    624,
                    0},
        // No lone character before a word that does not fit: with a point
        // the word breaks there, without one where the line is full.
        KinsokuCase{"no_lone_character_hyphenated",
                    "い"
                    "internationalization\r\n",
                    {"いinternationaliza-", "tion"},
                    {200, 40},
                    200,
                    200,
                    0},
        KinsokuCase{"no_lone_character_full",
                    "い" + std::string(22, 'x') + "\r\n",
                    {"い" + std::string(18, 'x'), "xxxx"},
                    {200, 40},
                    200,
                    200,
                    0},
        // The last line of a paragraph may hold one character.
        KinsokuCase{"lone_last_character",
                    A29 +
                        "い"
                        "internationalization\r\n",
                    {A29 + "い", "internationalization"},
                    {600, 200},
                    600,
                    624,
                    0},
        // A word broken where the line is full never puts a hyphen at the
        // start of the next line: the letter before it goes along.
        KinsokuCase{"no_hyphen_at_line_start",
                    std::string(60, 'x') + "-and-more-letters\r\n",
                    {std::string(59, 'x'), "x-and-more-letters"},
                    {600, 180},
                    600,
                    624,
                    0},
        // First compress: the blanks of "」" shrink so that "）" fits, and
        // the line-end "。" is set in half its cell instead of "あ）。"
        // going down.
        KinsokuCase{
            "compress_to_fit", "」あ」" + A27 + "）。い\r\n", {"」あ」" + A27 + "）。", "い"}, {600, 20}, 600, 624, 0},
        // The paragraph's last line too: shrunk to the measure, not spread.
        KinsokuCase{"last_line_compressed", "」あ」" + A27 + "）。\r\n", {"」あ」" + A27 + "）。"}, {600}, 600, 624, 0},
        // Words break at a space, which takes no room at the line end.
        KinsokuCase{"break_at_space", A27 + "abc defgh\r\n", {A27 + "abc ", "defgh"}, {600, 50}, 600, 624, 0},
        // "……" and a number with its unit stay together.
        KinsokuCase{"leader_pair", A29 + "……\r\n", {A29, "……"}, {600, 40}, 600, 624, 0},
        KinsokuCase{"number_and_unit", A28 + "２５℃\r\n", {A28, "２５℃"}, {600, 60}, 600, 624, 0},
        // A ruby still moves whole; on its new line it reaches 10 over "で".
        KinsokuCase{
            "ruby_moves_whole", A28 + "◆漢字【かんじ】です\r\n", {A28, "漢字《かんじ》です"}, {600, 90}, 600, 624, 0}),
    [](const testing::TestParamInfo<KinsokuCase>& info) { return std::string(info.param.name); });

TEST(Refined, AdjacentPunctuationSharesOneBlank)
{
    // A paragraph's last line is not justified, so its length shows the
    // blanks taken out: each mark is 20, its blank half 10, a middle dot's
    // quarter 5.
    const std::pair<const char*, int> cases[] = {
        {"」「", 30},  // closing + opening: one half-em between
        {"）、", 30},  // closing + comma
        {"、「", 30},  // comma + opening
        {"「（", 30},  // opening + opening: the second's leading blank goes
        {"」」", 30},  // closing + closing
        {"。」", 30},  // full stop + closing
        {"」・", 30},  // closing + middle dot: the dot keeps its quarter
        {"・「", 35},  // middle dot + opening: the dot's quarter goes
        {"あ「", 40},  // nothing to take out
        {"」あ", 40},
    };
    for (const auto& [text, length] : cases) {
        SCOPED_TRACE(text);
        Layout l(0);
        ASSERT_TRUE(l.Run(std::string(text) + "\r\n"));
        EXPECT_EQ(l.Body()[0]->Length(), length);
    }
}

// The room before each character of a line's runs (0 where a run has none).
std::vector<int> LeadsOf(const LayoutLine& line)
{
    std::vector<int> leads;
    for (const auto& run : line.Runs.Items()) {
        if (!run->IsText())
            continue;
        const auto& text = static_cast<const TextRun&>(*run);
        const int chars = CountChars(text.Start, static_cast<int>(text.End - text.Start));
        for (int c = 0; c < chars; ++c)
            leads.push_back(text.Leads.empty() ? 0 : text.Leads[static_cast<std::size_t>(c)]);
    }
    return leads;
}

struct JustifyCase {
    const char* name;
    std::string body;
    int widthNormal;
    std::vector<int> leads;  // of the first line, character by character
};

TEST(Refined, JustifiedLinesCompressFirstThenSpreadRoomEvenly)
{
    const JustifyCase cases[] = {
        // 590 of 600 without punctuation: the 10 pixels go to the first ten
        // of the 29 places between characters.
        {"no_punctuation", "a" + A30, 600, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0,
                                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // "」「" is 30 and the line 590: the blank taken out stays out and
        // the 10 pixels are spread like the others, one to each of the first
        // ten places ("「" 10 early by one less).
        {"blank_stays_out_room_spread", "」「" + A28 + "いい", 600,
         [] {
             std::vector<int> v(30, 0);
             v[1] = -9;
             for (int i = 2; i <= 10; ++i)
                 v[static_cast<std::size_t>(i)] = 1;
             return v;
         }()},
        // The line full with the blank taken out: it stays out.
        {"blank_stays_out", "」「" + A27 + "aaaい", 600,
         [] {
             std::vector<int> v(32, 0);
             v[1] = -10;
             return v;
         }()},
        // 15 to spare: one to each of the first fifteen places.
        {"blank_then_spacing", "」「" + A28 + "いい", 605,
         [] {
             std::vector<int> v(30, 0);
             v[1] = -9;
             for (int i = 2; i <= 15; ++i)
                 v[static_cast<std::size_t>(i)] = 1;
             return v;
         }()},
        // 620 natural: the three blanks that may shrink (after each "」"
        // and the line-end "。") give 10 each; "）。" keep the blank between
        // them, and nothing is spread.
        {"compressed", "」あ」" + A27 + "）。い", 600,
         [] {
             std::vector<int> v(32, 0);
             v[1] = -10;
             v[3] = -10;
             v[31] = -10;
             return v;
         }()},
    };
    for (const JustifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l(0);
        l.settings.WidthNormal = c.widthNormal;
        ASSERT_TRUE(l.Run(c.body + "\r\n"));
        const auto lines = l.Body();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0]->Length(), c.widthNormal);
        EXPECT_EQ(LeadsOf(*lines[0]), c.leads);
    }
}

// With fitting on, the refined rules round the measure down to whole body
// characters (20 pixels here) and give what is left to the margins on both
// sides, so that a full line of them is set solid; the classic rules keep
// the fitted measure as it was.
TEST(Refined, AFittedMeasureIsWholeCharactersWithTheRestInTheMargins)
{
    struct Case {
        const char* name;
        int classic, vertical;
        int paneWidth, paneHeight;
        int widthNormal, widthMax, left, top;
    };
    // Margins 16, stored widths 600 and 624 (24 to hang into).
    const Case cases[] = {
        // 500 - 32 - 24 = 444 of room: 22 characters, 2 to each side.
        {"horizontal", 0, 0, 500, 400, 440, 464, 18, 16},
        // 455 of room: 440, the 15 left split 7 before and 8 after.
        {"horizontal_odd", 0, 0, 511, 400, 440, 464, 23, 16},
        // The stored width is whole characters already: it stands in the middle.
        {"horizontal_wide", 0, 0, 900, 400, 600, 624, 138, 16},
        // Along the column: 400 - 32 - 24 = 344, 17 characters.
        {"vertical", 0, 1, 800, 400, 340, 364, 16, 18},
        {"classic_horizontal", 1, 0, 500, 400, 444, 468, 16, 16},
        {"classic_vertical", 1, 1, 800, 400, 344, 368, 16, 16},
        {"classic_wide", 1, 0, 900, 400, 600, 624, 138, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l(c.classic);
        l.settings.Vertical = c.vertical;
        l.settings.Left = l.settings.Right = l.settings.Top = l.settings.Bottom = 16;
        l.settings.WidthNormal = 600;
        l.settings.WidthMax = 624;
        l.settings.SetStyleFont(StyleKind::Normal, l.settings.Styles[StyleKind::Normal].Font, l.device);
        const DisplaySettings stored = l.settings;
        FitShownSettings(stored, c.paneWidth, c.paneHeight, WholeCharacterWidth(l.settings), l.settings);
        EXPECT_EQ(l.settings.WidthNormal, c.widthNormal);
        EXPECT_EQ(l.settings.WidthMax, c.widthMax);
        EXPECT_EQ(l.settings.Left, c.left);
        EXPECT_EQ(l.settings.Top, c.top);
        if (c.classic)
            continue;
        // A full line is set solid at the measure.
        ASSERT_TRUE(l.Run(Repeat("あ", 40) + "\r\n"));
        const LayoutLine& full = *l.Body()[0];
        EXPECT_EQ(full.Length(), c.widthNormal);
        EXPECT_EQ(LeadsOf(full), std::vector<int>(static_cast<std::size_t>(c.widthNormal / 20), 0));
    }
    // Unrounded, the same line is stretched by the 4 pixels over 22 characters.
    Layout l(0);
    l.settings.Left = l.settings.Right = l.settings.Top = l.settings.Bottom = 16;
    l.settings.WidthNormal = 600;
    l.settings.WidthMax = 624;
    const DisplaySettings stored = l.settings;
    FitShownSettings(stored, 500, 400, 0, l.settings);
    ASSERT_EQ(l.settings.WidthNormal, 444);
    ASSERT_TRUE(l.Run(Repeat("あ", 40) + "\r\n"));
    EXPECT_NE(LeadsOf(*l.Body()[0]), std::vector<int>(22, 0));
}

TEST(Refined, JustifiedLineIsDrawnWhereItWasSet)
{
    for (int vertical : {0, 1}) {
        Layout l(0);
        l.settings.Vertical = vertical;
        ASSERT_TRUE(l.Run(A30 + "いい\r\n"));
        // A line full as it is: the characters stand 20 apart, drawn one
        // call for the line.
        l.Draw(*l.Body()[0], 100, 200);
        ASSERT_EQ(l.device.Calls().size(), 1u);
        EXPECT_EQ(l.device.Calls()[0].kind, FixedMetricsDevice::CallKind::ShowText);
        EXPECT_EQ(l.device.Calls()[0].filled, false);
        // Blank kept out: the opening bracket's cell starts 10 early.
        ASSERT_TRUE(l.Run("」「" + A27 + "aaaい\r\n"));
        l.Draw(*l.Body()[0], 100, 200);
        ASSERT_EQ(l.device.Calls().size(), 1u);
        const auto& call = l.device.Calls()[0];
        EXPECT_EQ(call.kind, FixedMetricsDevice::CallKind::ShowSpacedText);
        EXPECT_EQ(call.x, 100);
        EXPECT_EQ(call.y, 200);
        ASSERT_GE(call.advances.size(), 6u);
        EXPECT_EQ(call.advances[0], 10);  // "」" then "「" half a cell on
        EXPECT_EQ(call.advances[3], 20);  // an advance per character, at its first byte
    }
}

// ---- Vertical writing: characters set apart ----------------------------------

// A line's runs: "text" in the text's own form, "[text]" upright across the
// line in one character's room, "<shown>" drawn in another form; each with
// its advance.
std::string FormsOf(const LayoutLine& line)
{
    std::string out;
    for (const auto& run : line.Runs.Items()) {
        const auto& text = static_cast<const TextRun&>(*run);
        const std::string own = DrawnTextUtf8(text.Start, static_cast<std::size_t>(text.End - text.Start));
        if (const auto* upright = dynamic_cast<const UprightRun*>(run.get())) {
            const std::string shown = upright->Shown.empty() ? own : upright->Shown;
            out += (upright->Across ? "[" + shown + "]" : "<" + shown + ">") +
                std::to_string(upright->Lead + upright->Width);
        } else {
            out += own;
        }
        out += ' ';
    }
    return out;
}

TEST(Refined, VerticalWritingSetsNumbersAndMarksApart)
{
    struct Case {
        const char* name;
        std::string body;
        int vertical;
        int classic;
        int digits;         // UprightDigits
        std::string forms;  // of the first body line
        int length;
    };
    const Case cases[] = {
        // Up to two half-width digits stand across in one character's 20.
        {"one_digit", "1月", 1, 0, 2, "[1]20 月 ", 40},
        {"two_digits", "12月", 1, 0, 2, "[12]20 月 ", 40},
        {"three_digits_lie", "123月", 1, 0, 2, "123月 ", 50},
        {"three_digits_set", "123月", 1, 0, 3, "[123]20 月 ", 40},
        {"none_set", "1月", 1, 0, 0, "1月 ", 30},
        // Digits inside a Latin word or number stay in it.
        {"in_word", "A12と3.5", 1, 0, 2, "A12と3.5 ", 80},
        // A pair of ！ and ？, drawn as half-width marks; three stay as they are.
        {"exclamation_pair", "本当！？", 1, 0, 2, "本当 [!?]20 ", 60},
        {"three_marks", "！！！", 1, 0, 2, "！！！ ", 60},
        {"double_mark", "え⁉‼", 1, 0, 2, "え [⁉]20 [‼]20 ", 60},
        // Half-width katakana (with its sound mark) and 〓 stand upright.
        {"half_width_kana", "ｶﾞｷ", 1, 0, 2, "[ｶﾞ]20 [ｷ]20 ", 40},
        {"half_width_prolonged_mark_turns", "ｺｰ", 1, 0, 2, "[ｺ]20 ｰ ", 30},
        {"geta", "〓", 1, 0, 2, "[〓]20 ", 20},
        // “” become 〝〟.
        {"quotes", "“引”", 1, 0, 2, "<〝>20 引 <〟>20 ", 60},
        // Not in horizontal writing, and never under Classic.
        {"horizontal", "12月！？“引”", 0, 0, 2, "12月！？“引” ", 140},
        {"classic", "12月！？", 1, 1, 2, "12月！？ ", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l(c.classic);
        l.utf8 = true;  // ⁉ is not in Shift-JIS
        l.settings.Vertical = c.vertical;
        l.settings.UprightDigits = c.digits;
        ASSERT_TRUE(l.Run(c.body + "\r\n"));
        ASSERT_FALSE(l.Body().empty());
        EXPECT_EQ(FormsOf(*l.Body()[0]), c.forms);
        EXPECT_EQ(l.Body()[0]->Length(), c.length);
    }
}

TEST(Refined, UprightCharactersAreDrawnAcrossTheColumnInTheirRoom)
{
    Layout l(0);
    l.settings.Vertical = 1;
    l.settings.UprightDigits = 3;
    ASSERT_TRUE(l.Run("12月123\r\n"));
    l.Draw(*l.Body()[0], 100, 200);
    const auto& calls = l.device.Calls();
    ASSERT_EQ(calls.size(), 3u);
    // The column's cells lie left of x = 100, 16 across: its middle is at
    // 92. "12" (20 wide, as wide as the room) is centred on it and in its
    // room of 20 along, in the horizontal font.
    EXPECT_EQ(calls[0].bytes, "12");
    EXPECT_FALSE(calls[0].font.vertical);
    EXPECT_EQ(calls[0].x, 82);
    EXPECT_EQ(calls[0].y, 202);
    EXPECT_EQ(calls[0].scale, 1);
    EXPECT_TRUE(calls[1].font.vertical);
    EXPECT_EQ(calls[1].y, 220);
    // "123" is 30 wide: squeezed to the room's 20.
    EXPECT_EQ(calls[2].bytes, "123");
    EXPECT_EQ(calls[2].x, 82);
    EXPECT_EQ(calls[2].y, 242);
    EXPECT_DOUBLE_EQ(calls[2].scale, 20.0 / 30);
}

TEST(Refined, HeadingsFollowTheBodySizeAndKeepRoomAroundThem)
{
    struct Case {
        const char* name;
        int classic;
        EntryKind kind;
        int body;                   // the Normal style's size
        int extent, before, after;  // of the heading line
        int titlePosition, bodyPosition;
    };
    // The body line pitch is 1.5 body heights: 24 at 16, 42 at 28.
    const Case cases[] = {
        // A subhead a quarter larger than the body, half a pitch before it
        // and a quarter after; the top margin is one body height.
        {"subhead", 0, EntryKind::Subhead, 16, 20, 12, 6, 16 + 12, 16 + 12 + 30 + 6},
        {"subhead_large_body", 0, EntryKind::Subhead, 28, 35, 21, 10, 28 + 21, 28 + 21 + 52 + 10},
        // A title half as large again, a whole pitch before and half after.
        {"title", 0, EntryKind::Title, 16, 24, 24, 12, 16 + 24, 16 + 24 + 36 + 12},
        // Classic: the stored sizes and no room (margins 8).
        {"classic_subhead", 1, EntryKind::Subhead, 28, 20, 0, 0, 8, 8 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l(c.classic);
        FontSpec body = l.settings.Styles[StyleKind::Normal].Font;
        body.pixelSize = c.body;
        l.settings.SetStyleFont(StyleKind::Normal, body, *CreateMeasuringDevice());
        if (!c.classic)
            l.settings.Top = c.body;
        ASSERT_TRUE(l.Run("あ\r\n", c.kind));
        const LayoutLine& title = l.layout.Lines().front();
        EXPECT_EQ(title.Extent, c.extent);
        EXPECT_EQ(title.SpaceBefore(), c.before);
        EXPECT_EQ(title.SpaceAfter(), c.after);
        EXPECT_EQ(title.Position, c.titlePosition);
        EXPECT_EQ(l.Body()[0]->Position, c.bodyPosition);
    }
}

struct RubyCase {
    const char* name;
    std::string body;
    int length;  // of the line
    int rubyAt;  // where the ruby text is drawn, along
    int baseAt;  // where the base is drawn, along
};

TEST(Refined, RubyOverhangsKanaButNotKanji)
{
    // The ruby "かんじ" is 60 over a base of 20: 40 to spare, up to 10 of
    // it over a kana on each side, the rest spaced 1:2:1 about the base.
    const RubyCase cases[] = {
        {"kana_both_sides", "あ◆漢【かんじ】あ", 80, 10, 30},
        {"kanji_both_sides", "字◆漢【かんじ】字", 100, 20, 40},
        // One side only: 10 over the kana, 15 on each side of the base.
        {"kana_before_kanji_after", "あ◆漢【かんじ】字", 90, 10, 35},
        {"after_other_ruby", "◆字【じ】◆漢【かんじ】あ", 90, 20, 35},
        {"line_start", "◆漢【かんじ】あ", 70, 0, 15},
    };
    for (int vertical : {0, 1}) {
        for (const RubyCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " vertical" : ""));
            Layout l(0);
            l.settings.Vertical = vertical;
            ASSERT_TRUE(l.Run(c.body + "\r\n"));
            const LayoutLine& line = *l.Body()[0];
            EXPECT_EQ(line.Length(), c.length);
            l.Draw(line);
            const std::string base = "漢";
            const std::string ruby = "かんじ";
            bool sawBase = false;
            bool sawRuby = false;
            for (const auto& call : l.device.Calls()) {
                const int along = vertical ? call.y : call.x;
                if (call.bytes == base) {
                    EXPECT_EQ(along, c.baseAt);
                    sawBase = true;
                }
                if (call.bytes == ruby) {
                    EXPECT_EQ(along, c.rubyAt);
                    // Beside the base: above it, or right of the column.
                    // The device's ruby cell is as high as the font size.
                    const int rubyHeight = std::abs(l.settings.Styles[StyleKind::Ruby].Font.pixelSize);
                    EXPECT_EQ(rubyHeight, 8);  // half the body size
                    if (vertical)
                        EXPECT_EQ(call.x, rubyHeight);
                    else
                        EXPECT_EQ(call.y, -rubyHeight);
                    sawRuby = true;
                }
            }
            EXPECT_TRUE(sawBase);
            EXPECT_TRUE(sawRuby);
        }
    }
}

TEST(Refined, ShorterRubyIsSpacedOneTwoOneOverItsBase)
{
    // "か" (20) over "漢字" (40): 20 to spare, half of it before the ruby.
    for (int vertical : {0, 1}) {
        Layout l(0);
        l.settings.Vertical = vertical;
        ASSERT_TRUE(l.Run("あ◆漢字【か】あ\r\n"));
        const LayoutLine& line = *l.Body()[0];
        EXPECT_EQ(line.Length(), 80);
        l.Draw(line);
        bool sawRuby = false;
        for (const auto& call : l.device.Calls())
            if (call.bytes == "か") {
                EXPECT_EQ(vertical ? call.y : call.x, 30);
                sawRuby = true;
            }
        EXPECT_TRUE(sawRuby);
    }
}

TEST(Refined, LinksFollowTheirCharactersAcrossBreaks)
{
    Layout l(0);
    ASSERT_TRUE(l.Run("* " + Repeat("あ", 24) + "▽" + Repeat("い", 10) + "▽う\r\n"));
    const auto lines = l.Body();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0]->Links().size(), 1u);
    ASSERT_EQ(lines[1]->Links().size(), 1u);
    // The first line is full to the measure: the span ends at 600.
    EXPECT_EQ(lines[0]->Links()[0].End, 600);
    EXPECT_EQ(lines[1]->Links()[0].Begin, 20);
    EXPECT_EQ(lines[1]->Links()[0].End, 20 + 5 * 20);
    EXPECT_EQ(lines[1]->Links()[0].Target, Repeat("い", 10));
}

TEST(Refined, LinkEndingInASpaceAtABreakEndsWithTheLine)
{
    Layout l(0);
    ASSERT_TRUE(l.Run(A27 + "▽abc ▽defgh\r\n"));
    const auto lines = l.Body();
    ASSERT_EQ(l.Texts(), (Texts{A27 + "abc ", "defgh"}));
    ASSERT_EQ(lines[0]->Links().size(), 1u);
    EXPECT_EQ(lines[0]->Length(), 600);
    EXPECT_EQ(lines[0]->Links()[0].End, 600);  // the space takes no room at the line end
    EXPECT_LT(lines[0]->Links()[0].Begin, 600);
    EXPECT_TRUE(lines[1]->Links().empty());
}

TEST(Refined, OddGeometryNeitherHangsNorLosesText)
{
    const int widths[][2] = {{0, 0}, {-5, -5}, {600, -1}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {15, 15}};
    const std::string text = "* 「あい」、◆漢字【かんじ】▽link▽ **b** text……、」\r\n> q\r\n";
    for (const auto& w : widths) {
        for (int vertical : {0, 1}) {
            Layout l(0);
            l.settings.WidthNormal = w[0];
            l.settings.WidthMax = w[1];
            l.settings.Vertical = vertical;
            ASSERT_TRUE(l.Run(text));
            std::string all;
            for (const std::string& t : l.Texts())
                all += t;
            EXPECT_EQ(all, "\u25CF 「あい」、漢字《かんじ》link b text……、」\u27A2 q") << w[0];
        }
    }
}

// ---- Marks of a translated text -------------------------------------------

// Lays out translated lines (UTF-8 with the internal markers) on the fixed
// device, where every two-byte character is 20 along, ruby text too.
struct MarkedLine {
    explicit MarkedLine(const std::string& text, int classic, int vertical = 0)
        : settings(*CreateMeasuringDevice(), classic)
    {
        settings.Vertical = vertical;
        MarkupScanner scanner(&tokens);
        scanner.m_internalMarkup = true;
        const Byte* p = reinterpret_cast<const Byte*>(text.data());
        scanner.m_scanStart = scanner.m_pos = p;
        scanner.m_scanEnd = p + text.size();
        while (scanner.m_pos < scanner.m_scanEnd)
            scanner.ScanLine(TokenKind::LineNormal, true);
        painter.Begin(&device);
        painter.SetBaseFont(settings.Styles[StyleKind::Normal].Font, settings, RulesFor(settings));
        LineBuilder builder(lines, painter, settings, RulesFor(settings), tokens, nullptr, hook);
        builder.BuildLines();
        painter.End();
    }
    DisplaySettings settings;
    FixedMetricsDevice device;
    TextPainter painter;
    std::vector<MarkupToken> tokens;
    LineStore lines;
    PictureFailureHook hook;
};

TEST(Marks, EachMarkSpansItsCharactersAndRubiesTakeTheirRoom)
{
    // Emphasis and side lines span their text; a ruby on the other side
    // takes the larger width as a ruby does, a kanbun mark no room beyond
    // its base, warichu the longer of its two lines (3 characters of 5).
    const std::string text =
        "あ\x1D"
        "d3見た\x1D"
        "d0\x1Dl9い\x1Dl0\x1Du0◆灯台【とうだい】\x1Dk0◆学【二】"
        "\x1Dw0◆【あいうえお】";
    for (int vertical : {0, 1}) {
        for (int classic : {0, 1}) {
            SCOPED_TRACE(std::to_string(vertical) + " " + std::to_string(classic));
            MarkedLine m(text, classic, vertical);
            ASSERT_EQ(m.lines.size(), 1u);
            const LayoutLine& line = m.lines.front();
            EXPECT_EQ(LineBaseTextUtf8(line), "あ見たい灯台学あいうえお");
            // The refined rules let the ruby overhang the kana before it by
            // half a ruby character.
            const int o = classic ? 0 : 10;
            EXPECT_EQ(LineMarkFieldsUtf8(line),
                      "\temphasis 20 60 black-circle\temphasis 60 80 left-line\tleft-ruby " + std::to_string(80 - o) +
                          " " + std::to_string(160 - o) + " とうだい\tkanbun " + std::to_string(160 - o) + " " +
                          std::to_string(180 - o) + " 二\twarichu " + std::to_string(180 - o) + " " +
                          std::to_string(240 - o) + " あいうえお");
            EXPECT_EQ(line.Runs.Advance, 240 - o);
        }
    }
}

TEST(Marks, AMarkerForTheNextRubyDoesNotOutliveItsLine)
{
    // A placement marker with no ruby after it on its line: the next
    // line's ruby stands over its base as any.
    MarkedLine m("あ\x1Du0\n◆灯台【とう】", 1);
    ASSERT_EQ(m.lines.size(), 2u);
    EXPECT_EQ(LineMarkFieldsUtf8(m.lines.back()), "\truby 0 40 とう");
}

}  // namespace
}  // namespace orvex
