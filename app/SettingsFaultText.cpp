#include "app/SettingsFaultText.h"

#include <cstring>

namespace orvex {

std::string SettingsFaultText(const SettingsStatus& status, const std::string& path)
{
    const std::string notSaved = ". They are not saved this time.";
    switch (status.fault) {
    case SettingsFault::None:
        return {};
    case SettingsFault::Unreadable:
        return "The settings in " + path + " could not be read (" + std::strerror(status.error) + ")" + notSaved;
    case SettingsFault::NotRegular:
        return "The settings in " + path + " could not be read: it is not a regular file" + notSaved;
    case SettingsFault::NotText:
        return "The settings in " + path + " could not be read: it is not a settings file" + notSaved;
    case SettingsFault::Unsaved:
        return "The settings could not be saved to " + path + " (" + std::strerror(status.error) + ").";
    }
    return {};
}

}  // namespace orvex
