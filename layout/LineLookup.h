// Finding laid-out lines by places of the shown entry's text: the body
// offset a line starts at, and the line that holds a given offset or byte.
// Offsets grow along the page, so a search starts at the layout's walk
// starts (every BodyLayout::kWalkStride-th line) and walks one stride.
#pragma once

#include "layout/BodyLayout.h"
#include "platform/CodePage.h"

#include <string_view>
#include <utility>

namespace orvex {

struct ContentsEntry;

// The body offset of the first character of `line` that lies in `body`
// (the entry's body, as TextOf gives it), or -1.
long long LineOffset(const LayoutLine& line, std::string_view body);

// The offset of the first line with body text from `line` up to `stop`, or -1.
long long FirstOffsetFrom(BodyLayout::LineList::const_iterator line, BodyLayout::LineList::const_iterator stop,
                          std::string_view body);

// The last line with body text that starts at or before the body offset
// `offset` (the lines' end when none does), and whether a line starting
// past it is laid out.
std::pair<BodyLayout::LineList::const_iterator, bool> LastLineFrom(const BodyLayout& layout, std::string_view body,
                                                                   long long offset);

// The line holding the byte `at` of `entry` (a find match's first byte, in
// its title or body): the last one whose text starts at or before it, or
// null; and whether a line past it is laid out, so the answer stays.
std::pair<const LayoutLine*, bool> LineHolding(const BodyLayout& layout, const ContentsEntry& entry, const Byte* at);

}  // namespace orvex
