// The contents listing of the real program: output format and exit status.
#include "DocumentTestSupport.h"
#include "ProgramRun.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/socket.h>

namespace orvex {
namespace {

using test::Outcome;
using test::RunProgram;

// Tab-separated fields per row: serial, kind, parent serial, length in bytes, title. The parent of
// row 0 is -1, since nothing encloses it. The row "3 2 2 63" is therefore serial 3, kind 2, under
// serial 2, with 63 bytes of text.
const std::string kSampleToc =
    "0\t0\t-1\t7\t(No Contents)\n"
    "1\t1\t0\t30\t(Top)\n"
    "2\t1\t0\t20\t\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0\n"  // 第一章
    "3\t2\t2\t63\t\xe4\xb8\x80\xe7\xaf\x80\n"              // 一節
    "4\t3\t0\t0\t(Notes)\n"
    "5\t4\t4\t10\t\xe7\x8c\xab\n"               // 猫
    "6\t5\t4\t12\t\xe6\xb3\xa8\xe4\xb8\x80\n";  // 注一

TEST(HeadlessToc, ListsTheSampleFromAFileAndFromStandardInput)
{
    test::TempDir dir;
    const std::string sample = std::string(ORVEX_FIXTURES) + "/toc-sample.etx";
    // The path is in single quotes because a shell splits each command. The three forms reach the
    // loader by name, by a redirected regular file and by a pipe, and must not differ in a single
    // byte.
    for (const std::string& command : {"ORVEX --toc '" + sample + "'", "ORVEX --toc stdin: <'" + sample + "'",
                                       "cat '" + sample + "' | ORVEX --toc stdin:"}) {
        Outcome outcome = RunProgram(dir, command);
        EXPECT_EQ(outcome.status, 0) << command;
        EXPECT_EQ(outcome.out, kSampleToc) << command;
        EXPECT_EQ(outcome.err, "") << command;
    }
}

// The machine outputs print the placeholders in English, and count their
// "(empty)" body as 7 bytes, under every locale.
TEST(HeadlessToc, TheSameBytesUnderEveryLocale)
{
    test::TempDir dir;
    // Without a heading the whole text falls to "(Top)": 14 characters and the newline give the 15
    // expected below.
    dir.Write("plain.etx", "no titles here\n");
    dir.Write("sub.etx", "Sub\n---\nbody\n.. _n Note: x\n");
    const std::string fixtures = ORVEX_FIXTURES;
    const struct Case {
        // An empty expected string means that the output is not pinned, only compared between the
        // two locales.
        std::string arguments, expected;
    } cases[] = {
        {"--toc '" + dir.Path() + "/plain.etx'", "0\t0\t-1\t7\t(No Contents)\n1\t1\t0\t15\t(Top)\n"},
        {"--toc '" + dir.Path() + "/sub.etx'",
         "0\t0\t-1\t7\t(No Contents)\n1\t1\t0\t7\t(No Named Title)\n2\t2\t1\t19\tSub\n"
         "3\t3\t0\t0\t(Notes)\n4\t4\t3\t1\tn\n"},
        {"--toc '" + fixtures + "/toc-sample.etx'", kSampleToc},
        {"--toc '" + fixtures + "/toc-sample.ctt'", ""},
        {"--lines --entry 1 '" + dir.Path() + "/sub.etx'", ""},
        {"--lines --entry 1 --vertical '" + dir.Path() + "/sub.etx'", ""},
    };
    for (const Case& c : cases) {
        const Outcome english = RunProgram(dir, "LC_ALL=C.UTF-8 ORVEX " + c.arguments);
        const Outcome japanese = RunProgram(dir, "LC_ALL=ja_JP.UTF-8 ORVEX " + c.arguments);
        EXPECT_EQ(japanese.out, english.out) << c.arguments;
        // Two runs that both print nothing would be equal, so the output must also hold something.
        EXPECT_NE(english.out, "") << c.arguments;
        if (!c.expected.empty()) {
            EXPECT_EQ(english.out, c.expected) << c.arguments;
        }
    }
    // The listing names a missing file in English too.
    const Outcome listed = RunProgram(dir, "LC_ALL=ja_JP.UTF-8 ORVEX --toc '" + fixtures + "/toc-sample.ctt'");
    // The tab before and the newline after make the message match the whole title field, not a
    // part of a longer one.
    EXPECT_NE(listed.out.find("\tFile Not Found: " + fixtures + "/missing.etx\n"), std::string::npos) << listed.out;
    // The messages still follow the locale: the Japanese run is not English.
    const Outcome reason = RunProgram(dir, "LC_ALL=C.UTF-8 ORVEX --toc '" + fixtures + "/toc-sample.ctt'");
    // Where the Japanese locale is not installed, both runs would speak English and the
    // comparisons above would prove nothing; this check fails then.
    EXPECT_NE(listed.err, reason.err) << "is the ja_JP.UTF-8 locale there? (scripts/install-deps)";
}

TEST(HeadlessToc, FailedLoadsExitOneWithAReason)
{
    test::TempDir dir;
    dir.Write("empty.etx", "");
    const std::string fixtures = ORVEX_FIXTURES;
    struct Case {
        std::string command, reason;
        // Rows expected on standard output. A load that fails outright prints none, while the
        // contents file with one missing member still lists all its 9 rows, serials 0 to 8, and
        // exits 1 all the same.
        std::size_t lines;
    } cases[] = {
        {"ORVEX --toc '" + dir.Path() + "/none.etx'",
         "orvex: cannot open " + dir.Path() + "/none.etx: No such file or directory\n", 0},
        {"ORVEX --toc '" + dir.Path() + "/empty.etx'", "orvex: " + dir.Path() + "/empty.etx is empty\n", 0},
        {"ORVEX --toc stdin: </dev/null", "orvex: stdin: is not a file or a pipe\n", 0},
        // An empty pipe is as empty as an empty file.
        {"printf '' | ORVEX --toc stdin:", "orvex: stdin: is empty\n", 0},
        {"ORVEX --toc stdin: <&-", "orvex: cannot read stdin: standard input is closed\n", 0},
        {"ORVEX --toc '" + fixtures + "/toc-sample.ctt'", "orvex: cannot open missing.etx: No such file or directory\n",
         9},
    };
    for (const Case& c : cases) {
        Outcome outcome = RunProgram(dir, c.command);
        EXPECT_EQ(outcome.status, 1) << c.command;
        EXPECT_EQ(outcome.err, c.reason) << c.command;
        EXPECT_EQ(static_cast<std::size_t>(std::count(outcome.out.begin(), outcome.out.end(), '\n')), c.lines)
            << c.command;
    }
    // The contents file lists the sample under its group, then the missing file.
    Outcome outcome = RunProgram(dir, "ORVEX --toc '" + fixtures + "/toc-sample.ctt'");
    // Searching for the last newline followed by "8" and comparing through to the end shows that
    // this row is also the final one. If there is no such row, substr throws and the test fails.
    EXPECT_EQ(outcome.out.substr(outcome.out.rfind("\n8\t")),
              "\n8\t1\t7\t0\tFile Not Found: " + fixtures + "/missing.etx\n");
}

TEST(HeadlessToc, ReadAndWriteErrorsFailTheRunWithTheSystemsReason)
{
    test::TempDir dir;
    const std::string sample = std::string(ORVEX_FIXTURES) + "/toc-sample.etx";
    // A socket whose peer closed with bytes left unread: after the text, the
    // next read fails with ECONNRESET.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const std::string text = "Title\n=====\nbody\n";
    ASSERT_EQ(::write(pair[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // This byte goes the other way and stays unread in the queue of pair[1]. It has to be written
    // before that end is closed, or the reader would see a plain end of file instead of a reset.
    ASSERT_EQ(::write(pair[0], "x", 1), 1);
    ::close(pair[1]);
    struct Case {
        // The socket can be drained only once, so just one case may use it. The text that arrived
        // before the error is still listed: "Title" with the 5 bytes of "body" and its newline. In
        // the other cases the inner sh takes the program as $0 and the sample as $1, and exec
        // makes the program's exit status the one that is seen.
        std::string command, out, err;
    } cases[] = {
        {"ORVEX --toc stdin: <&" + std::to_string(pair[0]), "0\t0\t-1\t7\t(No Contents)\n1\t1\t0\t5\tTitle\n",
         "orvex: stdin: cannot be read: Connection reset by peer\n"},
        {"sh -c 'exec \"$0\" --toc \"$1\" >/dev/full' ORVEX '" + sample + "'", "",
         "orvex: cannot write the output: No space left on device\n"},
        {"sh -c 'exec \"$0\" --lines \"$1\" >/dev/full' ORVEX '" + sample + "'", "",
         "orvex: cannot write the output: No space left on device\n"},
    };
    for (const Case& c : cases) {
        Outcome outcome = RunProgram(dir, c.command);
        EXPECT_EQ(outcome.status, 1) << c.command;
        EXPECT_EQ(outcome.out, c.out) << c.command;
        EXPECT_EQ(outcome.err, c.err) << c.command;
    }
    ::close(pair[0]);
}

TEST(HeadlessToc, PipeOfThreeHundredMebibytesIsReadWhole)
{
    // Sections of 1 MiB under headings: the entries' lengths and the
    // heading lines add up to the whole input.
    test::TempDir dir;
    const std::string body = std::string(1023, 'a') + "\n";
    std::string section;
    for (int i = 0; i < 1024; ++i)
        section += body;
    const std::string heading = "Heading\n=======\n";
    {
        // The inner scope closes the stream, so the file is complete on disk before cat reads it.
        std::ofstream out(dir.Path() + "/big.etx", std::ios::binary);
        for (int i = 0; i < 300; ++i)
            out << heading << section;
    }
    Outcome outcome = RunProgram(dir, "cat '" + dir.Path() + "/big.etx' | ORVEX --toc stdin:");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    std::istringstream lines(outcome.out);
    std::string line;
    long long total = 0;
    int headings = 0;
    while (std::getline(lines, line)) {
        int serial, kind, parent;
        long long length;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d\t%d\t%d\t%lld", &serial, &kind, &parent, &length), 4) << line;
        total += length;
        headings += line.find("\tHeading") != std::string::npos;
    }
    EXPECT_EQ(headings, 300);
    // The group entry's length is that of its placeholder text.
    const long long input = 300LL * static_cast<long long>(heading.size() + section.size());
    EXPECT_GT(input, 300LL << 20);
    // The 7 placeholder bytes are not input and come off; the headings, 16 bytes each, are in no
    // entry's length and are added. That gives 300 * 1048576 + 300 * 16 = 314577600.
    EXPECT_EQ(total - 7 + 300LL * static_cast<long long>(heading.size()), input);
}

TEST(HeadlessToc, AHundredThousandListedFilesLoadWithAThousandDescriptors)
{
    test::TempDir dir;
    constexpr int kFiles = 100000;
    std::string list = "Title: Many\n";
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i) + ".etx";
        std::FILE* f = std::fopen((dir.Path() + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The remainder keeps each title at two characters, as long as its underline. The body is
        // "x" and a newline, hence length 2.
        std::fprintf(f, "T%d\n==\nx\n", i % 10);
        std::fclose(f);
        list += name + ";\n";
    }
    dir.Write("many.ctt", list);
    // The limit is lowered in the inner shell only and passes through exec to the program. Keeping
    // every listed file open would run out of descriptors after about a thousand.
    Outcome outcome = RunProgram(dir, "sh -c 'ulimit -n 1024 && exec ORVEX --toc \"$0\"' " + dir.Path() + "/many.ctt");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
    // The placeholder group, then one title per file.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), kFiles + 1);
    // The search starts before the closing newline and so finds the start of the last row. The
    // group has serial 0, so the last file has serial 100000, and 99999 % 10 gives "T9".
    EXPECT_EQ(outcome.out.substr(outcome.out.rfind('\n', outcome.out.size() - 2) + 1),
              std::to_string(kFiles) + "\t1\t0\t2\tT9\n");
}

}  // namespace
}  // namespace orvex
