#include "app/OrvexMain.h"

#include "app/HeadlessLayout.h"
#include "app/HeadlessToc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace orvex {

namespace {

int PrintUsage()
{
    std::fputs("usage: orvex [FILE]\n"
               "       orvex --toc FILE\n"
               "       orvex --lines [--entry SERIAL] [--vertical|--horizontal] FILE\n"
               "       orvex --render OUT.png [--entry SERIAL] [--vertical|--horizontal] [--size WxH] FILE\n"
               "FILE may be stdin: to read standard input.\n",
               stderr);
    return 2;
}

// Replaces this process by the window program beside this one, with the
// same arguments, standard input and output; returns only on failure.
int StartWindow(char** argv)
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::fprintf(stderr, "orvex: cannot find the program's own path: %s\n", std::strerror(errno));
        return 1;
    }
    self[n] = 0;
    std::string window = self;
    window.erase(window.rfind('/') + 1);
    window += "orvex-window";
    argv[0] = window.data();
    execv(window.c_str(), argv);
    std::fprintf(stderr, "orvex: cannot start %s: %s\n", window.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace

int OrvexMain(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage();
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--toc") == 0)
        return RunHeadlessToc(argv[2], stdout, stderr);
    if (argc >= 2 && std::strcmp(argv[1], "--lines") == 0)
        return RunLinesMode(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--render") == 0)
        return RunRenderMode(argc, argv);
    // No option: the window, on standard input, one file, or refusing more.
    if (argc < 2 || std::strncmp(argv[1], "--", 2) != 0)
        return StartWindow(argv);
    return PrintUsage();
}

}  // namespace orvex
