#include "layout/DisplaySettings.h"
#include "render/FixedMetricsDevice.h"
#include "layout/TextPainter.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace orvex {
namespace {

// Settings with faces the fixed device understands: "Mono" makes a face
// fixed pitch, "Bitmap" makes it not TrueType.
DisplaySettings MakeSettings(int vertical)
{
    DisplaySettings settings{1};
    const char* faces[kStyleCount] = {"TitleFace", "SubFace", "NormalFace", "BulletFace",
                                      "MonoFace", "RubyFace", "Wingdings", "Wingdings"};
    const int heights[kStyleCount] = {22, 20, 16, -15, 16, 12, 16, 16};
    for (int style = 0; style < kStyleCount; ++style) {
        LogFont& font = settings.Styles[style].Font;
        font = LogFont{};
        font.lfHeight = heights[style];
        font.lfWeight = 300;  // the painter sets 400 or 700 itself
        SetFaceName(font, faces[style]);
        settings.Styles[style].Metrics.tmCharSet = kShiftJisCharSet;
    }
    settings.Vertical = vertical;
    return settings;
}

std::string Face(const LogFont& font) { return std::string(font.lfFaceName, strnlen(font.lfFaceName, 32)); }

// Begins the painter on the device with the Normal style as base font.
void BeginWithBase(TextPainter& painter, PaintDevice& device, const DisplaySettings& settings)
{
    painter.Begin(&device);
    painter.SetBaseFont(settings.Styles[Normal].Font, settings);
}

struct RunCase {
    RunStyle style;
    int height;
    const char* face;
    int weight;
    int italic;
    int underline;
    std::uint32_t color;
};

TEST(TextPainter, RunStylesRealiseTheirOwnFontAndColour)
{
    const RunCase cases[] = {
        {0x10, 22, "TitleFace", 700, 0, 0, Rgb(0, 0, 0)},     // Title, bold
        {0x12, 16, "NormalFace", 700, 0, 0, Rgb(0, 0, 0)},    // Normal, bold: not the base font
        {0x102, 16, "NormalFace", 400, 0, 1, Rgb(0, 128, 0)}, // Normal, link
        {0x82, 16, "NormalFace", 400, 0, 0, Rgb(0, 0, 0)},    // Normal, emphasis
        {0x63, -15, "BulletFace", 400, 1, 1, Rgb(0, 0, 0)},   // Bullet, italic, underline
        {0x5, 12, "RubyFace", 400, 0, 0, Rgb(0, 0, 0)},       // the ruby word
        {0x0F, 16, "NormalFace", 400, 0, 0, Rgb(0, 0, 0)},    // no such kind: Normal
    };
    DisplaySettings settings = MakeSettings(0);
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.style);
        FixedMetricsDevice device;
        TextPainter painter;
        BeginWithBase(painter, device, settings);
        painter.ApplyRunStyle(c.style, settings);
        ASSERT_NE(painter.CurrentFont, 0u);
        EXPECT_NE(painter.CurrentFont, painter.BaseFont);
        EXPECT_EQ(device.SelectedFont(), painter.CurrentFont);
        const LogFont* font = device.FontOf(painter.CurrentFont);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->lfHeight, c.height);
        EXPECT_EQ(Face(*font), c.face);
        EXPECT_EQ(font->lfWeight, c.weight);
        EXPECT_EQ(font->lfItalic, c.italic);
        EXPECT_EQ(font->lfUnderline, c.underline);
        EXPECT_EQ(font->lfEscapement, 0);
        EXPECT_EQ(device.TextColor(), c.color);
        EXPECT_EQ(painter.CurrentMetrics.tmHeight, std::abs(c.height));
        EXPECT_EQ(painter.CurrentRotated, 0);
    }
}

TEST(TextPainter, EmphasisFontDiffersFromNormalOnlyInWeight)
{
    DisplaySettings settings = MakeSettings(0);
    FixedMetricsDevice device;
    TextPainter painter;
    BeginWithBase(painter, device, settings);
    painter.ApplyRunStyle(0x82, settings);
    LogFont expected = settings.Styles[Normal].Font;
    expected.lfWeight = 400;
    EXPECT_EQ(std::memcmp(device.FontOf(painter.CurrentFont), &expected, sizeof expected), 0);
}

TEST(TextPainter, VerticalFaceRuleFollowsTheMeasuredCharacterSet)
{
    DisplaySettings settings = MakeSettings(1);
    {
        FixedMetricsDevice device;
        TextPainter painter;
        BeginWithBase(painter, device, settings);
        EXPECT_EQ(Face(painter.BaseLogFont), "@NormalFace");
        EXPECT_EQ(painter.BaseLogFont.lfEscapement, 2700);
        EXPECT_EQ(painter.BaseLogFont.lfOrientation, 2700);
        EXPECT_EQ(painter.BaseRotated, 1);
        // A run takes its own style's character set.
        settings.Styles[Title].Metrics.tmCharSet = 1;
        painter.ApplyRunStyle(0x10, settings);
        const LogFont* title = device.FontOf(painter.CurrentFont);
        EXPECT_EQ(Face(*title), "TitleFace");
        EXPECT_EQ(title->lfEscapement, 2700);
        EXPECT_EQ(painter.CurrentRotated, 1);
    }
    settings.Styles[Normal].Metrics.tmCharSet = 0;
    FixedMetricsDevice device;
    TextPainter painter;
    BeginWithBase(painter, device, settings);
    EXPECT_EQ(Face(painter.BaseLogFont), "NormalFace");
    EXPECT_EQ(painter.BaseLogFont.lfEscapement, 2700);
}

