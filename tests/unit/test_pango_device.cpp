// The real device with the installed fonts: metrics, orientation, the width
// cache, odd font specs, and what actually lands on an image surface.
#include "layout/DisplaySettings.h"
#include "render/FaceCoverage.h"
#include "render/FontMap.h"
#include "render/PangoDevice.h"
#include "render/RealizedFont.h"
#include "layout/TextPainter.h"
#include "layout/TypesettingRules.h"

#include <cairo.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <string>

namespace orvex {
namespace {

// Tests write face names in UTF-8, while a FontSpec holds the bytes Utf8ToCp932 gives. An expected
// family therefore has to pass through here too, unless it is plain ASCII such as "Wingdings",
// which is the same in both encodings.
std::string Sjis(const char* utf8)
{
    return Utf8ToCp932(utf8);
}
// The pointer borrows the string's own buffer, so the string must outlive its use and stay
// unchanged. A temporary serves only within the expression that creates it.
const Byte* B(const std::string& s)
{
    return reinterpret_cast<const Byte*>(s.data());
}
// Counts bytes, not characters: "あ" gives 3. The device calls here take byte lengths, so this goes
// together with B() on the same string.
int N(const std::string& s)
{
    return static_cast<int>(s.size());
}
// The sign of `size` chooses its meaning: -24 asks for an em of 24 pixels, 30 for a cell 30 pixels
// high. Weight and slant keep the FontSpec defaults until the caller changes them.
FontSpec FontOf(const char* utf8Face, int size, bool vertical = false)
{
    FontSpec font;
    font.pixelSize = size;
    font.family = Sjis(utf8Face);
    font.vertical = vertical;
    return font;
}

// A device drawing in `font`.
std::unique_ptr<PangoDevice> DeviceWith(const FontSpec& font, int width = 64, int height = 64)
{
    auto device = CreateImageDevice(width, height);
    device->SetFont(font);
    return device;
}

// Reads one pixel of an image surface with 32-bit pixels. The coordinates are not checked, so
// callers stay within the surface's width and height.
std::uint32_t Pixel(cairo_surface_t* surface, int x, int y)
{
    // Cairo may still hold drawing back; without the flush the memory read below could be out of
    // date.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // The stride counts bytes, so the row is found on the byte pointer before the cast to 32-bit
    // pixels. The mask drops the top byte, which carries no colour, so results compare directly
    // with 0xRRGGBB values.
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

// Starts inside out, so the first pixel taken in by min and max sets all four sides. With both
// ends inclusive, columns 10 to 57 have a width of 48. Ask Empty() first: on the starting values
// the subtraction in Width() and Height() would overflow.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Bounds of every pixel that is not white.
Box InkBox(const PangoDevice& device)
{
    // Works only for a device on an image surface whose background is still white; on another
    // background the whole surface would count as ink. The surface is borrowed from the cairo
    // context and must not be destroyed here.
    cairo_surface_t* surface = cairo_get_target(device.Cairo());
    Box box;
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Pixel(surface, x, y) != 0xFFFFFF) {
                // Antialiased greys count as ink as well, so the box reaches out to the faintest
                // edge pixel. Tests that bound the ink leave room for that.
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The range is half open: `fromX` is looked at and `toX` is not, over the full height of the
// surface. As in InkBox, ink is whatever is not white.
bool InkInColumns(const PangoDevice& device, int fromX, int toX)
{
    cairo_surface_t* surface = cairo_get_target(device.Cairo());
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = fromX; x < toX; ++x)
            if (Pixel(surface, x, y) != 0xFFFFFF)
                return true;
    return false;
}

TEST(PangoDevice, DefaultStylesHaveSaneMetrics)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    const FontMetrics normal = settings.Styles[StyleKind::Normal].Metrics();
    EXPECT_GE(normal.height, 16);
    EXPECT_LE(normal.height, 20);
    EXPECT_EQ(normal.height, normal.ascent + normal.descent);
    EXPECT_TRUE(normal.scalable);
    EXPECT_GT(settings.Styles[StyleKind::Title].Metrics().height, normal.height);
    EXPECT_LT(settings.Styles[StyleKind::Ruby].Metrics().height, normal.height);

    // A negative height is the em size: a full-width character is that wide.
    auto device = DeviceWith(FontOf("ＭＳ 明朝", -24));
    std::string a = "あ";
    EXPECT_EQ(device->MeasureText(B(a), N(a)).width, 24);
    // A positive height is the cell height.
    auto cell = DeviceWith(FontOf("ＭＳ 明朝", 30));
    // The cell height is reached through a whole-pixel em, and ascent and descent are rounded as
    // well, so the result may miss the requested 30 by a pixel.
    EXPECT_NEAR(cell->CurrentMetrics().height, 30, 1);
}

// Ascent and descent in whole pixels as Pango's own metrics call gives them
// for `family` at `pixels` in the horizontal context.
std::pair<int, int> PangoAscentDescent(const std::string& family, const FontSpec& font, int pixels)
{
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    pango_font_description_set_weight(description, static_cast<PangoWeight>(font.weight));
    pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in Pango units for device pixels, so the resolution of the context does
    // not scale it as it would a size in points.
    pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
    PangoFont* loaded = pango_context_load_font(HorizontalTextContext(), description);
    pango_font_description_free(description);
    if (!loaded)
        return {0, 0};
    // Pango's metrics depend on the language they are asked for, so the reference names Japanese
    // explicitly instead of following the locale of the machine.
    PangoFontMetrics* metrics = pango_font_get_metrics(loaded, pango_language_from_string("ja"));
    // Ascent and descent are rounded to the nearest pixel one by one, not as a sum: 1536 units, or
    // 1.5 pixels, become 2. The expected cell height is thus the sum of two rounded numbers.
    std::pair<int, int> result{PANGO_PIXELS(pango_font_metrics_get_ascent(metrics)),
                               PANGO_PIXELS(pango_font_metrics_get_descent(metrics))};
    // The metrics and the loaded font are both references owned by this function; the numbers have
    // been copied out by now.
    pango_font_metrics_unref(metrics);
    g_object_unref(loaded);
    return result;
}

// Fonts read their ascent and descent from the face instead of Pango's
// metrics call, and scale cell heights by a ratio kept per face: both must
// give what the metrics call gives, at every size, weight and slant.
TEST(PangoDevice, MetricsMatchPangosOwnForEveryFaceAndSize)
{
    // Besides ordinary faces the list has an empty name, a name no font answers to and the symbol
    // family, so that fallback is compared as strictly as a direct match.
    const char* faces[] = {"ＭＳ 明朝", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝", "IPAGothic", "DejaVu Sans",
                           "",          "no such face",    kSymbolFamily};
    const int sizes[] = {-8, -16, -37, 8, 16, 22, 61};
    for (const char* face : faces) {
        for (int size : sizes) {
            for (int weight : {400, 700}) {
                for (bool italic : {false, true}) {
                    SCOPED_TRACE(std::string(face) + " " + std::to_string(size) + " " + std::to_string(weight) +
                                 (italic ? " italic" : ""));
                    FontSpec font = FontOf(face, size);
                    font.weight = weight;
                    font.italic = italic;
                    // Pango is given a generic family for the empty name, and the realised font
                    // has to come to the same metrics.
                    const std::string family = *face ? face : "sans-serif";
                    int em = -size;
                    // A positive size is a cell height, so the em is worked out from the face's
                    // proportions, taken at the largest size where whole-pixel rounding matters
                    // least. If ascent and descent there add up to 1.25 times kMaxPixelSize, a
                    // height of 61 gives 61 / 1.25 = 48.8, an em of 49. A negative size is the em
                    // itself and skips this.
                    if (size > 0) {
                        const auto [ascent, descent] = PangoAscentDescent(family, font, kMaxPixelSize);
                        em = static_cast<int>(
                            std::llround(static_cast<double>(size) * kMaxPixelSize / (ascent + descent)));
                    }
                    auto realised = RealizedFont::Realise(font);
                    EXPECT_EQ(realised->PixelSize(), em);
                    // The metrics are then compared at the derived em, not by scaling the large
                    // ones, since rounding at the small size can differ.
                    const auto [ascent, descent] = PangoAscentDescent(family, font, em);
                    EXPECT_EQ(realised->Metrics().ascent, ascent);
                    EXPECT_EQ(realised->Metrics().descent, descent);
                }
            }
        }
    }
}

// Drawing reads a one-line layout from its line and measuring shapes the
// text without a layout; both must agree with the whole layout's extents and
// baseline, in both orientations.
TEST(PangoDevice, LayoutLineAgreesWithTheWholeLayout)
{
    // The samples mix narrow and wide letters, full-width and half-width kana, brackets, dashes
    // and tabs. These differ in advance, in the face that supplies them and in how they stand in a
    // column.
    const char* texts[] = {
        "x", "W", "あ", "Orvex へようこそ", "漢字《かんじ》と ruby", "（丸括弧）、。", "ｱｲｳ123", "\t", "a\tb", "ー――…"};
    for (bool vertical : {false, true}) {
        for (const char* face : {"ＭＳ 明朝", "ＭＳ Ｐゴシック"}) {
            auto font = RealizedFont::Realise(FontOf(face, 22, vertical));
            for (const char* text : texts) {
                SCOPED_TRACE(std::string(face) + " " + text + (vertical ? " vertical" : ""));
                const std::string bytes = text;
                PangoLayout* layout = font->PrepareLayout(B(bytes), N(bytes), false);
                const LayoutBox box = MeasureLayout(layout);
                EXPECT_NE(box.line, nullptr);
                PangoRectangle logical;
                pango_layout_get_extents(layout, nullptr, &logical);
                // Here both sides are in Pango units, 1024 to a pixel. The second extents call
                // below overwrites `logical` with whole pixels, so the order of the checks
                // matters.
                EXPECT_EQ(box.x, logical.x);
                EXPECT_EQ(box.baseline, pango_layout_get_baseline(layout));
                pango_layout_get_pixel_extents(layout, nullptr, &logical);
                EXPECT_EQ(box.pixelWidth, logical.width);
                // Measuring shapes the text without a layout: the same width.
                EXPECT_EQ(font->Measure(B(bytes), N(bytes)).width, logical.width);
            }
        }
    }
}

// The fixed-pitch flag has to separate faces by their spacing. For a fixed face the average width
// must be that of a Latin letter and the maximum that of a full-width character; for proportional
// faces only the flag is checked.
TEST(PangoDevice, FixedPitchFollowsTheFaceSpacing)
{
    struct Case {
        const char* face;
        bool fixed;
    } cases[] = {
        {"ＭＳ 明朝", true},    {"ＭＳ ゴシック", true},    {"DejaVu Sans Mono", true},
        {"ＭＳ Ｐ明朝", false}, {"ＭＳ Ｐゴシック", false}, {"DejaVu Sans", false},
    };
    std::string one = "a";
    std::string two = "漢";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        auto device = DeviceWith(FontOf(c.face, 16));
        FontMetrics m = device->CurrentMetrics();
        EXPECT_EQ(m.fixedPitch, c.fixed);
        if (c.fixed) {
            EXPECT_EQ(m.averageCharWidth, device->MeasureText(B(one), 1).width);
            EXPECT_EQ(m.maxCharWidth, device->MeasureText(B(two), N(two)).width);
        }
    }
}

TEST(PangoDevice, VerticalSettingsOnRealFonts)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    // Set before SetBaseFont and RulesFor, which take the settings as they stand at the call.
    settings.Vertical = 1;
    auto device = CreateImageDevice(8, 8);
    TextPainter painter;
    painter.Begin(device.get());
    painter.SetBaseFont(settings.Styles[StyleKind::Normal].Font, settings, RulesFor(settings));
    EXPECT_EQ(painter.BaseFont.family, Sjis("ＭＳ 明朝"));
    EXPECT_TRUE(painter.BaseFont.vertical);
    EXPECT_EQ(painter.BaseRotated, 1);
    painter.ApplyRunStyle(kPlainStyle, settings);
    EXPECT_EQ(painter.CurrentAdvanceFromHeight, 0);  // outline fonts measure along the width
    EXPECT_EQ(painter.CurrentFixedPitch, 1);

