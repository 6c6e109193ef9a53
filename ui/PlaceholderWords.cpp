#include "ui/PlaceholderWords.h"

#include "platform/CodePage.h"
#include "platform/TextFormat.h"

#include <glib/gi18n.h>

namespace orvex {

namespace {

// The placeholder's title in the user's language, UTF-8; for a missing file
// the prefix before its path.
const char* TitleWords(Placeholder placeholder)
{
    switch (placeholder) {
    case Placeholder::None:
        break;
    case Placeholder::NoContents:
        return _("(No Contents)");
    case Placeholder::Top:
        return _("(Top)");
    case Placeholder::NoNamedTitle:
        return _("(No Named Title)");
    case Placeholder::Notes:
        return _("(Notes)");
    case Placeholder::MissingFile:
        return _("File Not Found: ");
    }
    return "";
}

// What follows the English words in the stored title: the path of a missing
// file, nothing for the others.
std::string_view Rest(const ContentsEntry& entry)
{
    const std::string_view english = PlaceholderTitle(entry.m_placeholder);
    std::string_view title = entry.m_title;
    return title.substr(std::min(english.size(), title.size()));
}

}  // namespace

std::string ShownTitle(const ContentsEntry& entry)
{
    if (entry.m_placeholder == Placeholder::None)
        return std::string(entry.m_title);
    return TitleWords(entry.m_placeholder) + std::string(Rest(entry));
}

bool WordPlaceholder(const ContentsEntry& entry, ContentsEntry& copy, std::string& title)
{
    if (entry.m_placeholder == Placeholder::None)
        return false;
    // Made once: the language does not change while the program runs.
    static const std::string emptyBody = _("(empty)");  // UTF-8, as every placeholder body
    title = TitleWords(entry.m_placeholder);
    title += Rest(entry);
    copy = entry;
    copy.m_title = title;
    if (entry.HasEmptyBody()) {
        copy.m_text = reinterpret_cast<const Byte*>(emptyBody.data());
        copy.m_length = static_cast<int>(emptyBody.size());
    }
    return true;
}

}  // namespace orvex
