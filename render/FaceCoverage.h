// Which characters some installed face can draw, from fontconfig's list of
// faces read once per process (any thread). A character no face has is drawn
// as the geta mark "〓" and counted, as other characters that cannot be shown.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex {

// Whether some installed face has `c`, or `c` is one that is never drawn on
// its own (a control, a joiner, a variation selector).
bool AnyFaceHas(char32_t c);

// The characters of `utf8` that no installed face has.
std::size_t CountFaceless(std::string_view utf8);

// Puts the geta mark in place of each character of `utf8` that no installed
// face has; false (and `utf8` untouched) when there is none.
bool ReplaceFaceless(std::string& utf8);

}  // namespace orvex