    painter.ApplyRunStyle(RunStyleOf(StyleKind::BulletSymbol), settings);
    // The symbol style changes the family but has to keep the vertical orientation of the base
    // font.
    EXPECT_EQ(device->Font().family, "Wingdings");
    EXPECT_TRUE(device->Font().vertical);
    EXPECT_EQ(painter.CurrentRotated, 1);
    painter.End();
    // End() has to hand the device back with the font it had before Begin(), here the default one.
    EXPECT_EQ(device->Font(), FontSpec{});
}

// Each character is measured twice in a row and the whole text is gone through twice, so answers
// are compared both straight after the first measurement and after other characters have come
// between.
TEST(PangoDevice, WidthCacheAnswersAsMeasuringDid)
{
    auto device = DeviceWith(FontOf("ＭＳ Ｐゴシック", 16));
    std::string text = "Wi漢字かなｶﾅ、。!";
    for (int round = 0; round < 2; ++round) {
        std::string widths;
        for (int i = 0; i < N(text);) {
            // The text is 27 bytes long but holds 11 characters; stepping by the character's own
            // length keeps each call from starting inside one.
            int length = Utf8CharLength(B(text) + i, B(text) + N(text));
            TextExtent first = device->MeasureText(B(text) + i, length);
            TextExtent again = device->MeasureText(B(text) + i, length);
            EXPECT_EQ(first.width, again.width);
            EXPECT_EQ(first.height, again.height);
            EXPECT_GT(first.width, 0);
            i += length;
        }
    }
    // A new device drawing in the same font shares the measured widths.
    auto other = DeviceWith(FontOf("ＭＳ Ｐゴシック", 16));
    EXPECT_EQ(other->MeasureText(B(text), 1).width, device->MeasureText(B(text), 1).width);
    // No bytes, or no text at all, measures as zero width even when a length is given.
    EXPECT_EQ(device->MeasureText(B(text), 0).width, 0);
    EXPECT_EQ(device->MeasureText(nullptr, 3).width, 0);
}

