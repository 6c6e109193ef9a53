// The character that a gaiji note of the e-text notation names by its code:
// a JIS X 0213 plane-row-cell code, with the level before it
// ("第3水準1-85-54", "第4水準2-13-47") or without ("1-13-21"), or a Unicode
// scalar value ("U+29E3D"). Digits and signs may be full-width.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// The character the note (the UTF-8 text inside ［＃…］, description and
// codes) names, in UTF-8: one code point, or two where JIS X 0213 gives a
// letter and a combining mark ("1-4-87" is か and the combining
// semi-voiced mark). Empty when the note names no character by a code.
std::string GaijiCharacter(std::string_view note);

// The character of a JIS X 0213:2004 code, plane 1 or 2, row and cell
// 1..94, in UTF-8; empty when the code has none.
std::string Jisx0213Character(int plane, int row, int cell);

}  // namespace orvex
