// The string table: every message text the program shows, by number.
// Texts are ASCII, so they serve as Shift-JIS and UTF-8 alike.
#pragma once

namespace orvex {

enum StringId {
    IDS_SETEXT_TEMPLATE = 128,
    IDS_CONTENTS_TEMPLATE = 130,
    IDS_STILL_LOADING = 1446,
    IDS_NOT_FOUND = 1447,
    IDS_FILE_NOT_FOUND = 1448,
    IDS_TOO_MANY_FILES = 1449,
    IDS_OUT_OF_RESOURCES = 1450,
    IDS_PATH_NOT_FOUND = 1451,
    IDS_BAD_FORMAT = 1452,
    IDS_ACCESS_DENIED = 1453,
    IDS_ASSOC_INCOMPLETE = 1454,
    IDS_DDE_BUSY = 1455,
    IDS_DDE_FAIL = 1456,
    IDS_DDE_TIMEOUT = 1457,
    IDS_DLL_NOT_FOUND = 1458,
    IDS_OUT_OF_MEMORY = 1461,
    IDS_SHARING_VIOLATION = 1463,
    IDS_FATAL_ERROR = 1464,
    IDS_NO_ASSOCIATION = 1460,
    IDS_DEFAULT_COMMAND_LINE = 1465,
    IDS_APP_TITLE = 57344,
    IDS_UNTITLED = 61443,
    IDS_FAILED_TO_CREATE_DOC = 61700,
    IDS_PARSE_INT = 61712,        // a dialog field that must hold an integer
    IDS_PARSE_INT_RANGE = 61714,  // %1 and %2 are the bounds
};

// The text of string `id`, or "" when the table has none.
const char* LoadString(int id);

}  // namespace orvex
