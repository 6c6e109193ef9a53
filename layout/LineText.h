// A laid-out line written out as UTF-8 text, for the terminal and for
// tests: its runs in order, a ruby run as its base followed by its ruby text
// in 《》, the marker runs as the symbols they show (● bullet, ➢ quote), a
// picture as "[image WxH]". Line breaks are not shown.
#pragma once

#include <string>

namespace orvex {

class LayoutLine;

std::string LineTextUtf8(const LayoutLine& line);
// The same with ruby runs as their base alone (warichu as its text).
std::string LineBaseTextUtf8(const LayoutLine& line);
// The marks of the line as tab-led fields, in order along the line, each
// with BEGIN and END measured from the margin like a link span's:
// "ruby BEGIN END TEXT" for a ruby ("left-ruby" on the other side, both
// for a ruby on both sides, "kanbun" for a kanbun mark, "warichu" for warichu), and
// "emphasis BEGIN END SHAPE" for each stretch of emphasis marks of one
// shape or of one side line, after "window BEGIN END TEXT" for the part of
// a window heading's block the line starts with.
std::string LineMarkFieldsUtf8(const LayoutLine& line);
// Text as it is shown: without its line breaks, control bytes as spaces.
std::string ShownTextUtf8(const std::string& text);

}  // namespace orvex
