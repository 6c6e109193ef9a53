// Opening a file the way the desktop opens it: with the default application
// for its type. The file itself is never executed.
#pragma once

#include <string>

namespace orvex {

// Opens `target` (Shift-JIS bytes; a relative name is taken against the
// current directory, which is the open document's folder). Returns
// launchStarted, launchFileNotFound for a missing file, launchNoAssociation
// when no application handles its type, or another LaunchResult code.
int OpenWithDesktop(const std::string& target);

}  // namespace orvex
