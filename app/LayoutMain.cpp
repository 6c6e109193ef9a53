// The program of the layout modes, started by `orvex --lines` and `orvex
// --render` with the same arguments: it links the text measuring libraries
// that `orvex` itself does without.
#include "app/CommandLine.h"
#include "app/HeadlessLayout.h"
#include "app/TextOptionArgs.h"
#include "app/Translations.h"
#include "render/FontMap.h"
#include "platform/FileHandle.h"
#include "platform/TextFormat.h"

#include <cstring>
#include <string>
#include <vector>
#include <glib/gi18n.h>

int main(int argc, char** argv)
{
    orvex::SetUpTranslations();
    // Before a file or the fonts can take a closed number.
    orvex::GuardStandardDescriptors();
    std::vector<char*> args(argv, argv + argc + 1);
    int count = argc;
    orvex::TextOptions options;
    std::string error;
    if (!orvex::TakeTextOptions(count, args.data(), options, error))
        return orvex::UsageError(error);
    if (count >= 2 && std::strcmp(args[1], "--lines") == 0)
        return orvex::RunLinesMode(count, args.data(), options);
    if (count >= 2 && std::strcmp(args[1], "--render") == 0)
        return orvex::RunRenderMode(count, args.data(), options);
    return orvex::UsageError(count >= 2 ? orvex::FormatText(_("unknown option %s"), args[1])
                                        : _("no layout mode given"));
}
