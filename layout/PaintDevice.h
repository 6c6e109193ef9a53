// What the painter needs of a drawing surface: realising, selecting and
// measuring fonts, drawing text and pictures. The real device draws with
// Pango and Cairo (into a window or an image surface); the test device has
// exact, made-up metrics so line-builder numbers can be checked by hand.
#pragma once

#include "layout/FontTypes.h"
#include "platform/CodePage.h"

#include <cstdint>

typedef struct _GdkPixbuf GdkPixbuf;

namespace orvex {

// A font realised by a device; 0 means none. Owned by the device until
// DeleteFont.
using FontHandle = std::uintptr_t;

struct TextExtent {
    int cx = 0;  // along the baseline
    int cy = 0;  // across it
};

constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

enum BackgroundMode { kTransparent = 1, kOpaque = 2 };

class PaintDevice {
public:
    virtual ~PaintDevice() = default;

    // The device's stock font, selected when a painter begins.
    virtual FontHandle StockFont() = 0;
    // Realises a logical font. Escapement 2700 means vertical writing: text
    // runs downward from the reference point and the glyph cells lie to its
    // left; CJK stands upright and takes its vertical forms.
    virtual FontHandle CreateFont(const LogFont& font) = 0;
    // Selects a font; returns the one it replaced.
    virtual FontHandle SelectFont(FontHandle font) = 0;
    virtual void DeleteFont(FontHandle font) = 0;

    // Metrics of the selected font.
    virtual TextMetrics GetTextMetrics() = 0;
    // Extent of `count` Shift-JIS bytes in the selected font.
    virtual TextExtent MeasureText(const Byte* bytes, int count) = 0;

    // Draws Shift-JIS bytes with the reference point (top-left of the text
    // cell, before rotation) at (x, y).
    virtual void TextOut(int x, int y, const Byte* bytes, int count) = 0;
    // The same with an explicit advance for every byte (0 for the second byte
    // of a two-byte character).
    virtual void ExtTextOut(int x, int y, const Byte* bytes, int count, const int* advances) = 0;

    virtual void SetTextColor(std::uint32_t rgb) = 0;
    // Returns the previous mode.
    virtual int SetBkMode(int mode) = 0;

    // Draws a decoded picture unscaled with its top-left corner at (x, y).
    virtual void DrawPixbuf(GdkPixbuf* picture, int x, int y) = 0;
};

}  // namespace orvex
