#include "resources/StringTable.h"

namespace orvex {

namespace {

struct StringEntry {
    TextId id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
    {TextId::StillLoading, "Not Found. File is still loading. Try again later."},
    {TextId::NotFound, "Not Found in the document(s)"},
    {TextId::PictureNotFound, "File Not Found:  %1"},
    {TextId::PictureNotBmp, "Picture %1: not a BMP picture"},
    {TextId::PictureTooLarge, "Picture %1: too large"},
    {TextId::PictureDamaged, "Picture %1: damaged"},
    {TextId::TooManyFiles, "Too Many File Names in Command Line"},
    {TextId::FileChanged, "%1 has changed since it was opened."},
    {TextId::CannotOpen, "Cannot open %1: %2"},
    {TextId::CannotStart, "Cannot start %1: %2"},
    {TextId::AppTitle, "Orvex"},
    {TextId::Untitled, "Untitled"},
    {TextId::ParseInt, "Please enter an integer."},
    {TextId::ParseIntRange, "Please enter an integer between %1 and %2."},
};

}  // namespace

const char* TextOf(TextId id)
{
    for (const StringEntry& entry : kStrings)
        if (entry.id == id)
            return entry.text;
    return "";
}

std::string FormatText(TextId id, std::initializer_list<std::string_view> arguments)
{
    const std::string_view text = TextOf(id);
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
