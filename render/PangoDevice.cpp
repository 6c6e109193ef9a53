/*
 * Draws text, pictures, frames and rectangles into a cairo context and measures text through
 * realised fonts. SetFont only records the font; the first measuring or drawing call after a
 * change resolves it, and later calls share the result. The text-showing calls all end in one
 * routine, which draws shaped glyphs directly where it can and goes through the shared Pango
 * layout otherwise. Drawing calls save and restore the cairo state, so a colour or transform set
 * for one does not reach the next.
 */
#include "render/PangoDevice.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pangocairo.h>

namespace orvex {

namespace {

constexpr int kMaxSurfaceSide = 32767;  // cairo's limit for image surfaces
constexpr const char kSurfaceKey[] = "orvex-cairo-surface";

void SetSourceRgb(cairo_t* cr, Rgb colour)
{
    cairo_set_source_rgb(cr, colour.Red(), colour.Green(), colour.Blue());
}

// The picture as a cairo surface (premultiplied ARGB), made once per pixbuf
// and kept with it, so repainting a picture does not convert it again.
cairo_surface_t* SurfaceOf(GdkPixbuf* picture)
{
    // The pixbuf owns the cached surface, so callers borrow it and must not destroy it.
    if (auto* cached = static_cast<cairo_surface_t*>(g_object_get_data(G_OBJECT(picture), kSurfaceKey)))
        return cached;
    int width = gdk_pixbuf_get_width(picture);
    int height = gdk_pixbuf_get_height(picture);
    int channels = gdk_pixbuf_get_n_channels(picture);
    bool alpha = gdk_pixbuf_get_has_alpha(picture);
    // The loop below reads one byte per sample and, with alpha, a fourth channel. Other layouts
    // give null, and DrawPixbuf then draws nothing.
    if (gdk_pixbuf_get_bits_per_sample(picture) != 8 || channels < (alpha ? 4 : 3))
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width,
                                                          height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // On failure cairo returns an error surface rather than null, and it is released like any
        // other.
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    const guchar* source = gdk_pixbuf_read_pixels(picture);
    int sourceStride = gdk_pixbuf_get_rowstride(picture);
    unsigned char* target = cairo_image_surface_get_data(surface);
    int targetStride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row) {
        // Rows are found by stride, not by width times channels, because both buffers may pad
        // their rows. The cast keeps the offset of a late row from overflowing int.
        const guchar* s = source + static_cast<std::size_t>(row) * sourceStride;
        auto* t = reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(row) * targetStride);
        for (int col = 0; col < width; ++col, s += channels) {
            std::uint32_t a = alpha ? s[3] : 0xFF;
            // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101,
            // where plain division gives 100. At alpha 255 the colour is unchanged.
            auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            t[col] = a << 24 | premultiply(s[0]) << 16 | premultiply(s[1]) << 8 | premultiply(s[2]);
        }
    }
    // Cairo must be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(surface);
    // Ownership passes to the pixbuf, which destroys the surface when it is itself finalised or
    // the key is set again. The surface is a copy, so later changes to the pixbuf's pixels would
    // not show.
    g_object_set_data_full(G_OBJECT(picture), kSurfaceKey, surface,
                           reinterpret_cast<GDestroyNotify>(cairo_surface_destroy));
    return surface;
}

// The metrics a PangoDevice gives for `font`, from the shared realised fonts.
FontMetrics RealisedMetrics(const FontSpec& font)
{
    return RealizedFont::Realise(font)->Metrics();
}

}  // namespace

// The device takes a reference of its own, so the caller may drop its reference straight after
// construction.
PangoDevice::PangoDevice(cairo_t* cr) : m_cairo(cairo_reference(cr))
{
}

PangoDevice::~PangoDevice()
{
    cairo_destroy(m_cairo);
}

