#include "app/OrvexMain.h"

#include "app/CommandLine.h"
#include "app/HeadlessToc.h"
#include "platform/FileHandle.h"
#include "platform/InstallPaths.h"
#include "app/TextOptionArgs.h"
#include "platform/TextFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include <glib/gi18n.h>

namespace orvex {

namespace {

// Replaces this process by a helper program (beside this one in the build
// tree, in PREFIX/libexec/orvex when installed) that `locate` finds from
// this program's path, with the same arguments, standard input and output;
// returns only on failure. The helpers keep the libraries they need out of
// this program, so `--toc` starts as fast as a program can.
int StartHelper(char** argv, std::string (*locate)(const std::string&))
{
    const std::string self = ProgramPath();
    if (self.empty()) {
        std::fprintf(stderr, _("orvex: cannot find the program's own path: %s\n"), std::strerror(errno));
        return 1;
    }
    std::string helper = locate(self);
    argv[0] = helper.data();
    execv(helper.c_str(), argv);
    std::fprintf(stderr, _("orvex: cannot start %s: %s\n"), helper.c_str(), std::strerror(errno));
    return 1;
}

bool Is(const char* arg, const char* option)
{
    return std::strcmp(arg, option) == 0;
}

}  // namespace

int OrvexMain(int argc, char** argv)
{
    if (argc >= 2 && (Is(argv[1], "--help") || Is(argv[1], "-h"))) {
        if (argc > 2)
            return UsageError(FormatText(_("%s takes no arguments"), argv[1]));
        PrintUsage(stdout);
        return 0;
    }
    if (argc >= 2 && Is(argv[1], "--version")) {
        if (argc > 2)
            return UsageError(FormatText(_("%s takes no arguments"), argv[1]));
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
            return UsageError(_("--toc needs exactly one file"));
        // The helper programs guard their own descriptors and must see them
        // as given.
        GuardStandardDescriptors();
        return RunHeadlessToc(args[2], stdout, stderr, options);
    }
    // The layout modes measure text with Pango: `orvex-layout`, which reads
    // the text options again from the same arguments.
    if (count >= 2 && (Is(args[1], "--lines") || Is(args[1], "--render")))
        return StartHelper(argv, LayoutProgramForCommand);
    // No option: the window, on standard input, one file, or refusing more.
    if (count < 2 || std::strncmp(args[1], "--", 2) != 0)
        return StartHelper(argv, WindowProgramForCommand);
    return UsageError(FormatText(_("unknown option %s"), argv[1]));
}

}  // namespace orvex
