// The program reads a text the same in every encoding it knows: the
// laid-out lines, in both directions, from a file and through a pipe, are
// byte for byte those of the Shift-JIS original, and so is the contents
// listing but for LENGTH, which counts the bytes each body takes in its form.
#include "DocumentTestSupport.h"
#include "ProgramRun.h"
#include "RecodeSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace orvex {
namespace {

using test::Outcome;
using test::ReadFile;
using test::RunProgram;

using test::Recode;

// Each lambda captures nothing and so converts to the plain function pointer. It takes Shift-JIS
// bytes and returns the same text in its own encoding.
struct Form {
    const char* name;
    std::string (*make)(const std::string& sjis);
};

// The order matters, since a later test picks entries 1 to 4 by index. Entry 0 returns its input
// unchanged, and the two forms with a mark get its bytes put in front by hand.
const Form kForms[] = {
    {"cp932", [](const std::string& s) { return s; }},
    {"utf-8", [](const std::string& s) { return Recode(s, "UTF-8", "CP932"); }},
    {"utf-8 bom", [](const std::string& s) { return "\xEF\xBB\xBF" + Recode(s, "UTF-8", "CP932"); }},
    {"euc-jp", [](const std::string& s) { return Recode(s, "EUC-JP-MS", "CP932"); }},
    {"utf-16le bom", [](const std::string& s) { return "\xFF\xFE" + Recode(s, "UTF-16LE", "CP932"); }},
};

std::string Sample(const char* name)
{
    return ReadFile(std::string(ORVEX_SOURCE_DIR) + "/samples/" + name);
}

std::string FromUtf8(const std::string& text)
{
    return Recode(text, "CP932", "UTF-8");
}

// A --toc listing without its LENGTH column (the fourth).
std::string WithoutLength(const std::string& listing)
{
    std::string out;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        end = end == std::string::npos ? listing.size() : end + 1;
        std::string line = listing.substr(start, end - start);
        std::size_t tab = 0;
        for (int i = 0; i < 3 && tab != std::string::npos; ++i)
            tab = line.find('\t', tab == 0 && i == 0 ? 0 : tab + 1);
        if (tab != std::string::npos) {
            const std::size_t next = line.find('\t', tab + 1);
            if (next != std::string::npos)
                line.erase(tab, next - tab);
        }
        out += line;
        start = end;
    }
    return out;
}

// Whether two outputs of `mode` agree: a listing but for LENGTH.
bool SameOutput(const char* mode, const std::string& a, const std::string& b)
{
    return std::string(mode) == "--toc" ? WithoutLength(a) == WithoutLength(b) : a == b;
}

// The texts: the bundled samples, one whose Japanese starts after 40 KB of
// ASCII, and one with setext markup, half-width kana and extension rows.
std::vector<std::pair<std::string, std::string>> Texts()
{
    std::string late;
    for (int i = 0; late.size() < 40000; ++i)
        late += "plain ASCII line " + std::to_string(i) + " of the long English preface\r\n";
    late += FromUtf8(
        "第一章\r\n======\r\n吾輩は猫である。名前はまだ無い。\r\n小見出し\r\n--------\r\nｶﾀｶﾅと①㈱髙。\r\n");
    const std::string marked = FromUtf8(
        "題\r\n==\r\n◆漢字【かんじ】と￣強調￣、**太字**、▽リンク▽。\r\n"
        "> 引用の行です。\r\n* 箇条の行\r\n.. 猫 ネコ科の動物\r\n");
    return {{"essay", Sample("essay.etx")},
            {"guide", Sample("guide.etx")},
            {"notes", Sample("notes.etx")},
            {"lighthouse", Sample("lighthouse.etx")},
            {"late", late},
            {"marked", marked}};
}