TEST(TextPainter, VerticalFaceIsCutToTheFaceField)
{
    LogFont font;
    SetFaceName(font, "0123456789012345678901234567890");  // 31 bytes, the most the field holds
    TextPainter::ApplyVerticalFaceRule(font, kShiftJisCharSet);
    EXPECT_EQ(Face(font), "@012345678901234567890123456789");
    EXPECT_EQ(font.lfFaceName[31], '\0');
}

TEST(TextPainter, PlainWordBringsBackTheBaseFontAndItsFlags)
{
    DisplaySettings settings = MakeSettings(0);
    SetFaceName(settings.Styles[Mono].Font, "MonoFace");
    FixedMetricsDevice device;
    TextPainter painter;
    BeginWithBase(painter, device, settings);
    EXPECT_EQ(painter.CurrentFont, 0u);  // the base font is current only after the plain word
    EXPECT_EQ(painter.BaseFixedPitch, 0);

    painter.ApplyRunStyle(Mono, settings);
    EXPECT_EQ(painter.CurrentFixedPitch, 1);
    painter.ApplyRunStyle(kPlainStyle, settings);
    EXPECT_EQ(painter.CurrentFont, painter.BaseFont);
    EXPECT_EQ(device.SelectedFont(), painter.BaseFont);
    EXPECT_EQ(painter.CurrentFixedPitch, painter.BaseFixedPitch);
    EXPECT_EQ(painter.CurrentMetrics.tmHeight, painter.BaseMetrics.tmHeight);
    EXPECT_EQ(device.LiveFonts(), 1);  // the Mono font is gone
    int created = device.CreatedFonts();
    painter.ApplyRunStyle(kPlainStyle, settings);
    EXPECT_EQ(device.CreatedFonts(), created);  // the plain word realises nothing
}

TEST(TextPainter, EveryNonPlainRunRealisesAFontAndEndDeletesThemAll)
{
    DisplaySettings settings = MakeSettings(0);
    FixedMetricsDevice device;
    FontHandle before = device.SelectedFont();
    {
        TextPainter painter;
        BeginWithBase(painter, device, settings);
        painter.ApplyRunStyle(0x12, settings);
        painter.ApplyRunStyle(0x12, settings);
        EXPECT_EQ(device.CreatedFonts(), 3);
        EXPECT_EQ(device.LiveFonts(), 2);  // base + the current run's
        painter.End();
    }
    EXPECT_EQ(device.LiveFonts(), 0);
    EXPECT_EQ(device.BadDeletes(), 0);
    EXPECT_EQ(device.SelectedFont(), before);
}

TEST(TextPainter, EndDeletesTheBaseFontOnce)
{
    DisplaySettings settings = MakeSettings(0);
    for (bool plain : {false, true}) {
        FixedMetricsDevice device;
        TextPainter painter;
        BeginWithBase(painter, device, settings);
        if (plain)
            painter.ApplyRunStyle(kPlainStyle, settings);
        painter.End();
        EXPECT_EQ(device.CreatedFonts(), 1);
        EXPECT_EQ(device.LiveFonts(), 0);
        EXPECT_EQ(device.BadDeletes(), 0);
        EXPECT_EQ(device.SelectedFont(), FixedMetricsDevice::kStockFont);
    }
}

TEST(TextPainter, DestructorEndsAPainterLeftOpen)
{
    DisplaySettings settings = MakeSettings(0);
    FixedMetricsDevice device;
    {
        TextPainter painter;
        BeginWithBase(painter, device, settings);
        painter.ApplyRunStyle(0x40 | Sub, settings);
    }
    EXPECT_EQ(device.LiveFonts(), 0);
    EXPECT_EQ(device.BadDeletes(), 0);
}

TEST(TextPainter, RotatedFontWithoutOutlinesTakesAdvanceFromHeight)
{
    DisplaySettings settings = MakeSettings(1);
    SetFaceName(settings.Styles[Normal].Font, "BitmapFace");
    FixedMetricsDevice device;
    TextPainter painter;
    BeginWithBase(painter, device, settings);
    EXPECT_EQ(painter.BaseAdvanceFromHeight, 1);
    painter.ApplyRunStyle(Title, settings);
    EXPECT_EQ(painter.CurrentAdvanceFromHeight, 0);  // TitleFace is TrueType
    painter.ApplyRunStyle(kPlainStyle, settings);
    EXPECT_EQ(painter.CurrentAdvanceFromHeight, 1);
    // Measuring goes to the device's selected font.
    const Byte text[] = {0x82, 0xA0, 'a'};
    TextExtent extent = painter.MeasureText(text, 3);
    EXPECT_EQ(extent.cy, 30);  // the turned extent of this kind of font
}

}  // namespace
}  // namespace orvex
