/*
 * Picks the program's mode from the first argument alone and returns that mode's result as the
 * exit code. The tests run in order, and an unmatched argument starting with "--" ends in the
 * usage text.
 */
#include "shell/OrvexMain.h"

#include "shell/COrvexApp.h"
#include "shell/HeadlessLayout.h"
#include "shell/HeadlessToc.h"

#include <cstdio>
#include <cstring>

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
    // Exit code for a wrong command line; --help drops it and returns 0.
    return 2;
}

}  // namespace

int OrvexMain(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage();
        return 0;
    }
    // Needs exactly one FILE: "orvex --toc" alone has argc 2, matches no mode below and gets the
    // usage text and code 2.
    if (argc == 3 && std::strcmp(argv[1], "--toc") == 0)
        return RunHeadlessToc(argv[2], stdout, stderr);
    if (argc >= 2 && std::strcmp(argv[1], "--lines") == 0)
        return RunLinesMode(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--render") == 0)
        return RunRenderMode(argc, argv);
    // No option: the window, on standard input, one file, or refusing more.
    if (argc < 2 || std::strncmp(argv[1], "--", 2) != 0)
        return RunWindow(argc, argv);
    return PrintUsage();
}

}  // namespace orvex
