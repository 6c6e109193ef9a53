// Finding a file that a document names: a listed file, a picture, a file
// link. Names are Shift-JIS bytes and may have been written on Windows, with
// "\" between folders and letters in another case than the file's.
#pragma once

#include <string>

namespace orvex {

class FolderListings;

// The name with each "\" that is a character of its own (not the second byte
// of a two-byte Shift-JIS character) made "/".
std::string SlashedDocumentName(const std::string& name);

// The path of the existing file that `name` names, in this system's bytes,
// or "" when there is none. Tried in turn: the name as written (with
// slashes); the same with each folder and file name matched regardless of
// ASCII letter case; then both for the name's UTF-8 form, under which this
// system usually stores a Japanese name. Relative names are taken in
// `folder` (file-system bytes ending in "/"; empty: the current directory),
// which is used as it is. Folders are listed through `listings` (not owned)
// when given, so that many names read each folder once; else afresh.
std::string FindDocumentNamedPath(const std::string& name, const std::string& folder = {},
                                  FolderListings* listings = nullptr);

// True when `a` and `b` are the same name but for ASCII letter case; in
// Shift-JIS the second byte of a two-byte character is compared exactly.
bool SameNameIgnoringCase(const std::string& a, const std::string& b, bool shiftJis);

}  // namespace orvex
