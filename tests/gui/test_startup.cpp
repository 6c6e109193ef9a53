// The program started as a user starts it: a missing file, standard input.
#include "GuiTestSupport.h"

#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace orvex {
namespace {

struct ProgramRun {
    int status = -1;
    std::string errors;
};

// Runs the program with `arguments`, the profile and data folder in
// `home`, standard input from `input` (none: /dev/null).
ProgramRun RunProgram(const test::TempFolder& home, std::vector<std::string> arguments, const std::string& input = {},
               const std::string& screenshot = {})
{
    std::vector<std::string> environment = {"ORVEX_PROFILE=" + home.Path() + "/orvex.ini",
                                            "XDG_DATA_HOME=" + home.Path() + "/data", "ORVEX_NON_UNIQUE=1"};
    for (const char* name : {"DISPLAY", "PATH", "HOME", "XAUTHORITY"})
        if (const char* value = g_getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    if (!screenshot.empty())
        environment.push_back("ORVEX_SCREENSHOT=" + screenshot);
    arguments.insert(arguments.begin(), ORVEX_BINARY);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    static std::string s_input;
    s_input = input.empty() ? "/dev/null" : input;
    ProgramRun run;
    gchar* errors = nullptr;
    gint status = 0;
    const bool started = g_spawn_sync(
        nullptr, argv.data(), envp.data(), G_SPAWN_CHILD_INHERITS_STDIN,
        [](gpointer) {
            const int fd = open(s_input.c_str(), O_RDONLY);
            if (fd >= 0) {
                dup2(fd, STDIN_FILENO);
                close(fd);
            }
        },
        nullptr, nullptr, &errors, &status, nullptr);
    if (started && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.errors = errors ? errors : "";
    g_free(errors);
    return run;
}

TEST(Startup, MissingFileEndsTheProgramWithItsReasonAndStatusOne)
{
    test::TempFolder home;
    const gint64 started = g_get_monotonic_time();
    const ProgramRun run = RunProgram(home, {home.Path() + "/missing.etx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("missing.etx: No such file or directory"), std::string::npos) << run.errors;
    EXPECT_LT(g_get_monotonic_time() - started, 5 * G_USEC_PER_SEC);
}

TEST(Startup, StandardInputIsReadAndNeverRecorded)
{
    test::TempFolder home;
    const std::string text = home.Write("piped.etx", test::SetextText(3, 5, "Piped"));
    const std::string picture = home.Path() + "/shot.png";
    const ProgramRun run = RunProgram(home, {}, text, picture);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The window showed the text: it saved its picture once the first entry
    // was painted.
    EXPECT_TRUE(g_file_test(picture.c_str(), G_FILE_TEST_EXISTS));
    Profile profile(home.Path() + "/orvex.ini");
    EXPECT_EQ(profile.GetProfilePath("Recent File List", "File1", ""), "");
    EXPECT_GT(profile.GetProfileInt("MF", "cx", 0), 0);  // the window was there and closed
}

}  // namespace
}  // namespace orvex

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
