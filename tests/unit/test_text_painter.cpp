/*
 * Checks how a TextPainter turns run styles into font, underline and colour on a drawing device,
 * and what it puts back afterwards. The tests build settings with known faces and sizes, begin a
 * painter with the Normal font as its base, apply run styles, then compare the device's state with
 * the painter's own record of it. Begin and SetBaseFont come before any ApplyRunStyle, and the
 * device has to outlive the painter, whose destructor still writes to it. The device has fixed
 * metrics, so the expected numbers are exact.
 */
#include "layout/DisplaySettings.h"
#include "render/PangoDevice.h"
#include "render/FixedMetricsDevice.h"
#include "layout/TextPainter.h"
#include "layout/TypesettingRules.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace orvex {
namespace {

// Settings with faces the fixed device understands: "Mono" makes a face
// fixed pitch, "Bitmap" makes it not scalable.
DisplaySettings MakeSettings(bool vertical)
{
    DisplaySettings settings{*CreateMeasuringDevice(), true};
    // Both tables follow the order of the style kinds, which is also the low digit of a run style:
    // 3 gives BulletFace with -15, 5 gives RubyFace with 12.
    const StyleTable<const char*> faces = {"TitleFace", "SubFace",  "NormalFace", "BulletFace",
                                           "MonoFace",  "RubyFace", "Wingdings",  "Wingdings"};
    const StyleTable<int> heights = {22, 20, 16, -15, 16, 12, 16, 16};
    for (const StyleKind style : AllStyleKinds()) {
        FontSpec& font = settings.Styles[style].Font;
        // Clears whatever the constructor set, so italic and vertical hold their defaults and the
        // tests can compare whole FontSpecs.
        font = FontSpec{};
        font.pixelSize = heights[style];
        font.weight = 300;  // the painter sets 400 or 700 itself
        font.family = faces[style];
    }
    settings.Vertical = vertical;
    return settings;
}

// A fixed device that counts the fonts measured on it.
struct CountingDevice : FixedMetricsDevice {
    FontMetrics CurrentMetrics() override
    {
        // Counts first, then passes the call on, so the painter gets the same metrics as from the
        // plain fixed device.
        ++measured;
        return FixedMetricsDevice::CurrentMetrics();
    }
    int measured = 0;
};

// Begins the painter on the device with the Normal style as base font.
void BeginWithBase(TextPainter& painter, PaintDevice& device, const DisplaySettings& settings)
{
    painter.Begin(&device);
    painter.SetBaseFont(settings.Styles[StyleKind::Normal].Font, settings, RulesFor(settings));
}

// A run style and the device state it has to produce; size keeps the sign given in the settings.
struct RunCase {
    RunStyle style;
    int size;
    const char* face;
    int weight;
    bool italic;
    bool underline;
    Rgb color;
};

TEST(TextPainter, RunStylesTakeTheirOwnFontUnderlineAndColour)
{
    // The low digit picks the kind and the higher bits add to it: 0x63 is Bullet (3) with italic
    // and underline (0x60), and 0x102 is Normal (2) as a link (0x100), underlined and green.
    const RunCase cases[] = {
        {0x10, 22, "TitleFace", 700, false, false, Rgb(0, 0, 0)},     // Title, bold
        {0x12, 16, "NormalFace", 700, false, false, Rgb(0, 0, 0)},    // Normal, bold: not the base font
        {0x102, 16, "NormalFace", 400, false, true, Rgb(0, 128, 0)},  // Normal, link
        {0x82, 16, "NormalFace", 400, false, false, Rgb(0, 0, 0)},    // Normal, emphasis
        {0x63, -15, "BulletFace", 400, true, true, Rgb(0, 0, 0)},     // Bullet, italic, underline
        {0x5, 12, "RubyFace", 400, false, false, Rgb(0, 0, 0)},       // the ruby word
        {0x0F, 16, "NormalFace", 400, false, false, Rgb(0, 0, 0)},    // no such kind: Normal
    };
    DisplaySettings settings = MakeSettings(0);
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.style);
        // A new device and painter for each case, so no font or underline carries over from the
        // one before.
        FixedMetricsDevice device;
        TextPainter painter;
        BeginWithBase(painter, device, settings);
        painter.ApplyRunStyle(c.style, settings);
        const FontSpec& font = device.Font();
        EXPECT_EQ(font, painter.CurrentFont);
        EXPECT_EQ(font.pixelSize, c.size);
        EXPECT_EQ(font.family, c.face);
        EXPECT_EQ(font.weight, c.weight);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_FALSE(font.vertical);
        EXPECT_EQ(device.Underline(), c.underline);
        EXPECT_EQ(device.TextColor(), c.color);
        // A negative pixel size still measures as a positive height: Bullet's -15 gives 15.
        EXPECT_EQ(painter.CurrentMetrics.height, std::abs(c.size));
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
    // Starting from the settings' font and changing only 300 to 400 makes the comparison fail if
    // any other field differs.
    FontSpec expected = settings.Styles[StyleKind::Normal].Font;
    expected.weight = 400;
    EXPECT_EQ(device.Font(), expected);
}

