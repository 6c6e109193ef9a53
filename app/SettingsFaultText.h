// What the user is told when the settings file cannot be read or saved.
#pragma once

#include "platform/SettingsFile.h"

#include <string>

namespace orvex {

// One sentence or two in UTF-8, naming the file: what went wrong, and for a
// file that could not be read, that the settings are not saved this time.
std::string SettingsFaultText(const SettingsStatus& status, const std::string& path);

// One sentence in UTF-8: a reading position (or a bookmark's title) could
// not be saved to the file at `path`, and why.
std::string PositionsFaultText(const SettingsStatus& status, const std::string& path);

}  // namespace orvex
