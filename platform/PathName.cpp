/*
 * Cleans and splits paths purely as text: apart from asking for the current directory nothing
 * touches the file system, so links and missing files make no difference.
 */
#include "platform/PathName.h"

#include <climits>
#include <unistd.h>
#include <vector>

namespace orvex {

std::string FullPath(const std::string& path)
{
    if (path.empty())
        return {};
    std::string joined;
    if (path[0] == '/') {
        joined = path;
    } else {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return {};
        joined = std::string(cwd) + "/" + path;
    }
    std::string full;
    std::size_t i = 0;
    // Each part that is kept gets one "/" before it: "/a//./b/" gives "/a/b", and the test after
    // the loop puts back the closing slash.
    while (i < joined.size()) {
        std::size_t next = joined.find('/', i);
        if (next == std::string::npos)
            next = joined.size();
        std::string_view part(joined.data() + i, next - i);
        if (!part.empty() && part != ".") {
            full += '/';
            full += part;
        }
        i = next + 1;
    }
    if (full.empty() || joined.back() == '/')
        full += '/';
    // 4095 bytes is the longest result let through.
    if (full.size() >= kMaxPath)
        return {};
    return full;
}

std::string DirectoryPart(const std::string& path)
{
    // The same slash as in FileNamePart, so the two parts joined give `path` again.
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNamePart(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CurrentFolder()
{
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return {};
    std::string folder = cwd;
    // The root is "/" already and must not become "//".
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace orvex
