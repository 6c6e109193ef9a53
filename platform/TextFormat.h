// The program's texts: printf formatting into a std::string (a format from
// the message catalogue may reorder its arguments, "%2$s ... %1$s"), and
// translations in Shift-JIS.
#pragma once

#include <string>

namespace orvex {

// `format` filled in as printf does.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The translation of `text` (a message id) in Shift-JIS, for texts that join
// the document's own, such as the titles of placeholder entries.
std::string Cp932Text(const char* text);

}  // namespace orvex
