// Arbitrary bytes as a text in the e-text notation: translated as a whole
// and as a stream cut into small chunks (which must agree), then loaded as a
// document read in the notation, and each entry laid out in both writing
// directions, so the sanitizers see any bad range in the translation, the
// internal markers or their layout. A headless listing that keeps only the
// bytes still to be read must tell the same entries and lengths. With the first byte's high bit set the
// bytes after it pick pieces of the notation instead (brackets left open,
// notes inside notes and ruby, runs of dense notes), so that those forms
// come up far more often than from bytes alone: headings of every form,
// accent notation, ruby bases of each class, gaiji in and before ruby,
// rows of hyphens with and without the legend, emphasis shapes and side
// lines in both forms, left ruby and glosses, kanbun marks, warichu and
// horizontal blocks. Every laid-out line is drawn too.
#include "document/Document.h"
#include "document/NotationSource.h"
#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "layout/TextPainter.h"
#include "render/FixedMetricsDevice.h"
#include "tests/unit/ChunkSource.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvex;

// `bytes` read as UTF-8, or as Shift-JIS decoded a line at a time.
std::string Translated(const std::string& bytes, std::size_t chunk, bool shiftJis = false)
{
    NotationSource source(std::make_unique<test::ChunkSource>(bytes, chunk), nullptr, [shiftJis] { return shiftJis; });
    while (source.ReadMore()) {}
    // Nothing short of 2 GiB is cut off, however much the notes add.
    if (source.IsTruncated())
        std::abort();
    return std::string(reinterpret_cast<const char*>(source.Data()), source.Size());
}

// Pieces of the notation in UTF-8, each opening, closing or filling a
// construct, so that any sequence of them nests, interleaves or leaves
// something open.
const char* const kPieces[] = {
    "《",
    "》",
    "｜",
    "［＃",
    "］",
    "※［＃",
    "「",
    "」",
    "に傍点",
    "は大見出し",
    "に「",
    "」のルビ",
    "傍点",
    "傍点終わり",
    "ここから２字下げ",
    "地付き",
    "改ページ",
    "第3水準1-85-54",
    "U+29E3D",
    "は同行小見出し",
    "窓中見出し",
    "同行大見出し終わり",
    "ここから中見出し",
    "ここで中見出し終わり",
    "〔",
    "〕",
    "E'",
    "ae&",
    "o/",
    "c,",
    "８",
    "γ",
    "ｅ",
    "------------",
    "【テキスト中に現れる記号について】",
    "、1-7-84",
    "第4水準2-13-47",
    "漢",
    "ア",
    "あ",
    "\xE3\x80\x80",  // 　
    "＝",
    "𠮷",
    "\xE3\x80",  // a character cut short
    "\xBF",      // a lone continuation byte
    "に白丸傍点",
    "ばつ傍点",
    "蛇の目傍点終わり",
    "の左に",
    "に波線",
    "二重傍線",
    "左に破線終わり",
    "鎖線",
    "」の左に「",
    "」の注記",
    "一",
    "レ",
    "（ノ）",
    "割り注",
    "割り注終わり",
    "ここから横組み",
    "太字",
    "ここで斜体終わり",
    "T",
    "*",
    "_",
    "-",
    "a",
    "\x1F",
    "\x1D",
    "\x01",
    "\n",
    "\r\n",
    "\r",
};

// The text the bytes pick: each byte one piece, or (0xF0 and up) the
// eight pieces before it again, up to a few thousand times; at most 256 KiB,
// which the layout of every entry below holds within the fuzzer's memory.
std::string Pieces(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t most = 1u << 18;
    constexpr std::size_t count = sizeof kPieces / sizeof kPieces[0];
    std::string text;
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < size && text.size() < most; ++i) {
        if (data[i] >= 0xF0 && !picked.empty()) {
            const std::size_t from = picked.size() > 8 ? picked.size() - 8 : 0;
            std::string unit;
            for (std::size_t k = from; k < picked.size(); ++k)
                unit += kPieces[picked[k]];
            for (int n = 0; n < (data[i] - 0xEF) * 256 && text.size() < most; ++n)
                text += unit;
            continue;
        }
        picked.push_back(data[i] % count);
        text += kPieces[picked.back()];
    }
    return text;
}

// The entries a headless load of `path` tells, each with its parent, its
// title and its body's Shift-JIS length, keeping the whole translation or
// only what the parser may still read.
std::vector<std::string> ListedEntries(const std::string& path, bool keepWholeText)
{
    struct Rows : ContentsObserver {
        void EntriesAdded(const ContentsList& list, int first, int end) override
        {
            for (int serial = first; serial < end; ++serial) {
                const ContentsEntry& entry = *list.FindBySerial(serial);
                const auto length = static_cast<std::size_t>(entry.m_length);
                const std::size_t stored = entry.m_text && entry.m_parser
                    ? entry.m_parser->Text()->TranslatedLength(entry.m_text, length)
                    : 0;
                rows.push_back(std::to_string(entry.m_parent) + " " + std::to_string(stored) + " " +
                               std::string(entry.m_title));
            }
        }
        std::vector<std::string> rows;
    } rows;
    Document document;
    document.m_contents.AddObserver(rows);
    document.m_loader.m_options.format = FormatChoice{false, TextFormat::Notation};
    document.m_loader.m_options.keepWholeText = keepWholeText;
    ParseResult result = ParseResult::Failed;
    document.Read(path, result);
    return rows.rows;
}

DisplaySettings* g_settings = nullptr;
std::string g_path;

}  // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static FixedMetricsDevice device;  // the settings measure their fonts on it
    g_settings = new DisplaySettings(device);
    g_path = "/tmp/orvex-fuzz-notation-" + std::to_string(::getpid()) + ".etx";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t chunk = 1 + data[0] % 7;
    const std::string text = (data[0] & 0x80) != 0 ? Pieces(data + 1, size - 1)
                                                   : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    if (Translated(text, text.size() + 1) != Translated(text, chunk))
        std::abort();
    if (Translated(text, text.size() + 1, true) != Translated(text, chunk, true))
        std::abort();

    std::FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    if (ListedEntries(g_path, true) != ListedEntries(g_path, false))
        std::abort();
    Document document;
    ContentsList& list = document.m_contents;
    LoaderThread& loader = document.m_loader;
    loader.m_options.format = FormatChoice{false, TextFormat::Notation};
    if (!document.Open(g_path))
        return 0;
    loader.WaitForEnd();
    for (int serial = 0; serial < list.Count() && serial < 8; ++serial) {
        const ContentsEntry* entry = list.FindBySerial(serial);
        for (int vertical = 0; vertical < 2; ++vertical) {
            g_settings->Vertical = vertical;
            FixedMetricsDevice device;
            BodyLayout layout;
            layout.AttachSettings(g_settings);
            layout.LayOutEntry(*entry, device);
            TextPainter painter;
            painter.Begin(&device);
            painter.SetBaseFont(g_settings->Styles[StyleKind::Normal].Font, *g_settings, layout.Rules());
            for (const LayoutLine& line : layout.Lines()) {
                if (line.Offset < 0 || line.Offset > g_settings->WidthNormal + g_settings->WidthMax)
                    std::abort();
                line.Runs.DrawRuns(painter, layout.Rules(), *g_settings, 0, 0);
            }
            painter.End();
        }
    }
    return 0;
}