TEST(PangoDevice, ControlBytesStayOnOneLine)
{
    auto device = DeviceWith(FontOf("ＭＳ 明朝", 16));
    // The length is given because the other string holds a zero byte: built from the literal alone
    // it would end after "a\nb", three bytes instead of five.
    const std::string spaced("a b c", 5);
    const std::string controls("a\nb\0c", 5);
    EXPECT_EQ(device->MeasureText(B(controls), 5).width, device->MeasureText(B(spaced), 5).width);
    // A height of one cell shows that the newline did not start a second line. Equal widths show
    // that a control byte takes the room of a space.
    EXPECT_EQ(device->MeasureText(B(controls), 5).height, device->CurrentMetrics().height);
    device->ShowText(0, 0, B(controls), 5);
}

// Runs every mix of 8 heights, 6 names and 3 weights, 144 fonts in all. INT_MIN is there because
// its negation does not fit in an int, so a size cannot simply be negated before it is bounded.
TEST(PangoDevice, OddFontSpecsAreSafe)
{
    const int heights[] = {0, 1, -1, 5000, -5000, INT_MAX, INT_MIN, INT_MIN + 1};
    const char* faces[] = {"", "@", "Wingdings", "no such face at all", "\xFF\xFF\x81", "\x82"};
    const int weights[] = {0, -1, 99999};
    std::string text = "あa";
    for (int height : heights)
        for (const char* face : faces)
            for (int weight : weights) {
                SCOPED_TRACE(std::to_string(height) + " " + face + " " + std::to_string(weight));
                FontSpec font;
                font.pixelSize = height;
                font.weight = weight;
                // Assigned as raw bytes, not through FontOf, so the malformed names reach the
                // device unchanged. "\x82", for one, is the first half of a CP932 character with
                // nothing after it.
                font.family = face;
                auto device = DeviceWith(font, 16, 16);
                FontMetrics m = device->CurrentMetrics();
                EXPECT_GE(m.height, kMinPixelSize);
                // The cell may be higher than the em, because ascent and descent together can
                // exceed it; hence twice the largest pixel size as the limit.
                EXPECT_LE(m.height, 2 * kMaxPixelSize);
                EXPECT_GE(device->MeasureText(B(text), N(text)).width, 0);
                device->ShowText(0, 0, B(text), N(text));
            }
    // The stored height stays what it was; only the realised size is bounded.
    EXPECT_EQ(RealizedFont::Realise(FontOf("ＭＳ 明朝", INT_MIN))->PixelSize(), kMaxPixelSize);
    // A height of 0 stands for the default cell height, so both specs must realise to the same
    // metrics.
    EXPECT_EQ(RealizedFont::Realise(FontOf("ＭＳ 明朝", 0))->Metrics().height,
              RealizedFont::Realise(FontOf("ＭＳ 明朝", kDefaultCellHeight))->Metrics().height);
}

