// Peak memory of `cat F | orvex --toc stdin:` in the automatic encoding,
// against the size of what comes through the pipe: 256 MiB of Shift-JIS and
// of UTF-8, which pass through as they are, and of EUC-JP and UTF-16, which
// are converted to UTF-8 as they come (their peak is also given against the
// converted text's size). Prints one row each and, last, the largest peak
// over input ("ratio <x>"; goal 1.2).
#include "BenchProcess.h"
#include "BenchText.h"

#include <iconv.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace bench;

// `text` from Shift-JIS to `to` by the system's converter; empty on failure.
std::string Recode(const std::string& text, const char* to)
{
    iconv_t cd = iconv_open(to, "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string out(text.size() * 2 + 8, '\0');
    char* from = const_cast<char*>(text.data());
    std::size_t left = text.size();
    char* into = out.data();
    std::size_t room = out.size();
    const bool done = iconv(cd, &from, &left, &into, &room) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    out.resize(done ? out.size() - room : 0);
    return out;
}

// The form a text comes through the pipe in, made from Shift-JIS; empty on
// failure.
enum class Form { ShiftJis, Utf8, EucJp, Utf16 };

std::string MakeForm(Form form, std::size_t size)
{
    switch (form) {
    case Form::ShiftJis:
        return MakeSetextText(size);
    case Form::Utf8:
        // About half as large again as the Shift-JIS text.
        return orvex::Cp932ToUtf8(MakeSetextText(size * 2 / 3));
    case Form::EucJp:
        return Recode(MakeSetextText(size), "EUC-JP-MS");
    case Form::Utf16: {
        const std::string utf16 = Recode(MakeSetextText(size), "UTF-16LE");
        return utf16.empty() ? utf16 : "\xFF\xFE" + utf16;
    }
    }
    return std::string();
}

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
        Form form;
    } forms[] = {
        {"Shift-JIS", Form::ShiftJis}, {"UTF-8", Form::Utf8}, {"EUC-JP", Form::EucJp}, {"UTF-16", Form::Utf16}};
    for (const auto& form : forms) {
        const std::string path = folder.File("piped.etx");
        const std::string convertedPath = folder.File("converted-size");
        // The text is made by a process of its own: a program started from
        // this one counts this one's peak as its own, from before it loaded.
        // It also writes the size of the text's UTF-8 form.
        const pid_t maker = ::fork();
        if (maker == 0) {
            const std::string text = MakeForm(form.form, kInput);
            const std::string utf8 = form.form == Form::Utf8 ? std::string()
                                                             : orvex::Cp932ToUtf8(MakeSetextText(kInput));
            const std::size_t converted = form.form == Form::Utf8 ? text.size() : utf8.size();
            ::_exit(!text.empty() && WriteFile(path, text) && WriteFile(convertedPath, std::to_string(converted)) ? 0
                                                                                                                  : 1);
        }
        int made = 0;
        struct stat st {};
        if (maker < 0 || ::waitpid(maker, &made, 0) != maker || !WIFEXITED(made) || WEXITSTATUS(made) != 0 ||
            ::stat(path.c_str(), &st) != 0)
            return 1;
        const auto input = static_cast<std::size_t>(st.st_size);
        std::size_t converted = 0;
        if (std::FILE* f = std::fopen(convertedPath.c_str(), "r")) {
            if (std::fscanf(f, "%zu", &converted) != 1)
                converted = 0;
            std::fclose(f);
        }
        std::size_t peak = 0;
        for (int run = 0; run < 3; ++run) {
            const std::size_t one = PipelinePeak({"cat", path}, {orvex, "--toc", "stdin:"});
            if (one == 0)
                return 1;
            peak = peak == 0 ? one : std::min(peak, one);
        }
        const double ratio = static_cast<double>(peak) / static_cast<double>(input);
        std::printf("cat | orvex --toc stdin:, %zu MiB of %s: peak %.0f MiB, %.2f x the input (goal 1.2)", input >> 20,
                    form.name, static_cast<double>(peak) / (1 << 20), ratio);
        if (form.form == Form::EucJp || form.form == Form::Utf16)
            std::printf(", %.2f x its UTF-8 form of %zu MiB",
                        static_cast<double>(peak) / static_cast<double>(converted), converted >> 20);
        std::printf("\n");
        worst = std::max(worst, ratio);
        ::unlink(path.c_str());
        ::unlink(convertedPath.c_str());
    }
    std::printf("ratio %.2f\n", worst);
    return 0;
}
