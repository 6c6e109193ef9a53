// Registers the two document types with the desktop for the current user: a
// desktop entry that starts the program with a file, the MIME types of
// ".etx" and ".ctt" and the program's icon, all in the user's data
// directory. The entry and the types are those of the program's data folder
// (with their translations); the entry's command names the program where it
// is. Files are written only when they differ from what is there, so an
// unchanged start costs a few reads.
#pragma once

#include <string>

namespace orvex {

// Writes what differs below `dataHome` ($XDG_DATA_HOME, or ~/.local/share
// when empty), from the files below `dataFolder` (the program's data folder
// when empty). `executable` is the absolute path of the program the entry
// starts. When a file changed, the desktop's caches are refreshed by the
// update tools if they are installed (not waited for). Returns the number of
// files written, or -1 when one could not be read or written; never fatal.
int RegisterDocumentTypes(const std::string& executable, const std::string& dataHome = {},
                          const std::string& dataFolder = {});

// True when the desktop entry is installed in one of the system's data
// folders ($XDG_DATA_DIRS): the desktop knows the program already, and a
// per-user registration would only hide the installed entry.
bool DesktopEntryInstalledForSystem();

}  // namespace orvex
