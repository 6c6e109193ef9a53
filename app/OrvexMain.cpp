#include "app/OrvexMain.h"

#include "app/CommandLine.h"
#include "app/HeadlessLayout.h"
#include "app/HeadlessToc.h"
#include "platform/InstallPaths.h"
#include "app/TextOptionArgs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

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
    // The text options may stand anywhere; the window program reads them
    // again from the arguments it is given unchanged.
    std::vector<char*> args(argv, argv + argc + 1);
    int count = argc;
    TextOptions options;
    std::string error;
    if (!TakeTextOptions(count, args.data(), options, error))
        return UsageError(error);
    if (count >= 2 && Is(args[1], "--toc")) {
        if (count != 3)
            return UsageError("--toc needs exactly one file");
        return RunHeadlessToc(args[2], stdout, stderr, options);
    }
    if (count >= 2 && Is(args[1], "--lines"))
        return RunLinesMode(count, args.data(), options);
    if (count >= 2 && Is(args[1], "--render"))
        return RunRenderMode(count, args.data(), options);
    // No option: the window, on standard input, one file, or refusing more.
    if (count < 2 || std::strncmp(args[1], "--", 2) != 0)
        return StartWindow(argv);
    return UsageError(std::string("unknown option ") + argv[1]);
}

}  // namespace orvex
