// Another program pasting a selection of the display: `xclip -o`, started
// with posix_spawn, which shares the address space until the exec. A fork
// would copy the page tables of the test's process (which may hold a huge
// entry), and that copy would count against the window's main loop.
#pragma once

#include <glibmm/main.h>
#include <glibmm/spawn.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <string>
#include <vector>

namespace orvex::test {

// Starts `xclip -o -selection SELECTION [-t TARGET]` with its output into
// the file `out`; `exited` gets its exit status once it ends, on the main
// loop (-1 when it could not start).
inline void StartPaste(const std::string& selection, const std::string& target, const std::string& out,
                       std::function<void(int status)> exited)
{
    std::vector<std::string> words = {"xclip", "-o", "-selection", selection};
    if (!target.empty())
        words.insert(words.end(), {"-t", target});
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "xclip", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        exited(-1);
        return;
    }
    Glib::signal_child_watch().connect(
        [exited](Glib::Pid child, int status) {
            Glib::spawn_close_pid(child);
            exited(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        },
        pid);
}

}  // namespace orvex::test
