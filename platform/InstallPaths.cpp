/*
 * Works out where the data folder and the partner programs lie, starting from the path of an
 * executable and testing candidates with stat. The data folder is searched for once and kept for
 * the life of the process, even when none was found. The command and its helpers are sought side
 * by side first, then in a bin and libexec/orvex layout, in either direction.
 */
#include "platform/InstallPaths.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

// Plain system calls here: `orvex --toc` links no library it does not need.
bool IsFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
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
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    // A result that fills the buffer may have been cut, so it counts as unknown.
    return n > 0 && n < static_cast<ssize_t>(sizeof path) ? std::string(path, static_cast<std::size_t>(n))
                                                          : std::string();
}

std::string FindDataFolder(const std::string& programPath)
{
    std::string folder = Parent(programPath);
    // "/usr/bin/orvex" tries "/usr/bin/share", "/usr/share" and then "/share"; the first one
    // holding orvex/fonts.conf wins.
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

std::string BundledCollection()
{
    // Only fonts.conf has been tested for, so a path returned here does not prove that the
    // collection exists.
    return DataFolder().empty() ? std::string() : DataFolder() + "/orvex/samples/orvex.ctt";
}

std::string CommandForWindowProgram(const std::string& windowPath)
{
    const std::string folder = Parent(windowPath);
    const std::string beside = Join(folder, "orvex");
    if (IsFile(beside))
        return beside;
    const std::string libexec = Parent(folder);
    // For "/usr/libexec/orvex/orvex-window", `libexec` is "/usr/libexec", and its parent leads to
    // "/usr/bin/orvex".
    if (EndsWith(folder, "/libexec/orvex") && !libexec.empty()) {
        const std::string installed = Join(Parent(libexec), "bin") + "/orvex";
        if (IsFile(installed))
            return installed;
    }
    return windowPath;
}

namespace {

std::string HelperProgramForCommand(const std::string& commandPath, const char* name)
{
    const std::string folder = Parent(commandPath);
    const std::string beside = Join(folder, name);
    // An existing neighbour wins. Otherwise "/usr/bin/orvex" leads to "/usr/libexec/orvex/" plus
    // `name`, returned without a test, so the file may still be missing.
    if (IsFile(beside) || folder.empty())
        return beside;
    return Join(Parent(folder), "libexec") + "/orvex/" + name;
}

}  // namespace

std::string WindowProgramForCommand(const std::string& commandPath)
{
    return HelperProgramForCommand(commandPath, "orvex-window");
}

std::string LayoutProgramForCommand(const std::string& commandPath)
{
    return HelperProgramForCommand(commandPath, "orvex-layout");
}

}  // namespace orvex
