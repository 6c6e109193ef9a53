#include "app/OrvexMain.h"

#include "app/CommandLine.h"
#include "app/HeadlessLayout.h"
#include "app/HeadlessToc.h"
#include "platform/InstallPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace orvex {

namespace {

// Replaces this process by the window program (beside this one in the build
// tree, in PREFIX/libexec/orvex when installed), with the same arguments,
// standard input and output; returns only on failure.
int StartWindow(char** argv)
{
    const std::string self = ProgramPath();
    if (self.empty()) {
        std::fprintf(stderr, "orvex: cannot find the program's own path: %s\n", std::strerror(errno));
        return 1;
    }
    std::string window = WindowProgramForCommand(self);
    argv[0] = window.data();
    execv(window.c_str(), argv);
    std::fprintf(stderr, "orvex: cannot start %s: %s\n", window.c_str(), std::strerror(errno));
    return 1;
}

bool Is(const char* arg, const char* option) { return std::strcmp(arg, option) == 0; }

}  // namespace

int OrvexMain(int argc, char** argv)
{
    if (argc >= 2 && (Is(argv[1], "--help") || Is(argv[1], "-h"))) {
        if (argc > 2)
            return UsageError(std::string(argv[1]) + " takes no arguments");
        PrintUsage(stdout);
        return 0;
    }
    if (argc >= 2 && Is(argv[1], "--version")) {
        if (argc > 2)
            return UsageError("--version takes no arguments");
        std::printf("orvex %s\n", ORVEX_VERSION);
        return 0;
    }
    if (argc >= 2 && Is(argv[1], "--toc")) {
        if (argc != 3)
            return UsageError("--toc needs exactly one file");
        return RunHeadlessToc(argv[2], stdout, stderr);
    }
    if (argc >= 2 && Is(argv[1], "--lines"))
        return RunLinesMode(argc, argv);
    if (argc >= 2 && Is(argv[1], "--render"))
        return RunRenderMode(argc, argv);
    // No option: the window, on standard input, one file, or refusing more.
    if (argc < 2 || std::strncmp(argv[1], "--", 2) != 0)
        return StartWindow(argv);
    return UsageError(std::string("unknown option ") + argv[1]);
}

}  // namespace orvex