// The markers are single bytes in the symbol face's own encoding, and "\xD8" followed by a space
// is not even valid UTF-8. They have to be turned into Unicode symbols before Pango sees them.
TEST(PangoDevice, SymbolFaceShowsItsMarkersAsSymbols)
{
    std::string markers[] = {"l ", "\xD8 "};
    for (const std::string& marker : markers) {
        std::shared_ptr<RealizedFont> font = RealizedFont::Realise(FontOf("Wingdings", -16));
        PangoLayout* layout = font->PrepareLayout(B(marker), N(marker), false);
        // Pango draws a box for a character it has no glyph for. That would also leave ink, so the
        // ink check below could not tell it from a symbol.
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
        const char* text = pango_layout_get_text(layout);
        EXPECT_TRUE(std::strcmp(text, "\u25CF ") == 0 || std::strcmp(text, "\u27A2 ") == 0) << text;
        auto device = DeviceWith(FontOf("Wingdings", -16), 40, 30);
        device->ShowText(4, 4, B(marker), N(marker));
        EXPECT_FALSE(InkBox(*device).Empty());
    }
}

TEST(PangoDevice, VerticalTextRunsDownLeftOfTheReferencePoint)
{
    std::string text = "「あ」";
    FontSpec font = FontOf("ＭＳ 明朝", -16, true);
    auto device = DeviceWith(font, 60, 90);
    TextExtent extent = device->MeasureText(B(text), N(text));
    // Three characters of an em of 16 pixels give 3 * 16 = 48. In vertical writing the width of an
    // extent runs along the column.
    EXPECT_EQ(extent.width, 48);  // three upright full-width characters along the column
    device->ShowText(40, 10, B(text), N(text));
    Box ink = InkBox(*device);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GT(ink.Height(), ink.Width() * 3 / 2);  // a tall column
    // The reference point is the column's top right corner: the ink stays left of x = 40 by at
    // most one cell height, and runs down from y = 10 to at most 58.
    EXPECT_LE(ink.right, 40);
    EXPECT_GE(ink.left, 40 - device->CurrentMetrics().height);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + 48);

    // The same text in a horizontal font has the reference point at its top left instead, so the
    // ink lies right of and below it and is wider than high.
    auto horizontal = DeviceWith(FontOf("ＭＳ 明朝", -16), 90, 60);
    horizontal->ShowText(10, 20, B(text), N(text));
    Box flat = InkBox(*horizontal);
    EXPECT_GT(flat.Width(), flat.Height() * 3 / 2);
    EXPECT_GE(flat.left, 10);
    EXPECT_GE(flat.top, 20);
}

