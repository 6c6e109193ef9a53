// The settings file survives every fault: files GKeyFile would reject,
// files that cannot be read at all, symbolic links, devices and pipes, and
// several programs saving at once.
#include "platform/Profile.h"
#include "platform/SettingsFile.h"
#include "tests/unit/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <glib.h>
#include <glib/gstdio.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex {
namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class SettingsFileTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
    std::string m_folder = m_dir.Path();
    std::string m_path = m_folder + "/orvex.ini";
};

// Each kind of file GKeyFile rejects as a whole: the user's settings are
// read from it, and a save changes only the line of the key it writes.
TEST_F(SettingsFileTest, FilesGKeyFileRejectsAreReadAndKeptLineForLine)
{
    const std::string settings = "[Stl]\nVt=1\n[URL]\nCommandLine=firefox %s ; x\n[Mine]\nown=kept\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + settings},
        {"semicolon comment", "; written by hand\n" + settings},
        {"hash comment inside a group",
         "[Stl]\n# vertical\nVt=1\n[URL]\nCommandLine=firefox %s ; x\n[Mine]\nown=kept\n"},
        {"stray line", settings + "this line means nothing\n"},
        {"stray byte", settings + "bad=\xFF\xFE\n"},
        {"key before any group", "loose=1\n" + settings},
        {"header that cannot be read", settings + "[Broken\nhidden=1\n"},
        {"CR LF line ends", "[Stl]\r\nVt=1\r\n[URL]\r\nCommandLine=firefox %s ; x\r\n[Mine]\r\nown=kept\r\n"},
        {"no line end at the end", settings + "last=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(m_path, c.bytes);
        Profile profile(m_path);
        EXPECT_TRUE(profile.ReadStatus());
        EXPECT_EQ(profile.ReadInt("Stl", "Vt", 0), 1);
        EXPECT_EQ(profile.ReadString("URL", "CommandLine", ""), "firefox %s ; x");
        EXPECT_EQ(profile.ReadString("Mine", "own", ""), "kept");
        ASSERT_TRUE(profile.WriteInt("Stl", "Vt", 0));
        ASSERT_TRUE(profile.WriteInt("MF", "cx", 640));

        std::string expected = c.bytes;
        const bool crlf = expected.find("\r\n") != std::string::npos;
        expected.replace(expected.find("Vt=1"), 4, "Vt=0");
        if (expected.back() != '\n')
            expected += '\n';
        expected += crlf ? "\r\n[MF]\r\ncx=640\r\n" : "\n[MF]\ncx=640\n";
        EXPECT_EQ(ReadBytes(m_path), expected);
        EXPECT_EQ(Profile(m_path).ReadInt("MF", "cx", 0), 640);
    }
}

TEST_F(SettingsFileTest, StringsKeepTheStoredFormat)
{
    Profile profile(m_path);
    profile.WriteString("Kinsoku", "Burasage", " \x81\x41\x81\x42");  // leading blank, 、。
    profile.WritePath("BM0", "F", "/d\xc3\xa9j\xc3\xa0/a\\b.etx");
    EXPECT_EQ(ReadBytes(m_path),
              "[Kinsoku]\nBurasage=\\s\xE3\x80\x81\xE3\x80\x82\n\n[BM0]\nF=/d\xc3\xa9j\xc3\xa0/a\\\\b.etx\n");
    Profile again(m_path);
    EXPECT_EQ(again.ReadString("Kinsoku", "Burasage", ""), " \x81\x41\x81\x42");
    EXPECT_EQ(again.ReadPath("BM0", "F", ""), "/d\xc3\xa9j\xc3\xa0/a\\b.etx");
}

