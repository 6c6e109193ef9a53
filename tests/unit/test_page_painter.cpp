// Painting the visible lines of a page, on the recording device.
#include "layout/BodyLayout.h"
#include "render/PangoDevice.h"
#include "layout/DisplaySettings.h"
#include "render/FixedMetricsDevice.h"
#include "render/PagePainter.h"
#include "layout/LineImage.h"
#include "layout/PageTheme.h"
#include "layout/TextPainter.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orvex {
namespace {

const Byte kText[] = "ab";

// `count` text lines of `extent`, each with one run "ab", placed.
void FillLines(BodyLayout& layout, int count, int extent)
{
    for (int i = 0; i < count; ++i) {
        layout.Lines().emplace_back();
        LayoutLine& line = layout.Lines().back();
        line.Extent = extent;
        line.Offset = i % 2 ? 10 : 0;
        line.Runs.AddCharRun(kPlainStyle, kText, 2, 20);
    }
    layout.AssignPositions();
}

std::vector<int> Drawn(const FixedMetricsDevice& device, bool x)
{
    std::vector<int> at;
    for (const auto& call : device.Calls())
        at.push_back(x ? call.x : call.y);
    return at;
}

TEST(PagePainter, DrawsTheVisibleLinesAndTwoOnEachSide)
{
    DisplaySettings settings{*CreateMeasuringDevice(), 1};
    BodyLayout layout;
    layout.AttachSettings(&settings);
    FillLines(layout, 100, 16);  // positions 8, 32, 56, ...
    FixedMetricsDevice device;
    // Page y 240 to 340 shows the lines at 248 ... 320; drawn from 200 to 368.
    PaintPage(device, layout, settings, PageView{0, 240, 400, 100});
    EXPECT_EQ(Drawn(device, false), (std::vector<int>{200, 224, 248, 272, 296, 320, 344, 368}));
    // Each at the left margin plus its offset.
    EXPECT_EQ(device.Calls()[0].x, 8);
    EXPECT_EQ(device.Calls()[1].x, 18);
    EXPECT_EQ(device.Font(), FontSpec{});  // the painter gave the device back its font
}

TEST(PagePainter, NarrowVerticalPageLiesAgainstTheRightEdge)
{
    DisplaySettings settings{*CreateMeasuringDevice(), 1};
    settings.Vertical = 1;
    settings.LineSpace = 100;
    BodyLayout layout;
    layout.AttachSettings(&settings);
    FillLines(layout, 4, 71);  // TotalExtent 8 + 8 + 284 = 300
    ASSERT_EQ(layout.TotalExtent(), 300);
    EXPECT_EQ(PageShift(layout, settings, 400), 100);
    EXPECT_EQ(PageShift(layout, settings, 200), 0);
    FixedMetricsDevice device;
    PaintPage(device, layout, settings, PageView{0, 0, 400, 300});
    // The first column's right edge at T - Right + shift.
    EXPECT_EQ(Drawn(device, true), (std::vector<int>{392, 321, 250, 179}));
    EXPECT_EQ(Drawn(device, false), (std::vector<int>{8, 18, 8, 18}));
}

TEST(PagePainter, WideVerticalPageIsDrawnFromTheScrolledColumns)
{
    DisplaySettings settings{*CreateMeasuringDevice(), 1};
    settings.Vertical = 1;
    BodyLayout layout;
    layout.AttachSettings(&settings);
    FillLines(layout, 200, 16);  // 4816 wide, columns 24 apart
    const int total = layout.TotalExtent();
    ASSERT_EQ(total, 16 + 200 * 24);
    FixedMetricsDevice device;
    // Scrolled to the right end: page x 4416 to 4816.
    PaintPage(device, layout, settings, PageView{total - 400, 0, 400, 300});
    const std::vector<int> xs = Drawn(device, true);
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs.front(), total - 8);
    EXPECT_LT(xs.back(), total - 400);
    EXPECT_GE(xs.back(), total - 400 - 2 * 24);
}

