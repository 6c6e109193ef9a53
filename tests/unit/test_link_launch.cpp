// Starting the browser command and opening files through the desktop, with a
// recording program in place of a real browser or application.
#include "platform/BrowserCommand.h"
#include "platform/DesktopOpen.h"
#include "platform/LaunchResult.h"
#include "tests/RecordingDesktop.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvex {
namespace {

void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A scratch folder (with a blank in its path, on purpose) holding the
// recording program, which the desktop knows as its only application.
struct Scratch {
    std::string dir = MakeDir();
    test::RecordingDesktop desktop{dir};
    std::string recorder = desktop.Program();
    std::string log = desktop.Log();

    static std::string MakeDir()
    {
        char tmpl[] = "/tmp/orvex launch-XXXXXX";
        return mkdtemp(tmpl);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }

    std::vector<std::vector<std::string>> Runs() const
    {
        return desktop.Runs([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
    }
};

Scratch& TheScratch()
{
    static Scratch scratch;  // made before GIO reads the environment
    return scratch;
}

TEST(BrowserCommand, SplitsLikeAShellAndReplacesOnlyTheFirstPercent)
{
    struct Case {
        const char* commandLine;
        const char* url;
        std::vector<std::string> argv;
    } cases[] = {
        {"xdg-open %", "http://a.example/b?c=d&e", {"xdg-open", "http://a.example/b?c=d&e"}},
        {"browser %", "a b 'c' \"d\" ; $(touch x) `id` \\", {"browser", "a b 'c' \"d\" ; $(touch x) `id` \\"}},
        {"b --x=%,% %", "U", {"b", "--x=U,%", "%"}},
        {"'/opt/my browser/run' \"-a b\" c\\ d %", "U", {"/opt/my browser/run", "-a b", "c d", "U"}},
        {"'%' tail", "U", {"U", "tail"}},
        {"viewer --new", "U", {"viewer", "--new"}},  // no "%": the URL is not passed
        {"b %", "", {"b", ""}},
        // Shift-JIS: "表" ends in byte 5C, which must not act as a backslash.
        {"b \x95\x5c%", "U", {"b", "\xe8\xa1\xa8U"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv;
        ASSERT_TRUE(BuildBrowserArgv(c.commandLine, c.url, argv)) << c.commandLine;
        EXPECT_EQ(argv, c.argv) << c.commandLine;
    }
    std::vector<std::string> argv;
    EXPECT_FALSE(BuildBrowserArgv("", "U", argv));
    EXPECT_FALSE(BuildBrowserArgv("   ", "U", argv));
    EXPECT_FALSE(BuildBrowserArgv("b 'unclosed %", "U", argv));
}

TEST(BrowserCommand, HostileUrlStartsOneProgramWithOneArgumentAndRunsNothingElse)
{
    Scratch& s = TheScratch();
    std::remove(s.log.c_str());
    std::string pwned = s.dir + "/pwned";
    std::string url = "http://x.example/?q=1;touch '" + pwned + "1' && touch \"" + pwned + "2\" $(touch " + pwned +
                      "3) `touch " + pwned + "4` | touch " + pwned + "5 \\\" '";
    std::string commandLine = "'" + s.recorder + "' --first %";
    EXPECT_EQ(StartBrowserCommand(commandLine, url), launchStarted);
    auto runs = s.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"--first", url}));
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(Exists(pwned + std::to_string(i))) << i;
}

TEST(BrowserCommand, FailuresMapToTheirMessages)
{
    Scratch& s = TheScratch();
    std::string plain = s.dir + "/not-executable";
    WriteFile(plain, "data", 0644);
    EXPECT_EQ(StartBrowserCommand("orvex-no-such-program-anywhere %", "U"), launchFileNotFound);
    EXPECT_EQ(StartBrowserCommand(s.dir + "/missing %", "U"), launchFileNotFound);
    EXPECT_EQ(StartBrowserCommand("'" + plain + "' %", "U"), launchAccessDenied);
    EXPECT_EQ(StartBrowserCommand("'" + plain + "/below' %", "U"), launchPathNotFound);
    EXPECT_EQ(StartBrowserCommand("", "U"), launchFileNotFound);
}

TEST(LaunchResult, MessageIsTheCodesTextABlankAndTheSubject)
{
    // The text of 2 ends in a blank: two blanks stand before the subject.
    EXPECT_EQ(LaunchErrorText(launchFileNotFound, "a.txt"), "File Not Found:  a.txt");
    EXPECT_EQ(LaunchErrorText(4, "cmd"), "Fatal Error cmd");
    EXPECT_EQ(LaunchErrorText(launchFailed, "cmd"), "Fatal Error cmd");
    EXPECT_EQ(LaunchErrorText(launchNoAssociation, "x.zz"),
              "There is no application associated with the given filename extension. x.zz");
    EXPECT_EQ(LaunchErrorText(launchAccessDenied, "f"), "The operating system denied access to the specified file.  f");
}

TEST(DesktopOpen, OpensWithTheDefaultApplicationNeverRunningTheFile)
{
    Scratch& s = TheScratch();
    std::remove(s.log.c_str());
    // An executable text file: it must be handed to the application, not run.
    std::string note = s.dir + "/note; $(touch x).txt";
    std::string pwned = s.dir + "/ran";
    WriteFile(note, "#!/bin/sh\ntouch '" + pwned + "'\n", 0755);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(s.dir.c_str()), 0);  // relative names go against the current directory
    int result = OpenWithDesktop("note; $(touch x).txt");
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_EQ(result, launchStarted);
    auto runs = s.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::vector<std::string>{note});
    EXPECT_FALSE(Exists(pwned));
    EXPECT_FALSE(Exists(s.dir + "/x"));
}

TEST(DesktopOpen, MissingFileAndUnhandledTypeFail)
{
    Scratch& s = TheScratch();
    EXPECT_EQ(OpenWithDesktop(s.dir + "/no-such-file.txt"), launchFileNotFound);
    EXPECT_EQ(OpenWithDesktop(""), launchFileNotFound);
    std::string blob = s.dir + "/blob.orvexunknown";
    WriteFile(blob, std::string("\x00\x01\x02\xff", 4));
    EXPECT_EQ(OpenWithDesktop(blob), launchNoAssociation);
}

}  // namespace
}  // namespace orvex
