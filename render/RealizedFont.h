// A font realised for Pango from a font spec: the resolved font
// description, the writing orientation, the measured metrics and a cache of
// character advances. Realise keeps every font it made, so realising the
// same spec again costs one lookup and its advances stay measured.
// Window thread only.
#pragma once

#include "layout/FontTypes.h"
#include "layout/PaintDevice.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;
typedef struct _PangoItem PangoItem;
typedef struct _PangoGlyphString PangoGlyphString;
typedef struct _cairo cairo_t;

namespace orvex {

// The realised pixel size is kept within these bounds whatever the stored
// height says, so an odd profile value can neither vanish the text nor make
// glyphs of absurd size.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 1024;
// The cell height used for a logical height of 0 ("let the platform choose").
constexpr int kDefaultCellHeight = 16;

// What measuring and drawing need of a prepared layout, in Pango units: the
// x of its line, its logical width in whole pixels as Pango rounds it, and
// its baseline below its top. A left-to-right layout of one line is read
// from the line itself (`line`, else null): the layout's own extents also
// work out each run's line height, which makes Pango measure every font once
// more for every language, laying out a sample text in fonts of its own.
struct LayoutBox {
    int x = 0;
    int pixelWidth = 0;
    int baseline = 0;
    PangoLayoutLine* line = nullptr;  // owned by the layout
};
LayoutBox MeasureLayout(PangoLayout* layout);

// A text shaped as a one-line layout shapes it, item by item, without the
// layout (see LayoutBox for why). Not valid for what only a layout places
// right: tabs, line breaks and right-to-left text. Owns its items and
// glyphs; the fonts they use belong to the font map.
class ShapedLine {
public:
    ShapedLine() = default;
    ShapedLine(ShapedLine&& other) noexcept;
    ShapedLine& operator=(ShapedLine&& other) noexcept;
    ShapedLine(const ShapedLine&) = delete;
    ~ShapedLine();

    bool Valid() const { return m_valid; }
    // Whether every run is in the same face (no fallback for some characters).
    bool SameFont() const { return m_sameFont; }
    // The advance along the line, in Pango units.
    long long Width() const { return m_width; }
    // The line's ascent (its baseline below its top), in Pango units.
    int Baseline() const;
    // Draws the glyphs with the line's baseline starting at cr's current
    // point, as drawing the layout line would.
    void Draw(cairo_t* cr) const;

private:
    friend class RealizedFont;
    struct Run {
        PangoItem* item = nullptr;
        PangoGlyphString* glyphs = nullptr;
    };
    std::vector<Run> m_runs;
    long long m_width = 0;
    bool m_valid = false;
    bool m_sameFont = true;
};

class RealizedFont {
public:
    // The realised font for `font` (shared; never null). Pixel size:
    // positive = cell height (ascent + descent), negative = character height
    // (em), 0 = kDefaultCellHeight. The symbol family (kSymbolFamily) shows
    // its two marker bytes as the symbols they stand for.
    static std::shared_ptr<RealizedFont> Realise(const FontSpec& font);

    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    const FontMetrics& Metrics() const { return m_metrics; }
    bool Vertical() const { return m_vertical; }
    int PixelSize() const { return m_pixelSize; }
    // Distance from the top of the text cell to the baseline, in pixels,
    // in the font's own orientation.
    int Baseline() const { return m_baseline; }

    // Extent of `count` Shift-JIS bytes: width the advance along the writing
    // direction, height the cell height. One character is measured once and then
    // answered from the cache.
    TextExtent Measure(const Byte* bytes, int count);

    // `count` bytes shaped in this font; not Valid when they need a layout.
    ShapedLine Shape(const Byte* bytes, int count) const;

    // Puts `count` bytes into the shared layout of this font's orientation,
    // in this font, underlined or not, and returns the layout.
    PangoLayout* PrepareLayout(const Byte* bytes, int count, bool underline) const;

private:
    RealizedFont() = default;
    void Resolve(const FontSpec& font);
    int MeasureWithLayout(const Byte* bytes, int count) const;
    std::string ToUtf8(const Byte* bytes, int count) const;

    PangoFontDescription* m_description = nullptr;  // owned
    FontMetrics m_metrics;
    bool m_vertical = false;
    bool m_symbol = false;
    int m_pixelSize = kDefaultCellHeight;
    int m_baseline = 0;
    // Advances of one-byte characters (-1: not measured yet) and of the
    // characters of two to four bytes, by character.
    std::array<int, 256> m_singleAdvance;
    std::unordered_map<char32_t, int> m_wideAdvance;
};

}  // namespace orvex
