// The real paint device: measures and draws Shift-JIS text with Pango into a
// cairo context, either a window's paint context or an image surface (for
// layout, rendering to PNG, tests and benchmarks). Fonts come from
// RealizedFont, so realising a font or measuring a character a second time
// costs a lookup; a font is realised when text is first measured or drawn
// in it, not when it is set. Window thread only.
#pragma once

#include "layout/PaintDevice.h"
#include "render/RealizedFont.h"

#include <memory>
#include <string>

typedef struct _cairo cairo_t;

namespace orvex {

class PangoDevice : public PaintDevice {
public:
    // Draws into `cr`, which the device references for its own lifetime.
    // The font is FontSpec{}, the text colour black, text is not underlined
    // and is drawn on white.
    explicit PangoDevice(cairo_t* cr);
    ~PangoDevice() override;
    PangoDevice(const PangoDevice&) = delete;
    PangoDevice& operator=(const PangoDevice&) = delete;

    cairo_t* Cairo() const { return m_cairo; }
    // Writes the image surface the device draws into as a PNG file; false
    // when that fails or the device does not draw into an image surface.
    bool WritePng(const std::string& path) const;

    void SetFont(const FontSpec& font) override;
    const FontSpec& Font() const override { return m_spec; }
    FontMetrics CurrentMetrics() override;
    FontMeasure Measure() const override;
    TextExtent MeasureText(const Byte* bytes, int count) override;
    void ShowText(int x, int y, const Byte* bytes, int count) override;
    void ShowSpacedText(int x, int y, const Byte* bytes, int count, const int* advances) override;
    void ShowScaledText(int x, int y, const Byte* bytes, int count, double scale) override;
    void SetTextColor(Rgb colour) override;
    void SetUnderline(bool underline) override { m_underline = underline; }
    bool SetTextBackground(bool filled) override;
    void SetPageColor(Rgb colour) override { m_pageColor = colour; }
    void DrawPixbuf(GdkPixbuf* picture, int x, int y) override;
    void DrawFrame(int x, int y, int width, int height, Rgb colour) override;
    void FillRect(int x, int y, int width, int height) override;

private:
    void DrawText(int x, int y, const Byte* bytes, int count);

    cairo_t* m_cairo = nullptr;  // referenced
    // The font realised from m_spec, made when text is first measured or
    // drawn in it: a device that only stands for its way of measuring
    // realises nothing.
    RealizedFont& Realised();

    FontSpec m_spec;
    std::shared_ptr<RealizedFont> m_font;  // null until Realised
    bool m_underline = false;
    Rgb m_textColor;
    bool m_filledBackground = true;
    Rgb m_pageColor{255, 255, 255};
};

// A device on a new image surface of `width` x `height` pixels (each at
// least 1 and at most 32767), filled white. Null when the surface cannot be
// made (not enough memory).
std::unique_ptr<PangoDevice> CreateImageDevice(int width, int height);

// A device to measure fonts and text on (1 x 1 pixels); never null, since
// measuring goes through the program's own Pango contexts even when the
// surface cannot be made.
std::unique_ptr<PangoDevice> CreateMeasuringDevice();

}  // namespace orvex
