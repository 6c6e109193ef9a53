// The texts the desktop reads about the program: its desktop entry and the
// shared-mime-info package of the two document types (".etx" setext texts,
// ".ctt" contents files), with the names and type identifiers of the two
// document templates.
#pragma once

#include <string>

namespace orvex {

// The MIME types of the two document kinds.
constexpr const char* kSetextMimeType = "application/x-orvex.document";
constexpr const char* kContentsMimeType = "application/x-orvexcontents.document";

// The desktop entry's text for `executable` (quoted as the desktop entry
// format requires).
std::string DesktopEntryText(const std::string& executable);
// The shared-mime-info package describing both types.
std::string MimePackageText();

}  // namespace orvex
