#include "framework/DesktopRegistration.h"

#include "resources/Artwork.h"
#include "resources/StringTable.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cairo.h>

#include <string_view>
#include <unistd.h>
#include <vector>

namespace orvex {

namespace {

constexpr int kIconSize = 48;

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

// The type name of a template string: its seventh field.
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

bool ReadFile(const std::string& path, std::string& contents)
{
    gchar* data = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &data, &length, nullptr))
        return false;
    contents.assign(data, length);
    g_free(data);
    return true;
}

// 1 when written, 0 when it was already the same, -1 on failure.
int WriteIfDifferent(const std::string& path, const std::string& contents)
{
    std::string existing;
    if (ReadFile(path, existing) && existing == contents)
        return 0;
    gchar* folder = g_path_get_dirname(path.c_str());
    const int made = g_mkdir_with_parents(folder, 0755);
    g_free(folder);
    if (made != 0)
        return -1;
    return g_file_set_contents(path.c_str(), contents.data(), static_cast<gssize>(contents.size()), nullptr) ? 1 : -1;
}

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string IconPng()
{
    std::string png;
    cairo_surface_t* surface = MakeAppIconSurface(kIconSize);
    cairo_surface_write_to_png_stream(surface, AppendPng, &png);
    cairo_surface_destroy(surface);
    return png;
}

// Starts a cache tool on `folder` when it is installed, at low priority so
// it does not compete with the reader's first load; output is dropped and
// the program does not wait for it.
void RunUpdateTool(const char* tool, const std::string& folder)
{
    gchar* program = g_find_program_in_path(tool);
    if (!program)
        return;
    std::vector<char*> argv = {program, const_cast<char*>(folder.c_str()), nullptr};
    g_spawn_async(nullptr, argv.data(), nullptr,
                  static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                  [](gpointer) {
                      if (nice(10) == -1) {
                          // Runs at the normal priority then; nothing to report.
                      }
                  },
                  nullptr, nullptr, nullptr);
    g_free(program);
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

int RegisterDocumentTypes(const std::string& executable, const std::string& dataHome)
{
    const std::string home = dataHome.empty() ? std::string(g_get_user_data_dir()) : dataHome;
    const std::string applications = home + "/applications";
    const std::string mime = home + "/mime";
    const int entry = WriteIfDifferent(applications + "/orvex.desktop", DesktopEntryText(executable));
    const int types = WriteIfDifferent(mime + "/packages/orvex.xml", MimePackageText());
    const int icon = WriteIfDifferent(home + "/icons/hicolor/48x48/apps/orvex.png", IconPng());
    if (types == 1)
        RunUpdateTool("update-mime-database", mime);
    if (entry == 1)
        RunUpdateTool("update-desktop-database", applications);
    if (entry < 0 || types < 0 || icon < 0)
        return -1;
    return entry + types + icon;
}

}  // namespace orvex
