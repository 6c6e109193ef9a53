// Starting the browser command and opening files through the desktop, with a
// recording program in place of a real browser or application.
#include "platform/BrowserCommand.h"
#include "platform/DesktopOpen.h"
#include "platform/LaunchResult.h"
#include "tests/RecordingDesktop.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvex {
namespace {

// The temporary stream closes at the end of its statement, so the text is written out before chmod
// runs. Setting the mode explicitly makes it exact, whatever the process's umask is.
void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
}

// A failing stat counts as absent, whatever the reason for the failure.
bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A scratch folder (with a blank in its path, on purpose) holding the
// recording program, which the desktop knows as its only application.
struct Scratch {
    // The order of these members matters: dir must exist before desktop is built in it, and
    // recorder and log are then asked of desktop.
    std::string dir = MakeDir();
    test::RecordingDesktop desktop{dir};
    std::string recorder = desktop.Program();
    std::string log = desktop.Log();

    static std::string MakeDir()
    {
        // mkdtemp replaces the X's in place, so the template must be a writable array, and the
        // returned pointer is copied into the string before the array goes away.
        char tmpl[] = "/tmp/orvex launch-XXXXXX";
        return mkdtemp(tmpl);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }

    std::vector<std::vector<std::string>> Runs() const
    {
        // The lambda decides how to wait for the recorder: it puts the thread to sleep and does
        // not turn the main loop.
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
    // Quoting is resolved, yet a percent sign inside quotes is still replaced, and a URL with
    // blanks or quotes stays one argument. In "b --x=%,% %" the first sign becomes U and the two
    // later ones stay. An empty URL still yields an empty argument instead of vanishing.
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
    // Without a program name, or with a quote left open, there is no argument list to build, so
    // the result is false.
    EXPECT_FALSE(BuildBrowserArgv("", "U", argv));
    EXPECT_FALSE(BuildBrowserArgv("   ", "U", argv));
    EXPECT_FALSE(BuildBrowserArgv("b 'unclosed %", "U", argv));
}

TEST(BrowserCommand, HostileUrlStartsOneProgramWithOneArgumentAndRunsNothingElse)
{
    Scratch& s = TheScratch();
    // The scratch folder is shared by the tests, so runs logged by an earlier one must be cleared
    // before counting.
    std::remove(s.log.c_str());
    std::string pwned = s.dir + "/pwned";
    std::string url = "http://x.example/?q=1;touch '" + pwned + "1' && touch \"" + pwned + "2\" $(touch " + pwned +
        "3) `touch " + pwned + "4` | touch " + pwned + "5 \\\" '";
    // The recorder's path contains a blank, so without the single quotes it would be split into
    // two arguments.
    std::string commandLine = "'" + s.recorder + "' --first %";
    EXPECT_TRUE(StartBrowserCommand(commandLine, url).Started());
    auto runs = s.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"--first", url}));
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(Exists(pwned + std::to_string(i))) << i;
}

TEST(BrowserCommand, FailuresCarryTheirCauseAndTheSystemsText)
{
    Scratch& s = TheScratch();
    std::string plain = s.dir + "/not-executable";
    WriteFile(plain, "data", 0644);
    // EACCES comes from a file without the execute bit, and ENOTDIR from using that plain file as
    // a folder. The two EINVAL rows are command lines that cannot be split into arguments, so they
    // fail before a program is looked for.
    struct Case {
        std::string commandLine;
        int error;
    } cases[] = {
        {"orvex-no-such-program-anywhere %", ENOENT},
        {s.dir + "/missing %", ENOENT},
        {"'" + plain + "' %", EACCES},
        {"'" + plain + "/below' %", ENOTDIR},
        {"", EINVAL},
        {"b 'unclosed %", EINVAL},
    };
    for (const Case& c : cases) {
        LaunchResult result = StartBrowserCommand(c.commandLine, "http://u.example/");
        EXPECT_FALSE(result.Started()) << c.commandLine;
        EXPECT_EQ(result.error, c.error) << c.commandLine;
        EXPECT_FALSE(result.reason.empty()) << c.commandLine;
        // A spawn failure says which program and why, in the system's words.
        if (c.error != EINVAL) {
            // The expected text comes from g_strerror too, so the comparison also holds when the
            // system's messages are translated.
            EXPECT_NE(result.reason.find(g_strerror(c.error)), std::string::npos) << result.reason;
        }
    }
}

TEST(BrowserCommand, OnlyWebAddressesAreHandedOn)
{
    // The scheme is compared without regard to case and must match whole, up to its colon:
    // "Https:x" passes, while "httpx:" and a bare "http" do not. A leading blank is not skipped,
    // and a leading dash could be read by the browser as an option.
    struct Case {
        const char* url;
        bool passed;
    } cases[] = {
        {"http://a.example/", true},
        {"HTTPS://a.example/", true},
        {"ftp://a.example/f", true},
        {"mailto:someone@a.example", true},
        {"file:///tmp/x.html", true},
        {"Https:x", true},
        {"--gpu-launcher=touch PWNED", false},
        {"-x http://a.example/", false},
        {"javascript:alert(1)", false},
        {"httpx://a.example/", false},
        {"http", false},
        {" http://a.example/", false},
        {"www.a.example", false},
        {"", false},
        {"data:text/html,x", false},
        {"ht%tp://a.example/", false},
    };
    Scratch& s = TheScratch();
    std::remove(s.log.c_str());
    const std::string commandLine = "'" + s.recorder + "' %";
    for (const Case& c : cases) {
        EXPECT_EQ(IsBrowsableUrl(c.url), c.passed) << c.url;
        // Accepted addresses are checked by the predicate alone; starting them here would add runs
        // to the log that is compared at the end.
        if (c.passed)
            continue;
        const LaunchResult result = StartBrowserCommand(commandLine, c.url);
        EXPECT_FALSE(result.Started()) << c.url;
        EXPECT_EQ(result.error, EINVAL) << c.url;
    }
    // Then one that goes: it is the only run of all.
    ASSERT_TRUE(StartBrowserCommand(commandLine, "http://a.example/").Started());
    EXPECT_EQ(s.Runs(), (std::vector<std::vector<std::string>>{{"http://a.example/"}}));
}

