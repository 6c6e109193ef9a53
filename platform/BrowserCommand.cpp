#include "platform/BrowserCommand.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <glib.h>

namespace orvex {

namespace {

bool SplitCommandLine(const std::string& commandLine, const std::string& url, std::vector<std::string>& argv,
                      GError** error)
{
    argv.clear();
    // Split the UTF-8 form: a Shift-JIS trail byte can be a backslash.
    gint count = 0;
    gchar** words = nullptr;
    if (!g_shell_parse_argv(Cp932ToUtf8(commandLine).c_str(), &count, &words, error))
        return false;
    bool replaced = false;
    for (gint i = 0; i < count; ++i) {
        std::string word = words[i];
        if (!replaced) {
            if (std::size_t at = word.find('%'); at != std::string::npos) {
                word.replace(at, 1, Cp932ToUtf8(url));
                replaced = true;
            }
        }
        argv.push_back(std::move(word));
    }
    g_strfreev(words);
    return !argv.empty();
}

}  // namespace

bool BuildBrowserArgv(const std::string& commandLine, const std::string& url, std::vector<std::string>& argv)
{
    return SplitCommandLine(commandLine, url, argv, nullptr);
}

LaunchResult StartBrowserCommand(const std::string& commandLine, const std::string& url)
{
    std::vector<std::string> words;
    GError* error = nullptr;
    if (!SplitCommandLine(commandLine, url, words, &error)) {
        // No program named: the shell parser's reason (G_SHELL_ERROR, EINVAL).
        LaunchResult result = error ? LaunchResult::FromError(error) : LaunchResult::Failure(EINVAL);
        if (error)
            g_error_free(error);
        return result;
    }
    std::vector<gchar*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // GLib reaps the child itself; standard input stays ours, which may be
    // the pipe a document is still being read from.
    auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL);
    if (!g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, &error)) {
        LaunchResult result = LaunchResult::FromError(error);
        g_error_free(error);
        return result;
    }
    return {};
}

}  // namespace orvex
