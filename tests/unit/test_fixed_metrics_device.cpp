// The deterministic test device: its metrics rules, its font handles and its
// record of drawing calls.
#include "render/FixedMetricsDevice.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

const Byte* B(const char* s) { return reinterpret_cast<const Byte*>(s); }

LogFont Font(const char* face, int height, int escapement = 0)
{
    LogFont f;
    SetFaceName(f, face);
    f.lfHeight = height;
    f.lfEscapement = escapement;
    return f;
}

TEST(FixedMetricsDevice, MetricsFollowTheFaceAndSize)
{
    struct Row {
        const char* face;
        int height;
        int tmHeight;
        int pitch;
    } rows[] = {
        {"Serif", 0, 16, kPitchVariable | kPitchTrueType},
        {"Serif", -24, 24, kPitchVariable | kPitchTrueType},
        {"Serif", 18, 18, kPitchVariable | kPitchTrueType},
        {"Sans Mono", -12, 12, kPitchTrueType},
        {"Bitmap Mono", 0, 16, 0},
        {"Bitmap", 0, 16, kPitchVariable},
    };
    for (const Row& r : rows) {
        TextMetrics m = FixedMetricsDevice::MetricsOf(Font(r.face, r.height));
        EXPECT_EQ(m.tmHeight, r.tmHeight) << r.face << " " << r.height;
        EXPECT_EQ(m.tmAscent + m.tmDescent, r.tmHeight);
        EXPECT_EQ(m.tmPitchAndFamily, r.pitch) << r.face;
        EXPECT_EQ(m.tmAveCharWidth, 10);
        EXPECT_EQ(m.tmMaxCharWidth, 20);
        EXPECT_EQ(m.tmCharSet, 128);
    }
}

TEST(FixedMetricsDevice, MeasuresTenAndTwentyAndTurnsRotatedBitmapFonts)
{
    FixedMetricsDevice dev;
    dev.SelectFont(dev.CreateFont(Font("Serif", -20)));
    // "a", "あ" (82 A0), a lone lead byte at the end counts as one byte.
    TextExtent e = dev.MeasureText(B("a\x82\xa0" "b\x82"), 5);
    EXPECT_EQ(e.cx, 10 + 20 + 10 + 10);
    EXPECT_EQ(e.cy, 20);
    EXPECT_EQ(dev.MeasureText(B("\x82\xa0"), 1).cx, 10);  // cut in the middle

    dev.SelectFont(dev.CreateFont(Font("Serif", -20, 2700)));
    EXPECT_EQ(dev.MeasureText(B("ab"), 2).cx, 20);  // TrueType: along in cx
    dev.SelectFont(dev.CreateFont(Font("Bitmap", -20, 2700)));
    e = dev.MeasureText(B("ab"), 2);
    EXPECT_EQ(e.cx, 20);  // the height
    EXPECT_EQ(e.cy, 20);
    e = dev.MeasureText(B("abc"), 3);
    EXPECT_EQ(e.cy, 30);  // along in cy
}

TEST(FixedMetricsDevice, FontHandlesAndSelection)
{
    FixedMetricsDevice dev;
    EXPECT_EQ(dev.SelectedFont(), dev.StockFont());
    EXPECT_EQ(dev.GetTextMetrics().tmHeight, 16);
    FontHandle a = dev.CreateFont(Font("A", -12));
    FontHandle b = dev.CreateFont(Font("B", -14));
    EXPECT_NE(a, b);
    EXPECT_EQ(dev.LiveFonts(), 2);
    EXPECT_STREQ(dev.FontOf(b)->lfFaceName, "B");

    EXPECT_EQ(dev.SelectFont(a), dev.StockFont());
    EXPECT_EQ(dev.GetTextMetrics().tmHeight, 12);
    EXPECT_EQ(dev.SelectFont(999), 0u);  // unknown: refused
    EXPECT_EQ(dev.SelectedFont(), a);

    dev.DeleteFont(a);  // selected: refused
    dev.DeleteFont(dev.StockFont());
    EXPECT_EQ(dev.BadDeletes(), 2);
    dev.DeleteFont(b);
    dev.DeleteFont(b);  // twice
    EXPECT_EQ(dev.BadDeletes(), 3);
    EXPECT_EQ(dev.FontOf(b), nullptr);
    EXPECT_EQ(dev.LiveFonts(), 1);
    EXPECT_EQ(dev.CreatedFonts(), 2);
}

TEST(FixedMetricsDevice, RecordsDrawingCalls)
{
    FixedMetricsDevice dev;
    FontHandle f = dev.CreateFont(Font("Face", -18));
    dev.SelectFont(f);
    dev.SetTextColor(Rgb(0, 128, 0));
    EXPECT_EQ(dev.SetBkMode(kTransparent), kOpaque);
    dev.TextOut(3, 4, B("abc"), 2);
    const int advances[] = {22, 0, 11};
    dev.SetBkMode(kOpaque);
    dev.ExtTextOut(5, 6, B("\x82\xa0x"), 3, advances);
    dev.SelectFont(dev.StockFont());
    dev.DeleteFont(f);

    ASSERT_EQ(dev.Calls().size(), 2u);
    const auto& t = dev.Calls()[0];
    EXPECT_EQ(t.kind, FixedMetricsDevice::kTextOut);
    EXPECT_EQ(t.x, 3);
    EXPECT_EQ(t.y, 4);
    EXPECT_EQ(t.bytes, "ab");
    EXPECT_EQ(t.color, Rgb(0, 128, 0));
    EXPECT_EQ(t.bkMode, kTransparent);
    EXPECT_EQ(t.font, f);
    EXPECT_EQ(t.logFont.lfHeight, -18);  // still known after the delete
    const auto& e = dev.Calls()[1];
    EXPECT_EQ(e.kind, FixedMetricsDevice::kExtTextOut);
    EXPECT_EQ(e.advances, (std::vector<int>{22, 0, 11}));
    EXPECT_EQ(e.bkMode, kOpaque);
}

}  // namespace
}  // namespace orvex
