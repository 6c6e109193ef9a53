/*
 * Prints the usage as one translatable message on whichever stream the caller picks; the usage
 * error path writes its reason first, then reuses that text on standard error.
 */
#include "app/CommandLine.h"

#include <glib/gi18n.h>

namespace orvex {

void PrintUsage(std::FILE* out)
{
    // Translators: keep the options, their values and "stdin:" as they are.
    std::fputs(_("usage: orvex [FILE]\n"
                 "       orvex --toc FILE\n"
                 "       orvex --lines [--entry SERIAL] [--vertical|--horizontal] [--size WxH] FILE\n"
                 "       orvex --render OUT.png [--entry SERIAL] [--vertical|--horizontal] [--size WxH] FILE\n"
                 "       orvex --help | --version\n"
                 "Each way of reading FILE also takes --encoding NAME (auto, shift-jis, utf-8, euc-jp,\n"
                 "utf-16, utf-16le, utf-16be) and --format NAME (auto, setext, etext).\n"
                 "FILE may be stdin: to read standard input.\n"),
               out);
}

int UsageError(const std::string& reason)
{
    std::fprintf(stderr, "orvex: %s\n", reason.c_str());
    PrintUsage(stderr);
    // Returned rather than passed to exit(), so a caller can hand it straight up as the program's
    // status.
    return kUsageErrorStatus;
}

}  // namespace orvex
