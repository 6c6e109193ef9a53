#include "platform/BrowserCommand.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <glib.h>
#include <glib-unix.h>
#include <unistd.h>

namespace orvex {

namespace {

constexpr std::string_view kBrowsableSchemes[] = {"http", "https", "ftp", "mailto", "file"};

// Of a child's standard error only this much of the end is kept: enough for
// any one line worth showing.
constexpr std::size_t kKeptErrorBytes = 4096;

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

// A started browser command, from its start until it has ended and its
// standard error is closed (a program it started may hold that open much
// longer). Owns itself: deleted when both are over.
class WatchedCommand {
public:
    WatchedCommand(GPid pid, int errorPipe, std::function<void(const BrowserExit&)> onExit)
        : m_onExit(std::move(onExit)), m_started(g_get_monotonic_time()), m_errorPipe(errorPipe)
    {
        g_unix_set_fd_nonblocking(m_errorPipe, TRUE, nullptr);
        m_readSource = g_unix_fd_add(m_errorPipe, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                     &WatchedCommand::OnReadable, this);
        g_child_watch_add(pid, &WatchedCommand::OnChildExit, this);
    }

private:
    static gboolean OnReadable(gint, GIOCondition, gpointer data)
    {
        auto* self = static_cast<WatchedCommand*>(data);
        if (self->Drain())
            return G_SOURCE_CONTINUE;
        self->m_readSource = 0;
        self->DeleteWhenDone();
        return G_SOURCE_REMOVE;
    }

    static void OnChildExit(GPid pid, gint status, gpointer data)
    {
        auto* self = static_cast<WatchedCommand*>(data);
        g_spawn_close_pid(pid);
        // What it wrote before it ended is in the pipe now.
        if (self->m_errorPipe >= 0 && !self->Drain()) {
            g_source_remove(self->m_readSource);
            self->m_readSource = 0;
        }
        self->m_exited = true;
        BrowserExit exit;
        GError* error = nullptr;
        exit.failed = !g_spawn_check_wait_status(status, &error);
        exit.early = g_get_monotonic_time() - self->m_started < kBrowserFailureMicroseconds;
        exit.reason = self->LastLine();
        if (exit.reason.empty() && error)
            exit.reason = error->message;
        if (error)
            g_error_free(error);
        if (self->m_onExit)
            self->m_onExit(exit);
        self->DeleteWhenDone();
    }

    // Reads what the pipe holds now; false at its end (the pipe is closed).
    bool Drain()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(m_errorPipe, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            if (n <= 0) {
                close(m_errorPipe);
                m_errorPipe = -1;
                return false;
            }
            if (!m_exited) {
                m_tail.append(buffer, static_cast<std::size_t>(n));
                if (m_tail.size() > 2 * kKeptErrorBytes)
                    m_tail.erase(0, m_tail.size() - kKeptErrorBytes);
            }
        }
    }

    // The last line of text the child wrote, in UTF-8.
    std::string LastLine() const
    {
        std::string text = m_tail;
        while (!text.empty() && g_ascii_isspace(text.back()))
            text.pop_back();
        if (const std::size_t newline = text.rfind('\n'); newline != std::string::npos)
            text.erase(0, newline + 1);
        if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
            return text;
        // A program speaks the locale's character set.
        if (gchar* converted = g_locale_to_utf8(text.data(), static_cast<gssize>(text.size()), nullptr, nullptr,
                                                nullptr)) {
            std::string result = converted;
            g_free(converted);
            return result;
        }
        gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        std::string result = valid;
        g_free(valid);
        return result;
    }

    void DeleteWhenDone()
    {
        if (m_exited && m_errorPipe < 0)
            delete this;
    }

    std::function<void(const BrowserExit&)> m_onExit;
    gint64 m_started;
    int m_errorPipe;
    guint m_readSource = 0;
    std::string m_tail;  // the end of the child's standard error
    bool m_exited = false;
};

}  // namespace

bool IsBrowsableUrl(std::string_view url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view scheme = url.substr(0, colon);
    for (const std::string_view allowed : kBrowsableSchemes)
        if (scheme.size() == allowed.size() && g_ascii_strncasecmp(scheme.data(), allowed.data(), allowed.size()) == 0)
            return true;
    return false;
}

bool BuildBrowserArgv(const std::string& commandLine, const std::string& url, std::vector<std::string>& argv)
{
    return SplitCommandLine(commandLine, url, argv, nullptr);
}

LaunchResult StartBrowserCommand(const std::string& commandLine, const std::string& url,
                                 std::function<void(const BrowserExit&)> onExit)
{
    if (!IsBrowsableUrl(url))
        return LaunchResult::Failure(EINVAL);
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
    // Standard input stays ours, which may be the pipe a document is still
    // being read from; standard error comes to us, to tell a failure by.
    auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL |
                                          G_SPAWN_DO_NOT_REAP_CHILD);
    GPid pid = 0;
    int errorPipe = -1;
    if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, &pid, nullptr, nullptr,
                                  &errorPipe, &error)) {
        LaunchResult result = LaunchResult::FromError(error);
        g_error_free(error);
        return result;
    }
    new WatchedCommand(pid, errorPipe, std::move(onExit));
    return {};
}

}  // namespace orvex
