/*
 * Filters two options and their values out of argv in place and leaves the other arguments in
 * their order. When an option is repeated, the last value wins. On failure argc keeps its old
 * value, but argv and `options` may already be partly changed, so the caller should stop there.
 */
#include "app/TextOptionArgs.h"
#include "platform/TextFormat.h"

#include <cstring>
#include <glib/gi18n.h>

namespace orvex {

namespace {

bool ParseFormatName(const std::string& name, FormatChoice& choice)
{
    std::string key;
    // Case, hyphens and underscores don't matter: "Set-Ext" becomes "setext". Only A to Z are
    // lowered, independent of the locale.
    for (char c : name)
        if (c != '-' && c != '_')
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (key == "auto" || key == "automatic")
        choice = FormatChoice{};
    else if (key == "setext")
        choice = FormatChoice{false, TextFormat::Setext};
    else if (key == "etext" || key == "notation")
        choice = FormatChoice{false, TextFormat::Notation};
    else
        return false;
    return true;
}

}  // namespace

bool TakeTextOptions(int& argc, char** argv, TextOptions& options, std::string& error)
{
    // argv[0] stays. `kept` never passes `i`, so a write lands only on a slot already read: in
    // "orvex --format etext a.txt", a.txt moves from 3 to 1 and argc becomes 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const bool encoding = std::strcmp(argv[i], "--encoding") == 0;
        const bool format = std::strcmp(argv[i], "--format") == 0;
        if (!encoding && !format) {
            argv[kept++] = argv[i];
            continue;
        }
        if (i + 1 >= argc) {
            error = FormatText(_("%s needs a name"), argv[i]);
            return false;
        }
        // The next argument is taken as the name even when it looks like an option itself.
        const std::string name = argv[++i];
        if (encoding) {
            const auto choice = ParseEncodingName(name);
            if (!choice) {
                error = FormatText(
                    _("unknown encoding %s (auto, shift-jis, utf-8, euc-jp, utf-16, utf-16le, utf-16be)"),
                    name.c_str());
                return false;
            }
            options.encoding = *choice;
        } else if (!ParseFormatName(name, options.format)) {
            error = FormatText(_("unknown text format %s (auto, setext, etext)"), name.c_str());
            return false;
        }
    }
    argc = kept;
    // Callers may rely on argv ending with a null pointer, so the shortened array gets a new one.
    argv[argc] = nullptr;
    return true;
}

}  // namespace orvex
