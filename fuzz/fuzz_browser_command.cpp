// Arbitrary command lines and URLs through the browser command's word split.
//
// The input is a command line, a NUL byte, then a URL (both Shift-JIS, as
// the settings and the documents hold them). Checks: the URL never changes
// how the command line splits: the same words come out as when the URL is
// "%" itself, except that in the first word holding a "%" that "%" is now
// the URL.
#include "platform/BrowserCommand.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvex;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string commandLine = input.substr(0, nul);
    const std::string url = nul == std::string::npos ? std::string() : input.substr(nul + 1);

    std::vector<std::string> words;
    std::vector<std::string> withUrl;
    const bool split = BuildBrowserArgv(commandLine, "%", words);
    if (BuildBrowserArgv(commandLine, url, withUrl) != split)
        std::abort();
    if (!split)
        return 0;
    if (words.size() != withUrl.size() || words.empty())
        std::abort();
    bool replaced = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string expected = words[i];
        if (!replaced) {
            if (std::size_t at = expected.find('%'); at != std::string::npos) {
                expected.replace(at, 1, Cp932ToUtf8(url));
                replaced = true;
            }
        }
        if (withUrl[i] != expected)
            std::abort();
    }
    return 0;
}
