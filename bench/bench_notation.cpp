// `orvex --toc` of a 20 MiB e-text in the notation against `wc -l` on the
// same file, in turns in the same run: prose with ruby on most lines, some
// with a bar, emphasis notes, gaiji notes and a heading every 40 lines. The
// translation from the notation is most of the work. Prints "ratio <x>".
#include "BenchProcess.h"
#include "BenchText.h"

namespace {

using namespace bench;

constexpr int kRuns = 20;

std::string MakeNotationText(std::size_t size)
{
    using orvex::Utf8ToCp932;
    const std::string sentences = Utf8ToCp932(
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
        "ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。しかもあとで"
        "聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。この書生というのは時々我々を捕えて"
        "煮て食うという話である。");
    const std::string rubies[] = {Utf8ToCp932("人間《にんげん》"), Utf8ToCp932("書生《しょせい》"),
                                  Utf8ToCp932("獰悪《どうあく》"), Utf8ToCp932("種族《しゅぞく》"),
                                  Utf8ToCp932("記憶《きおく》")};
    const std::string bar = Utf8ToCp932("｜"), space = Utf8ToCp932("　");
    const std::string gaiji = Utf8ToCp932("※［＃「弓＋前＋刀」、U+5F45、15-7］");
    std::string text = Utf8ToCp932(
        "猫の記\r\n作者\r\n\r\n-------------------------------------------------------\r\n"
        "【テキスト中に現れる記号について】\r\n\r\n《》：ルビ\r\n"
        "-------------------------------------------------------\r\n\r\n");
    text.reserve(size + 4096);
    std::size_t at = 0, line = 0;
    while (text.size() < size) {
        if (line % 40 == 0) {
            const std::string title = Utf8ToCp932("第" + std::to_string(line / 40 + 1) + "章");
            text += Utf8ToCp932("［＃３字下げ］") + title + Utf8ToCp932("［＃「") + title +
                Utf8ToCp932("」は中見出し］\r\n");
        } else if (line % 40 == 20) {
            text += "\r\n";
        } else {
            std::string prose;
            const std::size_t length = 40 + (line * 14) % 90 * 2;  // whole characters
            while (prose.size() < length) {
                if (at + 2 > sentences.size())
                    at = 0;
                prose.append(sentences, at, 2);
                at += 2;
            }
            const std::size_t half = prose.size() / 4 * 2;
            text += space + prose.substr(0, half) + (line % 3 == 0 ? bar : "") + rubies[line % 5] + prose.substr(half);
            if (line % 10 == 5)
                text += Utf8ToCp932("［＃「") + prose.substr(prose.size() - 4) + Utf8ToCp932("」に傍点］");
            if (line % 30 == 7)
                text += gaiji;
            text += "\r\n";
        }
        ++line;
    }
    text.resize(text.rfind('\n', size - 1) + 1);
    return text;
}

}  // namespace

int main()
{
    BenchFolder folder;
    if (!folder.IsValid())
        return 1;
    const std::string file = folder.File("notation.etx");
    if (!WriteFile(file, MakeNotationText(20u << 20)))
        return 1;
    const auto [toc, wc] = BestInTurns(
        kRuns,
        [&] {
            return TimeRun({Binary("orvex"), "--toc", file});
        },
        [&] {
            return TimeRun({"wc", "-l", file});
        });
    const double ratio = Report("orvex --toc, 20 MiB e-text", toc, "wc -l", wc);
    ::unlink(file.c_str());
    std::printf("ratio %.2f\n", ratio);
    return 0;
}
