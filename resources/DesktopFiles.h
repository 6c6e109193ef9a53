// What the desktop reads about the program: the names of its desktop entry
// and shared-mime-info package (both built from the templates beside this
// file, with the translations merged in), and the entry's text for a
// program at a given place.
#pragma once

#include <string>

namespace orvex {

// The desktop entry's file name; its base is the application's identifier.
constexpr const char* kDesktopEntryName = "org.orvex.Reader.desktop";
// The shared-mime-info package of the two document types.
constexpr const char* kMimePackageName = "orvex.xml";

// `entry` (a desktop entry's text) with its Exec key starting `executable`
// with the file: the path quoted as the desktop entry format requires.
std::string DesktopEntryText(const std::string& entry, const std::string& executable);

}  // namespace orvex
