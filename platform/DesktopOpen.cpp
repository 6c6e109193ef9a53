#include "platform/DesktopOpen.h"

#include "platform/CodePage.h"
#include "platform/LaunchResult.h"

#include <gio/gio.h>

namespace orvex {

int OpenWithDesktop(const std::string& target)
{
    if (target.empty())
        return launchFileNotFound;
    GFile* file = g_file_new_for_path(Cp932ToUtf8(target).c_str());
    int result = launchStarted;
    if (!g_file_query_exists(file, nullptr)) {
        result = launchFileNotFound;
    } else {
        gchar* uri = g_file_get_uri(file);
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
            result = LaunchResultFromError(error);
            g_error_free(error);
        }
        g_free(uri);
    }
    g_object_unref(file);
    return result;
}

}  // namespace orvex