// Files that cannot be read at all: never written over, the fault told once.
TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    struct Case {
        const char* name;
        std::function<std::string(const std::string& folder)> make;  // returns the settings path
        SettingsFault fault;
    } cases[] = {
        {"NUL bytes",
         [](const std::string& f) {
             WriteBytes(f + "/nul.ini", std::string("[Stl]\nVt=1\n\0\1", 13));
             return f + "/nul.ini";
         },
         SettingsFault::NotText},
        {"a folder",
         [](const std::string& f) {
             g_mkdir(f.c_str(), 0700);
             g_mkdir((f + "/dir.ini").c_str(), 0700);
             return f + "/dir.ini";
         },
         SettingsFault::NotRegular},
        {"a named pipe",
         [](const std::string& f) {
             mkfifo((f + "/fifo.ini").c_str(), 0600);
             return f + "/fifo.ini";
         },
         SettingsFault::NotRegular},
        {"a device", [](const std::string&) { return std::string("/dev/null"); }, SettingsFault::NotRegular},
        {"a loop of links",
         [](const std::string& f) {
             symlink("b.ini", (f + "/a.ini").c_str());
             symlink("a.ini", (f + "/b.ini").c_str());
             return f + "/a.ini";
         },
         SettingsFault::Unreadable},
        {"far too large",
         [](const std::string& f) {
             WriteBytes(f + "/big.ini", "[Stl]\n" + std::string(5 << 20, '#'));
             return f + "/big.ini";
         },
         SettingsFault::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(m_folder);
        struct stat before {};
        lstat(path.c_str(), &before);
        const std::string bytes = S_ISREG(before.st_mode) ? ReadBytes(path) : std::string();

        const auto start = std::chrono::steady_clock::now();
        Profile profile(path);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // a pipe does not block
        EXPECT_EQ(profile.ReadStatus().fault, c.fault);
        EXPECT_EQ(profile.ReadInt("Stl", "Vt", 7), 7);
        EXPECT_FALSE(profile.WriteInt("Stl", "Vt", 0));
        EXPECT_FALSE(profile.WriteInt("MF", "cx", 1));

        struct stat after {};
        lstat(path.c_str(), &after);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (S_ISREG(before.st_mode)) {
            EXPECT_EQ(ReadBytes(path), bytes);
        }
        EXPECT_EQ(profile.TakeFaultToReport().fault, c.fault);
        EXPECT_TRUE(profile.TakeFaultToReport());  // told once
    }
}

TEST_F(SettingsFileTest, SavesFollowSymbolicLinksAndKeepTheMode)
{
    const std::string real = m_folder + "/real/orvex.ini";
    g_mkdir((m_folder + "/real").c_str(), 0700);
    WriteBytes(real, "[Mine]\nown=kept\n");
    chmod(real.c_str(), 0640);
    symlink("real/orvex.ini", m_path.c_str());
    ASSERT_TRUE(Profile(m_path).WriteInt("MF", "cx", 640));

    struct stat link {};
    ASSERT_EQ(lstat(m_path.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadBytes(real), "[Mine]\nown=kept\n\n[MF]\ncx=640\n");
    struct stat target {};
    ASSERT_EQ(stat(real.c_str(), &target), 0);
    EXPECT_EQ(target.st_mode & 07777, 0640u);

    // A link whose target is not there yet: the target is made.
    const std::string dangling = m_folder + "/dangling.ini";
    symlink("real/new.ini", dangling.c_str());
    ASSERT_TRUE(Profile(dangling).WriteInt("MF", "cy", 480));
    ASSERT_EQ(lstat(dangling.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadBytes(m_folder + "/real/new.ini"), "[MF]\ncy=480\n");
    // No temporary file is left beside them.
    EXPECT_EQ(std::system(("test $(ls -A '" + m_folder + "/real' | wc -l) -eq 2").c_str()), 0);
}

TEST_F(SettingsFileTest, AReadOnlyFileIsNotReplaced)
{
    WriteBytes(m_path, "[MF]\ncx=640\n");
    chmod(m_path.c_str(), 0444);
    Profile profile(m_path);
    EXPECT_TRUE(profile.ReadStatus());
    EXPECT_FALSE(profile.WriteInt("MF", "cx", 800));
    EXPECT_EQ(profile.SaveStatus().fault, SettingsFault::Unsaved);
    EXPECT_EQ(profile.SaveStatus().error, EACCES);
    EXPECT_EQ(ReadBytes(m_path), "[MF]\ncx=640\n");
    EXPECT_EQ(profile.ReadInt("MF", "cx", 0), 800);  // kept for this run, and tried again by the next save
}

// What the program only read back or wrote unchanged is not written, so it
// cannot undo what another program saved meanwhile.
TEST_F(SettingsFileTest, TwoProgramsSaveOnlyWhatEachChanged)
{
    Profile first(m_path);
    Profile second(m_path);
    ASSERT_TRUE(first.WriteString("Stl", "Fc", "Gothic"));
    ASSERT_TRUE(second.WriteInt("MF", "cx", 800));
    ASSERT_TRUE(second.WriteString("Stl", "Fc", ""));  // second saw no face: the default it had
    ASSERT_TRUE(first.WriteInt("MF", "cy", 600));
    Profile read(m_path);
    EXPECT_EQ(read.ReadString("Stl", "Fc", "?"), "");  // second changed it last
    EXPECT_EQ(read.ReadInt("MF", "cx", 0), 800);
    EXPECT_EQ(read.ReadInt("MF", "cy", 0), 600);

    Profile third(m_path);
    ASSERT_TRUE(third.WriteInt("MF", "cx", 800));  // as it read it: no change
    ASSERT_TRUE(first.WriteInt("MF", "cx", 1024));
    ASSERT_TRUE(third.WriteInt("MF", "cx", 800));  // still as third saw it
    EXPECT_EQ(Profile(m_path).ReadInt("MF", "cx", 0), 1024);
}

// The window's saves finish on a worker: saves made while it still holds
// the lock merge with what it was handed, another program's save waits for
// it, a reader sees all of it, and what fails at once still fails at once.
TEST_F(SettingsFileTest, SavesFinishedInTheBackgroundMergeAndAreSeenByReaders)
{
    Profile window(m_path);
    window.SaveInBackground(true);
    Profile other(m_path);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(window.WriteInt("Own", ("w" + std::to_string(i)).c_str(), i));
        if (i % 5 == 0) {
            ASSERT_TRUE(other.WriteInt("Other", ("o" + std::to_string(i)).c_str(), i));
        }
    }
    ASSERT_TRUE(
        window.Update([](Profile& latest) { latest.WriteInt("List", "n", latest.ReadInt("Other", "o15", 0)); }));
    Profile read(m_path);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(read.ReadInt("Own", ("w" + std::to_string(i)).c_str(), -1), i) << i;
        if (i % 5 == 0) {
            EXPECT_EQ(read.ReadInt("Other", ("o" + std::to_string(i)).c_str(), -1), i) << i;
        }
    }
    EXPECT_EQ(read.ReadInt("List", "n", -1), 15);
    EXPECT_EQ(std::system(("test $(ls -A '" + m_folder + "' | wc -l) -eq 1").c_str()), 0);  // no temporary left

    window.Reload();
    chmod(m_path.c_str(), 0444);
    EXPECT_FALSE(window.WriteInt("Own", "w0", 100));
    EXPECT_EQ(window.SaveStatus().error, EACCES);
    EXPECT_EQ(Profile(m_path).ReadInt("Own", "w0", -1), 0);
}

