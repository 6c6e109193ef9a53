// The real paint device: measures and draws Shift-JIS text with Pango into a
// cairo context, either a window's paint context or an image surface (for
// layout, rendering to PNG, tests and benchmarks). Fonts come from
// RealizedFont, so realising a font or measuring a character a second time
// costs a lookup. Window thread only.
#pragma once

#include "layout/PaintDevice.h"
#include "render/RealizedFont.h"

#include <memory>
#include <string>
#include <unordered_map>

typedef struct _cairo cairo_t;

namespace orvex {

class PangoDevice : public PaintDevice {
public:
    // Draws into `cr`, which the device references for its own lifetime.
    // The stock font is selected, the text colour is black and the
    // background mode opaque (white), like a fresh device context.
    explicit PangoDevice(cairo_t* cr);
    ~PangoDevice() override;
    PangoDevice(const PangoDevice&) = delete;
    PangoDevice& operator=(const PangoDevice&) = delete;

    cairo_t* Cairo() const { return m_cairo; }
    // Writes the image surface the device draws into as a PNG file; false
    // when that fails or the device does not draw into an image surface.
    bool WritePng(const std::string& path) const;

    FontHandle StockFont() override;
    FontHandle CreateFont(const LogFont& font) override;
    FontHandle SelectFont(FontHandle font) override;
    void DeleteFont(FontHandle font) override;
    TextMetrics GetTextMetrics() override;
    TextExtent MeasureText(const Byte* bytes, int count) override;
    void TextOut(int x, int y, const Byte* bytes, int count) override;
    void ExtTextOut(int x, int y, const Byte* bytes, int count, const int* advances) override;
    void SetTextColor(std::uint32_t rgb) override;
    int SetBkMode(int mode) override;
    void DrawPixbuf(GdkPixbuf* picture, int x, int y) override;

private:
    struct DeviceFont {
        std::shared_ptr<RealizedFont> font;
        bool underline = false;
    };

    void DrawText(int x, int y, const Byte* bytes, int count);

    cairo_t* m_cairo = nullptr;  // referenced
    std::unordered_map<FontHandle, DeviceFont> m_fonts;  // every live handle
    FontHandle m_nextHandle = 1;
    FontHandle m_stockFont = 0;
    FontHandle m_selectedFont = 0;
    DeviceFont m_current;  // the selected font, kept even if its handle is deleted
    std::uint32_t m_textColor = 0;
    int m_backgroundMode = kOpaque;
};

// A device on a new image surface of `width` x `height` pixels (each at
// least 1 and at most 32767), filled white. Null when the surface cannot be
// made (not enough memory).
std::unique_ptr<PangoDevice> CreateImageDevice(int width, int height);

}  // namespace orvex
