/*
 * Turns a SettingsStatus into a translated message, empty when there is no fault.
 * SettingsFaultText has a whole sentence for each fault, while PositionsFaultText puts a reason
 * into one common sentence. `status.error` is read as an errno value only for Unreadable and
 * Unsaved; the other faults carry their reason in the text.
 */
#include "app/SettingsFaultText.h"
#include "platform/TextFormat.h"

#include <cstring>
#include <glib/gi18n.h>

namespace orvex {

std::string SettingsFaultText(const SettingsStatus& status, const std::string& path)
{
    // There is no default label, so a compiler that checks enum switches can report a new fault
    // without a message.
    switch (status.fault) {
    case SettingsFault::None:
        return {};
    case SettingsFault::Unreadable:
        return FormatText(_("The settings in %s could not be read (%s). They are not saved this time."), path.c_str(),
                          std::strerror(status.error));
    case SettingsFault::NotRegular:
        return FormatText(
            _("The settings in %s could not be read: it is not a regular file. They are not saved this time."),
            path.c_str());
    case SettingsFault::NotText:
        return FormatText(
            _("The settings in %s could not be read: it is not a settings file. They are not saved this time."),
            path.c_str());
    case SettingsFault::TooLarge:
        // The limit is spelled out in this text and again in PositionsFaultText, so a changed
        // limit means changing both and their translations.
        return FormatText(
            _("The settings in %s could not be read: it is too large (over 4 MiB). They are not saved this time."),
            path.c_str());
    case SettingsFault::Unsaved:
        return FormatText(_("The settings could not be saved to %s (%s)."), path.c_str(), std::strerror(status.error));
    }
    return {};
}

std::string PositionsFaultText(const SettingsStatus& status, const std::string& path)
{
    const char* why = "";
    switch (status.fault) {
    case SettingsFault::None:
        return {};
    case SettingsFault::Unreadable:
    case SettingsFault::Unsaved:
        // strerror may reuse its buffer on a later call, so `why` has to be used before another
        // one is made.
        why = std::strerror(status.error);
        break;
    case SettingsFault::NotRegular:
        why = _("it is not a regular file");
        break;
    case SettingsFault::NotText:
        why = _("it is not a file of reading positions");
        break;
    case SettingsFault::TooLarge:
        why = _("it is too large: over 4 MiB");
        break;
    }
    return FormatText(_("The reading position could not be saved to %s (%s)."), path.c_str(), why);
}

}  // namespace orvex
