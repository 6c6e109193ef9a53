#include "resources/StringTable.h"

namespace orvex {

namespace {

struct StringEntry {
    int id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
    {IDS_STILL_LOADING, "Not Found. File is still loading. Try again later."},
    {IDS_NOT_FOUND, "Not Found in the document(s)"},
    {IDS_PICTURE_NOT_FOUND, "File Not Found:  %1"},
    {IDS_PICTURE_NOT_BMP, "Picture %1: not a BMP picture"},
    {IDS_PICTURE_TOO_LARGE, "Picture %1: too large"},
    {IDS_PICTURE_DAMAGED, "Picture %1: damaged"},
    {IDS_TOO_MANY_FILES, "Too Many File Names in Command Line"},
    {IDS_CANNOT_OPEN, "Cannot open %1: %2"},
    {IDS_CANNOT_START, "Cannot start %1: %2"},
    {IDS_APP_TITLE, "Orvex"},
    {IDS_UNTITLED, "Untitled"},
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

std::string FormatString(int id, std::initializer_list<std::string_view> arguments)
{
    const std::string_view text = LoadString(id);
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const std::size_t number = static_cast<std::size_t>(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && number < arguments.size()) {
            result += arguments.begin()[number];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace orvex