TEST(EncodedTexts, EveryEncodingGivesTheSameListingAndLinesFromAFileAndAPipe)
{
    test::TempDir dir;
    const char* const modes[] = {"--toc", "--lines --horizontal", "--lines --vertical"};
    for (const auto& [name, sjis] : Texts()) {
        const std::string original = dir.Write(name + ".etx", sjis);
        std::vector<Outcome> expected;
        for (const char* mode : modes) {
            expected.push_back(RunProgram(dir, std::string("ORVEX ") + mode + " '" + original + "'"));
            ASSERT_EQ(expected.back().status, 0) << name << " " << mode << expected.back().err;
            // The e-text sample's gaiji are all shown: nothing is noted.
            ASSERT_EQ(expected.back().err, "") << name << " " << mode;
        }
        for (const Form& form : kForms) {
            SCOPED_TRACE(name + " in " + form.name);
            const std::string path = dir.Write("form.etx", form.make(sjis));
            for (std::size_t m = 0; m < std::size(modes); ++m) {
                const Outcome file = RunProgram(dir, std::string("ORVEX ") + modes[m] + " '" + path + "'");
                EXPECT_EQ(file.status, 0) << modes[m];
                EXPECT_EQ(file.err, expected[m].err) << modes[m];
                EXPECT_TRUE(SameOutput(modes[m], file.out, expected[m].out)) << modes[m];
            }
            for (std::size_t m : {0, 1}) {
                const Outcome pipe = RunProgram(dir, "cat '" + path + "' | ORVEX " + modes[m] + " stdin:");
                EXPECT_EQ(pipe.status, 0) << modes[m];
                EXPECT_TRUE(SameOutput(modes[m], pipe.out, expected[m].out)) << "pipe " << modes[m];
            }
        }
    }
}

// An encoding as a text is stored in it: its name for --encoding, how text
// is written in it, a sequence invalid in it (its reader shows a geta mark)
// and a character cut off by the end of the file.
struct StoredForm {
    const char* name;
    const char* encoding;  // for --encoding
    const char* mark;      // byte-order mark written first, or ""
    const char* iconvName;
    std::string invalid;
    std::string cut;
    std::string rare;  // a line of characters Shift-JIS lacks, as stored
};

// 𠮷野家で𩸽を食べた。Dvořák. in UTF-8
const std::string kRare = "𠮷野家で𩸽を食べた。Dvořák.";

const StoredForm kStoredForms[] = {
    {"utf-16le", "utf-16le", "", "UTF-16LE", std::string("\x00\xD8", 2), "A", Recode(kRare, "UTF-16LE", "UTF-8")},
    {"utf-16le bom", "auto", "\xFF\xFE", "UTF-16LE", std::string("\x00\xDC", 2), "A",
     Recode(kRare, "UTF-16LE", "UTF-8")},
    {"utf-16be", "utf-16be", "", "UTF-16BE", std::string("\xD8\x00", 2), "\x30", Recode(kRare, "UTF-16BE", "UTF-8")},
    {"utf-16be bom", "auto", "\xFE\xFF", "UTF-16BE", std::string("\xDC\x00", 2), "\x30",
     Recode(kRare, "UTF-16BE", "UTF-8")},
    // 丂 and 丄 from the supplement's plane, three bytes each.
    {"euc-jp", "euc-jp", "", "EUC-JP-MS", "\xA1", "\xA4", "\x8F\xB0\xA1\x8F\xB0\xA2\xA4\xA2"},
    {"utf-8 bom", "auto", "\xEF\xBB\xBF", "UTF-8", "\xE3\x81", "\xF0\xA0", kRare},
};

