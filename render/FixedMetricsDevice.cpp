/*
 * Stands in for a real paint device: measuring follows simple arithmetic on the font and the
 * bytes, and drawing only appends records to a list. The setters change the current font, colours
 * and flags, and NewCall copies most of that state into each record, so later changes do not alter
 * calls already made. Records stay in call order until ClearCalls empties the list.
 */
#include "render/FixedMetricsDevice.h"

#include "layout/CharWidth.h"
#include "platform/Utf8.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <utility>

namespace orvex {

namespace {

bool FamilyContains(const FontSpec& font, const char* word)
{
    return font.family.find(word) != std::string::npos;
}

}  // namespace

FontMetrics FixedMetricsDevice::MetricsOf(const FontSpec& font)
{
    FontMetrics m;
    // The sign of the size is dropped: -20 and 20 both give a height of 20.
    m.height = font.pixelSize == 0 ? kDefaultHeight : std::abs(font.pixelSize);
    // Integer division rounds the descent down and the ascent takes the rest, so both always add
    // up to the height: 16 splits into 3 and 13.
    m.descent = m.height / 5;
    m.ascent = m.height - m.descent;
    m.averageCharWidth = kSingleWidth;
    m.maxCharWidth = kDoubleWidth;
    // untranslated: parts of face names
    m.fixedPitch = FamilyContains(font, "Mono");
    m.scalable = !FamilyContains(font, "Bitmap");
    return m;
}

int FixedMetricsDevice::FixedWidth(const Byte* bytes, int count)
{
    int width = 0;
    const Byte* end = bytes + count;
    for (const Byte* p = bytes; p < end;) {
        int length = 0;
        const char32_t c = Utf8CharAt(p, end, length);
        // A length of 1 covers ASCII and also a byte that starts no whole sequence, which is
        // narrow whatever its value.
        width += IsNarrowCell(c) || length == 1 ? kSingleWidth : kDoubleWidth;
        p += length;
    }
    return width;
}

TextExtent FixedMetricsDevice::MeasureText(const Byte* bytes, int count)
{
    const FontMetrics metrics = MetricsOf(m_font);
    TextExtent extent{FixedWidth(bytes, count), metrics.height};
    // Only vertical and unscalable together turn the extent: 30 along at height 16 is then
    // reported as width 16, height 30.
    if (m_font.vertical && !metrics.scalable)
        std::swap(extent.width, extent.height);
    return extent;
}

FixedMetricsDevice::DrawCall FixedMetricsDevice::NewCall(CallKind kind, int x, int y) const
{
    DrawCall call;
    call.kind = kind;
    call.x = x;
    call.y = y;
    call.color = m_color;
    call.filled = m_filled;
    call.underline = m_underline;
    call.font = m_font;
    return call;
}

void FixedMetricsDevice::ShowText(int x, int y, const Byte* bytes, int count)
{
    DrawCall call = NewCall(CallKind::ShowText, x, y);
    // An empty text is still recorded, with no bytes, and the pointer is not read.
    if (count > 0)
        call.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    m_calls.push_back(std::move(call));
}

void FixedMetricsDevice::ShowScaledText(int x, int y, const Byte* bytes, int count, double scale)
{
    ShowText(x, y, bytes, count);
    // This relies on ShowText having just added exactly one record at the end.
    m_calls.back().scale = scale;
}

void FixedMetricsDevice::ShowSpacedText(int x, int y, const Byte* bytes, int count, const int* advances)
{
    DrawCall call = NewCall(CallKind::ShowSpacedText, x, y);
    if (count > 0) {
        call.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
        // There must be at least count advances, one per byte and not per character.
        call.advances.assign(advances, advances + count);
    }
    m_calls.push_back(std::move(call));
}

bool FixedMetricsDevice::SetTextBackground(bool filled)
{
    // Returns the former setting, so a caller can put it back afterwards.
    return std::exchange(m_filled, filled);
}

void FixedMetricsDevice::FillRect(int x, int y, int width, int height)
{
    DrawCall call = NewCall(CallKind::Fill, x, y);
    call.width = width;
    call.height = height;
    m_calls.push_back(std::move(call));
}

void FixedMetricsDevice::DrawFrame(int x, int y, int width, int height, Rgb colour)
{
    DrawCall call = NewCall(CallKind::Frame, x, y);
    call.width = width;
    call.height = height;
    // Replaces the text colour NewCall filled in, leaving the current one alone.
    call.color = colour;
    m_calls.push_back(std::move(call));
}

void FixedMetricsDevice::DrawPixbuf(GdkPixbuf* picture, int x, int y)
{
    DrawCall call = NewCall(CallKind::Picture, x, y);
    // Only the size is noted; no reference to the picture is kept, and a null one is recorded as 0
    // x 0.
    if (picture != nullptr) {
        call.width = gdk_pixbuf_get_width(picture);
        call.height = gdk_pixbuf_get_height(picture);
    }
    m_calls.push_back(std::move(call));
}

}  // namespace orvex
