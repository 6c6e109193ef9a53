// Registers the two document types with the desktop: a desktop entry that
// starts the program with a file, the MIME types of ".etx" and ".ctt" and the
// program's icon, all in the user's data directory. Files are written only
// when they differ from what is there, so an unchanged start costs a few reads.
#pragma once

#include <string>

namespace orvex {

// The MIME types of the two document kinds.
constexpr const char* kSetextMimeType = "application/x-orvex.document";
constexpr const char* kContentsMimeType = "application/x-orvexcontents.document";

// Writes what differs below `dataHome` ($XDG_DATA_HOME, or ~/.local/share
// when empty). `executable` is the program's absolute path, placed in the
// desktop entry's command. When a file changed, the desktop's caches are
// refreshed by the update tools if they are installed (not waited for).
// Returns the number of files written, or -1 when one could not be written;
// never fatal.
int RegisterDocumentTypes(const std::string& executable, const std::string& dataHome = {});

// The desktop entry's text for `executable` (quoted as the desktop entry
// format requires).
std::string DesktopEntryText(const std::string& executable);
// The shared-mime-info package describing both types.
std::string MimePackageText();

}  // namespace orvex
