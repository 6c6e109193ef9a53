/*
 * Checks how a name is made absolute against the current directory, with "." and doubled slashes
 * dropped, and how a path splits into a directory part that keeps its slash and a file name.
 */
#include "platform/PathName.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace orvex {
namespace {

TEST(PathName, FullPathsAreFormedFromTheCurrentDirectory)
{
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    const std::string cwd = buffer;
    // At the root getcwd gives "/", and an empty base keeps the expected names from starting with
    // two slashes.
    const std::string base = cwd == "/" ? "" : cwd;
    struct Case {
        std::string path, full;
    } cases[] = {
        {"a.etx", base + "/a.etx"},
        {"./sub//b.etx", base + "/sub/b.etx"},
        {"../x", base + "/../x"},  // ".." is left to the kernel, which follows links
        {"/abs/./c", "/abs/c"},
        {"dir/", base + "/dir/"},
        {"/", "/"},
        {"", ""},
        {std::string(5000, 'n'), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullPath(c.path), c.full) << c.path;
    EXPECT_EQ(DirectoryPart("/dir/file"), "/dir/");
    EXPECT_EQ(DirectoryPart("file"), "");
    EXPECT_EQ(FileNamePart("/dir/file"), "file");
    EXPECT_EQ(FileNamePart("stdin:"), "stdin:");
}

}  // namespace
}  // namespace orvex
