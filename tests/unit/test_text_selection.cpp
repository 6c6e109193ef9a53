// Selecting and copying text: the copied text of a byte range (ruby as
// base《ruby》, markup dropped, source lines kept), and on the exact-pixel
// device the place a point hits, the word around a character and the boxes
// that mark a selection, in both writing directions.
#include "DocumentTestSupport.h"

#include "document/SetextParser.h"
#include "layout/BodyLayout.h"
#include "document/EntryText.h"
#include "layout/CopiedText.h"
#include "layout/DisplaySettings.h"
#include "layout/TextSelection.h"
#include "render/FixedMetricsDevice.h"
#include "render/PangoDevice.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvex {
namespace {

std::string Sjis(const std::string& utf8)
{
    return Utf8ToCp932(utf8);
}

// An entry over a Shift-JIS body held here, as a Shift-JIS file holds its
// text, and a title in UTF-8, as the list keeps titles; its places count in
// the UTF-8 text the layout reads.
struct Entry {
    std::string body, title;
    ContentsEntry entry;
    explicit Entry(const std::string& utf8, const std::string& utf8Title = "T")
    {
        body = Sjis(utf8);
        title = utf8Title;
        entry.m_title = title;
        entry.m_kind = EntryKind::Subhead;
        entry.m_text = reinterpret_cast<const Byte*>(body.data());
        entry.m_length = static_cast<int>(body.size());
    }
    // The place of the `n`th (from 0) occurrence of `utf8` in the body.
    long long At(const std::string& utf8, int n = 0) const
    {
        const std::string_view text = TextOf(entry).body;
        std::size_t at = text.find(utf8);
        for (int i = 0; i < n && at != std::string::npos; ++i)
            at = text.find(utf8, at + utf8.size());
        return at == std::string::npos ? kNoOffset : static_cast<long long>(at);
    }
};

TEST(CopiedText, VisibleTextWithRubyAndSourceLines)
{
    // Body (setext markup): ruby with and without ◆, emphasis ￣, links ▽▼
    // and hot text, bold, a suppressed line, a bullet and a quote line.
    Entry e(
        "老婆は◆猫【ねこ】である。\n"
        "じっと￣見た￣。▽灯台▽へ行く。**太く**書く\n"
        "..隠れた行\n"
        "* 点の行\n"
        "> 引用の行\n"
        "word_ here\n",
        "題◆名【な】");
    const ContentsEntry& entry = e.entry;
    const long long begin = EntryBegin(entry);
    const long long end = EntryEnd(entry);
    const long long cat = e.At("猫");
    const long long catEnd = cat + 3;
    struct Case {
        long long from, to;
        const char* copied;
    } cases[] = {
        // The whole entry: title, body lines each ending in a line feed.
        {begin, end,
         "題名《な》\n老婆は猫《ねこ》である。\nじっと見た。灯台へ行く。太く書く\n点の行\n引用の行\nword here\n"},
        {0, end, "老婆は猫《ねこ》である。\nじっと見た。灯台へ行く。太く書く\n点の行\n引用の行\nword here\n"},
        {e.At("老婆"), e.At("で"), "老婆は猫《ねこ》"},  // the whole base: with its ruby
        {cat, catEnd, "猫《ねこ》"},
        {e.At("は"), cat, "は"},  // up to the base: no ruby
        {catEnd, e.At("。"), "である"},
        {e.At("見"), e.At("へ"), "見た。灯台"},  // emphasis and link markers dropped
        // A line break is copied when its first byte is in the range.
        {e.At("。"), e.At("じっと"), "。\n"},
        {e.At("。"), e.At("じっと") - 1, "。"},
        {e.At("太く") - 2, e.At("点"), "太く書く\n"},  // the ".." line shows nothing
        {e.At("here") - 2, end, " here\n"},            // "_" between words shows as a space
        {-1, 0, "\n"},                                 // the title's line end
        {begin, begin + 3, "題"},
        {cat, cat, ""},
        {end, begin, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopiedText(entry, c.from, c.to), c.copied) << c.from << " " << c.to;
}

TEST(CopiedText, RangesCuttingThroughRubyAndWideCharacters)
{
    // A character is copied when its first byte is in the range, never a
    // part of it.
    Entry e("ソ表◆東京都【とうきょうと】ソ\r\nあ\n");
    const long long so = e.At("ソ");
    const long long base = e.At("東京都");
    struct Case {
        long long from, to;
        const char* copied;
    } cases[] = {
        {so, so + 6, "ソ表"},
        {so + 1, so + 6, "表"},        // from inside ソ
        {so + 4, so + 6, ""},          // only the inner bytes of 表
        {so + 1, so + 4, "表"},        // 表's first byte is in the range
        {base + 3, base + 9, "京都"},  // through the base: its characters, no ruby
        {base, base + 6, "東京"},
        {base, base + 9, "東京都《とうきょうと》"},
        {base - 3, e.At("】") + 3, "東京都《とうきょうと》"},  // the ◆ is markup
        {base + 12, e.At("】"), ""},                           // inside the ruby text only
        {e.At("ソ", 1), e.At("あ"), "ソ\n"},                   // CR LF copies as one line feed
        {e.At("ソ", 1) + 3, e.At("あ"), "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopiedText(e.entry, c.from, c.to), c.copied) << c.from << " " << c.to;
}

TEST(CopiedText, BytesTheScannerPairsOddlyCopyAsTheyShow)
{
    // A lead byte before a line feed reads as the geta mark and keeps the
    // line feed: "> q" is a quote line of its own.
    struct Case {
        std::string title, body;
        long long split;
        const char* copied;
    } cases[] = {
        {"T", "a\xe2\n> q\n", 3, "T\na〓\nq\n"},
    };
    for (const Case& c : cases) {
        ContentsEntry entry;
        entry.m_title = c.title;
        entry.m_kind = EntryKind::Subhead;
        entry.m_text = reinterpret_cast<const Byte*>(c.body.data());
        entry.m_length = static_cast<int>(c.body.size());
        const long long begin = EntryBegin(entry);
        const long long end = EntryEnd(entry);
        EXPECT_EQ(CopiedText(entry, begin, end), c.copied);
        // Copied in two parts, the same.
        EXPECT_EQ(CopiedText(entry, begin, c.split) + CopiedText(entry, c.split, end), c.copied);
    }
}

TEST(CopiedText, NotationTextCopiesWhatItShows)
{
    // A text in the e-text notation is translated as it loads: ruby into
    // markup, notes hidden, indentation as internal markers, an escaped "◆".
    test::ParsedText parsed;
    parsed.Parse(
        "灯台の話\n"
        "\n"
        "［＃２字下げ］岬《みさき》の灯台《とうだい》に｜白い猫《しろいねこ》がいた。\n"
        "猫はじっと海を見た［＃「見た」に傍点］。◆宝【たから】と書いた札。\n"
        "潮が満ちた［＃割り注］潮見表による［＃割り注終わり］。看［＃二］海［＃「海」の左に「うみ」のルビ］［＃丸傍点］"
        "月［＃丸傍点終わり］\n"
        "岬《みさき》［＃「岬」の左に「こう」のルビ］だ\n");
    ContentsEntry* entry = nullptr;
    for (int serial = 0; serial < parsed.list.Count(); ++serial) {
        ContentsEntry* e = parsed.list.FindBySerial(serial);
        if (e && e->m_length > 0 && e->m_parser)
            entry = e;
    }
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->m_parser->IsTranslated());
    const std::string body = CopiedText(*entry, 0, EntryEnd(*entry));
    EXPECT_NE(body.find("岬《みさき》の灯台《とうだい》に白い猫《しろいねこ》がいた。\n"
                        "猫はじっと海を見た。◆宝【たから】と書いた札。\n"
                        // Warichu is text of the line; other marks keep the ruby's form.
                        "潮が満ちた潮見表による。看《二》海《うみ》月\n"
                        // A ruby on each side: both, the one over the base first.
                        "岬《みさき》《こう》だ\n"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("［＃"), std::string::npos);
    EXPECT_EQ(body.find('\x1e'), std::string::npos);
    EXPECT_EQ(body.find('\x1f'), std::string::npos);
    EXPECT_EQ(body.find('\x1d'), std::string::npos);
    EXPECT_EQ(body.find('\x1c'), std::string::npos);
}

// One entry laid out on the exact-pixel device: one-byte characters 10
// pixels, two-byte 20, text height the font size; Left and Top 8.
struct Page {
    DisplaySettings settings{*CreateMeasuringDevice(), 0};
    FixedMetricsDevice device;
    BodyLayout layout;
    Entry text;

    Page(const std::string& utf8, bool vertical, int widthNormal = 600) : text(utf8)
    {
        settings.Vertical = vertical ? 1 : 0;
        settings.Left = 8;
        settings.Top = 8;
        settings.WidthNormal = widthNormal;
        settings.WidthMax = widthNormal + 24;
        layout.AttachSettings(&settings);
        EXPECT_TRUE(layout.LayOutEntry(text.entry, device));
    }

    LinkHitGeometry View(int clientWidth = 0) const
    {
        LinkHitGeometry view;
        view.Vertical = settings.Vertical;
        view.Left = settings.Left;
        view.Top = settings.Top;
        view.ViewWidth = clientWidth;
        view.TotalExtent = layout.TotalExtent();
        return view;
    }
    TextHit Hit(int x, int y, int clientWidth = 0)
    {
        return TextAt(layout.Lines(), layout.Lines().end(), View(clientWidth), layout.Rules(), device, settings,
                      text.entry, x, y);
    }
    // The n-th line (0: the title line).
    const LayoutLine& Line(int n) const { return *std::next(layout.Lines().begin(), n); }
};

TEST(TextHit, HorizontalPlacesAreExact)
{
    // "ab" then 漢字: narrow cells 10, wide 20, from the margin at 8; places
    // count the UTF-8 bytes.
    Page page("ab漢字\n\nxy\n", false);
    ASSERT_EQ(page.layout.Lines().size(), 4u);
    const LayoutLine& first = page.Line(1);
    const int y = first.Position + 1;
    struct Case {
        int x, y;
        long long place, charStart;
    } cases[] = {
        {8, y, 0, 0},
        {12, y, 0, 0},
        {13, y, 1, 0},
        {17, y, 1, 0},
        {18, y, 1, 1},
        {27, y, 2, 1},
        {28, y, 2, 2},
        {37, y, 2, 2},
        {38, y, 5, 2},
        {47, y, 5, 2},
        {48, y, 5, 5},
        {67, y, 8, 5},
        {68, y, 8, 5},
        {500, y, 8, 5},                           // past the end: its end
        {0, y, 0, 0},                             // left of the margin
        {30, page.Line(2).Position + 1, 10, 10},  // the empty line: the next line's start
        {20, page.Line(3).Position + 1, 11, 11},
        {20, 100000, 11, 11},  // far below: the last line
    };
    for (const Case& c : cases) {
        const TextHit hit = page.Hit(c.x, c.y);
        EXPECT_EQ(hit.place, c.place) << c.x << "," << c.y;
        EXPECT_EQ(hit.charStart, c.charStart) << c.x << "," << c.y;
    }
    // Above the body: the title line, whose places come before the body's.
    EXPECT_EQ(page.Hit(8, page.Line(0).Position + 1).place, EntryBegin(page.text.entry));
}

TEST(TextHit, VerticalPlacesGoDownColumnsRightToLeft)
{
    // A measure of 40 pixels: two two-byte characters a column, so 漢字かな
    // wraps into a second column left of the first.
    Page page("漢字かなまみ\n", true, 40);
    const LayoutLine& first = page.Line(1);
    const LayoutLine& second = page.Line(2);
    ASSERT_EQ(second.Began, LineBegan::Wrap);
    ASSERT_GT(first.Position, second.Position);
    const int client = page.layout.TotalExtent();  // no shift
    const int x1 = first.Position - 1;
    const int x2 = second.Position - 1;
    struct Case {
        int x, y;
        long long place, charStart;
    } cases[] = {
        {x1, 8, 0, 0},  {x1, 17, 0, 0},  {x1, 18, 3, 0},
        {x1, 28, 3, 3}, {x1, 38, 6, 3},  {x1, 90, 6, 3},  // below the column: its end
        {x2, 8, 6, 6},  {x2, 38, 12, 9},
    };
    for (const Case& c : cases) {
        const TextHit hit = page.Hit(c.x, c.y, client);
        EXPECT_EQ(hit.place, c.place) << c.x << "," << c.y;
        EXPECT_EQ(hit.charStart, c.charStart) << c.x << "," << c.y;
    }
    // A page narrower than the window stands against its right edge.
    const int wide = client + 100;
    EXPECT_EQ(page.Hit(x1 + 100, 28, wide).charStart, 3);
    EXPECT_EQ(page.Hit(x2 + 100, 28, wide).charStart, 9);
}

TEST(TextHit, RubyIsOneCharacterAndWordsKeepToOneKind)
{
    Page page("老婆は◆猫【ねこ】である。カタカナーと漢字々 Latin99 text、ＡＢ１２\n", false, 1000);
    const ContentsEntry& entry = page.text.entry;
    const LayoutLine& line = page.Line(1);
    const std::vector<CharCell> cells = LineCells(line, page.layout.Rules(), page.device, page.settings);
    // The ruby "猫" (20) under ねこ (2 x 20 in the ruby size) is one cell.
    const auto ruby = std::find_if(cells.begin(), cells.end(),
                                   [&](const CharCell& c) { return OffsetOf(entry, c.start) == page.text.At("猫"); });
    ASSERT_NE(ruby, cells.end());
    EXPECT_EQ(OffsetOf(entry, ruby->end), page.text.At("猫") + 3);
    struct Case {
        const char* at;
        const char* word;
    } cases[] = {
        {"婆", "老婆"},       {"は", "は"},         {"猫", "猫"},         {"で", "である"},
        {"。", "。"},         {"カ", "カタカナー"}, {"ー", "カタカナー"}, {"字", "漢字々"},
        {"Latin", "Latin99"}, {"text", "text"},     {"Ｂ", "ＡＢ１２"},
    };
    for (const Case& c : cases) {
        const long long at = page.text.At(c.at);
        const auto cell = std::find_if(cells.begin(), cells.end(),
                                       [&](const CharCell& cell) { return OffsetOf(entry, cell.start) == at; });
        ASSERT_NE(cell, cells.end()) << c.at;
        const TextHit hit = page.Hit(page.settings.Left + cell->begin + 1, line.Position + 1);
        ASSERT_EQ(hit.charStart, at) << c.at;
        const auto [start, end] = WordAt(page.layout.Lines(), hit, entry);
        EXPECT_EQ(start, page.text.At(c.word)) << c.at;
        EXPECT_EQ(CopiedText(entry, start, end), c.word == std::string("猫") ? "猫《ねこ》" : c.word) << c.at;
    }
}

TEST(TextHit, WordsGoOnAcrossWrappedLines)
{
    // 30 one-byte letters in a 200-pixel measure wrap; the word is the whole run.
    const std::string word(30, 'w');
    Page page("ab " + word + " cd\n", false, 200);
    ASSERT_GE(page.layout.Lines().size(), 3u);
    ASSERT_EQ(page.Line(2).Began, LineBegan::Wrap);
    const TextHit hit = page.Hit(page.settings.Left + 5, page.Line(2).Position + 1);
    ASSERT_NE(hit.charStart, kNoOffset);
    const auto [start, end] = WordAt(page.layout.Lines(), hit, page.text.entry);
    EXPECT_EQ(CopiedText(page.text.entry, start, end), word);
}

TEST(SelectionBoxes, OneBoxALineAcrossItsExtent)
{
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        Page page("漢字かなまみ\nab\n", vertical, 40);
        const LayoutLine& first = page.Line(1);
        const LayoutLine& second = page.Line(2);
        const PageBox all{-100000, -100000, 200000, 200000};
        // From 字 (the second character of the first line) to な: the end
        // of the first line and the whole second line.
        const auto boxes = SelectionBoxes(page.layout, page.device, page.settings, page.text.entry, page.text.At("字"),
                                          page.text.At("な") + 2, all, 0);
        ASSERT_EQ(boxes.size(), 2u);
        if (vertical) {
            EXPECT_EQ(boxes[0].x, first.Position - first.Extent);
            EXPECT_EQ(boxes[0].width, first.Extent);
            EXPECT_EQ(boxes[0].y, 8 + 20);
            EXPECT_EQ(boxes[0].height, 20);
            EXPECT_EQ(boxes[1].x, second.Position - second.Extent);
            EXPECT_EQ(boxes[1].y, 8);
            EXPECT_EQ(boxes[1].height, 40);
        } else {
            EXPECT_EQ(boxes[0].y, first.Position);
            EXPECT_EQ(boxes[0].height, first.Extent);
            EXPECT_EQ(boxes[0].x, 8 + 20);
            EXPECT_EQ(boxes[0].width, 20);
            EXPECT_EQ(boxes[1].y, second.Position);
            EXPECT_EQ(boxes[1].x, 8);
            EXPECT_EQ(boxes[1].width, 40);
        }
        // Lines out of view get no box.
        const PageBox none{-100000, -100000, 1, 1};
        EXPECT_TRUE(SelectionBoxes(page.layout, page.device, page.settings, page.text.entry, 0, 1000, none, 0).empty());
    }
}

// A page of many strides of lines, laid out at once or in steps (which in
// vertical writing shifts the columns), with line spacings that overlap
// lines or step back: the line found by position is the one a walk from
// the first line finds, and the selection's boxes are the ones of the lines
// in view.
TEST(LinesInView, FoundByPositionAsAWalkFindsThem)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += i % 7 == 3 ? "\n" : std::string("漢字かなまみ漢字かなまみab").substr(0, 3 + (i % 5) * 6) + "\n";
    Entry e(text);
    for (bool vertical : {false, true}) {
        for (int lineSpace : {150, 100, 30, 0, -60}) {
            for (bool steps : {false, true}) {
                SCOPED_TRACE(::testing::Message() << (vertical ? "vertical" : "horizontal") << " LineSpace "
                                                  << lineSpace << (steps ? " in steps" : " at once"));
                DisplaySettings settings{*CreateMeasuringDevice(), 1};
                FixedMetricsDevice device;
                settings.Vertical = vertical ? 1 : 0;
                settings.LineSpace = lineSpace;
                settings.WidthNormal = 40;
                settings.WidthMax = 64;
                BodyLayout layout;
                layout.AttachSettings(&settings);
                if (steps) {
                    ASSERT_TRUE(layout.BeginEntry(e.entry));
                    while (!layout.IsComplete())
                        ASSERT_TRUE(layout.LayOutMore(device, 64));
                } else {
                    ASSERT_TRUE(layout.LayOutEntry(e.entry, device));
                }
                ASSERT_GT(layout.Lines().size(), 4 * BodyLayout::kWalkStride);
                const long long shift = layout.PositionShift();
                auto reaches = [&](const LayoutLine& line, long long edge) {
                    return vertical ? line.Position + shift - line.Extent < edge
                                    : static_cast<long long>(line.Position) + line.Extent > edge;
                };
                const int total = layout.TotalExtent();
                for (int edge = -50; edge < total + 50; edge += 7) {
                    auto walked = layout.Lines().begin();
                    while (walked != layout.Lines().end() && !reaches(*walked, edge))
                        ++walked;
                    ASSERT_TRUE(layout.FirstLineReaching(edge) == walked) << "edge " << edge;
                }

                const PageBox all{-1000000, -1000000, 2000000, 2000000};
                const long long from = EntryBegin(e.entry);
                const long long to = EntryEnd(e.entry);
                const auto every = SelectionBoxes(layout, device, settings, e.entry, from, to, all,
                                                  layout.PositionShift());
                for (int low = -40; low < total; low += total / 9) {
                    const PageBox view = vertical ? PageBox{low, 0, 120, 100} : PageBox{0, low, 100, 120};
                    std::vector<int> expected;
                    for (const PageBox& box : every) {
                        const int a = vertical ? box.x : box.y;
                        const int b = a + (vertical ? box.width : box.height);
                        const int viewLow = vertical ? view.x : view.y;
                        if (b > viewLow && a < viewLow + 120)
                            expected.push_back(a);
                    }
                    std::vector<int> got;
                    for (const PageBox& box :
                         SelectionBoxes(layout, device, settings, e.entry, from, to, view, layout.PositionShift()))
                        got.push_back(vertical ? box.x : box.y);
                    EXPECT_EQ(got, expected) << "view from " << low;
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvex
