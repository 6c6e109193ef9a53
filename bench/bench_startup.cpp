// Start-up against the floor, each measured in the same run as its
// reference: `orvex --toc` of a one-line file against /bin/true, `orvex
// --lines` of it against pango-view on the same text in the same font, and,
// with a display, the window's first paint of samples/orvex.ctt and of a
// text of a million entries against bench/reference_window (a gtkmm window
// with a tree and a text pane). Prints one row each (the ratio of the
// medians of runs in turns); the last line is the larger window ratio
// ("ratio <x>"), or the --lines ratio without a display.
#include "BenchProcess.h"
#include "BenchText.h"

#include <algorithm>
#include <string>
#include <unistd.h>

namespace {

using namespace bench;

constexpr int kRuns = 30;
constexpr int kWindowRuns = 20;

// Runs a window program that prints the monotonic clock at its first paint
// and quits; the seconds from its start to that paint, or a negative value.
double TimeFirstPaint(const std::vector<std::string>& argv)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const auto start = Clock::now();
    const long long startMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(start.time_since_epoch()).count();
    const pid_t pid = Start(argv, -1, fds[1]);
    ::close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (!Finished(pid, argv[0]) || out.empty())
        return -1;
    return (std::atoll(out.c_str()) - startMicroseconds) / 1e6;
}

}  // namespace

int main()
{
    BenchFolder folder;
    if (!folder.IsValid())
        return 1;
    const std::string file = folder.File("one.etx");
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("Title\r\n", f);
        std::fclose(f);
    }
    ::setenv("ORVEX_NON_UNIQUE", "1", 1);
    // Reading positions of these runs stay in the bench folder.
    ::setenv("XDG_STATE_HOME", folder.File("state").c_str(), 1);
    const std::string orvex = Binary("orvex");

    // Each against its reference in turns, so that the machine's load falls on both alike.
    const Turns toc = TimeInTurns(
        kRuns,
        [&] {
            return TimeRun({orvex, "--toc", file});
        },
        [&] { return TimeRun({"/bin/true"}); });
    Report("orvex --toc, one-line file", toc, "/bin/true");

    // --lines shows the title line in the Title style's face.
    const Turns lines = TimeInTurns(
        kRuns,
        [&] {
            return TimeRun({orvex, "--lines", file});
        },
        [&] {
            return TimeRun({"pango-view", "-q", "--font=IPAPGothic 22px", "--text=Title", "-o", folder.File("pv.png")});
        });
    double ratio = Report("orvex --lines, one-line file", lines, "pango-view, same text");

    if (std::getenv("DISPLAY")) {
        ::setenv("ORVEX_FIRST_PAINT_EXIT", "1", 1);
        const std::string window = Binary("orvex-window");
        const std::string reference = Binary("bench/reference_window");
        const std::string sample = std::string(ORVEX_SOURCE_DIR) + "/samples/orvex.ctt";
        const Turns paint = TimeInTurns(
            kWindowRuns,
            [&] {
                return TimeFirstPaint({window, sample});
            },
            [&] { return TimeFirstPaint({reference}); });
        ratio = Report("window first paint, samples/orvex.ctt", paint, "gtkmm tree + text pane");
        // The first entry painted while a million more load.
        const std::string titles = folder.File("titles.etx");
        if (!WriteFile(titles, MakeManyTitlesText(1000000)))
            return 1;
        const Turns many = TimeInTurns(
            kWindowRuns,
            [&] {
                return TimeFirstPaint({window, titles});
            },
            [&] { return TimeFirstPaint({reference}); });
        ratio = std::max(ratio, Report("window first paint, a million entries", many, "gtkmm tree + text pane"));
    } else {
        std::printf("no display: the window's first paint is not measured\n");
    }
    std::printf("ratio %.2f\n", ratio);
    return 0;
}
