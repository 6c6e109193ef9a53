// Programs sharing one settings file: the recent files and bookmarks each of
// them saves survive the others' saves, also when they save at the same moment.
#include "app/BookmarkStack.h"
#include "app/RecentFileList.h"
#include "platform/Profile.h"
#include "tests/unit/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <glib.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex {
namespace {

class SharedSettings : public ::testing::Test {
protected:
    // Runs `work(n)` in `count` processes that all start at once; true when
    // each of them returned true.
    static bool InProcessesAtOnce(int count, const std::function<bool(int n)>& work)
    {
        int gate[2];
        if (pipe(gate) != 0)
            return false;
        std::vector<pid_t> children;
        for (int n = 0; n < count; ++n) {
            const pid_t pid = fork();
            if (pid == 0) {
                close(gate[1]);
                char c;
                (void)!read(gate[0], &c, 1);  // the gate opens when the parent closes it
                _exit(work(n) ? 0 : 1);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        bool all = true;
        for (pid_t pid : children) {
            int status = 0;
            all = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && all;
        }
        return all;
    }

    test::TempDir m_dir;
    std::string m_path = m_dir.Path() + "/orvex.ini";
};

TEST_F(SharedSettings, RecentFilesOfTwoProgramsBothSurvive)
{
    Profile first(m_path);
    Profile second(m_path);
    RecentFileList a;
    RecentFileList b;
    a.Read(first);
    b.Read(second);
    a.Add("/a/one.etx");
    b.Add("/b/two.etx");
    ASSERT_TRUE(a.Write(first));
    ASSERT_TRUE(b.Write(second));  // the last writer does not drop the other's entry
    a.Remove(0);
    a.Add("/a/three.etx");
    ASSERT_TRUE(a.Write(first));

    RecentFileList read;
    read.Read(Profile(m_path));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Path(0), "/a/three.etx");
    EXPECT_EQ(read.Path(1), "/b/two.etx");
    EXPECT_EQ(a.Path(1), "/b/two.etx");  // the writer's own list now shows the other's entry
}

// Eight programs each add a file at the same moment: the list keeps as many
// as it holds, every one of them a file one of the programs added.
TEST_F(SharedSettings, EightProgramsAddingAtOnceKeepAFullListOfTheirFiles)
{
    ASSERT_TRUE(InProcessesAtOnce(8, [this](int n) {
        Profile profile(m_path);
        RecentFileList list;
        list.Read(profile);
        list.Add("/docs/" + std::to_string(n) + ".etx");
        return list.Write(profile);
    }));
    RecentFileList read;
    read.Read(Profile(m_path));
    ASSERT_EQ(read.Count(), RecentFileList::kDefaultSize);
    std::set<std::string> distinct;
    for (int i = 0; i < read.Count(); ++i) {
        distinct.insert(read.Path(i));
        EXPECT_EQ(read.Path(i).rfind("/docs/", 0), 0u) << read.Path(i);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(RecentFileList::kDefaultSize));
}

TEST_F(SharedSettings, BookmarksOfProgramsSavingAtOnceAllSurvive)
{
    ASSERT_TRUE(InProcessesAtOnce(BookmarkStack::kSlots, [this](int n) {
        Profile profile(m_path);
        BookmarkStack stack;
        stack.Read(profile);
        BookmarkRecord record;
        record.m_path = "/docs/" + std::to_string(n) + ".etx";
        record.m_entry = n;
        stack.Push(record);
        return stack.Write(profile);
    }));
    BookmarkStack read;
    read.Read(Profile(m_path));
    std::set<int> entries;
    for (int slot = 0; slot < BookmarkStack::kSlots; ++slot)
        entries.insert(read.Slot(slot).m_entry);
    EXPECT_EQ(entries, (std::set<int>{0, 1, 2, 3, 4}));

    // A pop here takes out the record it popped, not what another program pushed since.
    Profile mine(m_path);
    BookmarkStack stack;
    stack.Read(mine);
    BookmarkRecord popped;
    ASSERT_TRUE(stack.Pop(popped));
    {
        Profile other(m_path);
        BookmarkStack theirs;
        theirs.Read(other);
        BookmarkRecord record;
        record.m_path = "/docs/late.etx";
        record.m_entry = 9;
        theirs.Push(record);
        ASSERT_TRUE(theirs.Write(other));
    }
    ASSERT_TRUE(stack.Write(mine));
    read.Read(Profile(m_path));
    EXPECT_EQ(read.Slot(0).m_entry, 9);
    for (int slot = 0; slot < BookmarkStack::kSlots; ++slot)
        EXPECT_NE(read.Slot(slot).m_entry, popped.m_entry) << slot;
}

}  // namespace
}  // namespace orvex
