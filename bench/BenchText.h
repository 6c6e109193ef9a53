// Generated Shift-JIS setext text for the benchmarks: prose lines of 40 to
// 138 bytes with a heading every 40 lines, our own sentences repeated, at
// most `size` bytes of whole lines.
#pragma once

#include "platform/CodePage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline std::string MakeSetextText(std::size_t size)
{
    const std::string sentences = orvex::Utf8ToCp932(
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
        "ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。しかもあとで"
        "聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。この書生というのは時々我々を捕えて"
        "煮て食うという話である。");
    const std::string heading = orvex::Utf8ToCp932("第一章　見出し");
    const std::string underline(heading.size(), '=');
    std::string text;
    text.reserve(size + 4096);
    std::size_t at = 0, line = 0;
    while (text.size() < size) {
        if (line % 40 == 0) {
            text += heading + "\r\n" + underline + "\r\n";
        } else if (line % 40 == 20) {
            text += "\r\n";
        } else {
            const std::size_t length = 40 + (line * 14) % 50 * 2;  // whole characters
            for (std::size_t n = 0; n < length; n += 2) {
                if (at + 2 > sentences.size())
                    at = 0;
                text.append(sentences, at, 2);
                at += 2;
            }
            text += "\r\n";
        }
        ++line;
    }
    // At most `size` bytes, ending with a whole line.
    text.resize(text.rfind('\n', size - 1) + 1);
    return text;
}

// A Shift-JIS setext text of `count` titles, each underlined, with one short
// line of body and a blank line: a table of contents of `count` entries.
inline std::string MakeManyTitlesText(int count)
{
    const std::string chapter = orvex::Utf8ToCp932("第"), end = orvex::Utf8ToCp932("章"),
                      body = orvex::Utf8ToCp932("本文です。") + "\r\n\r\n";
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 40);
    for (int i = 1; i <= count; ++i) {
        const std::string title = chapter + std::to_string(i) + end;
        text += title + "\r\n";
        text.append(title.size(), '=');
        text += "\r\n" + body;
    }
    return text;
}

// Runs `command` through the shell; the seconds it took.
inline double TimeCommand(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes `text` to `path`; false on failure.
inline bool WriteFile(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    return f && std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fclose(f) == 0;
}

}  // namespace bench