bool PangoDevice::WritePng(const std::string& path) const
{
    // The target is borrowed from the context and is not destroyed here.
    cairo_surface_t* target = cairo_get_target(m_cairo);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_surface_flush(target);
    return cairo_surface_write_to_png(target, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

RealizedFont& PangoDevice::Realised()
{
    if (!m_font)
        m_font = RealizedFont::Realise(m_spec);
    return *m_font;
}

void PangoDevice::SetFont(const FontSpec& font)
{
    // Setting the same font again keeps the realised one and saves a lookup.
    if (font == m_spec)
        return;
    m_spec = font;
    m_font.reset();
}

FontMetrics PangoDevice::CurrentMetrics()
{
    return Realised().Metrics();
}

FontMeasure PangoDevice::Measure() const
{
    // A plain function that needs no device, so the result stays usable after this device is gone.
    return &RealisedMetrics;
}

TextExtent PangoDevice::MeasureText(const Byte* bytes, int count)
{
    return Realised().Measure(bytes, count);
}

void PangoDevice::ShowText(int x, int y, const Byte* bytes, int count)
{
    if (bytes && count > 0)
        DrawText(x, y, bytes, count);
}

// `advances` has one entry per byte, and a character moves the pen by the sum over its bytes. With
// advances 8, 6, 5, 5 for a one-byte and a three-byte character, the second is drawn at offset 8
// and the pen ends at 24.
void PangoDevice::ShowSpacedText(int x, int y, const Byte* bytes, int count, const int* advances)
{
    if (!advances) {
        ShowText(x, y, bytes, count);
        return;
    }
    if (!bytes || count <= 0)
        return;
    bool vertical = Realised().Vertical();
    int offset = 0;
    for (int i = 0; i < count;) {
        const int length = Utf8CharLength(bytes + i, bytes + count);
        DrawText(vertical ? x : x + offset, vertical ? y + offset : y, bytes + i, length);
        for (int k = 0; k < length; ++k)
            offset += advances[i + k];
        i += length;
    }
}

void PangoDevice::ShowScaledText(int x, int y, const Byte* bytes, int count, double scale)
{
    if (!bytes || count <= 0)
        return;
    // Written as a negation so that NaN also falls to unscaled drawing.
    if (!(scale > 0 && scale < 1)) {
        DrawText(x, y, bytes, count);
        return;
    }
    cairo_save(m_cairo);
    // Moving the origin first keeps the start at x. Scaling alone by 0.5 would put text meant for
    // x 100 at 50.
    cairo_translate(m_cairo, x, y);
    cairo_scale(m_cairo, scale, 1);
    DrawText(0, 0, bytes, count);
    cairo_restore(m_cairo);
}

// The point is the top-left corner of horizontal text and the top-right corner of a vertical
// column. Callers have already ruled out null or empty text.
void PangoDevice::DrawText(int x, int y, const Byte* bytes, int count)
{
    RealizedFont& font = Realised();
    // Horizontal plain text in one face is drawn from its shaped glyphs;
    // vertical and underlined text, text with fallback faces, and what only
    // a layout places, through the layout.
    ShapedLine shaped;
    // For vertical or underlined text `shaped` stays empty and invalid, which selects the layout
    // below.
    if (!font.Vertical() && !m_underline)
        shaped = font.Shape(bytes, count);
    const bool drawShaped = shaped.Valid() && shaped.SameFont();
    PangoLayout* layout = nullptr;
    LayoutBox box;
    if (drawShaped) {
        box.baseline = shaped.Baseline();
        // The upper bound leaves room for the rounding-up inside PANGO_PIXELS_CEIL, which could
        // otherwise overflow int.
        box.pixelWidth = PANGO_PIXELS_CEIL(static_cast<int>(std::clamp<long long>(shaped.Width(), 0, INT_MAX / 2)));
    } else {
        // This layout is shared by all fonts of the same orientation, and box.line points into it.
        // Nothing may prepare another text in it before the drawing below is done.
        layout = font.PrepareLayout(bytes, count, m_underline);
        box = MeasureLayout(layout);
    }
    // Keep the font's own baseline even where fallback glyphs make the
    // layout's line taller.
    int shift = font.Baseline() - PANGO_PIXELS(box.baseline);
    cairo_save(m_cairo);
    cairo_translate(m_cairo, x, y);
    if (font.Vertical())
        cairo_rotate(m_cairo, M_PI / 2);  // text runs down, cells lie left of x
    // The background goes down before the glyphs, or it would cover them. Its height is the font's
    // own, even where fallback glyphs make the line taller.
    if (m_filledBackground) {
        cairo_rectangle(m_cairo, 0, 0, box.pixelWidth, font.Metrics().height);
        SetSourceRgb(m_cairo, m_pageColor);
        cairo_fill(m_cairo);
    }
    SetSourceRgb(m_cairo, m_textColor);
    if (drawShaped) {
        // Cairo wants the baseline here, not the top. With a font baseline of 14 and a box
        // baseline of 17 pixels, shift is -3 and the pen lands on 14.
        cairo_move_to(m_cairo, 0, shift + static_cast<double>(box.baseline) / PANGO_SCALE);
        shaped.Draw(m_cairo);
    } else if (box.line) {
        // Where drawing the whole layout puts its line: at the line's x, on
        // the baseline.
        cairo_move_to(m_cairo, static_cast<double>(box.x) / PANGO_SCALE,
                      shift + static_cast<double>(box.baseline) / PANGO_SCALE);
        pango_cairo_show_layout_line(m_cairo, box.line);
    } else {
        // Reached for several lines or right-to-left text. Showing a whole layout starts from its
        // top-left corner, so only the shift is applied, not the baseline.
        cairo_move_to(m_cairo, 0, shift);
        pango_cairo_show_layout(m_cairo, layout);
    }
    cairo_restore(m_cairo);
}

void PangoDevice::SetTextColor(Rgb colour)
{
    m_textColor = colour;
}

bool PangoDevice::SetTextBackground(bool filled)
{
    // Returns the previous setting, so a caller can put it back afterwards.
    return std::exchange(m_filledBackground, filled);
}

void PangoDevice::DrawPixbuf(GdkPixbuf* picture, int x, int y)
{
    if (!picture)
        return;
    cairo_surface_t* surface = SurfaceOf(picture);
    if (!surface)
        return;
    cairo_save(m_cairo);
    // The surface's origin is placed at (x, y), the same corner as the rectangle, so the picture
    // is drawn unscaled.
    cairo_set_source_surface(m_cairo, surface, x, y);
    cairo_rectangle(m_cairo, x, y, gdk_pixbuf_get_width(picture), gdk_pixbuf_get_height(picture));
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void PangoDevice::DrawFrame(int x, int y, int width, int height, Rgb colour)
{
    // An empty size must stop here, since the added pixel below would still give it a visible
    // outline.
    if (width <= 0 || height <= 0)
        return;
    cairo_save(m_cairo);
    SetSourceRgb(m_cairo, colour);
    // Through the centres of the pixels around the rectangle.
    cairo_set_line_width(m_cairo, 1);
    // For x 10 and width 4 the sides run at 9.5 and 14.5, colouring pixels 9 and 14 and leaving
    // the picture's 10 to 13 uncovered.
    cairo_rectangle(m_cairo, x - 0.5, y - 0.5, width + 1.0, height + 1.0);
    cairo_stroke(m_cairo);
    cairo_restore(m_cairo);
}

void PangoDevice::FillRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    cairo_save(m_cairo);
    // The fill takes the current text colour; there is no separate fill colour.
    SetSourceRgb(m_cairo, m_textColor);
    cairo_rectangle(m_cairo, x, y, width, height);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

std::unique_ptr<PangoDevice> CreateImageDevice(int width, int height)
{
    width = std::clamp(width, 1, kMaxSurfaceSide);
    height = std::clamp(height, 1, kMaxSurfaceSide);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context holds it
    // A new image surface starts out black, so white has to be painted.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    auto device = std::make_unique<PangoDevice>(cr);
    // The device holds its own reference by now, so this drops only the local one.
    cairo_destroy(cr);
    return device;
}

std::unique_ptr<PangoDevice> CreateMeasuringDevice()
{
    if (auto device = CreateImageDevice(1, 1))
        return device;
    // A context in cairo's error state draws nothing but is a valid context.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);
    auto device = std::make_unique<PangoDevice>(cr);
    cairo_destroy(cr);
    return device;
}

}  // namespace orvex
