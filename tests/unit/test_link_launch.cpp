// Starting the browser command and opening files through the desktop, with a
// recording program in place of a real browser or application.
#include "platform/BrowserCommand.h"
#include "platform/DesktopOpen.h"
#include "platform/LaunchResult.h"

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

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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

// A scratch folder with a recording program: each run appends its argument
// count and then its arguments, one per line, to `log`. The desktop is made to
// know only that program, as the default application for plain text.
struct Scratch {
    std::string dir;
    std::string recorder;
    std::string log;

    Scratch()
    {
        char tmpl[] = "/tmp/orvex launch-XXXXXX";  // a blank in the path on purpose
        dir = mkdtemp(tmpl);
        mkdir((dir + "/bin").c_str(), 0755);
        recorder = dir + "/bin/rec";
        log = dir + "/log";
        WriteFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + log + "'\n", 0755);

        std::string share = dir + "/share";
        mkdir(share.c_str(), 0755);
        mkdir((share + "/applications").c_str(), 0755);
        symlink("/usr/share/mime", (share + "/mime").c_str());
        // The recorder's path holds a blank, so the Exec line quotes it.
        WriteFile(share + "/applications/orvex-test-recorder.desktop",
                  "[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + recorder +
                      "\" %f\nMimeType=text/plain;\n");
        std::string config = dir + "/config";
        mkdir(config.c_str(), 0755);
        WriteFile(config + "/mimeapps.list", "[Default Applications]\ntext/plain=orvex-test-recorder.desktop\n");
        setenv("XDG_DATA_HOME", share.c_str(), 1);
        setenv("XDG_DATA_DIRS", share.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_CONFIG_DIRS", config.c_str(), 1);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }

    // The recorded runs, each a list of arguments; waits up to 5 s for the
    // first one, then a moment longer so a second run would show too.
    std::vector<std::vector<std::string>> Runs() const
    {
        for (int i = 0; i < 100 && !Exists(log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<std::vector<std::string>> runs;
        std::istringstream in(ReadFile(log));
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> args;
            for (int n = std::stoi(line); n > 0 && std::getline(in, line); --n)
                args.push_back(line);
            runs.push_back(args);
        }
        return runs;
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
