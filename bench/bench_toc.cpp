// `orvex --toc` against `wc -l` on the same bytes, in the same run: a 64 MiB
// file in Shift-JIS and one in UTF-8, a file of a million entries, and 16 MiB and 256 MiB through a pipe
// from cat (`cat F | orvex --toc stdin:` against `cat F | wc -l`). Prints one
// row each (the ratio of the medians of runs in turns) and, last, the
// largest ratio ("ratio <x>").
#include "BenchProcess.h"
#include "BenchText.h"

#include <algorithm>

namespace {

using namespace bench;

// Runs of each program: more for the short ones, whose best time the
// machine's noise moves most.
constexpr int kShortRuns = 20;
constexpr int kLongRuns = 5;
// The 64 MiB files, whose ratio lies near its goal: enough runs that the
// median holds from one run of the benchmark to the next.
constexpr int kFileRuns = 60;

}  // namespace

int main()
{
    BenchFolder folder;
    if (!folder.IsValid())
        return 1;
    const std::string orvex = Binary("orvex");
    double worst = 0;

    const std::string file = folder.File("file.etx");
    if (!WriteFile(file, MakeSetextText(64u << 20)))
        return 1;
    // Each against its reference in turns, so that the machine's load falls on both alike.
    const Turns toc = TimeInTurns(
        kFileRuns,
        [&] {
            return TimeRun({orvex, "--toc", file});
        },
        [&] {
            return TimeRun({"wc", "-l", file});
        });
    worst = std::max(worst, Report("orvex --toc, 64 MiB file", toc, "wc -l"));

    // The same kind of text in UTF-8, read where it lies: about 64 MiB of it.
    const std::string utf8 = folder.File("utf8.etx");
    if (!WriteFile(utf8, orvex::Cp932ToUtf8(MakeSetextText(43u << 20))))
        return 1;
    const Turns tocUtf8 = TimeInTurns(
        kFileRuns,
        [&] {
            return TimeRun({orvex, "--toc", utf8});
        },
        [&] {
            return TimeRun({"wc", "-l", utf8});
        });
    worst = std::max(worst, Report("orvex --toc, 64 MiB UTF-8 file", tocUtf8, "wc -l"));
    ::unlink(file.c_str());

    // Where the cost is in the entries, not in the bytes.
    const std::string titles = folder.File("titles.etx");
    if (!WriteFile(titles, MakeManyTitlesText(1000000)))
        return 1;
    const Turns many = TimeInTurns(
        kShortRuns,
        [&] {
            return TimeRun({orvex, "--toc", titles});
        },
        [&] {
            return TimeRun({"wc", "-l", titles});
        });
    worst = std::max(worst, Report("orvex --toc, a million entries", many, "wc -l"));
    ::unlink(titles.c_str());

    for (std::size_t mib : {16u, 256u}) {
        const std::string piped = folder.File("piped.etx");
        if (!WriteFile(piped, MakeSetextText(mib << 20)))
            return 1;
        const Turns piping = TimeInTurns(
            mib <= 16 ? kShortRuns : kLongRuns,
            [&] {
                return TimePipeline({"cat", piped}, {orvex, "--toc", "stdin:"});
            },
            [&] {
                return TimePipeline({"cat", piped}, {"wc", "-l"});
            });
        const std::string what = "cat | orvex --toc stdin:, " + std::to_string(mib) + " MiB";
        worst = std::max(worst, Report(what.c_str(), piping, "cat | wc -l"));
        ::unlink(piped.c_str());
    }
    std::printf("ratio %.2f\n", worst);
    return 0;
}
