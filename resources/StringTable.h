// The string table: every message text the program shows, by number.
// Texts are ASCII, so they serve as Shift-JIS and UTF-8 alike.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvex {

enum StringId {
    IDS_STILL_LOADING = 1446,
    IDS_NOT_FOUND = 1447,
    IDS_PICTURE_NOT_FOUND = 1448,  // %1 the picture's file name
    IDS_PICTURE_NOT_BMP = 1466,    // %1 the picture's file name, and in the next three
    IDS_PICTURE_TOO_LARGE = 1467,
    IDS_PICTURE_DAMAGED = 1468,
    IDS_TOO_MANY_FILES = 1449,
    IDS_CANNOT_OPEN = 1450,   // %1 the file, %2 the system's reason
    IDS_CANNOT_START = 1451,  // %1 the command, %2 the system's reason
    IDS_APP_TITLE = 57344,
    IDS_UNTITLED = 61443,
    IDS_PARSE_INT = 61712,        // a dialog field that must hold an integer
    IDS_PARSE_INT_RANGE = 61714,  // %1 and %2 are the bounds
};

// The text of string `id`, or "" when the table has none.
const char* LoadString(int id);

// The text of string `id` with each of "%1", "%2", ... replaced by the
// argument of that number.
std::string FormatString(int id, std::initializer_list<std::string_view> arguments);

}  // namespace orvex