// A lock held over a series of saves keeps the name locked after each
// rename: the new file is locked before it has the name.
TEST_F(SettingsFileTest, TheNameStaysLockedAcrossASeriesOfReplacements)
{
    auto lockedByOther = [&] {
        const int file = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool locked = flock(file, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(file);
        return locked;
    };
    {
        SettingsLock lock(m_path);
        ASSERT_TRUE(lock.Status());
        for (const char* bytes : {"[A]\nk=1\n", "[A]\nk=2\n"}) {
            ASSERT_TRUE(lock.Replace(bytes));
            EXPECT_TRUE(lockedByOther()) << bytes;
            std::string read;
            ASSERT_TRUE(lock.Read(read));
            EXPECT_EQ(read, bytes);  // the lock is on the file the name now leads to
        }
    }
    EXPECT_FALSE(lockedByOther());
    EXPECT_EQ(ReadBytes(m_path), "[A]\nk=2\n");
}

// Eight processes save at the same moment, each its own key: all survive.
TEST_F(SettingsFileTest, EightProcessesSavingAtOnceLoseNothing)
{
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int n = 0; n < 8; ++n) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(gate[1]);
            char c;
            Profile profile(m_path);
            (void)!read(gate[0], &c, 1);  // all start together when the gate closes
            bool ok = true;
            for (int round = 0; round < 5; ++round)
                ok = profile.WriteInt("Own", ("k" + std::to_string(n) + "_" + std::to_string(round)).c_str(), n) && ok;
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Profile profile(m_path);
    for (int n = 0; n < 8; ++n)
        for (int round = 0; round < 5; ++round)
            EXPECT_EQ(profile.ReadInt("Own", ("k" + std::to_string(n) + "_" + std::to_string(round)).c_str(), -1), n);
}

TEST_F(SettingsFileTest, ARelativeProfileNameIsTakenFromTheStartFolder)
{
    char start[4096];
    ASSERT_NE(getcwd(start, sizeof start), nullptr);
    setenv("ORVEX_PROFILE", "relative.ini", 1);
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    const std::string path = Profile::DefaultPath();
    ASSERT_EQ(chdir(start), 0);
    unsetenv("ORVEX_PROFILE");
    EXPECT_EQ(path, std::string(start) + "/relative.ini");
}

}  // namespace
}  // namespace orvex
