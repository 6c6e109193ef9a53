// The program started as a user starts it: a missing file, standard input.
#include "GuiTestSupport.h"

#include "platform/Profile.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::test {
namespace {

struct ProgramRun {
    int status = -1;
    std::string errors;
};

// The environment of a run: the profile and data folder in `home`, the
// display of the tests, and `extra`.
std::vector<std::string> ProgramEnvironment(const TempFolder& home, const std::vector<std::string>& extra)
{
    std::vector<std::string> environment = {"ORVEX_PROFILE=" + home.Path() + "/orvex.ini",
                                            "XDG_DATA_HOME=" + home.Path() + "/data",
                                            "XDG_STATE_HOME=" + home.Path() + "/state"};
    // The suite's process mark, its settings that keep the desktop's services
    // away (no session bus unless `extra` names one) and the sanitizers'
    // settings go along, so the program is checked, and found if it is left
    // behind, like the tests.
    const auto setByExtra = [&extra](const std::string& name) {
        return std::any_of(extra.begin(), extra.end(),
                           [&name](const std::string& e) { return e.starts_with(name + "="); });
    };
    for (const char* name : {"DISPLAY", "PATH", "HOME", "XAUTHORITY", "ORVEX_TEST_RUN", "DBUS_SESSION_BUS_ADDRESS",
                             "GIO_USE_VFS", "GSETTINGS_BACKEND", "NO_AT_BRIDGE", "ASAN_OPTIONS", "LSAN_OPTIONS",
                             "UBSAN_OPTIONS", "TSAN_OPTIONS", "G_SLICE"})
        if (const char* value = g_getenv(name); value && !setByExtra(name))
            environment.push_back(std::string(name) + "=" + value);
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// As `input` of RunProgram: the program starts with standard input closed,
// or with a terminal (a new pseudo-terminal) as standard input.
const std::string kClosedInput = "(closed)";
const std::string kTerminalInput = "(terminal)";
// As the start of `input`: the rest names a file whose text comes through a
// pipe, as from a program before it in the shell.
const std::string kPipedFrom = "(piped)";

// Runs the program with `arguments`, the profile and data folder in
// `home`, standard input from `input` (none: /dev/null).
ProgramRun RunProgram(const TempFolder& home, std::vector<std::string> arguments, const std::string& input = {},
                      const std::string& screenshot = {}, std::vector<std::string> extra = {"ORVEX_NON_UNIQUE=1"})
{
    if (!screenshot.empty())
        extra.push_back("ORVEX_SCREENSHOT=" + screenshot);
    std::vector<std::string> environment = ProgramEnvironment(home, extra);
    arguments.insert(arguments.begin(), ORVEX_BINARY);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    static std::string s_input;
    s_input = input.empty() ? "/dev/null" : input;
    static bool s_closed;
    s_closed = input == kClosedInput;
    static int s_terminal;
    s_terminal = -1;
    static std::string s_piped;
    static bool s_pipe;
    s_pipe = input.rfind(kPipedFrom, 0) == 0;
    if (s_pipe) {
        gchar* text = nullptr;
        gsize size = 0;
        if (!g_file_get_contents(input.c_str() + kPipedFrom.size(), &text, &size, nullptr) || size > 60000)
            ADD_FAILURE() << "the piped text must be a file that fits in a pipe";
        s_piped.assign(text ? text : "", size);
        g_free(text);
    }
    if (input == kTerminalInput) {
        s_terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (s_terminal < 0 || grantpt(s_terminal) != 0 || unlockpt(s_terminal) != 0)
            ADD_FAILURE() << "no pseudo-terminal";
        s_input = ptsname(s_terminal);
    }
    ProgramRun run;
    gchar* errors = nullptr;
    gint status = 0;
    const bool started = g_spawn_sync(
        nullptr, argv.data(), envp.data(), G_SPAWN_CHILD_INHERITS_STDIN,
        [](gpointer) {
            if (s_closed) {
                close(STDIN_FILENO);
                return;
            }
            if (s_pipe) {
                // The whole text fits in the pipe: written and ended at once.
                int ends[2];
                if (pipe(ends) != 0)
                    _exit(127);
                if (write(ends[1], s_piped.data(), s_piped.size()) != static_cast<ssize_t>(s_piped.size()))
                    _exit(127);
                close(ends[1]);
                dup2(ends[0], STDIN_FILENO);
                close(ends[0]);
                return;
            }
            // With the tests' own input closed, the file opens as 0 itself.
            const int fd = open(s_input.c_str(), O_RDONLY);
            if (fd > STDIN_FILENO) {
                dup2(fd, STDIN_FILENO);
                close(fd);
            }
        },
        nullptr, nullptr, &errors, &status, nullptr);
    if (s_terminal >= 0)
        close(s_terminal);
    if (started && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.errors = errors ? errors : "";
    g_free(errors);
    // The program logs no warning either.
    for (const char* warning : {"-CRITICAL **", "-WARNING **", "Fontconfig warning", "Fontconfig error"})
        EXPECT_EQ(run.errors.find(warning), std::string::npos) << run.errors;
    return run;
}

TEST(Startup, MissingFileEndsTheProgramWithItsReasonAndStatusOne)
{
    TempFolder home;
    const gint64 started = g_get_monotonic_time();
    const ProgramRun run = RunProgram(home, {home.Path() + "/missing.etx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("missing.etx: No such file or directory"), std::string::npos) << run.errors;
    EXPECT_LT(g_get_monotonic_time() - started, 5 * G_USEC_PER_SEC);
}

TEST(Startup, StandardInputIsReadAndNeverRecorded)
{
    TempFolder home;
    const std::string text = home.Write("piped.etx", SetextText(3, 5, "Piped"));
    const std::string picture = home.Path() + "/shot.png";
    const ProgramRun run = RunProgram(home, {}, text, picture);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The window showed the text: it saved its picture once the first entry
    // was painted.
    EXPECT_TRUE(g_file_test(picture.c_str(), G_FILE_TEST_EXISTS));
    Profile profile(home.Path() + "/orvex.ini");
    EXPECT_EQ(profile.ReadPath("Recent File List", "File1", ""), "");
    EXPECT_GT(profile.ReadInt("MF", "cx", 0), 0);  // the window was there and closed
}

TEST(Startup, ClosedStandardInputGivesAnEmptyWindow)
{
    // The display connection must not be taken for the text: the window
    // opens on an empty document and the program ends normally.
    TempFolder home;
    const std::string picture = home.Path() + "/shot.png";
    const ProgramRun run = RunProgram(home, {}, kClosedInput, picture);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(g_file_test(picture.c_str(), G_FILE_TEST_EXISTS));
    Profile profile(home.Path() + "/orvex.ini");
    EXPECT_GT(profile.ReadInt("MF", "cx", 0), 0);
}

TEST(Startup, APipeOnStandardInputIsReadNotTakenForATerminal)
{
    TempFolder home;
    const std::string text = home.Write("piped.etx", SetextText(3, 5, "Piped"));
    const std::string picture = home.Path() + "/shot.png";
    const ProgramRun run = RunProgram(home, {}, kPipedFrom + text, picture);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(g_file_test(picture.c_str(), G_FILE_TEST_EXISTS));
    // The pipe was read (and never recorded), not the bundled collection.
    Profile profile(home.Path() + "/orvex.ini");
    EXPECT_EQ(profile.ReadPath("Recent File List", "File1", ""), "");
}

TEST(Startup, ATerminalAsStandardInputOpensTheBundledCollectionWhenNothingWasRead)
{
    TempFolder home;
    const std::string picture = home.Path() + "/shot.png";
    const ProgramRun run = RunProgram(home, {}, kTerminalInput, picture);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("standard input"), std::string::npos) << run.errors;
    EXPECT_TRUE(g_file_test(picture.c_str(), G_FILE_TEST_EXISTS));
    Profile profile(home.Path() + "/orvex.ini");
    const std::string opened = profile.ReadPath("Recent File List", "File1", "");
    EXPECT_EQ(opened.substr(opened.rfind('/') + 1), "orvex.ctt") << opened;
}

TEST(Startup, AnEmptyFileAtStartUpLeavesTheWindowSayingWhy)
{
    // As the desktop starts it: the window stays (here closed by its
    // picture being taken) and the reason also goes to standard error.
    TempFolder home;
    const std::string empty = home.Write("empty.etx", "");
    const std::string picture = home.Path() + "/shot.png";
    const ProgramRun run = RunProgram(home, {empty}, {}, picture);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(empty + " is empty"), std::string::npos) << run.errors;
    Profile profile(home.Path() + "/orvex.ini");
    EXPECT_GT(profile.ReadInt("MF", "cx", 0), 0);  // the window was there and closed
}

// A message bus of the tests' own, as a desktop session has.
class SessionBus {
public:
    SessionBus()
    {
        gchar* output = nullptr;
        const char* argv[] = {"dbus-daemon",       "--session",     "--fork", "--nopidfile",
                              "--print-address=1", "--print-pid=1", nullptr};
        if (!g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &output,
                          nullptr, nullptr, nullptr))
            return;
        std::string text = output ? output : "";
        g_free(output);
        const std::size_t newline = text.find('\n');
        if (newline == std::string::npos)
            return;
        m_address = text.substr(0, newline);
        m_pid = std::atoi(text.c_str() + newline + 1);
    }
    ~SessionBus()
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
    }
    const std::string& Address() const { return m_address; }

private:
    std::string m_address;
    int m_pid = 0;
};

std::string RecentFirst(const TempFolder& home)
{
    Profile profile(home.Path() + "/orvex.ini");
    return profile.ReadPath("Recent File List", "File1", "");
}

TEST(Startup, AFileOpenedWhileTheProgramRunsGoesToTheRunningWindow)
{
    SessionBus bus;
    ASSERT_FALSE(bus.Address().empty()) << "no message bus could be started";
    TempFolder home;
    const std::string first = home.Write("first.etx", SetextText(2, 2, "First"));
    const std::string second = home.Write("second.etx", SetextText(2, 2, "Second"));
    // No accessibility services started on that bus: they would outlive it.
    const std::vector<std::string> session = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address(), "NO_AT_BRIDGE=1",
                                              "GTK_A11Y=none"};

    std::vector<std::string> arguments = {ORVEX_BINARY, first};
    std::vector<std::string> environment = ProgramEnvironment(home, session);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    GPid running = 0;
    ASSERT_TRUE(g_spawn_async(nullptr, argv.data(), envp.data(), G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &running,
                              nullptr));
    const bool firstOpen = PumpUntil([&] { return RecentFirst(home) == first; }, 10000);
    // The second start hands its file over and ends at once.
    const ProgramRun handOver = firstOpen ? RunProgram(home, {second}, {}, {}, session) : ProgramRun{};
    const bool secondOpen = firstOpen && PumpUntil([&] { return RecentFirst(home) == second; }, 10000);
    kill(running, SIGTERM);
    int status = 0;
    waitpid(running, &status, 0);
    g_spawn_close_pid(running);
    ASSERT_TRUE(firstOpen);
    EXPECT_EQ(handOver.status, 0) << handOver.errors;
    EXPECT_TRUE(secondOpen) << "the running window did not open the second file";
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
