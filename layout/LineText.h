// A laid-out line written out as UTF-8 text, for the terminal and for
// tests: its runs in order, a ruby run as its base followed by its ruby text
// in 《》, the marker runs as the symbols they show (● bullet, ➢ quote), a
// picture as "[image WxH]". Line breaks are not shown.
#pragma once

#include <string>

namespace orvex {

class LayoutLine;

std::string LineTextUtf8(const LayoutLine& line);
// Text as it is shown: without its line breaks, control bytes as spaces.
std::string ShownTextUtf8(const std::string& text);

}  // namespace orvex