TEST(PangoDevice, SpacedTextPlacesEachCharacterAtItsAdvance)
{
    std::string text = "ああ";
    // The array runs parallel to the bytes, so each three-byte character takes three entries with
    // the advance in the first.
    const int advances[] = {40, 0, 0, 40, 0, 0};  // one for each byte, 0 after a first byte
    auto device = DeviceWith(FontOf("ＭＳ 明朝", -16), 100, 30);
    device->ShowSpacedText(4, 4, B(text), N(text), advances);
    // The first character covers 4 to 20 and the second begins at 4 + 40 = 44, ending at 60.
    // Columns 20 and 60 are left unchecked, as an antialiased edge may fall there.
    EXPECT_TRUE(InkInColumns(*device, 4, 20));
    EXPECT_FALSE(InkInColumns(*device, 21, 44));
    EXPECT_TRUE(InkInColumns(*device, 44, 60));
    EXPECT_FALSE(InkInColumns(*device, 61, 100));
}

// Horizontal text is drawn from its shaped glyphs instead of its layout:
// pixel for pixel what drawing the layout gives, cell filling included.
TEST(PangoDevice, ShapedTextDrawsAsItsLayoutDoes)
{
    const char* texts[] = {"Orvex へようこそ", "漢字《かんじ》と ruby、（丸括弧）。", "ｱｲｳ123 W", "ー――…●◆"};
    for (const char* face : {"ＭＳ 明朝", "ＭＳ Ｐゴシック", "DejaVu Sans"}) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(face) + " " + text);
            const std::string bytes = text;
            const FontSpec spec = FontOf(face, 19);
            auto device = DeviceWith(spec, 400, 40);
            device->SetTextColor(Rgb(20, 40, 60));
            device->ShowText(3, 5, B(bytes), N(bytes));

            // The same text drawn through its whole layout.
            auto font = RealizedFont::Realise(spec);
            // The reference is painted by hand on a surface of the same size and format, starting
            // from white like the device's own, so that any differing pixel comes from the text.
            cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 40);
            cairo_t* cr = cairo_create(expected);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            PangoLayout* layout = font->PrepareLayout(B(bytes), N(bytes), false);
            PangoRectangle logical;
            pango_layout_get_pixel_extents(layout, nullptr, &logical);
            // Moves the origin to the point given to ShowText, so the cell and the baseline below
            // can be given relative to the text.
            cairo_translate(cr, 3, 5);
            cairo_rectangle(cr, 0, 0, logical.width, font->Metrics().height);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 20 / 255.0, 40 / 255.0, 60 / 255.0);
            // A fallback face in the text can push the layout's baseline below the font's own. The
            // layout is moved by the difference so that text sits on the font's baseline: with 16
            // for the font and 18 for the layout it is drawn from y = -2.
            cairo_move_to(cr, 0, font->Baseline() - PANGO_PIXELS(pango_layout_get_baseline(layout)));
            pango_cairo_show_layout(cr, layout);
            // The context is finished with before the pixels are read. The surface has its own
            // reference and lives on until it is destroyed after the comparison.
            cairo_destroy(cr);
            cairo_surface_flush(expected);

            // Borrowed from the device, so unlike `expected` it is not destroyed here.
            cairo_surface_t* drawn = cairo_get_target(device->Cairo());
            cairo_surface_flush(drawn);
            int differing = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 400; ++x)
                    differing += Pixel(drawn, x, y) != Pixel(expected, x, y);
            EXPECT_EQ(differing, 0);
            cairo_surface_destroy(expected);
        }
    }
}

