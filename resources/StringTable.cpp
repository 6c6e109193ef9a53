#include "resources/StringTable.h"

namespace orvex {

namespace {

struct StringEntry {
    int id;
    const char* text;
};

// Template strings: window title, document name, new-file name, filter name,
// filter extension, file type id, file type name (separated by line feeds).
constexpr StringEntry kStrings[] = {
    {IDS_SETEXT_TEMPLATE, "Orvex\n\nsetext\nsetext Files (*.etx)\n.ETX\nOrvex.Document\nsetext Document"},
    {IDS_CONTENTS_TEMPLATE,
     "Orvex\n\ncontents\ncontents Files (*.ctt)\n.CTT\nOrvexContents.Document\ncontents Document"},
    {IDS_STILL_LOADING, "Not Found. File is still loading. Try again later."},
    {IDS_NOT_FOUND, "Not Found in the document(s)"},
    {IDS_FILE_NOT_FOUND, "File Not Found: "},
    {IDS_TOO_MANY_FILES, "Too Many File Names in Command Line"},
    {IDS_OUT_OF_RESOURCES, "The operating system is out of memory or resources."},
    {IDS_PATH_NOT_FOUND, "The specified path was not found."},
    {IDS_BAD_FORMAT, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
    {IDS_ACCESS_DENIED, "The operating system denied access to the specified file. "},
    {IDS_ASSOC_INCOMPLETE, "The filename association is incomplete or invalid."},
    {IDS_DDE_BUSY,
     "The DDE transaction could not be completed because other DDE transactions were being processed."},
    {IDS_DDE_FAIL, "The DDE transaction failed."},
    {IDS_DDE_TIMEOUT, "The DDE transaction could not be completed because the request timed out."},
    {IDS_DLL_NOT_FOUND, "The specified dynamic-link library was not found. "},
    {IDS_NO_ASSOCIATION, "There is no application associated with the given filename extension."},
    {IDS_OUT_OF_MEMORY, "There was not enough memory to complete the operation."},
    {IDS_SHARING_VIOLATION, "A sharing violation occurred."},
    {IDS_FATAL_ERROR, "Fatal Error"},
    // There is no single browser on Linux: hand the URL to the desktop's opener.
    {IDS_DEFAULT_COMMAND_LINE, "xdg-open %"},
    {IDS_APP_TITLE, "Orvex"},
    {IDS_UNTITLED, "Untitled"},
    {IDS_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {IDS_PARSE_INT, "Please enter an integer."},
    {IDS_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
};

}  // namespace

const char* LoadString(int id)
{
    for (const StringEntry& entry : kStrings)
        if (entry.id == id)
            return entry.text;
    return "";
}

}  // namespace orvex
