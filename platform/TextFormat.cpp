/*
 * Formats text in two passes, one to measure and one to write, and turns catalogue translations
 * into Shift-JIS.
 */
#include "platform/TextFormat.h"

#include "platform/CodePage.h"

#include <cstdio>
#include <libintl.h>

#include <cstdarg>

namespace orvex {

// The C library alone: `orvex --toc` links nothing else.
std::string FormatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The measuring pass uses up `arguments`, so the second needs its own copy.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string result;
    // A formatting error (negative length) gives an empty string, like empty output.
    if (length > 0) {
        result.resize(static_cast<std::size_t>(length));
        std::vsnprintf(result.data(), result.size() + 1, format, again);
    }
    va_end(again);
    return result;
}

std::string Cp932Text(const char* text)
{
    return Utf8ToCp932(gettext(text));
}

}  // namespace orvex
