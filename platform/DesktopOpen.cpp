#include "platform/DesktopOpen.h"

#include "platform/CodePage.h"
#include "platform/DocumentName.h"

#include <cerrno>
#include <gio/gio.h>

namespace orvex {

LaunchResult OpenWithDesktop(const std::string& target, const std::string& folder)
{
    if (target.empty())
        return LaunchResult::Failure(ENOENT);
    // Found as a listed file is: in the folder of the naming file, Windows
    // separators, other letter case, the name's UTF-8 form.
    const std::string slashed = SlashedDocumentName(target);
    const std::string base = slashed[0] == '/' ? std::string() : folder;
    const std::string found = FindDocumentNamedPath(target, folder);
    const std::string path = found.empty() ? base + Cp932ToUtf8(slashed) : found;
    GFile* file = g_file_new_for_path(path.c_str());
    LaunchResult result;
    if (!g_file_query_exists(file, nullptr)) {
        result = LaunchResult::Failure(ENOENT);
    } else {
        gchar* uri = g_file_get_uri(file);
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
            result = LaunchResult::FromError(error);
            g_error_free(error);
        }
        g_free(uri);
    }
    g_object_unref(file);
    return result;
}

}  // namespace orvex