// Characters no installed face has (measured on this machine's faces): an
// Egyptian hieroglyph and a Yi syllable.
const char* const kFaceless[] = {"\U00013000", "\uA000"};

TEST(FaceCoverage, OnlyCharactersNoFaceHasAreCounted)
{
    // Checks the premise first: where an installed face does have one of these characters, the
    // counts below would mean nothing, so the test stops with a message naming it.
    for (const char* c : kFaceless) {
        int length = 0;
        ASSERT_FALSE(AnyFaceHas(Utf8CharAt(B(c), B(c) + std::strlen(c), length))) << "a face now has " << c;
    }
    const struct {
        const char* text;
        std::size_t faceless;
    } cases[] = {
        {"", 0},
        {"plain", 0},
        {"𠮷野家で𩸽を食べた。剝がす。Søren, Dvořák 😀", 0},  // outside Shift-JIS, but some face has them
        {"a\U00013000b\uA000\U00013000", 3},
        {"葛\U000E0100 a\u200Db\uFE0F", 0},  // a variation selector and a joiner are never drawn alone
        {"\xFF\xE3\x81", 0},                 // not UTF-8: drawn as U+FFFD, which faces have
    };
    for (const auto& c : cases) {
        // Occurrences are counted, not distinct characters: the string with U+13000 twice and
        // U+A000 once gives 3.
        EXPECT_EQ(CountFaceless(c.text), c.faceless) << c.text;
        std::string replaced = c.text;
        // The result tells whether anything was replaced. Counting again afterwards must give 0,
        // which also requires that some face has the replacement mark itself.
        EXPECT_EQ(ReplaceFaceless(replaced), c.faceless > 0) << c.text;
        EXPECT_EQ(CountFaceless(replaced), 0u) << c.text;
    }
    std::string mixed = "a\U00013000b\uA000";
    ReplaceFaceless(mixed);
    // One mark stands for one character, whatever its length in bytes: U+13000 takes four bytes
    // and the mark three, so the string shrinks from 9 bytes to 8.
    EXPECT_EQ(mixed, "a〓b〓");
}