// Starts `script` (a shell text) as the browser command and turns the main
// loop until it has ended.
BrowserExit RunBrowserScript(const std::string& script)
{
    std::optional<BrowserExit> exit;
    // The script goes between single quotes, so it must contain none itself, and no percent sign
    // either, since the first one is replaced by the URL. The URL follows the script as an
    // argument, which sh -c makes available as $0.
    const std::string commandLine = "sh -c '" + script + "' %";
    const LaunchResult result = StartBrowserCommand(commandLine, "http://a.example/",
                                                    [&](const BrowserExit& e) { exit = e; });
    EXPECT_TRUE(result.Started()) << result.reason;
    const gint64 end = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
    // The exit callback runs from within these iterations, so without them exit would stay empty.
    // A failed start skips the loop, as no exit will be reported.
    while (result.Started() && !exit && g_get_monotonic_time() < end)
        g_main_context_iteration(nullptr, TRUE);
    EXPECT_TRUE(exit.has_value()) << script;
    return exit.value_or(BrowserExit{});
}

TEST(BrowserCommand, AFailureSoonAfterTheStartCarriesTheLastLineOfStandardError)
{
    // The reason is kept even when the exit code is 0, where only failed differs. Doubled
    // backslashes in the scripts leave the escapes for printf and tr to interpret, not for the C++
    // compiler.
    struct Case {
        const char* script;
        bool failed;
        std::string reason;
    } cases[] = {
        {"echo opening >&2; echo \"no method available for opening $0\" >&2; exit 3", true,
         "no method available for opening http://a.example/"},
        {"printf \"first\\nno newline at the end\" >&2; exit 1", true, "no newline at the end"},
        {"echo said >&2; echo >&2; echo \"   \" >&2; exit 4", true, "said"},  // blank lines after it
        {"exit 2", true, "Child process exited with code 2"},                 // nothing said: the status
        {"kill -TERM $$", true, "Child process killed by signal 15"},
        {"echo chatter >&2; exit 0", false, "chatter"},
        // Far more than a pipe holds: read as it comes, so the child never blocks.
        {"head -c 300000 /dev/zero | tr \"\\000\" x >&2; echo >&2; echo the end >&2; exit 5", true, "the end"},
    };
    for (const Case& c : cases) {
        const BrowserExit exit = RunBrowserScript(c.script);
        EXPECT_EQ(exit.failed, c.failed) << c.script;
        EXPECT_TRUE(exit.early) << c.script;
        EXPECT_EQ(exit.reason, c.reason) << c.script;
    }
}

TEST(LaunchResult, ReasonIsTheSystemsText)
{
    EXPECT_TRUE(LaunchResult{}.Started());
    EXPECT_EQ(LaunchResult::Failure(ENOENT).reason, g_strerror(ENOENT));
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "no handler here");
    LaunchResult result = LaunchResult::FromError(error);
    // The error is freed before the result is examined, so FromError must have copied the message.
    g_error_free(error);
    EXPECT_EQ(result.error, ENOTSUP);
    EXPECT_EQ(result.reason, "no handler here");
}

TEST(DesktopOpen, OpensWithTheDefaultApplicationNeverRunningTheFile)
{
    Scratch& s = TheScratch();
    std::remove(s.log.c_str());
    // An executable text file: it must be handed to the application, not run.
    std::string note = s.dir + "/note; $(touch x).txt";
    std::string pwned = s.dir + "/ran";
    // The execute bit and the script header make the file runnable, so running it instead of
    // opening it would leave the file named by pwned behind.
    WriteFile(note, "#!/bin/sh\ntouch '" + pwned + "'\n", 0755);
    // A relative name is taken in the folder of the file that names it.
    LaunchResult result = OpenWithDesktop("note; $(touch x).txt", s.dir + "/");
    ASSERT_TRUE(result.Started()) << result.reason;
    auto runs = s.Runs();
    ASSERT_EQ(runs.size(), 1u);
    // The application gets the full path as one argument, although only the bare name was passed
    // and it contains blanks and shell characters.
    EXPECT_EQ(runs[0], std::vector<std::string>{note});
    EXPECT_FALSE(Exists(pwned));
    EXPECT_FALSE(Exists(s.dir + "/x"));
}

TEST(DesktopOpen, MissingFileAndUnhandledTypeFail)
{
    Scratch& s = TheScratch();
    EXPECT_EQ(OpenWithDesktop(s.dir + "/no-such-file.txt").error, ENOENT);
    // An empty name is reported as a missing file and does not open the current folder.
    EXPECT_EQ(OpenWithDesktop("").error, ENOENT);
    std::string blob = s.dir + "/blob.orvexunknown";
    // The explicit length is needed because the data begins with a zero byte, at which a plain C
    // string would end and leave the file empty.
    WriteFile(blob, std::string("\x00\x01\x02\xff", 4));
    LaunchResult unhandled = OpenWithDesktop(blob);
    EXPECT_EQ(unhandled.error, ENOTSUP);
    EXPECT_FALSE(unhandled.reason.empty());
}

}  // namespace
}  // namespace orvex
