// Finds, in a line of an e-text, the next byte that may start something the
// notation translator acts on, so that the text between is copied whole;
// and the line ends themselves.
#pragma once

#include "platform/CodePage.h"

#include <cstddef>

namespace orvex {

// The first offset in [from, end) of the UTF-8 `line` that holds a control
// byte (tab aside), one of the one-byte setext markers * $ ~ _ `, or the
// start of ｜ 《 ［ ※ 〔 or a setext marker of three bytes; `end` when none. `width` limits the vector width (32, 16, or 1 for none), for
// tests.
std::size_t FindNotationByte(const Byte* line, std::size_t from, std::size_t end, int width = 32);

// The first CR or LF in [from, end) of `bytes`, or `end`.
std::size_t FindLineEnd(const Byte* bytes, std::size_t from, std::size_t end, int width = 32);

}  // namespace orvex
