#include "platform/InstallPaths.h"

#include <glib.h>

namespace orvex {

namespace {

bool IsFile(const std::string& path)
{
    return g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR);
}

// `path` without its last component ("/a/b" for "/a/b/c"); "/" stays "/".
std::string Parent(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& folder, const char* name)
{
    return folder == "/" ? "/" + std::string(name) : folder + "/" + name;
}

}  // namespace

std::string ProgramPath()
{
    gchar* path = g_file_read_link("/proc/self/exe", nullptr);
    std::string result = path ? path : "";
    g_free(path);
    return result;
}

std::string FindDataFolder(const std::string& programPath)
{
    std::string folder = Parent(programPath);
    for (int level = 0; level < 3 && !folder.empty(); ++level) {
        const std::string share = Join(folder, "share");
        if (IsFile(share + "/orvex/fonts.conf"))
            return share;
        if (folder == "/")
            break;
        folder = Parent(folder);
    }
    return {};
}

const std::string& DataFolder()
{
    static const std::string folder = FindDataFolder(ProgramPath());
    return folder;
}

std::string CommandForWindowProgram(const std::string& windowPath)
{
    const std::string folder = Parent(windowPath);
    const std::string beside = Join(folder, "orvex");
    if (IsFile(beside))
        return beside;
    const std::string libexec = Parent(folder);
    if (g_str_has_suffix(folder.c_str(), "/libexec/orvex") && !libexec.empty()) {
        const std::string installed = Join(Parent(libexec), "bin") + "/orvex";
        if (IsFile(installed))
            return installed;
    }
    return windowPath;
}

std::string WindowProgramForCommand(const std::string& commandPath)
{
    const std::string folder = Parent(commandPath);
    const std::string beside = Join(folder, "orvex-window");
    if (IsFile(beside) || folder.empty())
        return beside;
    return Join(Parent(folder), "libexec") + "/orvex/orvex-window";
}

}  // namespace orvex