TEST(PangoDevice, ACharacterNoFaceHasIsDrawnAndMeasuredAsTheGetaMark)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const FontSpec spec = FontOf("ＭＳ 明朝", 24, vertical);
        const std::string faceless = std::string("字") + kFaceless[0] + "a" + kFaceless[1];
        const std::string geta = "字〓a〓";
        auto drawn = DeviceWith(spec, 160, 160);
        auto expected = DeviceWith(spec, 160, 160);
        EXPECT_EQ(drawn->MeasureText(B(faceless), N(faceless)).width, expected->MeasureText(B(geta), N(geta)).width);
        // Starting at x = 60 leaves room both ways: a column goes left from there, while a row of
        // four characters of up to about 24 pixels goes right to 60 + 96 = 156, within the 160.
        drawn->ShowText(60, 20, B(faceless), N(faceless));
        expected->ShowText(60, 20, B(geta), N(geta));
        // Each character alone, as the layout measures them.
        EXPECT_EQ(drawn->MeasureText(B(std::string(kFaceless[0])), N(std::string(kFaceless[0]))).width,
                  expected->MeasureText(B(std::string("〓")), 3).width);
        cairo_surface_t* a = cairo_get_target(drawn->Cairo());
        cairo_surface_t* b = cairo_get_target(expected->Cairo());
        int differing = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x)
                differing += Pixel(a, x, y) != Pixel(b, x, y);
        EXPECT_EQ(differing, 0);
        // Two blank surfaces would be equal too, so the comparison counts only if something was
        // drawn.
        EXPECT_FALSE(InkBox(*drawn).Empty());
    }
}

