// Timing of whole program runs for the benchmarks: a program started with
// posix_spawn (no shell in between), its input from a file or from the
// output of another program, its output thrown away or read back.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program that the benchmark measures: ORVEX_BENCH_DIR names another
// build folder (a copy of an older build, for figures before and after).
inline std::string Binary(const char* name)
{
    if (const char* dir = std::getenv("ORVEX_BENCH_DIR"))
        return std::string(dir) + "/" + name;
    std::string self = ORVEX_BINARY;
    return self.substr(0, self.rfind('/') + 1) + name;
}

// Starts `argv` with standard input `in` and output `out` (-1: /dev/null);
// returns its process id, or -1.
inline pid_t Start(const std::vector<std::string>& argv, int in, int out, const std::vector<int>& closeInChild = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0)
        posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (int fd : closeInChild)
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline bool Finished(pid_t pid, const std::string& what)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", what.c_str());
        return false;
    }
    return true;
}

// Seconds one run of `argv` takes, input from `inputFile` (empty: none).
inline double TimeRun(const std::vector<std::string>& argv, const std::string& inputFile = {})
{
    int in = inputFile.empty() ? -1 : ::open(inputFile.c_str(), O_RDONLY | O_CLOEXEC);
    const auto start = Clock::now();
    const pid_t pid = Start(argv, in, -1);
    Finished(pid, argv[0]);
    const double t = Seconds(start);
    if (in >= 0)
        ::close(in);
    return t;
}

// Seconds `first | second` takes, until both have ended.
inline double TimePipeline(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return 0;
    const auto start = Clock::now();
    const pid_t writer = Start(first, -1, fds[1]);
    const pid_t reader = Start(second, fds[0], -1);
    ::close(fds[0]);
    ::close(fds[1]);
    Finished(writer, first[0]);
    Finished(reader, second[0]);
    return Seconds(start);
}

// The best of `runs` calls of `f`, so that a moment of other load on the
// machine does not decide the figure.
template <class F>
double Best(int runs, F f)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, f());
    return best;
}

// Times of two programs taken in turns: the best and the median of each.
struct Turns {
    double best = 0;
    double median = 0;
    double referenceBest = 0;
    double referenceMedian = 0;
};

inline double Median(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    const std::size_t half = times.size() / 2;
    return times.size() % 2 ? times[half] : (times[half - 1] + times[half]) / 2;
}

// `runs` of each of two, taken in turns, so that a change in the machine's
// load falls on both alike. A run that failed (negative) is left out.
template <typename F, typename G>
Turns TimeInTurns(int runs, F ours, G reference)
{
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < runs; ++i) {
        if (const double t = ours(); t > 0)
            a.push_back(t);
        if (const double t = reference(); t > 0)
            b.push_back(t);
    }
    Turns turns;
    turns.best = a.empty() ? 1e9 : *std::min_element(a.begin(), a.end());
    turns.referenceBest = b.empty() ? 1e9 : *std::min_element(b.begin(), b.end());
    turns.median = Median(a);
    turns.referenceMedian = Median(b);
    return turns;
}

// The best of `runs` of each of two, taken in turns.
template <typename F, typename G>
std::pair<double, double> BestInTurns(int runs, F ours, G reference)
{
    const Turns turns = TimeInTurns(runs, ours, reference);
    return {turns.best, turns.referenceBest};
}

// A folder of its own under /tmp for a benchmark's files and its profile
// (so the user's settings do not change the figures); removed at the end.
class BenchFolder {
public:
    BenchFolder()
    {
        char dir[] = "/tmp/orvex-bench-XXXXXX";
        if (::mkdtemp(dir))
            m_path = dir;
        ::setenv("ORVEX_PROFILE", (m_path + "/orvex.ini").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_path + "/data").c_str(), 1);
    }
    ~BenchFolder()
    {
        const std::string command = "rm -rf '" + m_path + "'";
        if (!m_path.empty() && std::system(command.c_str()) != 0)
            std::fprintf(stderr, "cannot remove %s\n", m_path.c_str());
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    bool IsValid() const { return !m_path.empty(); }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// One row of a benchmark's table: both times and their ratio.
inline double Report(const char* what, double ours, const char* reference, double theirs)
{
    const double ratio = ours / theirs;
    std::printf("%-44s %8.2f ms   %-28s %8.2f ms   ratio %.2f\n", what, ours * 1e3, reference, theirs * 1e3, ratio);
    return ratio;
}

// One row of a benchmark's table from times in turns: the medians and their
// ratio, which a goal is set on, and the ratio of the best times. Returns the
// ratio of the medians.
inline double Report(const char* what, const Turns& turns, const char* reference)
{
    const double ratio = turns.median / turns.referenceMedian;
    std::printf("%-44s %8.2f ms   %-28s %8.2f ms   ratio %.2f (medians; best times %.2f)\n", what, turns.median * 1e3,
                reference, turns.referenceMedian * 1e3, ratio, turns.best / turns.referenceBest);
    return ratio;
}

}  // namespace bench
