// Registers the two document types with the desktop: a desktop entry that
// starts the program with a file, the MIME types of ".etx" and ".ctt" and the
// program's icon, all in the user's data directory. Files are written only
// when they differ from what is there, so an unchanged start costs a few reads.
#pragma once

#include <string>

namespace orvex {

// Writes what differs below `dataHome` ($XDG_DATA_HOME, or ~/.local/share
// when empty). `executable` is the program's absolute path, placed in the
// desktop entry's command. When a file changed, the desktop's caches are
// refreshed by the update tools if they are installed (not waited for).
// Returns the number of files written, or -1 when one could not be written;
// never fatal.
int RegisterDocumentTypes(const std::string& executable, const std::string& dataHome = {});

}  // namespace orvex
