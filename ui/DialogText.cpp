/*
 * Converts at the widget boundary, comparing in UTF-8 first because converting back may not
 * restore the original bytes.
 */
#include "ui/DialogText.h"

#include "platform/CodePage.h"

namespace orvex {

void SetFieldText(Gtk::Entry& entry, const std::string& value)
{
    entry.set_text(Cp932ToUtf8(value));
}

void GetFieldText(const Gtk::Entry& entry, std::string& value)
{
    std::string text = entry.get_text();
    if (text != Cp932ToUtf8(value))
        value = Utf8ToCp932(text);
}

}  // namespace orvex