TEST(EncodedTexts, LengthCountsTheBytesOfTheBodyAsStoredInAFileAndAPipe)
{
    // Bodies (UTF-8; "#" stands for the form's invalid sequence, "@" for
    // its characters Shift-JIS lacks): ASCII,
    // kana and kanji, characters Shift-JIS lacks, one longer than the
    // stretches and pieces the decoder converts at a time, and one ending
    // the file with a cut character.
    std::string longBody;
    while (longBody.size() < 0x180000)
        longBody += "長い本文の行 line " + std::to_string(longBody.size()) + " ｶﾅ①\r\n";
    const std::vector<std::string> bodies = {
        "\r\nplain words\r\n\r\n",
        "吾輩は猫である。名前はまだ無い。\r\nｶﾀｶﾅと①㈱髙。\r\n",
        "@\r\n",
        "before # after\r\nat the line's end #\r\n",
        longBody,
        "the last line, cut: ",
    };
    test::TempDir dir;
    for (const StoredForm& form : kStoredForms) {
        SCOPED_TRACE(form.name);
        std::string file = form.mark;
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const std::string title = "Title " + std::to_string(i) + "\r\n=======\r\n";
            std::string body;
            const std::string& words = bodies[i];
            for (std::size_t at = 0, mark; at <= words.size(); at = mark + 1) {
                mark = std::min(words.find_first_of("#@", at), words.size());
                body += Recode(words.substr(at, mark - at), form.iconvName, "UTF-8");
                if (mark < words.size())
                    body += words[mark] == '#' ? form.invalid : form.rare;
            }
            if (i + 1 == bodies.size())
                body += form.cut;
            file += Recode(title, form.iconvName, "UTF-8") + body;
            expected.push_back(body.size());
        }
        const std::string path = dir.Write("stored.etx", file);
        const std::string options = std::string(" --encoding ") + form.encoding + " ";
        for (const std::string& command :
             {"ORVEX --toc" + options + "'" + path + "'", "cat '" + path + "' | ORVEX --toc" + options + "stdin:"}) {
            SCOPED_TRACE(command);
            const Outcome toc = RunProgram(dir, command);
            ASSERT_EQ(toc.status, 0) << toc.err;
            // "(No Contents)" first, then one line per title.
            std::vector<std::size_t> lengths;
            for (std::size_t start = 0; start < toc.out.size();) {
                const std::size_t end = toc.out.find('\n', start);
                const std::string line = toc.out.substr(start, end - start);
                std::size_t tab = 0;
                for (int i = 0; i < 3; ++i)
                    tab = line.find('\t', tab) + 1;
                lengths.push_back(std::stoul(line.substr(tab)));
                start = end == std::string::npos ? toc.out.size() : end + 1;
            }
            ASSERT_EQ(lengths.size(), expected.size() + 1) << toc.out.substr(0, 400);
            lengths.erase(lengths.begin());
            EXPECT_EQ(lengths, expected);
        }
    }
}

TEST(EncodedTexts, EachListedFileIsJudgedOnItsOwn)
{
    test::TempDir dir;
    const std::string list = Sample("orvex.ctt");
    dir.Write("orvex.ctt", list);
    for (const char* name : {"guide.etx", "essay.etx", "notes.etx", "lighthouse.etx"})
        dir.Write(name, Sample(name));
    const Outcome expected = RunProgram(dir, "ORVEX --toc '" + dir.Path() + "/orvex.ctt'");
    ASSERT_EQ(expected.status, 0) << expected.err;

    dir.Write("orvex.ctt", kForms[1].make(list));                           // UTF-8
    dir.Write("guide.etx", kForms[3].make(Sample("guide.etx")));            // EUC-JP
    dir.Write("essay.etx", kForms[4].make(Sample("essay.etx")));            // UTF-16
    dir.Write("lighthouse.etx", kForms[2].make(Sample("lighthouse.etx")));  // UTF-8 with a mark
    const Outcome mixed = RunProgram(dir, "ORVEX --toc '" + dir.Path() + "/orvex.ctt'");
    EXPECT_EQ(mixed.status, 0) << mixed.err;
    EXPECT_EQ(mixed.err, expected.err);
    EXPECT_TRUE(SameOutput("--toc", mixed.out, expected.out)) << mixed.out;
}

