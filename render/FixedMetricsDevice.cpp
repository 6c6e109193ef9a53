#include "render/FixedMetricsDevice.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <cstring>

namespace orvex {

namespace {

bool FaceContains(const LogFont& font, const char* word)
{
    char face[sizeof font.lfFaceName + 1] = {};
    std::memcpy(face, font.lfFaceName, sizeof font.lfFaceName);
    return std::strstr(face, word) != nullptr;
}

bool IsRotated(const LogFont& font) { return font.lfEscapement == 2700; }

}  // namespace

FixedMetricsDevice::FixedMetricsDevice()
{
    LogFont stock;
    SetFaceName(stock, "System");
    m_fonts[kStockFont] = stock;
}

FontHandle FixedMetricsDevice::StockFont() { return kStockFont; }

FontHandle FixedMetricsDevice::CreateFont(const LogFont& font)
{
    const FontHandle handle = m_next++;
    m_fonts[handle] = font;
    ++m_created;
    return handle;
}

FontHandle FixedMetricsDevice::SelectFont(FontHandle font)
{
    if (m_fonts.count(font) == 0)
        return 0;
    const FontHandle previous = m_selected;
    m_selected = font;
    return previous;
}

void FixedMetricsDevice::DeleteFont(FontHandle font)
{
    if (font == kStockFont || font == m_selected || m_fonts.erase(font) == 0)
        ++m_badDeletes;
}

TextMetrics FixedMetricsDevice::MetricsOf(const LogFont& font)
{
    TextMetrics m;
    m.tmHeight = font.lfHeight == 0 ? kDefaultHeight : std::abs(font.lfHeight);
    m.tmDescent = m.tmHeight / 5;
    m.tmAscent = m.tmHeight - m.tmDescent;
    m.tmAveCharWidth = kSingleWidth;
    m.tmMaxCharWidth = kDoubleWidth;
    m.tmWeight = font.lfWeight;
    m.tmItalic = font.lfItalic;
    m.tmPitchAndFamily = 0;
    if (!FaceContains(font, "Mono"))
        m.tmPitchAndFamily |= kPitchVariable;
    if (!FaceContains(font, "Bitmap"))
        m.tmPitchAndFamily |= kPitchTrueType;
    m.tmCharSet = kShiftJisCharSet;
    return m;
}

TextMetrics FixedMetricsDevice::GetTextMetrics() { return MetricsOf(m_fonts.at(m_selected)); }

int FixedMetricsDevice::FixedWidth(const Byte* bytes, int count)
{
    int width = 0;
    for (int i = 0; i < count;) {
        if (IsLeadByte(bytes[i]) && i + 1 < count) {
            width += kDoubleWidth;
            i += 2;
        } else {
            width += kSingleWidth;
            i += 1;
        }
    }
    return width;
}

TextExtent FixedMetricsDevice::MeasureText(const Byte* bytes, int count)
{
    const LogFont& font = m_fonts.at(m_selected);
    const TextMetrics metrics = MetricsOf(font);
    TextExtent extent{FixedWidth(bytes, count), metrics.tmHeight};
    if (IsRotated(font) && (metrics.tmPitchAndFamily & kPitchTrueType) == 0)
        std::swap(extent.cx, extent.cy);
    return extent;
}

FixedMetricsDevice::DrawCall FixedMetricsDevice::NewCall(CallKind kind, int x, int y) const
{
    DrawCall call;
    call.kind = kind;
    call.x = x;
    call.y = y;
    call.color = m_color;
    call.bkMode = m_backgroundMode;
    call.font = m_selected;
    call.logFont = m_fonts.at(m_selected);
    return call;
}

void FixedMetricsDevice::TextOut(int x, int y, const Byte* bytes, int count)
{
    DrawCall call = NewCall(kTextOut, x, y);
    if (count > 0)
        call.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    m_calls.push_back(std::move(call));
}

void FixedMetricsDevice::ExtTextOut(int x, int y, const Byte* bytes, int count, const int* advances)
{
    DrawCall call = NewCall(kExtTextOut, x, y);
    if (count > 0) {
        call.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
        call.advances.assign(advances, advances + count);
    }
    m_calls.push_back(std::move(call));
}

void FixedMetricsDevice::SetTextColor(std::uint32_t rgb) { m_color = rgb; }

int FixedMetricsDevice::SetBkMode(int mode)
{
    const int previous = m_backgroundMode;
    m_backgroundMode = mode;
    return previous;
}

void FixedMetricsDevice::DrawPixbuf(GdkPixbuf* picture, int x, int y)
{
    DrawCall call = NewCall(kPicture, x, y);
    if (picture != nullptr) {
        call.width = gdk_pixbuf_get_width(picture);
        call.height = gdk_pixbuf_get_height(picture);
    }
    m_calls.push_back(std::move(call));
}

const LogFont* FixedMetricsDevice::FontOf(FontHandle font) const
{
    auto it = m_fonts.find(font);
    return it == m_fonts.end() ? nullptr : &it->second;
}

}  // namespace orvex
