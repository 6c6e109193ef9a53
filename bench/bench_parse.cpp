// Parsing speed against the cheapest possible pass over the same bytes.
// Generates a 64 MiB Shift-JIS text with a heading every few dozen lines,
// parses it through the real loader thread, counts its line ends with memchr
// in the same run, and prints "ratio <parse/memchr>" last. Also times
// `orvex --toc` against `wc -l` on the file.
#include "BenchText.h"
#include "document/Document.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace orvex;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kTextSize = 64u << 20;
constexpr int kRounds = 5;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double TimeParse(const std::string& path, long& entries)
{
    auto start = Clock::now();
    Document document;
    LoaderThread& loader = document.m_loader;
    if (!document.Open(path))
        std::exit(1);
    loader.WaitForEnd();
    if (loader.Result() != ParseResult::Done)
        std::exit(1);
    loader.m_parsers.clear();  // unmaps, as the memchr pass does
    entries = document.m_contents.Count();
    return Seconds(start);
}

double TimeMemchr(const std::string& path, long& lines)
{
    auto start = Clock::now();
    int file = ::open(path.c_str(), O_RDONLY);
    struct stat st;
    ::fstat(file, &st);
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
    ::madvise(view, size, MADV_SEQUENTIAL);
    const char* p = static_cast<const char*>(view);
    const char* end = p + size;
    lines = 0;
    // Each hit moves p past its line end, so the length shrinks to 0 when the text ends with one,
    // and memchr then returns null. With 4 bytes and line ends at 1 and 3, p goes 0, 2, 4 and the
    // count is 2.
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
        ++lines;
        ++p;
    }
    ::munmap(view, size);
    ::close(file);
    return Seconds(start);
}

}  // namespace

int main()
{
    char dir[] = "/tmp/orvex-bench-XXXXXX";
    if (!::mkdtemp(dir))
        return 1;
    const std::string path = std::string(dir) + "/big.etx";
    {
        const std::string text = bench::MakeSetextText(kTextSize);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
            return 1;
        std::printf("text %zu bytes\n", text.size());
    }
    double parse = 1e9, scan = 1e9;
    long entries = 0, lines = 0;
    for (int round = 0; round < kRounds; ++round) {
        parse = std::min(parse, TimeParse(path, entries));
        scan = std::min(scan, TimeMemchr(path, lines));
    }
    std::printf("parse %.1f ms (%ld entries), memchr %.1f ms (%ld lines)\n", parse * 1e3, entries, scan * 1e3, lines);

    double toc = 1e9, wc = 1e9;
    for (int round = 0; round < 5; ++round) {
        toc = std::min(toc, bench::TimeCommand(std::string(ORVEX_BINARY) + " --toc '" + path + "' >/dev/null"));
        wc = std::min(wc, bench::TimeCommand("wc -l '" + path + "' >/dev/null"));
    }
    std::printf("orvex --toc %.1f ms, wc -l %.1f ms\n", toc * 1e3, wc * 1e3);

    ::unlink(path.c_str());
    ::rmdir(dir);
    std::printf("ratio %.2f\n", parse / scan);
    return 0;
}