TEST(PangoDevice, ColourBackgroundAndPictures)
{
    std::string text = "漢漢";
    auto device = CreateImageDevice(100, 80);
    cairo_t* cr = device->Cairo();
    // A blue page tells the two modes apart: a filled cell shows up as white, which neither the
    // page nor the green text can produce.
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    FontSpec bold = FontOf("ＭＳ ゴシック", -32);
    bold.weight = 700;
    device->SetFont(bold);
    device->SetTextColor(Rgb(0, 128, 0));
    // The call returns the setting it replaces: true at first, then false when the background is
    // switched on again below.
    EXPECT_TRUE(device->SetTextBackground(false));  // a fresh device fills the cell
    device->ShowText(0, 0, B(text), N(text));
    cairo_surface_t* surface = cairo_get_target(cr);
    bool green = false, white = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Only a pixel fully covered by a stroke has the pure text colour, as edges blend with
            // the page. The large bold face makes sure of strokes thick enough.
            green |= Pixel(surface, x, y) == 0x008000;
            white |= Pixel(surface, x, y) == 0xFFFFFF;
        }
    EXPECT_TRUE(green);
    EXPECT_FALSE(white);
    EXPECT_FALSE(device->SetTextBackground(true));
    device->ShowText(0, 40, B(text), N(text));
    EXPECT_EQ(Pixel(surface, 1, 41), 0xFFFFFFu);  // the cell is filled white behind the text

    GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 3, 2);
    // The fill value is read as red, green, blue, alpha, so this is red, while Pixel() gives
    // 0xRRGGBB. The picture is 3 by 2 pixels without an alpha channel.
    gdk_pixbuf_fill(picture, 0xFF000000);
    device->DrawPixbuf(picture, 90, 70);
    device->DrawPixbuf(picture, 90, 70);  // drawn again from the kept surface
    EXPECT_EQ(Pixel(surface, 90, 70), 0xFF0000u);
    EXPECT_EQ(Pixel(surface, 92, 71), 0xFF0000u);
    // Drawn at (90, 70), the picture covers columns 90 to 92 and rows 70 to 71. Column 93 and row
    // 72 are the first outside it and must still be blue.
    EXPECT_EQ(Pixel(surface, 93, 70), 0x0000FFu);
    EXPECT_EQ(Pixel(surface, 90, 72), 0x0000FFu);
    // The test holds its own reference to the picture and gives it up only after both draws.
    g_object_unref(picture);
}

TEST(PangoDevice, SetFontChangesTheCurrentFont)
{
    auto device = CreateImageDevice(8, 8);
    EXPECT_EQ(device->Font(), FontSpec{});
    const int defaultHeight = device->CurrentMetrics().height;
    device->SetFont(FontOf("ＭＳ 明朝", 40));
    EXPECT_EQ(device->Font(), FontOf("ＭＳ 明朝", 40));
    EXPECT_NEAR(device->CurrentMetrics().height, 40, 1);
    // Going back to the default font must bring its metrics back too, not leave those of the 40
    // pixel font in place.
    device->SetFont(FontSpec{});
    EXPECT_EQ(device->CurrentMetrics().height, defaultHeight);
}

// Draws a few lines both ways into /tmp for a person to look at.
TEST(PangoDevice, RendersSampleLinesToPng)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    const char* lines[] = {"縦書き「かな」、漢字。ー", "Latin text 123 と日本語", "ｶﾀｶﾅ（括弧）…"};
    for (int vertical = 0; vertical < 2; ++vertical) {
        // The same settings object serves both passes, so the orientation is changed before the
        // painter takes its base font from it.
        settings.Vertical = vertical;
        auto device = vertical ? CreateImageDevice(150, 260) : CreateImageDevice(260, 150);
        TextPainter painter;
        painter.Begin(device.get());
        painter.SetBaseFont(settings.Styles[StyleKind::Normal].Font, settings, RulesFor(settings));
        int across = 10;
        for (int i = 0; i < 3; ++i) {
            // The middle line is drawn as a link, so the picture shows that style beside plain
            // text.
            painter.ApplyRunStyle(i == 1 ? (kPlainStyle | kLink) : kPlainStyle, settings);
            std::string text = std::string(lines[i]);
            // `across` is the distance from the starting edge. Lines stand at y = 10, 40 and 70
            // when horizontal; columns go leftward from the right, at x = 130, 100 and 70. The
            // bullet takes the fourth place.
            if (vertical)
                device->ShowText(140 - across, 10, B(text), N(text));
            else
                device->ShowText(10, across, B(text), N(text));
            across += 30;
        }
        painter.ApplyRunStyle(RunStyleOf(StyleKind::BulletSymbol), settings);
        std::string bullet = "l ";
        if (vertical)
            device->ShowText(140 - across, 10, B(bullet), N(bullet));
        else
            device->ShowText(10, across, B(bullet), N(bullet));
        painter.End();
        std::string path = vertical ? "/tmp/orvex-render-vertical.png" : "/tmp/orvex-render-horizontal.png";
        EXPECT_TRUE(device->WritePng(path));
        EXPECT_FALSE(InkBox(*device).Empty());
    }
}

}  // namespace
}  // namespace orvex
