// The font a style asks for, the metrics of the font a device realises for
// it, and the style kinds that index the display settings' fonts.
#pragma once

#include "platform/EnumArray.h"

#include <array>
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

// Indexes the style fonts; the numbers are the low bits of a run's style word.
// The first kStoredStyleCount kinds have a profile section; the others are
// derived from them.
enum class StyleKind : std::uint8_t {
    Title = 0,
    Sub = 1,
    Normal = 2,
    Bullet = 3,
    Mono = 4,
    Ruby = 5,
    BulletSymbol = 6,
    MonoSymbol = 7,
};
constexpr int kStyleCount = 8;
static_assert(static_cast<int>(StyleKind::MonoSymbol) + 1 == kStyleCount);
constexpr int kStoredStyleCount = 6;

// A value per style kind.
template <typename T>
using StyleTable = EnumArray<StyleKind, T, kStyleCount>;
// A value per stored style kind.
template <typename T>
using StoredStyleTable = EnumArray<StyleKind, T, kStoredStyleCount>;

// Every style kind, Title first.
constexpr std::array<StyleKind, kStyleCount> AllStyleKinds()
{
    return EnumValues<StyleKind, kStyleCount>();
}
// The kinds with a profile section, Title first.
constexpr std::array<StyleKind, kStoredStyleCount> StoredStyleKinds()
{
    return EnumValues<StyleKind, kStoredStyleCount>();
}
// True for the kinds with a profile section.
constexpr bool IsStored(StyleKind kind)
{
    return static_cast<int>(kind) < kStoredStyleCount;
}
// False for a number beyond the kinds, as the low bits of a corrupt style word may hold.
constexpr bool IsKnown(StyleKind kind)
{
    return static_cast<int>(kind) < kStyleCount;
}

// The family of the symbol face the bullet and quote markers are drawn in.
inline constexpr char kSymbolFamily[] = "Wingdings";  // untranslated: a face name

// Bytes of the symbol face as the UTF-8 text they show: the bullet (0x6C)
// and quote (0xD8) markers as their symbols, ASCII as it reads, anything else
// (no known symbol) as a space.
std::string SymbolTextUtf8(const unsigned char* bytes, int count);

}  // namespace orvex
