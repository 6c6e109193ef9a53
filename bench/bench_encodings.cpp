// What reading a text in UTF-8 costs against the same text in Shift-JIS.
// Generates the benchmarks' Japanese setext text so that its UTF-8 form is
// 64 MiB, writes it in both encodings, and measures in one run:
// the parse through the real loader (UTF-8 / Shift-JIS), selecting entries,
// that is laying out each of a sample of them as the window does (UTF-8 /
// Shift-JIS), and `orvex --toc` on the UTF-8 file against `wc -l` on the same
// file, printed last as "ratio <toc/wc>".
#include "BenchText.h"
#include "document/ContentsList.h"
#include "document/Document.h"
#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "platform/CodePage.h"
#include "render/PangoDevice.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace orvex;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kUtf8Size = 64u << 20;
constexpr int kRounds = 3;
constexpr int kEntriesLaidOut = 200;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Parses `path` to its end and returns the seconds; with `layoutSeconds`,
// then lays out kEntriesLaidOut entries spread over the text.
double TimeParse(const std::string& path, long& entries, double* layoutSeconds = nullptr)
{
    const auto start = Clock::now();
    Document document;
    if (!document.Open(path))
        std::exit(1);
    document.m_loader.WaitForEnd();
    const double parse = Seconds(start);
    entries = document.m_contents.Count();
    if (layoutSeconds) {
        // Entries spread over the whole text, as a reader picks them.
        DisplaySettings settings{*CreateMeasuringDevice()};
        auto device = CreateImageDevice(1, 1);
        const int count = document.m_contents.Count();
        const auto layStart = Clock::now();
        for (int i = 0; i < kEntriesLaidOut; ++i) {
            const ContentsEntry* entry = document.m_contents.FindBySerial(1 + i * (count - 2) / kEntriesLaidOut);
            BodyLayout layout;
            layout.AttachSettings(&settings);
            layout.LayOutEntry(*entry, *device);
        }
        *layoutSeconds = Seconds(layStart);
    }
    return parse;
}

}  // namespace

int main()
{
    char dir[] = "/tmp/orvex-bench-XXXXXX";
    if (!::mkdtemp(dir))
        return 1;
    const std::string utf8Path = std::string(dir) + "/utf8.etx";
    const std::string sjisPath = std::string(dir) + "/sjis.etx";
    {
        // Two-byte characters take three bytes in UTF-8.
        const std::string sjis = bench::MakeSetextText(kUtf8Size / 3 * 2);
        const std::string utf8 = Cp932ToUtf8(sjis);
        if (!bench::WriteFile(utf8Path, utf8) || !bench::WriteFile(sjisPath, sjis))
            return 1;
        std::printf("text: UTF-8 %zu bytes, Shift-JIS %zu bytes\n", utf8.size(), sjis.size());
    }
    double parseSjis = 1e9, parseUtf8 = 1e9, laySjis = 1e9, layUtf8 = 1e9;
    long entriesSjis = 0, entriesUtf8 = 0;
    for (int round = 0; round < kRounds; ++round) {
        double lay = 0;
        parseSjis = std::min(parseSjis, TimeParse(sjisPath, entriesSjis, &lay));
        laySjis = std::min(laySjis, lay);
        parseUtf8 = std::min(parseUtf8, TimeParse(utf8Path, entriesUtf8, &lay));
        layUtf8 = std::min(layUtf8, lay);
    }
    if (entriesSjis != entriesUtf8)
        std::fprintf(stderr, "the two texts gave %ld and %ld entries\n", entriesSjis, entriesUtf8);
    std::printf("parse: Shift-JIS %.1f ms, UTF-8 %.1f ms (%ld entries), ratio %.2f\n", parseSjis * 1e3, parseUtf8 * 1e3,
                entriesUtf8, parseUtf8 / parseSjis);
    std::printf("selecting %d entries: Shift-JIS %.1f ms, UTF-8 %.1f ms, ratio %.2f\n", kEntriesLaidOut, laySjis * 1e3,
                layUtf8 * 1e3, layUtf8 / laySjis);

    double toc = 1e9, wc = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        toc = std::min(toc, bench::TimeCommand(std::string(ORVEX_BINARY) + " --toc '" + utf8Path + "' >/dev/null"));
        wc = std::min(wc, bench::TimeCommand("wc -l '" + utf8Path + "' >/dev/null"));
    }
    std::printf("UTF-8 file: orvex --toc %.1f ms, wc -l %.1f ms\n", toc * 1e3, wc * 1e3);
    ::unlink(utf8Path.c_str());
    ::unlink(sjisPath.c_str());
    ::rmdir(dir);
    std::printf("ratio %.2f\n", toc / wc);
    return 0;
}
