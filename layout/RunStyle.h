// The 16-bit style word carried by every run: a style kind and five flags.
#pragma once

#include <cstdint>

namespace orvex {

using RunStyle = std::uint16_t;

constexpr RunStyle kStyleKindMask = 0x000F;
constexpr RunStyle kBold = 0x0010;
constexpr RunStyle kItalic = 0x0020;
constexpr RunStyle kUnderline = 0x0040;
constexpr RunStyle kEmphasis = 0x0080;  // dots beside the characters, drawn by the run
constexpr RunStyle kLink = 0x0100;      // underlined, RGB(0,128,0)

// Style Normal with no flag: selects the base font itself.
constexpr RunStyle kPlainStyle = 2;
// The word the ruby text is drawn with: style Ruby, no flag.
constexpr RunStyle kRubyStyle = 5;

constexpr int StyleKindOf(RunStyle style) { return style & kStyleKindMask; }

}  // namespace orvex
