// The recent-file list: order, size limit, standard input kept out, the
// profile round trip and the names the File menu shows.
#include "app/RecentFileList.h"
#include "platform/Profile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

namespace orvex {
namespace {

// Index 0 is the newest entry, so comparing the whole vector checks the order as well as what is
// kept.
std::vector<std::string> Paths(const RecentFileList& list)
{
    std::vector<std::string> paths;
    for (int i = 0; i < list.Count(); ++i)
        paths.push_back(list.Path(i));
    return paths;
}

TEST(RecentFiles, NewestFirstFourAtMostAndReopenedFilesMoveToTheFront)
{
    RecentFileList list;
    // Five paths go in and four stay: adding /e.etx pushes out /a.etx, the oldest.
    for (const char* path : {"/a.etx", "/b.etx", "/c.ctt", "/d.etx", "/e.etx"})
        list.Add(path);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/e.etx", "/d.etx", "/c.ctt", "/b.etx"}));
    // Already third in the list, so it moves to the front and nothing is dropped: /e.etx and
    // /d.etx slip one place, /b.etx stays last.
    list.Add("/c.ctt");
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/c.ctt", "/e.etx", "/d.etx", "/b.etx"}));
    // Indexes count from 0 at the newest, so this takes out /e.etx and the later entries close up.
    list.Remove(1);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/c.ctt", "/d.etx", "/b.etx"}));
}

TEST(RecentFiles, StandardInputIsNeverListed)
{
    RecentFileList list;
    // A path ending in "stdin:" is refused with a folder before it as well as bare, and so is an
    // empty path.
    for (const char* path : {"/home/reader/stdin:", "stdin:", ""})
        list.Add(path);
    EXPECT_EQ(list.Count(), 0);
    list.Add("in:");  // shorter than "stdin:": an ordinary name
    list.Add("/x/stdin:.etx");
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/x/stdin:.etx", "in:"}));
}

TEST(RecentFiles, ProfileKeepsTheListUnderFileOneToFour)
{
    gchar* folder = g_dir_make_tmp("orvex-recent-XXXXXX", nullptr);
    ASSERT_NE(folder, nullptr);
    const std::string ini = std::string(folder) + "/orvex.ini";
    {
        // The writing profile goes out of scope before a second one is opened on the same file, so
        // the checks below do not read from the object that wrote.
        Profile profile(ini);
        RecentFileList list;
        list.Add("/docs/old.etx");
        list.Add("/docs/読書.etx");
        list.Write(profile);
    }
    Profile profile(ini);
    EXPECT_EQ(profile.ReadPath("Recent File List", "File1", ""), "/docs/読書.etx");
    EXPECT_EQ(profile.ReadPath("Recent File List", "File2", ""), "/docs/old.etx");
    // Two entries leave File3 unused. The default passed is "none", so the empty answer shows a
    // stored empty value rather than a missing key.
    EXPECT_EQ(profile.ReadPath("Recent File List", "File3", "none"), "");
    RecentFileList read;
    read.Read(profile);
    EXPECT_EQ(Paths(read), (std::vector<std::string>{"/docs/読書.etx", "/docs/old.etx"}));
    // g_rmdir removes only an empty folder, so the profile has to go first.
    g_remove(ini.c_str());
    g_rmdir(folder);
    g_free(folder);
}

TEST(RecentFiles, MenuNamesAreShortenedToThirtyCharacters)
{
    // Folders next to the file name are kept while the result fits: "/home/.../summer/notes.etx"
    // has 26 characters, and keeping "/2024" too would make 31.
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/a/text.etx", "/home/a/text.etx"},
        {"/home/reader/documents/2024/summer/notes.etx", "/home/.../summer/notes.etx"},
        // No room for the folders: the file name alone.
        {"/home/reader/documents/collections/long-file-name-here.ctt", "long-file-name-here.ctt"},
        // Never less than the whole file name, even past thirty.
        {"/h/a-very-long-file-name-without-room.etx", "a-very-long-file-name-without-room.etx"},
        // Characters, not bytes.
        {"/あいうえお/かきくけこ/さしすせそ/たちつてと/なにぬねの.etx", "/あいうえお/.../たちつてと/なにぬねの.etx"},
        // Bytes that are not UTF-8 show as U+FFFD, one character each.
        {"/docs/bad-\xff\xfe.etx", "/docs/bad-\uFFFD\uFFFD.etx"},
        {"/home/reader/\xff\xfe\xfd\xfc/summer/notes-\xff.etx", "/home/.../summer/notes-\uFFFD.etx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentFileList::DisplayName(c.path), c.shown) << c.path;
}

TEST(RecentFiles, TheLastDocumentIsTheNewestEntryStillAFile)
{
    test::TempDir dir;
    ASSERT_TRUE(dir.IsMade());
    const std::string older = dir.Write("older.etx", "x");
    const std::string newer = dir.Write("newer.etx", "x");
    // Written so that its parent folder exists; the cases add that folder, which must be passed
    // over because it is not a file.
    const std::string folder = dir.Write("folder/inside.etx", "x");
    struct Case {
        std::vector<std::string> added;  // oldest first
        std::string last;
    } cases[] = {
        {{older, newer}, newer},
        // Gone files and folders are passed over, not taken.
        {{older, newer, dir.Path() + "/gone.etx"}, newer},
        {{older, dir.Path() + "/folder"}, older},
        {{folder.substr(0, folder.rfind('/')), dir.Path() + "/gone.etx"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        RecentFileList list;
        for (const std::string& path : c.added)
            list.Add(path);
        EXPECT_EQ(list.NewestExistingFile(), c.last) << c.added.size();
    }
}

TEST(RecentFiles, TheMenuNamesFollowTheListNewestFirst)
{
    RecentFileList list;
    // The repeated path moves to the front instead of being listed twice, so three additions give
    // two names.
    for (const char* path : {"/docs/a.etx", "/home/reader/documents/2024/summer/notes.etx", "/docs/a.etx"})
        list.Add(path);
    EXPECT_EQ(list.DisplayNames(), (std::vector<std::string>{"/docs/a.etx", "/home/.../summer/notes.etx"}));
}

}  // namespace
}  // namespace orvex
