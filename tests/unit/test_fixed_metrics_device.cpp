// The deterministic test device: its metrics rules, its current font and its
// record of drawing calls.
#include "render/FixedMetricsDevice.h"

#include "layout/CharWidth.h"

#include <cstring>

#include <gtest/gtest.h>

namespace orvex {
namespace {

const Byte* B(const char* s)
{
    return reinterpret_cast<const Byte*>(s);
}

FontSpec Font(const char* family, int size, bool vertical = false)
{
    // Fields not set here keep their defaults, so two calls with the same arguments give equal
    // specs.
    FontSpec f;
    f.family = family;
    f.pixelSize = size;
    f.vertical = vertical;
    return f;
}

TEST(FixedMetricsDevice, MetricsFollowTheFaceAndSize)
{
    struct Row {
        const char* face;
        int size;
        int height;
        bool fixedPitch;
        bool scalable;
    } rows[] = {
        {"Serif", 0, 16, false, true},      {"Serif", -24, 24, false, true},     {"Serif", 18, 18, false, true},
        {"Sans Mono", -12, 12, true, true}, {"Bitmap Mono", 0, 16, true, false}, {"Bitmap", 0, 16, false, false},
    };
    for (const Row& r : rows) {
        FontMetrics m = FixedMetricsDevice::MetricsOf(Font(r.face, r.size));
        EXPECT_EQ(m.height, r.height) << r.face << " " << r.size;
        EXPECT_EQ(m.ascent + m.descent, r.height);
        EXPECT_EQ(m.fixedPitch, r.fixedPitch) << r.face;
        EXPECT_EQ(m.scalable, r.scalable) << r.face;
        EXPECT_EQ(m.averageCharWidth, 10);
        EXPECT_EQ(m.maxCharWidth, 20);
    }
}

TEST(FixedMetricsDevice, MeasuresTenAndTwentyAndTurnsVerticalBitmapFonts)
{
    FixedMetricsDevice dev;
    EXPECT_EQ(dev.CurrentMetrics().height, 16);  // a fresh device: the default font
    dev.SetFont(Font("Serif", -20));
    EXPECT_EQ(dev.Font(), Font("Serif", -20));
    // "a", "あ" (82 A0), a lone lead byte at the end counts as one byte.
    TextExtent e = dev.MeasureText(B("a\x82\xa0"
                                     "b\x82"),
                                   5);
    EXPECT_EQ(e.width, 10 + 20 + 10 + 10);
    EXPECT_EQ(e.height, 20);
    EXPECT_EQ(dev.MeasureText(B("\x82\xa0"), 1).width, 10);  // cut in the middle

    dev.SetFont(Font("Serif", -20, true));
    EXPECT_EQ(dev.MeasureText(B("ab"), 2).width, 20);  // scalable: along in width
    dev.SetFont(Font("Bitmap", -20, true));
    e = dev.MeasureText(B("ab"), 2);
    EXPECT_EQ(e.width, 20);  // the height
    EXPECT_EQ(e.height, 20);
    e = dev.MeasureText(B("abc"), 3);
    EXPECT_EQ(e.height, 30);  // along in height
}

// The narrow cell is what Shift-JIS writes in one byte and any narrow
// character it lacks (accented Latin letters take no wide cell); what it
// writes in two bytes and East Asian wide characters take the wide one.
TEST(FixedMetricsDevice, CharactersShiftJisLacksTakeTheirOwnWidth)
{
    struct Row {
        const char* text;
        int width;
    } rows[] = {
        {"a", 10},  {"ｱ", 10}, {"é", 10}, {"ø", 10},  {"ř", 10},  {"ü", 10},  {"Søren", 50},
        {"あ", 20}, {"α", 20}, {"Д", 20}, {"ａ", 20}, {"剝", 20}, {"𠮷", 20}, {"〓", 20},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FixedMetricsDevice::FixedWidth(B(r.text), static_cast<int>(std::strlen(r.text))), r.width) << r.text;
        int length = 0;
        const char32_t c = Utf8CharAt(B(r.text), B(r.text) + std::strlen(r.text), length);
        if (std::strlen(r.text) == static_cast<std::size_t>(length)) {
            EXPECT_EQ(IsNarrowCell(c), r.width == 10) << r.text;
        }
    }
}

TEST(FixedMetricsDevice, RecordsDrawingCalls)
{
    FixedMetricsDevice dev;
    dev.SetFont(Font("Face", -18));
    dev.SetTextColor(Rgb(0, 128, 0));
    dev.SetUnderline(true);
    EXPECT_TRUE(dev.SetTextBackground(false));  // a fresh device fills
    dev.ShowText(3, 4, B("abc"), 2);
    const int advances[] = {22, 0, 11};
    EXPECT_FALSE(dev.SetTextBackground(true));
    dev.SetUnderline(false);
    dev.ShowSpacedText(5, 6, B("\x82\xa0x"), 3, advances);
    dev.SetFont(FontSpec{});

    ASSERT_EQ(dev.Calls().size(), 2u);
    const auto& t = dev.Calls()[0];
    EXPECT_EQ(t.kind, FixedMetricsDevice::CallKind::ShowText);
    EXPECT_EQ(t.x, 3);
    EXPECT_EQ(t.y, 4);
    EXPECT_EQ(t.bytes, "ab");
    EXPECT_EQ(t.color, Rgb(0, 128, 0));
    EXPECT_FALSE(t.filled);
    EXPECT_TRUE(t.underline);
    EXPECT_EQ(t.font, Font("Face", -18));
    const auto& e = dev.Calls()[1];
    EXPECT_EQ(e.kind, FixedMetricsDevice::CallKind::ShowSpacedText);
    EXPECT_EQ(e.advances, (std::vector<int>{22, 0, 11}));
    EXPECT_TRUE(e.filled);
    EXPECT_FALSE(e.underline);
}

}  // namespace
}  // namespace orvex