// A picture of a fixed size that draws as a picture call at its corner.
class SizedImage : public LineImage {
public:
    SizedImage(int width, int height) : m_width(width), m_height(height) {}
    void Size(int& width, int& height) const override
    {
        width = m_width;
        height = m_height;
    }
    void Draw(TextPainter& painter, int x, int y) const override { painter.Device->DrawPixbuf(nullptr, x, y); }

private:
    int m_width;
    int m_height;
};

// Two pictures that touch: both frames come before both pictures, so that
// no frame covers the other picture's edge, and each frame lies around its
// picture's place, in the theme's frame colour.
TEST(PagePainter, PicturesAreFramedBeforeAnyIsDrawn)
{
    for (int vertical : {0, 1}) {
        DisplaySettings settings{*CreateMeasuringDevice(), 1};
        settings.Vertical = vertical;
        settings.Theme = static_cast<int>(PageTheme::Dark);
        BodyLayout layout;
        layout.AttachSettings(&settings);
        auto image = std::make_shared<SizedImage>(30, 20);
        for (int i = 0; i < 2; ++i) {
            layout.Lines().emplace_back();
            LayoutLine& line = layout.Lines().back();
            line.SetImage(image);
            line.Began = LineBegan::Image;
            line.Extent = vertical ? 30 : 20;
        }
        layout.AssignPositions();
        FixedMetricsDevice device;
        const int total = layout.TotalExtent();
        PaintPage(device, layout, settings, PageView{0, 0, std::max(400, total), 300});
        const auto& calls = device.Calls();
        ASSERT_EQ(calls.size(), 4u) << "vertical " << vertical;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(calls[i].kind, FixedMetricsDevice::CallKind::Frame) << "vertical " << vertical;
            EXPECT_EQ(calls[2 + i].kind, FixedMetricsDevice::CallKind::Picture) << "vertical " << vertical;
            EXPECT_EQ(calls[i].x, calls[2 + i].x) << "vertical " << vertical;
            EXPECT_EQ(calls[i].y, calls[2 + i].y) << "vertical " << vertical;
            EXPECT_EQ(calls[i].width, 30);
            EXPECT_EQ(calls[i].height, 20);
            EXPECT_EQ(calls[i].color, ColoursOf(settings.Theme).frame);
        }
        // They touch: the second starts where the first ends.
        if (vertical)
            EXPECT_EQ(calls[2].x - calls[3].x, 30);
        else
            EXPECT_EQ(calls[3].y - calls[2].y, 20);
    }
}

// Under the classic rules text is drawn on filled cells: they take the
// page's colour, so a dark or sepia page shows no light boxes behind it.
TEST(PagePainter, ClassicTextCellsTakeThePageColour)
{
    for (PageTheme theme : {PageTheme::Light, PageTheme::Sepia, PageTheme::Dark}) {
        DisplaySettings settings{*CreateMeasuringDevice(), 1};
        settings.Classic = 1;
        settings.Theme = static_cast<int>(theme);
        BodyLayout layout;
        layout.AttachSettings(&settings);
        FillLines(layout, 3, 20);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
        cairo_t* cr = cairo_create(surface);
        {
            PangoDevice device(cr);
            FillPageColour(device, settings);
            PaintPage(device, layout, settings, PageView{0, 0, 200, 100});
        }
        cairo_surface_flush(surface);
        const ThemeColours colours = ColoursOf(settings.Theme);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        int page = 0;
        int lighter = 0;  // pixels lighter than both the page and the text
        auto brightness = [](Rgb rgb) { return rgb.red + rgb.green + rgb.blue; };
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const Rgb rgb = Rgb::FromPixel(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]);
                page += rgb == colours.page;
                lighter += brightness(rgb) > std::max(brightness(colours.page), brightness(colours.text));
            }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        EXPECT_GT(page, 200 * 100 / 2) << static_cast<int>(theme);
        EXPECT_EQ(lighter, 0) << static_cast<int>(theme);
    }
}

}  // namespace
}  // namespace orvex
