#include "resources/DesktopFiles.h"

#include "resources/StringTable.h"

#include <glib.h>

#include <string_view>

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

// Field `field` of a template string (fields are separated by line feeds).
std::string TemplateField(int templateId, int field)
{
    std::string_view text = LoadString(templateId);
    for (int i = 0; i < field; ++i) {
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos)
            return {};
        text.remove_prefix(newline + 1);
    }
    return std::string(text.substr(0, text.find('\n')));
}

std::string LowerExtension(int templateId)
{
    std::string extension = TemplateField(templateId, 4);  // ".ETX"
    for (char& c : extension)
        c = g_ascii_tolower(c);
    return extension;
}

}  // namespace

std::string DesktopEntryText(const std::string& executable)
{
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Orvex\n"
                       "GenericName=Setext Reader\n"
                       "Comment=Read Japanese setext texts and contents files\n";
    text += "Exec=" + QuoteExecArgument(executable) + " %f\n";
    text += "Icon=orvex\n"
            "Terminal=false\n"
            "Categories=Office;Viewer;\n";
    text += std::string("MimeType=") + kSetextMimeType + ";" + kContentsMimeType + ";\n";
    return text;
}

std::string MimePackageText()
{
    struct Type {
        const char* mime;
        int templateId;
    };
    const Type types[] = {{kSetextMimeType, IDS_SETEXT_TEMPLATE}, {kContentsMimeType, IDS_CONTENTS_TEMPLATE}};
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const Type& type : types) {
        text += std::string("  <mime-type type=\"") + type.mime + "\">\n";
        text += "    <!-- " + TemplateField(type.templateId, 5) + " -->\n";
        text += "    <comment>" + TemplateField(type.templateId, 6) + "</comment>\n";
        text += "    <sub-class-of type=\"text/plain\"/>\n";
        text += "    <glob pattern=\"*" + LowerExtension(type.templateId) + "\"/>\n";
        text += "  </mime-type>\n";
    }
    text += "</mime-info>\n";
    return text;
}

}  // namespace orvex
