/*
 * Keeps the English texts in one constant table and translates them at each look-up. The TextOf
 * that takes arguments gets its pattern from the plain one, then fills in the numbered places in a
 * single pass.
 */
#include "resources/StringTable.h"

#include <glib/gi18n.h>

namespace orvex {

namespace {

struct StringEntry {
    TextId id;
    const char* text;  // English
    bool translated = true;
};

// N_ only marks a text for extraction into the translation catalogue; the gettext call in TextOf
// does the translating, once the locale is known.
constexpr StringEntry kStrings[] = {
    {TextId::StillLoading, N_("Not Found. File is still loading. Try again later.")},
    {TextId::NotFound, N_("Not Found in the document(s)")},
    {TextId::PictureNotFound, N_("File Not Found:  %1")},
    {TextId::PictureNotBmp, N_("Picture %1: not a BMP picture")},
    {TextId::PictureTooLarge, N_("Picture %1: too large")},
    {TextId::PictureDamaged, N_("Picture %1: damaged")},
    {TextId::TooManyFiles, N_("Too Many File Names in Command Line")},
    {TextId::FileChanged, N_("%1 has changed since it was opened.")},
    {TextId::CannotOpen, N_("Cannot open %1: %2")},
    {TextId::CannotStart, N_("Cannot start %1: %2")},
    {TextId::UrlRefused, N_("The link is not opened: %1 is not a web address (http, https, ftp, mailto or file).")},
    {TextId::BrowserFailed, N_("The browser command %1 failed: %2")},
    // untranslated: the application's name
    {TextId::AppTitle, "Orvex", false},
    {TextId::Untitled, N_("Untitled")},
    {TextId::ParseInt, N_("Please enter an integer.")},
    {TextId::ParseIntRange, N_("Please enter an integer between %1 and %2.")},
};

}  // namespace

const char* TextOf(TextId id)
{
    for (const StringEntry& entry : kStrings)
        if (entry.id == id)
            return entry.translated ? gettext(entry.text) : entry.text;
    // An id without a row gives an empty text, not null, so the string_view built in the other
    // overload stays valid.
    return "";
}

std::string TextOf(TextId id, std::initializer_list<std::string_view> arguments)
{
    const std::string_view text = TextOf(id);
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // "%2" gives index 1. A character below '1' wraps to a huge number, which the digit test
        // rejects.
        const std::size_t number = static_cast<std::size_t>(next - '1');
        // With two arguments, "%3" stays as written. Inserted text is not scanned again, so a file
        // named "%2" stays intact.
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
