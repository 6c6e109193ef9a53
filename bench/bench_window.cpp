// The window with large documents, in wall-clock time: the scenarios of the
// speed test (tests/gui/SpeedScenarios.h), their figures printed against
// their goals. Runs under a display (xvfb-run); the ratio is that of the
// find over 64 MiB in slices to one blocking scan of the same bytes,
// measured in the same run.
#include "SpeedScenarios.h"

#include <cstdio>

namespace orvex::test {
namespace {

// Each test has a scenario fill a struct of figures, then prints them beside their goals; the
// goals appear only in the printed text and are not compared here. This variable carries the one
// result that outlives its test: Find sets it and main prints it once the tests have returned. It
// stays 0 when Find does not run.
double g_ratio = 0;

// Wall time is the figure set against the goal. When it is well above the processor time, the loop
// was waiting or not scheduled rather than computing.
void PrintBlock(const char* what, const Block& block)
{
    std::printf("%s: main loop blocked at most %.1f ms (goal 16; %.1f ms of processor time)\n", what, block.wall,
                block.busy);
}

TEST(WindowBench, Load)
{
    LoadFigures f;
    LoadLargeDocument(f);
    std::printf("first entry painted %.1f ms after the load began (goal 100)\n", f.firstPaint);
    PrintBlock("loading", f.loading);
    std::printf("tree of %d items complete after %.0f ms (goal 2000)\n", kHeadings + 1, f.treeComplete);
}

TEST(WindowBench, PaintWhileScrolling)
{
    // Index 0 holds the horizontal figures and 1 the vertical ones; the loop below picks its label
    // by the same index.
    PaintFigures figures[2];
    PaintWhileScrolling(figures);
    for (int vertical : {0, 1})
        std::printf("%s: full window (%dx%d) painted in %.2f ms median, %.2f ms worst (goal 8)\n",
                    vertical ? "vertical" : "horizontal", figures[vertical].width, figures[vertical].height,
                    figures[vertical].median, figures[vertical].worst);
}

TEST(WindowBench, LargeEntry)
{
    LargeEntryFigures figures[2];
    ShowLargeEntry(figures);
    for (int vertical : {0, 1}) {
        const LargeEntryFigures& f = figures[vertical];
        const char* direction = vertical ? "vertical" : "horizontal";
        std::printf("%s 8 MiB entry: first paint after %.1f ms, laid out after %.0f ms\n", direction, f.firstPaint,
                    f.laidOut);
        const std::string prefix = std::string(direction) + " 8 MiB entry ";
        // The joined string is a temporary that lives until the call ends, so its c_str() stays
        // valid while PrintBlock prints.
        PrintBlock((prefix + "shown").c_str(), f.shown);
        PrintBlock((prefix + "at its end").c_str(), f.atEnd);
        PrintBlock((prefix + "left for a short entry").c_str(), f.left);
        PrintBlock((prefix + "returned into by a bookmark").c_str(), f.returned);
    }
}

TEST(WindowBench, Resize)
{
    ResizeFigures figures[2];
    ResizeLargeEntry(figures);
    for (int vertical : {0, 1}) {
        const std::string what = std::string(vertical ? "vertical" : "horizontal") + " 1 MiB entry resized four times";
        PrintBlock(what.c_str(), figures[vertical].resizing);
        std::printf("%s: laid out again %.0f ms after the first resize\n", what.c_str(), figures[vertical].settled);
    }
}

TEST(WindowBench, Find)
{
    FindFigures f;
    FindIn64MiB(f);
    std::printf("find over 64 MiB: found after %.0f ms, one blocking scan %.0f ms, longest search slice %.1f ms\n",
                f.took, f.oneScan, f.longestSlice);
    PrintBlock("find over 64 MiB", f.searching);
    // Both times are in milliseconds, so 300 against 200 gives 1.50; a scan time of 0 gives 0
    // instead of a division by zero.
    g_ratio = f.oneScan > 0 ? f.took / f.oneScan : 0;
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    // The result is kept so that the ratio can be printed after the tests' own output, while the
    // exit status is still theirs.
    const int result = orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
    std::printf("ratio %.2f\n", orvex::test::g_ratio);
    return result;
}