TEST(EncodedTexts, APipeWhoseWriterSendsOneByteAtATimeIsReadInItsEncoding)
{
    const std::string sjis = FromUtf8("題\n==\n吾輩は猫である。名前はまだ無い。\n");
    for (const int form : {1, 3}) {  // UTF-8, EUC-JP
        SCOPED_TRACE(kForms[form].name);
        const std::string bytes = kForms[form].make(sjis);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::thread writer([&] {
            for (const char c : bytes) {
                if (::write(fds[1], &c, 1) != 1)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ::close(fds[1]);
        });
        test::LoadedText text;
        ASSERT_TRUE(text.loader.Load("stdin:", fds[0], {}));
        text.loader.WaitForEnd();
        writer.join();
        EXPECT_EQ(text.loader.Facts().encoding, form == 1 ? TextEncoding::Utf8 : TextEncoding::EucJp);
        EXPECT_EQ(text.loader.Facts().unshown, 0u);
        ASSERT_EQ(text.tree.Rows().size(), 2u);
        // Decoded to UTF-8: the body's bytes are its UTF-8 ones; the title too.
        const std::string body = "吾輩は猫である。名前はまだ無い。\n";
        EXPECT_EQ(text.tree.Rows()[1], "1 1 0 " + std::to_string(body.size()) + " 題");
    }
}

TEST(EncodedTexts, CharactersShiftJisLacksAreShownAsThemselvesAndWrongChoicesAsGetaMarksWithACount)
{
    test::TempDir dir;
    // Characters outside Shift-JIS, in UTF-8, EUC-JP (丂 is in its
    // supplement) and UTF-16: each as itself, nothing counted.
    const std::string title = "T\xF0\x9F\x98\x80";  // "T😀"
    const std::string text = title + "\n===\n𠮷野家で𩸽を食べた。剝がす。Søren, café, Dvořák, Müller. 丂\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf-8", text},
        {"utf-16le", "\xFF\xFE" + Recode(text, "UTF-16LE", "UTF-8")},
        {"utf-16be", "\xFE\xFF" + Recode(text, "UTF-16BE", "UTF-8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("u.etx", c.bytes);
        const Outcome toc = RunProgram(dir, "ORVEX --toc '" + path + "'");
        EXPECT_EQ(toc.status, 0);
        EXPECT_NE(toc.out.find("\t" + title + "\n"), std::string::npos) << toc.out;
        EXPECT_EQ(toc.err, "");
        const Outcome lines = RunProgram(dir, "ORVEX --lines --entry 1 '" + path + "'");
        EXPECT_EQ(lines.status, 0);
        EXPECT_NE(lines.out.find("\tline\t𠮷野家で𩸽を食べた。剝がす。Søren, café, Dvořák, Müller. 丂\n"),
                  std::string::npos)
            << lines.out;
        EXPECT_EQ(lines.out.find("〓"), std::string::npos);
        EXPECT_EQ(lines.err, "");
    }
    const std::string euc = dir.Write("e.etx", "\x8F\xB0\xA1\n==\n\x8F\xB0\xA1\xA4\xA2\n");  // 丂, 丂あ
    const Outcome eucLines = RunProgram(dir, "ORVEX --lines --entry 1 --encoding euc-jp '" + euc + "'");
    EXPECT_NE(eucLines.out.find("\tline\t丂あ\n"), std::string::npos) << eucLines.out;
    EXPECT_EQ(eucLines.err, "");
    // A character no installed face has (an Egyptian hieroglyph) is drawn as
    // the geta mark and counted; the line text keeps it as it is.
    const std::string faceless = dir.Write("f.etx",
                                           "One\n===\na\xF0\x93\x80\x80"
                                           "b\n");
    const std::string png = faceless.substr(0, faceless.size() - 3) + "png";
    for (const std::string& mode : {std::string("--lines"), "--render '" + png + "'"}) {
        const Outcome outcome = RunProgram(dir, "ORVEX " + mode + " --entry 1 '" + faceless + "'");
        EXPECT_EQ(outcome.status, 0) << mode;
        EXPECT_EQ(outcome.err, "orvex: 1 character could not be shown\n") << mode;
        if (mode == "--lines") {
            EXPECT_NE(outcome.out.find("\tline\ta\xF0\x93\x80\x80"
                                       "b\n"),
                      std::string::npos)
                << outcome.out;
        }
    }

    // A Shift-JIS text read in a wrong encoding: what reads as no character
    // is counted. A file read in place as UTF-8 is checked as its entries
    // are laid out (the listing never reads the bodies); any other text as
    // it is decoded.
    const std::string sjis = dir.Write("s.etx", Sample("essay.etx"));
    for (const char* wrong : {"utf-8", "euc-jp", "utf-16be"}) {
        std::vector<std::string> commands = {"ORVEX --lines '" + sjis + "' --encoding " + wrong,
                                             "cat '" + sjis + "' | ORVEX --encoding " + wrong + " --toc stdin:"};
        if (std::string(wrong) != "utf-8")
            commands.push_back("ORVEX --toc --encoding " + std::string(wrong) + " '" + sjis + "'");
        for (const std::string& command : commands) {
            const Outcome outcome = RunProgram(dir, command);
            EXPECT_EQ(outcome.status, 0) << command << outcome.err;
            EXPECT_NE(outcome.err.find("characters could not be shown"), std::string::npos) << command;
        }
    }
    const Outcome unknown = RunProgram(dir, "ORVEX --toc --encoding klingon '" + sjis + "'");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown encoding klingon"), std::string::npos);
}

}  // namespace
}  // namespace orvex