TEST(TextPainter, VerticalSettingsGiveVerticalFontsOfTheSameFaces)
{
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated);
        DisplaySettings settings = MakeSettings(rotated);
        FixedMetricsDevice device;
        TextPainter painter;
        BeginWithBase(painter, device, settings);
        // Vertical writing keeps the family name as it is; only the vertical flag tells the two
        // fonts apart.
        EXPECT_EQ(painter.BaseFont.family, "NormalFace");
        EXPECT_EQ(painter.BaseFont.vertical, rotated);
        EXPECT_EQ(painter.BaseRotated, rotated);
        painter.ApplyRunStyle(0x10, settings);
        EXPECT_EQ(device.Font().family, "TitleFace");
        EXPECT_EQ(device.Font().vertical, rotated);
        EXPECT_EQ(painter.CurrentRotated, rotated);
        painter.ApplyRunStyle(kPlainStyle, settings);
        EXPECT_EQ(device.Font(), painter.BaseFont);
    }
}

TEST(TextPainter, PlainWordBringsBackTheBaseFontAndItsFlags)
{
    DisplaySettings settings = MakeSettings(0);
    settings.Styles[StyleKind::Mono].Font.family = "MonoFace";
    CountingDevice device;
    TextPainter painter;
    BeginWithBase(painter, device, settings);
    // The base font is current, and measured, only from the first plain word.
    EXPECT_EQ(device.Font(), FontSpec{});
    EXPECT_EQ(device.measured, 0);

    painter.ApplyRunStyle(0x100 | RunStyleOf(StyleKind::Mono), settings);  // a link: underlined
    EXPECT_EQ(painter.CurrentFixedPitch, 1);
    EXPECT_TRUE(device.Underline());
    painter.ApplyRunStyle(kPlainStyle, settings);
    EXPECT_EQ(device.Font(), painter.BaseFont);
    EXPECT_FALSE(device.Underline());
    EXPECT_EQ(device.TextColor(), Rgb(0, 0, 0));
    // The flag has to fall back with the font, or plain words would still count as fixed pitch
    // after a Mono run.
    EXPECT_EQ(painter.CurrentFixedPitch, 0);
    EXPECT_EQ(painter.CurrentMetrics.height, 16);
    EXPECT_EQ(device.measured, 2);  // the link's font, then the base font
    painter.ApplyRunStyle(0x100 | RunStyleOf(StyleKind::Mono), settings);
    painter.ApplyRunStyle(kPlainStyle, settings);
    // The second link is measured again, taking the count from 2 to 3, while the plain word reuses
    // the base metrics kept from its first use.
    EXPECT_EQ(device.measured, 3);  // the base font once only
    EXPECT_EQ(painter.CurrentMetrics.height, 16);
}

TEST(TextPainter, EndAndTheDestructorGiveTheDeviceBackItsFont)
{
    DisplaySettings settings = MakeSettings(0);
    const FontSpec before{"Before", -9, 400, false, false};
    // With -1 no style is applied, so the painter ends without having selected a font of its own.
    for (int last : {-1, int(kPlainStyle), 0x102}) {  // none, plain, an underlined link
        for (bool destroy : {false, true}) {
            SCOPED_TRACE(testing::Message() << last << " " << destroy);
            FixedMetricsDevice device;
            device.SetFont(before);
            {
                // The inner scope destroys the painter before the checks. With destroy set, the
                // destructor alone restores the font; otherwise it runs after End and must leave
                // the restored font alone.
                TextPainter painter;
                BeginWithBase(painter, device, settings);
                if (last >= 0)
                    painter.ApplyRunStyle(static_cast<RunStyle>(last), settings);
                if (!destroy)
                    painter.End();
            }
            EXPECT_EQ(device.Font(), before);
            EXPECT_FALSE(device.Underline());
        }
    }
}

TEST(TextPainter, RotatedFontWithoutOutlinesTakesAdvanceFromHeight)
{
    DisplaySettings settings = MakeSettings(1);
    settings.Styles[StyleKind::Normal].Font.family = "BitmapFace";
    FixedMetricsDevice device;
    TextPainter painter;
    BeginWithBase(painter, device, settings);
    painter.ApplyRunStyle(kPlainStyle, settings);
    // Set only when the font is both vertical and not scalable, which "BitmapFace" in vertical
    // settings is.
    EXPECT_EQ(painter.CurrentAdvanceFromHeight, 1);
    painter.ApplyRunStyle(RunStyleOf(StyleKind::Title), settings);
    EXPECT_EQ(painter.CurrentAdvanceFromHeight, 0);  // TitleFace is scalable
    painter.ApplyRunStyle(kPlainStyle, settings);
    // The flag returns with the base font, although Title cleared it in between.
    EXPECT_EQ(painter.CurrentAdvanceFromHeight, 1);
    // Measuring goes to the device's current font.
    const Byte text[] = {0x82, 0xA0, 'a'};
    TextExtent extent = painter.MeasureText(text, 3);
    // The length along the text arrives as the height here, 30 rather than the font size of 16,
    // which is why the painter keeps the flag checked above.
    EXPECT_EQ(extent.height, 30);  // the turned extent of this kind of font
}

}  // namespace
}  // namespace orvex
