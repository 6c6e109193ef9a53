// Markers that translated texts use where setext has no markup of its own.
// They are control bytes that no text shows, so a setext text never holds
// them by chance; the translator drops them from its source.
#pragma once

#include "platform/CodePage.h"

namespace orvex {

// Before a character: the character is text, never markup.
constexpr Byte kEscapeMarker = 0x1F;

// At a line's start, four bytes: the marker, a kind, and two numbers, each
// a count of full-width characters stored as kCountBase + n.
constexpr Byte kLineMarker = 0x1E;
constexpr int kLineMarkerLength = 4;
constexpr Byte kCountBase = 0x30;
constexpr int kMostCount = 60;
// The line starts `first` characters in, its continuation lines `rest` in.
constexpr Byte kIndentKind = 'i';
// The line ends `first` characters before the end of the line's room.
constexpr Byte kAlignEndKind = 'e';
// At the start of a translated entry's body: the line is the entry's title
// line as the page shows it (ruby, emphasis), indented as kIndentKind; the
// title above its underline is the same line's plain text, for the tree.
constexpr Byte kHeadingKind = 'h';
// The same for a window heading: set as a block `first` characters wide
// beside the first lines of the paragraph after it.
constexpr Byte kWindowHeadingKind = 'W';

// Inside a line, three bytes: the marker, a kind and a value stored as
// kCountBase + n. Kinds that carry a text are followed by it in 【】.
constexpr Byte kInlineMarker = 0x1D;
constexpr int kInlineMarkerLength = 3;
// Emphasis marks from here: n - 1 is the shape (an EmphasisShape), 0 ends them.
constexpr Byte kDotsKind = 'd';
// A line beside the text from here: n is its kind (a SideLine), plus 8 on
// the other side; 0 ends it.
constexpr Byte kSideLineKind = 'l';
// The ruby that follows ("◆base【text】") is drawn on the other side.
constexpr Byte kOtherSideRubyKind = 'u';
// The ruby that follows has two texts, the one over its base, then
// kRubySidesSeparator and the one on its other side.
constexpr Byte kBothSidesRubyKind = 'b';
constexpr Byte kRubySidesSeparator = 0x1C;
// The ruby that follows is a kanbun mark of its base.
constexpr Byte kKanbunKind = 'k';
// The ruby that follows, on no base, is warichu.
constexpr Byte kWarichuKind = 'w';
// Characters from here stand upright across a vertical line, side by side
// in one character's room: n 1, 0 ends them.
constexpr Byte kUprightKind = 't';
// The rest of the source line stands at the foot, n characters short of
// the line's end: on the line the text before it ends on when it fits there
// with a character's room between, else on a line of its own.
constexpr Byte kAlignRestKind = 'a';

}  // namespace orvex
