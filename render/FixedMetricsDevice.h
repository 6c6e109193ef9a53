// A paint device with exact, made-up metrics, for tests and fuzzing: every
// one-byte character is 10 pixels wide and every two-byte character 20, the
// text height is the font size. It draws nothing; it records every drawing
// call so tests can check what was drawn, where, in which colour and font.
//
// Font rules, decidable from the family name:
//   - height |pixelSize| (16 when 0); averageCharWidth 10, maxCharWidth 20;
//   - variable pitch unless the family contains "Mono";
//   - scalable unless the family contains "Bitmap".
// A vertical bitmap font reports its extents turned, the length along in
// height, as such fonts do on the platform the measuring rules were made
// for; every other font reports the length along in width.
#pragma once

#include "layout/PaintDevice.h"

#include <string>
#include <vector>

namespace orvex {

class FixedMetricsDevice : public PaintDevice {
public:
    enum class CallKind { ShowText, ShowSpacedText, Picture, Frame, Fill };

    struct DrawCall {
        CallKind kind = CallKind::ShowText;
        int x = 0;
        int y = 0;
        std::string bytes;          // the UTF-8 bytes drawn
        std::vector<int> advances;  // ShowSpacedText only, one per byte
        Rgb color;                  // text colour at the time of the call; a frame's own
        bool filled = true;         // text background at the time of the call
        bool underline = false;
        FontSpec font;  // the current font
        int width = 0;  // pictures, frames and fills only (the rectangle inside a frame)
        int height = 0;
        double scale = 1;  // ShowScaledText: the squeeze along the baseline
    };

    static constexpr int kSingleWidth = 10;
    static constexpr int kDoubleWidth = 20;
    static constexpr int kDefaultHeight = 16;

    void SetFont(const FontSpec& font) override { m_font = font; }
    const FontSpec& Font() const override { return m_font; }
    FontMetrics CurrentMetrics() override { return MetricsOf(m_font); }
    FontMeasure Measure() const override { return &MetricsOf; }
    TextExtent MeasureText(const Byte* bytes, int count) override;

    void ShowText(int x, int y, const Byte* bytes, int count) override;
    void ShowSpacedText(int x, int y, const Byte* bytes, int count, const int* advances) override;
    // Recorded as a ShowText call with its scale.
    void ShowScaledText(int x, int y, const Byte* bytes, int count, double scale) override;
    void SetTextColor(Rgb colour) override { m_color = colour; }
    void SetUnderline(bool underline) override { m_underline = underline; }
    bool SetTextBackground(bool filled) override;
    void SetPageColor(Rgb colour) override { m_pageColor = colour; }
    void DrawPixbuf(GdkPixbuf* picture, int x, int y) override;
    void DrawFrame(int x, int y, int width, int height, Rgb colour) override;
    void FillRect(int x, int y, int width, int height) override;

    // Width of `count` UTF-8 bytes at 10 per narrow cell (IsNarrowCell: one
    // byte in Shift-JIS, or a narrow character Shift-JIS lacks) and 20 per
    // other character.
    static int FixedWidth(const Byte* bytes, int count);
    // Metrics of a font by the rules above.
    static FontMetrics MetricsOf(const FontSpec& font);

    Rgb TextColor() const { return m_color; }
    bool Underline() const { return m_underline; }
    bool TextBackground() const { return m_filled; }

    const std::vector<DrawCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

private:
    DrawCall NewCall(CallKind kind, int x, int y) const;

    FontSpec m_font;
    Rgb m_color;
    bool m_underline = false;
    bool m_filled = true;
    Rgb m_pageColor{255, 255, 255};
    std::vector<DrawCall> m_calls;
};

}  // namespace orvex
