// Text as the UTF-8 that is drawn for it, shared by the drawing and by the
// line text of the terminal modes, so that both show the same.
#pragma once

#include "platform/Utf8.h"

#include <cstddef>
#include <string>

namespace orvex {

// A control byte, which would break the one-line layout (a line feed opens a
// second line, a NUL is refused as UTF-8, an escape moves a terminal's
// cursor), is drawn as a space; a byte that starts no whole UTF-8 sequence
// as U+FFFD.
std::string DrawnTextUtf8(const Byte* bytes, std::size_t count);

}  // namespace orvex
