// The style word carried by every run: a style kind, five flags, the shape
// of the marks beside the characters and how a ruby run places its text.
#pragma once

#include "layout/FontTypes.h"

#include <cstdint>

namespace orvex {

using RunStyle = std::uint32_t;

constexpr RunStyle kStyleKindMask = 0x000F;
constexpr RunStyle kBold = 0x0010;
constexpr RunStyle kItalic = 0x0020;
constexpr RunStyle kUnderline = 0x0040;
constexpr RunStyle kEmphasis = 0x0080;  // marks beside the characters, drawn by the run
constexpr RunStyle kLink = 0x0100;      // underlined, RGB(0,128,0)

// The shape of the emphasis marks, with kEmphasis set.
enum class EmphasisShape : std::uint8_t {
    Sesame,  // the default; the classic rules draw it as a dot
    WhiteSesame,
    BlackCircle,
    WhiteCircle,
    BlackTriangle,
    WhiteTriangle,
    Bullseye,
    Fisheye,
    Saltire,
};
constexpr int kEmphasisShapeCount = 9;
constexpr int kEmphasisShapeShift = 9;
constexpr RunStyle kEmphasisShapeMask = 0xF << kEmphasisShapeShift;

// A line beside the text (right of it in vertical writing, above it in
// horizontal writing), or with kSideLineLeft on the other side.
enum class SideLine : std::uint8_t { None, Solid, Double, Chain, Dashed, Wavy };
constexpr int kSideLineCount = 6;
constexpr int kSideLineShift = 13;
constexpr RunStyle kSideLineMask = 0x7 << kSideLineShift;
constexpr RunStyle kSideLineLeft = 0x10000;

// How a ruby run places its text: on the other side of the base (left in
// vertical writing, below in horizontal), as a kanbun mark at the lower
// corner of its base, or as warichu, two lines of small text in the line.
constexpr RunStyle kRubyOtherSide = 0x20000;
constexpr RunStyle kKanbunMark = 0x40000;
constexpr RunStyle kWarichu = 0x80000;
constexpr RunStyle kRubyPlacementMask = kRubyOtherSide | kKanbunMark | kWarichu;
// A ruby run with a text on each side of its base: the one over it, then
// kRubySidesSeparator and the one on the other side.
constexpr RunStyle kRubyBothSides = 0x100000;
// A run of a window heading, set as a block at the start of the lines of
// the paragraph after it.
constexpr RunStyle kWindowHeading = 0x200000;

// The style word of a kind with no flag.
constexpr RunStyle RunStyleOf(StyleKind kind)
{
    return static_cast<RunStyle>(kind);
}
// Style Normal with no flag: selects the base font itself.
constexpr RunStyle kPlainStyle = RunStyleOf(StyleKind::Normal);
// The word the ruby text is drawn with: style Ruby, no flag.
constexpr RunStyle kRubyStyle = RunStyleOf(StyleKind::Ruby);

// The kind in a style word's low bits; a word that was never made from a
// kind may hold one of kStyleCount or above.
constexpr StyleKind StyleKindOf(RunStyle style)
{
    return static_cast<StyleKind>(style & kStyleKindMask);
}

constexpr EmphasisShape EmphasisShapeOf(RunStyle style)
{
    return static_cast<EmphasisShape>((style & kEmphasisShapeMask) >> kEmphasisShapeShift);
}
constexpr SideLine SideLineOf(RunStyle style)
{
    return static_cast<SideLine>((style & kSideLineMask) >> kSideLineShift);
}
constexpr RunStyle WithEmphasisShape(RunStyle style, EmphasisShape shape)
{
    return (style & ~kEmphasisShapeMask) | (static_cast<RunStyle>(shape) << kEmphasisShapeShift);
}
constexpr RunStyle WithSideLine(RunStyle style, SideLine line, bool left)
{
    style = (style & ~(kSideLineMask | kSideLineLeft)) | (static_cast<RunStyle>(line) << kSideLineShift);
    return left && line != SideLine::None ? style | kSideLineLeft : style;
}

}  // namespace orvex
