// Starting the user's browser for a URL from the configurable command line.
// The command line is split into words the way a POSIX shell splits them
// (quotes and backslashes; no expansions, no operators), then the first "%"
// is replaced by the URL inside the word that holds it, so the URL is always
// exactly one argument, whatever it contains. The program is started
// directly, never through a shell.
#pragma once

#include "platform/LaunchResult.h"

#include <string>
#include <vector>

namespace orvex {

// The argument vector for `commandLine` and `url` (both Shift-JIS bytes),
// in UTF-8. A command line without "%" gives its own words (the URL is not
// passed). False when the command line has no word or unbalanced quotes.
bool BuildBrowserArgv(const std::string& commandLine, const std::string& url, std::vector<std::string>& argv);

// Starts the command for `url` without waiting for it. A command line that
// names no program fails with EINVAL and the shell parser's reason.
LaunchResult StartBrowserCommand(const std::string& commandLine, const std::string& url);

}  // namespace orvex
