// Opening a file the way the desktop opens it: with the default application
// for its type. The file itself is never executed.
#pragma once

#include "platform/LaunchResult.h"

#include <string>

namespace orvex {

// Opens `target` (Shift-JIS bytes; a relative name is taken in `folder`,
// file-system bytes ending in "/", the folder of the file that names it;
// empty: the current directory). A missing file fails with ENOENT, a type no
// application handles with ENOTSUP.
LaunchResult OpenWithDesktop(const std::string& target, const std::string& folder = {});

}  // namespace orvex
