#include "resources/DesktopFiles.h"

namespace orvex {

namespace {

// Quotes an argument of the Exec key: double quotes around it, with the
// characters that are special inside them escaped by a backslash, and "%"
// doubled so it is not taken for a field code.
std::string QuoteExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The desktop entry format unescapes backslashes of string values once
    // more before the Exec rules apply.
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::string DesktopEntryText(const std::string& entry, const std::string& executable)
{
    const std::string exec = "Exec=" + QuoteExecArgument(executable) + " %f";
    std::string text;
    bool replaced = false;
    std::size_t start = 0;
    while (start < entry.size()) {
        std::size_t end = entry.find('\n', start);
        if (end == std::string::npos)
            end = entry.size();
        const std::string line = entry.substr(start, end - start);
        if (line.compare(0, 5, "Exec=") == 0 && !replaced) {
            text += exec;
            replaced = true;
        } else {
            text += line;
        }
        text += '\n';
        start = end + 1;
    }
    if (!replaced)
        text += exec + '\n';
    return text;
}

}  // namespace orvex
