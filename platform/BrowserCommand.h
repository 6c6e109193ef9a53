// Starting the user's browser for a URL from the configurable command line.
// The command line is split into words the way a POSIX shell splits them
// (quotes and backslashes; no expansions, no operators), then the first "%"
// is replaced by the URL inside the word that holds it, so the URL is always
// exactly one argument, whatever it contains. The program is started
// directly, never through a shell. Only URLs of a few plain schemes are
// passed at all, so a document cannot hand the browser an option.
#pragma once

#include "platform/LaunchResult.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

// Whether `url` may go to the browser: it begins with "http:", "https:",
// "ftp:", "mailto:" or "file:" (the scheme in any letter case). Anything
// else, an option such as "--gpu-launcher=..." included, is refused.
bool IsBrowsableUrl(std::string_view url);

// The argument vector for `commandLine` and `url` (both Shift-JIS bytes),
// in UTF-8. A command line without "%" gives its own words (the URL is not
// passed). False when the command line has no word or unbalanced quotes.
bool BuildBrowserArgv(const std::string& commandLine, const std::string& url, std::vector<std::string>& argv);

// How a started browser command ended.
struct BrowserExit {
    bool failed = false;  // a status other than 0, or a signal
    bool early = false;   // within kBrowserFailureMicroseconds of its start
    std::string reason;   // UTF-8: the last line of its standard error, else its status in words
};

// A command that fails within this long is taken to have failed to show the
// URL (a browser that ran for a while and then failed is the user's business).
inline constexpr long long kBrowserFailureMicroseconds = 5'000'000;

// Starts the command for `url` without waiting for it. A URL that
// IsBrowsableUrl refuses starts nothing and fails with EINVAL; a command
// line that names no program fails with EINVAL and the shell parser's
// reason. Once started, the child is watched from the main loop: `onExit`
// (when given) is called there once, when it has ended. Its standard error
// is read as it comes, keeping only the last line, so the child never
// blocks on it, and nothing here waits for the child.
LaunchResult StartBrowserCommand(const std::string& commandLine, const std::string& url,
                                 std::function<void(const BrowserExit&)> onExit = {});

}  // namespace orvex
