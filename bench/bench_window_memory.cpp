// Peak memory of the window showing one entry of 64 MiB of Shift-JIS prose:
// laid out, zoomed in and out, and resized, each until laid out again.
// Prints the peak after each step against the file's size and, last,
// "ratio <peak / file>" (goal 4). Runs under a display (xvfb-run).
#include "SpeedScenarios.h"

#include "ui/PageLookActions.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::test {
namespace {

double g_ratio = 0;

// A size from /proc/self/status ("VmHWM:", "VmRSS:"), in bytes.
std::size_t OwnSize(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoull(line.substr(field.size())) * 1024;
    return 0;
}

double Mib(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1 << 20);
}

TEST(WindowMemory, A64MiBEntryLaidOutZoomedAndResized)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/big.etx";
    // Made in a process of its own, so that the peak read is the window's.
    const pid_t maker = ::fork();
    if (maker == 0) {
        std::ofstream(path, std::ios::binary) << LargeEntryText(64);
        ::_exit(0);
    }
    int made = 0;
    ASSERT_EQ(::waitpid(maker, &made, 0), maker);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const auto file = static_cast<std::size_t>(st.st_size);
    // The peak so far is forgotten: from here it is the document's.
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::size_t before = OwnSize("VmRSS:");

    OpenAndLoad(path);
    MainWindow& frame = *CurrentWindow();
    TextBodyView& view = frame.TextView();
    ASSERT_TRUE(PumpUntil([&] { return view.ShownEntry() && view.IsLaidOut(); }, 300000));
    const auto report = [&](const char* step) {
        const std::size_t peak = OwnSize("VmHWM:");
        std::printf("64 MiB entry %s: peak %.0f MiB (%.0f before the document), %.2f x the file (goal 4)\n", step,
                    Mib(peak), Mib(before), static_cast<double>(peak) / static_cast<double>(file));
        g_ratio = static_cast<double>(peak) / static_cast<double>(file);
    };
    report("laid out");
    for (const char* zoom : {command::kZoomIn, command::kZoomOut}) {
        frame.activate_action(zoom);
        PumpUntil([&] { return !view.IsLaidOut(); }, 2000);  // the new size is laid out from the start
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }, 300000));
    }
    report("zoomed in and out");
    for (const auto& [width, height] : {std::pair{700, 500}, std::pair{1000, 760}}) {
        ASSERT_TRUE(ResizeAndWait(frame, width, height));
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }, 300000));
    }
    report("resized twice");
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    const int result = orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
    std::printf("ratio %.2f\n", orvex::test::g_ratio);
    return result;
}
