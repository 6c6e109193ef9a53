// Full paths and their parts. Paths are file-system bytes, never converted.
// Nothing here changes the current directory.
#pragma once

#include <string>

namespace orvex {

// Longest full path the program forms.
constexpr std::size_t kMaxPath = 4096;

// `path` made absolute against the current directory, with "." components
// and repeated separators removed; ".." is kept, so the kernel resolves it
// through links as it would. The file need not exist. Empty on failure (an
// empty path, no current directory, or a result longer than kMaxPath).
std::string FullPath(const std::string& path);

// Everything before the file-name part of `path`, with its trailing "/"
// ("/dir/" for "/dir/file"); empty when the path has no directory part.
std::string DirectoryPart(const std::string& path);

// The part after the last "/".
std::string FileNamePart(const std::string& path);

// The current directory with a trailing "/"; empty when it cannot be read.
std::string CurrentFolder();

}  // namespace orvex
