// A drawing device that passes everything to another one and marks a byte
// range of the document text: every piece of text drawn from inside the
// range gets a coloured box under it, in both writing directions. Text the
// painter draws from elsewhere (titles, substituted vertical forms) is not
// marked.
#pragma once

#include "layout/PaintDevice.h"

#include <cairo.h>

namespace orvex {

class MatchMarkDevice : public PaintDevice {
public:
    // `inner` and `cairo` are not owned; the range is [start, end).
    MatchMarkDevice(PaintDevice& inner, cairo_t* cairo, const Byte* start, const Byte* end)
        : m_inner(inner), m_cairo(cairo), m_start(start), m_end(end)
    {
    }

    void SetFont(const FontSpec& font) override { m_inner.SetFont(font); }
    const FontSpec& Font() const override { return m_inner.Font(); }
    FontMetrics CurrentMetrics() override { return m_inner.CurrentMetrics(); }
    FontMeasure Measure() const override { return m_inner.Measure(); }
    TextExtent MeasureText(const Byte* bytes, int count) override { return m_inner.MeasureText(bytes, count); }
    void ShowText(int x, int y, const Byte* bytes, int count) override;
    void ShowSpacedText(int x, int y, const Byte* bytes, int count, const int* advances) override;
    void SetTextColor(Rgb colour) override { m_inner.SetTextColor(colour); }
    void SetUnderline(bool underline) override { m_inner.SetUnderline(underline); }
    bool SetTextBackground(bool filled) override { return m_inner.SetTextBackground(filled); }
    void SetPageColor(Rgb colour) override { m_inner.SetPageColor(colour); }
    void DrawPixbuf(GdkPixbuf* picture, int x, int y) override { m_inner.DrawPixbuf(picture, x, y); }
    void DrawFrame(int x, int y, int width, int height, Rgb colour) override
    {
        m_inner.DrawFrame(x, y, width, height, colour);
    }
    void FillRect(int x, int y, int width, int height) override { m_inner.FillRect(x, y, width, height); }

    // How many pieces of text were marked (for tests).
    int Marked() const { return m_marked; }

private:
    // The marked part of [bytes, bytes + count) as byte indexes; false when none.
    bool Overlap(const Byte* bytes, int count, int& first, int& last) const;
    void Mark(int x, int y, int along, int length);

    PaintDevice& m_inner;
    cairo_t* m_cairo;
    const Byte* m_start;
    const Byte* m_end;
    int m_marked = 0;
};

}  // namespace orvex
