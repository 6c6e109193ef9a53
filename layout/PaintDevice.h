// What the painter needs of a drawing surface: a current font, measuring
// and drawing UTF-8 text in it, and drawing pictures. The real device
// draws with Pango and Cairo (into a window or an image surface); the test
// device has exact, made-up metrics so line-builder numbers can be checked
// by hand.
#pragma once

#include "layout/FontTypes.h"
#include "layout/Rgb.h"
#include "platform/CodePage.h"

#include <cstdint>

typedef struct _GdkPixbuf GdkPixbuf;

namespace orvex {

// The size of a measured text on the device, x and y before any rotation.
struct TextExtent {
    int width = 0;   // along the baseline (turned fonts: across it)
    int height = 0;  // across the baseline (turned fonts: along it)
};

class PaintDevice {
public:
    virtual ~PaintDevice() = default;

    // Makes `font` the font text is measured and drawn in. A fresh device
    // draws in FontSpec{}. A vertical font runs downward from the reference
    // point and its glyph cells lie to the left of it.
    virtual void SetFont(const FontSpec& font) = 0;
    virtual const FontSpec& Font() const = 0;
    // Metrics of the current font.
    virtual FontMetrics CurrentMetrics() = 0;
    // How this device measures fonts, for settings that measure a style
    // only when it is first used.
    virtual FontMeasure Measure() const = 0;
    // Extent of `count` UTF-8 bytes in the current font.
    virtual TextExtent MeasureText(const Byte* bytes, int count) = 0;

    // Draws UTF-8 bytes with the reference point (top-left of the text
    // cell, before rotation) at (x, y).
    virtual void ShowText(int x, int y, const Byte* bytes, int count) = 0;
    // The same with an explicit advance for every byte (0 for the second byte
    // of a two-byte character).
    virtual void ShowSpacedText(int x, int y, const Byte* bytes, int count, const int* advances) = 0;
    // ShowText squeezed along the baseline by `scale` (at most 1), the
    // reference point staying where it is. A device that cannot squeeze
    // draws the text as it is.
    virtual void ShowScaledText(int x, int y, const Byte* bytes, int count, double scale)
    {
        (void)scale;
        ShowText(x, y, bytes, count);
    }

    virtual void SetTextColor(Rgb colour) = 0;
    // Whether text is drawn underlined (a line on the right in vertical writing).
    virtual void SetUnderline(bool underline) = 0;
    // Whether text is drawn on a box of the page colour the size of its cell
    // (true, the start) or over what is there; returns the previous setting.
    virtual bool SetTextBackground(bool filled) = 0;
    // The colour of those boxes: the page's (white at the start).
    virtual void SetPageColor(Rgb colour) = 0;

    // Draws a decoded picture unscaled with its top-left corner at (x, y).
    virtual void DrawPixbuf(GdkPixbuf* picture, int x, int y) = 0;
    // Draws a one-pixel frame in `colour` just outside the rectangle
    // (x, y, width, height), leaving the rectangle itself as it is.
    virtual void DrawFrame(int x, int y, int width, int height, Rgb colour) = 0;
    // Fills the rectangle (x, y, width, height) in the text colour: the
    // lines beside a text are drawn from these.
    virtual void FillRect(int x, int y, int width, int height) = 0;
};

}  // namespace orvex
