// Peak memory of `cat F | orvex --toc stdin:` in the automatic encoding,
// against the size of what comes through the pipe: 256 MiB of Shift-JIS,
// which passes through as it is, and of UTF-8. Prints one row each and,
// last, the largest peak over input ("ratio <x>"; goal 1.2).
#include "BenchProcess.h"
#include "BenchText.h"

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace bench;

// The peak resident size in bytes of `reader` in `writer | reader`; 0 when
// either failed.
std::size_t PipelinePeak(const std::vector<std::string>& writer, const std::vector<std::string>& reader)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return 0;
    const pid_t from = Start(writer, -1, fds[1]);
    const pid_t to = Start(reader, fds[0], -1);
    ::close(fds[0]);
    ::close(fds[1]);
    const bool wrote = Finished(from, writer[0]);
    int status = 0;
    struct rusage usage {};
    if (to < 0 || ::wait4(to, &status, 0, &usage) != to || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !wrote)
        return 0;
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

}  // namespace

int main()
{
    BenchFolder folder;
    if (!folder.IsValid())
        return 1;
    const std::string orvex = Binary("orvex");
    constexpr std::size_t kInput = 256u << 20;
    double worst = 0;
    const struct {
        const char* name;
        bool utf8;
    } forms[] = {{"Shift-JIS", false}, {"UTF-8", true}};
    for (const auto& form : forms) {
        const std::string path = folder.File("piped.etx");
        // The text is made by a process of its own: a program started from
        // this one counts this one's peak as its own, from before it loaded.
        const pid_t maker = ::fork();
        if (maker == 0) {
            // The UTF-8 form of the Shift-JIS text is about half as large again.
            const std::string text = form.utf8 ? orvex::Cp932ToUtf8(MakeSetextText(kInput * 2 / 3))
                                               : MakeSetextText(kInput);
            ::_exit(WriteFile(path, text) ? 0 : 1);
        }
        int made = 0;
        struct stat st {};
        if (maker < 0 || ::waitpid(maker, &made, 0) != maker || !WIFEXITED(made) || WEXITSTATUS(made) != 0 ||
            ::stat(path.c_str(), &st) != 0)
            return 1;
        const auto input = static_cast<std::size_t>(st.st_size);
        std::size_t peak = 0;
        for (int run = 0; run < 3; ++run) {
            const std::size_t one = PipelinePeak({"cat", path}, {orvex, "--toc", "stdin:"});
            if (one == 0)
                return 1;
            peak = peak == 0 ? one : std::min(peak, one);
        }
        const double ratio = static_cast<double>(peak) / static_cast<double>(input);
        std::printf("cat | orvex --toc stdin:, %zu MiB of %s: peak %.0f MiB, %.2f x the input (goal 1.2)\n",
                    input >> 20, form.name, static_cast<double>(peak) / (1 << 20), ratio);
        worst = std::max(worst, ratio);
        ::unlink(path.c_str());
    }
    std::printf("ratio %.2f\n", worst);
    return 0;
}
