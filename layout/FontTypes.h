// The logical font record and its measured metrics, with the fields of the
// platform records the stored settings were designed around, and the style
// kinds that index the display settings' fonts.
#pragma once

#include <cstdint>
#include <string>

namespace orvex {

// A logical font description (fields and order of the classic LOGFONTA).
struct LogFont {
    std::int32_t lfHeight = 0;       // >0 cell height, <0 character height, 0 default
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;   // tenths of a degree; 2700 for vertical writing
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 400;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 1;      // 1 default, 128 Shift-JIS
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};        // Shift-JIS bytes, zero-terminated, at most 31 bytes
};

// Measured metrics of a realised font (the fields of TEXTMETRICA that matter).
struct TextMetrics {
    std::int32_t tmHeight = 0;        // ascent + descent
    std::int32_t tmAscent = 0;
    std::int32_t tmDescent = 0;
    std::int32_t tmAveCharWidth = 0;  // fixed pitch: advance of a one-byte character
    std::int32_t tmMaxCharWidth = 0;  // fixed pitch: advance of a two-byte character
    std::int32_t tmWeight = 400;
    std::uint8_t tmItalic = 0;
    std::uint8_t tmPitchAndFamily = 0;  // bit 0 set: variable pitch; bit 2 (4): TrueType
    std::uint8_t tmCharSet = 0;         // 128 when the face covers Japanese
};

constexpr std::uint8_t kPitchVariable = 0x01;
constexpr std::uint8_t kPitchTrueType = 0x04;
constexpr std::uint8_t kShiftJisCharSet = 128;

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

// Sets the face name, cut to the 31 bytes the field holds.
void SetFaceName(LogFont& font, const char* face);

// Bytes of the symbol face as the UTF-8 text they show: the bullet (0x6C)
// and quote (0xD8) markers as their symbols, ASCII as it reads, anything else
// (no known symbol) as a space.
std::string SymbolTextUtf8(const unsigned char* bytes, int count);

}  // namespace orvex
