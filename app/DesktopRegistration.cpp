/*
 * Installs the program's desktop entry, MIME package and icon under the user's data folder, and
 * checks whether the desktop entry is present system-wide. RegisterDocumentTypes reads the two
 * text files from the program's data folder, draws the icon, and passes each to WriteIfDifferent.
 * Those results decide which cache tools run, so a repeated call with nothing changed writes no
 * file and starts no tool for it.
 */
#include "app/DesktopRegistration.h"

#include "platform/InstallPaths.h"
#include "resources/Artwork.h"
#include "resources/DesktopFiles.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cairo.h>

#include <unistd.h>
#include <vector>

namespace orvex {

namespace {

// Must agree with the 48x48 folder that RegisterDocumentTypes writes the icon to.
constexpr int kIconSize = 48;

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
    // A file that is missing or cannot be read counts as different and is written.
    if (ReadFile(path, existing) && existing == contents)
        return 0;
    gchar* folder = g_path_get_dirname(path.c_str());
    const int made = g_mkdir_with_parents(folder, 0755);
    g_free(folder);
    if (made != 0)
        return -1;
    // GLib writes a temporary file and renames it over the old one, so other programs do not see a
    // half-written file.
    return g_file_set_contents(path.c_str(), contents.data(), static_cast<gssize>(contents.size()), nullptr) ? 1 : -1;
}

// Cairo hands over the PNG in pieces, in order; each is appended to the string behind `closure`.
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
    g_spawn_async(
        nullptr, argv.data(), nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        [](gpointer) {
            // Runs in the child before the tool is executed, so the reader's own priority stays as
            // it is.
            if (nice(10) == -1) {
                // Runs at the normal priority then; nothing to report.
            }
        },
        nullptr, nullptr, nullptr);
    g_free(program);
}

}  // namespace

int RegisterDocumentTypes(const std::string& executable, const std::string& dataHome, const std::string& dataFolder)
{
    const std::string home = dataHome.empty() ? std::string(g_get_user_data_dir()) : dataHome;
    const std::string source = dataFolder.empty() ? DataFolder() : dataFolder;
    const std::string applications = home + "/applications";
    const std::string mime = home + "/mime";
    std::string installedEntry;
    std::string mimePackage;
    // Both files must be readable before either is installed. Otherwise both results are -1 and
    // the call fails, though the icon is still written.
    const bool found = !source.empty() && ReadFile(source + "/applications/" + kDesktopEntryName, installedEntry) &&
        ReadFile(source + "/mime/packages/" + kMimePackageName, mimePackage);
    const int entry = found
        ? WriteIfDifferent(applications + "/" + kDesktopEntryName, DesktopEntryText(installedEntry, executable))
        : -1;
    const int types = found ? WriteIfDifferent(mime + "/packages/" + kMimePackageName, mimePackage) : -1;
    const int icon = WriteIfDifferent(home + "/icons/hicolor/48x48/apps/orvex.png", IconPng());
    // Earlier versions wrote the entry under the program's name; two entries
    // would show the program twice in the menus.
    const std::string oldEntry = applications + "/orvex.desktop";
    // The old entry goes only once the new one is in place, so a failed write does not leave the
    // menus without the program.
    const bool removedOld = entry >= 0 && g_file_test(oldEntry.c_str(), G_FILE_TEST_EXISTS) &&
        g_unlink(oldEntry.c_str()) == 0;
    if (types == 1)
        RunUpdateTool("update-mime-database", mime);
    if (entry == 1 || removedOld)
        RunUpdateTool("update-desktop-database", applications);
    if (entry < 0 || types < 0 || icon < 0)
        return -1;
    // The number of files written, 0 to 3: a first run gives 1 + 1 + 1 = 3, a repeat with nothing
    // changed gives 0. Removing the old entry is not counted.
    return entry + types + icon;
}

bool DesktopEntryInstalledForSystem()
{
    // GLib owns this null-terminated list, so only the path built from it is freed. The user's
    // data folder is not added to the search.
    for (const gchar* const* folder = g_get_system_data_dirs(); *folder; ++folder) {
        gchar* path = g_build_filename(*folder, "applications", kDesktopEntryName, nullptr);
        const bool installed = g_file_test(path, G_FILE_TEST_IS_REGULAR);
        g_free(path);
        if (installed)
            return true;
    }
    return false;
}

}  // namespace orvex
