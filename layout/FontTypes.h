// The font a style asks for, the metrics of the font a device realises for
// it, and the style kinds that index the display settings' fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvex {

// What a font is asked for. The family and size are kept as the settings
// store them; the device resolves them.
struct FontSpec {
    std::string family;  // Shift-JIS bytes; empty: the device's default face
    int pixelSize = 0;   // >0 cell height (ascent + descent), <0 em height, 0 the default
    int weight = 400;    // 100 to 1000; 0 and below mean normal
    bool italic = false;
    bool vertical = false;  // text runs downward; CJK stands upright in its vertical forms

    bool operator==(const FontSpec&) const = default;
};

// A stored face name holds at most this many bytes; a longer one is cut.
constexpr std::size_t kMaxFamilyBytes = 31;

// Measured metrics of a realised font, in pixels.
struct FontMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;  // advance of a one-byte character ("x")
    int maxCharWidth = 0;      // advance of a two-byte one; proportional: or of "W" if wider
    bool fixedPitch = false;
    bool scalable = true;  // false for a bitmap face
};

// Measures a font as one kind of paint device does, without the device:
// the metrics its CurrentMetrics gives after SetFont(font). A plain
// function, so it stays valid after the device is gone.
using FontMeasure = FontMetrics (*)(const FontSpec& font);

// Indexes the style fonts. Kinds 0-5 have a profile section; 6 and 7 are derived.
enum StyleKind {
    Title = 0,
    Sub = 1,
    Normal = 2,
    Bullet = 3,
    Mono = 4,
    Ruby = 5,
    BulletSymbol = 6,
    MonoSymbol = 7,
    kStyleCount = 8,
};

// The family of the symbol face the bullet and quote markers are drawn in.
inline constexpr char kSymbolFamily[] = "Wingdings";  // untranslated: a face name

// Bytes of the symbol face as the UTF-8 text they show: the bullet (0x6C)
// and quote (0xD8) markers as their symbols, ASCII as it reads, anything else
// (no known symbol) as a space.
std::string SymbolTextUtf8(const unsigned char* bytes, int count);

}  // namespace orvex
