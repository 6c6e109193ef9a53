// A paint device with exact, made-up metrics, for tests and fuzzing: every
// one-byte character is 10 pixels wide and every two-byte character 20, the
// text height is the font size. It draws nothing; it records every drawing
// call so tests can check what was drawn, where, in which colour and font.
//
// Font rules, decidable from the face name:
//   - height |lfHeight| (16 when 0); tmAveCharWidth 10, tmMaxCharWidth 20;
//   - variable pitch unless the face contains "Mono";
//   - TrueType unless the face contains "Bitmap";
//   - character set 128 (Shift-JIS).
// A rotated (escapement 2700) non-TrueType font reports its extents turned,
// the length along in cy, as such fonts do on the platform the measuring
// rules were made for; every other font reports the length along in cx.
#pragma once

#include "layout/PaintDevice.h"

#include <map>
#include <string>
#include <vector>

namespace orvex {

class FixedMetricsDevice : public PaintDevice {
public:
    enum CallKind { kTextOut, kExtTextOut, kPicture };

    struct DrawCall {
        CallKind kind = kTextOut;
        int x = 0;
        int y = 0;
        std::string bytes;           // the Shift-JIS bytes drawn
        std::vector<int> advances;   // ExtTextOut only, one per byte
        std::uint32_t color = 0;     // text colour at the time of the call
        int bkMode = kOpaque;        // background mode at the time of the call
        FontHandle font = 0;         // the selected font
        LogFont logFont;             // its logical font, kept after it is deleted
        int width = 0;               // pictures only
        int height = 0;
    };

    static constexpr FontHandle kStockFont = 1;
    static constexpr int kSingleWidth = 10;
    static constexpr int kDoubleWidth = 20;
    static constexpr int kDefaultHeight = 16;

    FixedMetricsDevice();

    FontHandle StockFont() override;
    FontHandle CreateFont(const LogFont& font) override;
    // Selecting an unknown handle fails: returns 0 and keeps the selection.
    FontHandle SelectFont(FontHandle font) override;
    // Deleting the stock font, an unknown or an already deleted handle, or
    // the selected font is counted in BadDeletes and changes nothing.
    void DeleteFont(FontHandle font) override;

    TextMetrics GetTextMetrics() override;
    TextExtent MeasureText(const Byte* bytes, int count) override;

    void TextOut(int x, int y, const Byte* bytes, int count) override;
    void ExtTextOut(int x, int y, const Byte* bytes, int count, const int* advances) override;
    void SetTextColor(std::uint32_t rgb) override;
    int SetBkMode(int mode) override;
    void DrawPixbuf(GdkPixbuf* picture, int x, int y) override;

    // Width of `count` bytes at 10 per one-byte and 20 per two-byte character.
    static int FixedWidth(const Byte* bytes, int count);
    // Metrics of a font by the rules above.
    static TextMetrics MetricsOf(const LogFont& font);

    // The logical font of a live handle (the stock font included), or null.
    const LogFont* FontOf(FontHandle font) const;
    FontHandle SelectedFont() const { return m_selected; }
    // Fonts created and not yet deleted (the stock font not counted).
    int LiveFonts() const { return static_cast<int>(m_fonts.size()) - 1; }
    int CreatedFonts() const { return m_created; }
    int BadDeletes() const { return m_badDeletes; }
    std::uint32_t TextColor() const { return m_color; }
    int BkMode() const { return m_backgroundMode; }

    const std::vector<DrawCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

private:
    DrawCall NewCall(CallKind kind, int x, int y) const;

    std::map<FontHandle, LogFont> m_fonts;  // live fonts, the stock font included
    FontHandle m_next = kStockFont + 1;
    FontHandle m_selected = kStockFont;
    int m_created = 0;
    int m_badDeletes = 0;
    std::uint32_t m_color = 0;
    int m_backgroundMode = kOpaque;
    std::vector<DrawCall> m_calls;
};

}  // namespace orvex
