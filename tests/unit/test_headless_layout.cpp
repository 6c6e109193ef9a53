// The --lines and --render modes of the program, run as a user runs them.
#include "ProgramRun.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kRich = std::string(ORVEX_FIXTURES) + "/layout/rich.etx";

using orvex::test::Outcome;
using orvex::test::ReadFile;
using orvex::test::TempDir;

// Runs the program with `args` and the profile orvex.ini in `scratch`.
Outcome RunOrvex(const TempDir& scratch, const std::string& args)
{
    return orvex::test::RunProgram(scratch, "ORVEX " + args);
}

std::vector<std::vector<std::string>> Rows(const std::string& out)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string f; std::getline(in, f, '\t');)
            fields.push_back(f);
        if (!line.empty() && line.back() == '\t')
            fields.push_back("");
        rows.push_back(fields);
    }
    return rows;
}

TEST(HeadlessLines, PrintsEveryLineOfTheFirstTextEntry)
{
    TempDir scratch;
    const Outcome r = RunOrvex(scratch, "--lines --horizontal '" + kRich + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The missing picture is told on standard error, as the window would.
    EXPECT_EQ(r.err, "File Not Found:  missing.gif\n");
    const auto rows = Rows(r.out);
    ASSERT_EQ(rows.size(), 11u) << r.out;
    std::vector<std::string> began;
    std::vector<std::string> texts;
    int position = -1;
    for (const auto& row : rows) {
        ASSERT_GE(row.size(), 6u);
        began.push_back(row[4]);
        texts.push_back(row[5]);
        EXPECT_GE(std::stoi(row[0]), position);  // downward
        position = std::stoi(row[0]);
    }
    EXPECT_EQ(began,
              (std::vector<std::string>{"line", "line", "line", "line", "wrap", "line", "line", "image", "image",
                                        "line", "line"}));
    EXPECT_EQ(texts[0], "組版の見本");
    // The base text alone; the ruby and the emphasis marks in fields, along the line.
    EXPECT_EQ(texts[2], "漢字に読みを振り、ここに圏点を打つ。");
    EXPECT_EQ(std::vector<std::string>(rows[2].begin() + 6, rows[2].end()),
              (std::vector<std::string>{"ruby 0 32 かんじ", "emphasis 144 176 sesame"}));
    EXPECT_EQ(texts[3].rfind("● 箇条書き", 0), 0u);
    EXPECT_EQ(texts[5], "➢ 引用の行 **そのまま**");
    EXPECT_EQ(texts[7], "[image 3x2]");
    EXPECT_EQ(texts[8], "");
    // The wrapped bullet line hangs behind the marker.
    EXPECT_EQ(rows[3][2], "0");
    EXPECT_NE(rows[4][2], "0");
    // The picture line is as high as the picture; the failed one is empty.
    EXPECT_EQ(rows[7][1], "2");
    EXPECT_EQ(rows[8][1], "0");
    // The link span follows the text.
    ASSERT_EQ(rows[6].size(), 7u);
    const std::string& link = rows[6][6];
    EXPECT_EQ(link.rfind("link ", 0), 0u);
    EXPECT_EQ(link.substr(link.size() - std::string("禁則処理").size()), "禁則処理");
}

// --size is the pane the measure fits: never longer than the pane less the
// margins (one body em each by default), never longer than the stored
// widths; without --size, or in a pane wider than them, the stored widths.
TEST(HeadlessLines, SizeFitsTheMeasureToThePane)
{
    TempDir scratch;
    const Outcome stored = RunOrvex(scratch, "--lines --horizontal '" + kRich + "'");
    ASSERT_EQ(stored.status, 0) << stored.err;
    struct Case {
        const char* options;
        int pane;  // the extent along the lines
        bool asStored;
    } cases[] = {
        {"--horizontal --size 2000x100", 2000, true},
        {"--horizontal --size 300x100", 300, false},
        {"--vertical --size 100x260", 260, false},
    };
    for (const Case& c : cases) {
        const Outcome r = RunOrvex(scratch, std::string("--lines ") + c.options + " '" + kRich + "'");
        ASSERT_EQ(r.status, 0) << c.options << r.err;
        if (c.asStored) {
            EXPECT_EQ(r.out, stored.out) << c.options;
            continue;
        }
        EXPECT_GT(Rows(r.out).size(), Rows(stored.out).size()) << c.options;
        for (const auto& row : Rows(r.out)) {
            ASSERT_GE(row.size(), 6u);
            if (row[4] != "image") {
                EXPECT_LE(std::stoi(row[2]) + std::stoi(row[3]), c.pane - 32) << c.options << " " << row[5];
            }
        }
    }
}

TEST(HeadlessLines, VerticalColumnsRunRightToLeftAndEntriesArePicked)
{
    TempDir scratch;
    const Outcome r = RunOrvex(scratch, "--lines --vertical --entry 2 '" + kRich + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = Rows(r.out);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0][5], "次の節");
    EXPECT_GT(std::stoi(rows[0][0]), std::stoi(rows[1][0]));
}

TEST(HeadlessLines, ControlBytesPrintAsTheSpacesTheyAreDrawnAs)
{
    // A NUL once ended the record without its line end; an escape went to
    // the terminal as it stood. A lone CR ends a line, as in the drawing.
    TempDir scratch;
    const std::string path = scratch.Path() + "/controls.etx";
    const char text[] =
        "Head\n====\na\0b\nc\td\ne\rf\ng\x1b"
        "h\n";
    std::ofstream(path, std::ios::binary) << std::string(text, sizeof text - 1);
    const Outcome r = RunOrvex(scratch, "--lines --horizontal '" + path + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> texts;
    for (const auto& row : Rows(r.out))
        texts.push_back(row.size() > 5 ? row[5] : "(short record)");
    EXPECT_EQ(texts, (std::vector<std::string>{"Head", "a b", "c d", "e", "f", "g h"}));
}

TEST(HeadlessLines, FailuresAreToldAndGiveTheirStatus)
{
    TempDir scratch;
    struct Case {
        std::string args;
        int status;
        std::string error;  // the start of the first line of standard error
    };
    const Case cases[] = {
        {"--lines", 2, "orvex: no file given"},
        {"--lines --entry x '" + kRich + "'", 2, "orvex: --entry needs"},
        {"--lines --bogus '" + kRich + "'", 2, "orvex: unknown option --bogus"},
        {"--lines a b", 2, "orvex: only one file"},
        {"--render", 2, "orvex: --render needs an output file"},
        {"--render x.png --size 0x5 '" + kRich + "'", 2, "orvex: --size needs"},
        {"--lines --entry 99 '" + kRich + "'", 1, "orvex: no entry 99"},
        {"--lines '" + scratch.Path() + "/none.etx'", 1, "orvex: "},
        {"--render '" + scratch.Path() + "/no/such/dir/x.png' '" + kRich + "'", 1, "File Not Found:  missing.gif"},
    };
    for (const Case& c : cases) {
        const Outcome r = RunOrvex(scratch, c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << c.args << ": " << r.err;
    }
}

// A settings file that cannot be read: the layout runs with the defaults,
// standard error says so once, and the file is left as it was.
TEST(HeadlessLines, ASettingsFileThatCannotBeReadIsToldAndLeftAlone)
{
    TempDir scratch;
    const std::string ini = scratch.Path() + "/orvex.ini";
    const std::string bytes("[Stl]\nVt=1\n\0binary", 19);
    std::ofstream(ini, std::ios::binary) << bytes;
    const Outcome r = RunOrvex(scratch, "--lines --horizontal '" + kRich + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.out.empty());
    const std::string told = "orvex: The settings in " + ini +
        " could not be read: it is not a settings file. They are not saved this time.\n";
    EXPECT_EQ(r.err.find(told), 0u) << r.err;
    EXPECT_EQ(r.err.find(told, 1), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(ini), bytes);
}

// ---- --render ---------------------------------------------------------------

struct Picture {
    GdkPixbuf* pixbuf = nullptr;
    explicit Picture(const std::string& path) { pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr); }
    ~Picture()
    {
        if (pixbuf)
            g_object_unref(pixbuf);
    }
    int Width() const { return gdk_pixbuf_get_width(pixbuf); }
    int Height() const { return gdk_pixbuf_get_height(pixbuf); }
    // Pixels in the rectangle that `test` accepts.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const
    {
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        int n = 0;
        for (int y = y0; y < y1 && y < Height(); ++y)
            for (int x = x0; x < x1 && x < Width(); ++x) {
                const guchar* p = pixels + y * stride + x * channels;
                n += test(p[0], p[1], p[2]);
            }
        return n;
    }
};

bool Ink(int r, int g, int b)
{
    return r < 128 && g < 128 && b < 128;
}
bool Green(int r, int g, int b)
{
    return g > 100 && r < 60 && b < 60;
}

TEST(HeadlessRender, DrawsTheWholePageInBothDirections)
{
    TempDir scratch;
    const std::string png = scratch.Path() + "/page.png";
    // Today's typesetting, with its 8-pixel margins.
    std::ofstream(scratch.Path() + "/orvex.ini") << "[Stl]\nClassic=1\n";
    // Horizontal: the page is WidthMax + Left + Right wide.
    Outcome r = RunOrvex(scratch, "--render '" + png + "' --horizontal '" + kRich + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    {
        Picture page(png);
        ASSERT_TRUE(page.pixbuf);
        EXPECT_EQ(page.Width(), 640);
        EXPECT_GT(page.Height(), 200);
        EXPECT_GT(page.Count(0, 0, 640, 40, Ink), 50);                        // the title
        EXPECT_GT(page.Count(0, 0, page.Width(), page.Height(), Green), 20);  // link and picture
        EXPECT_EQ(page.Count(0, 0, 8, page.Height(), Ink), 0);                // the left margin
    }
    // Vertical: as high as that, the first column at the right.
    r = RunOrvex(scratch, "--render '" + png + "' --vertical '" + kRich + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    {
        Picture page(png);
        ASSERT_TRUE(page.pixbuf);
        EXPECT_EQ(page.Height(), 640);
        EXPECT_GT(page.Width(), 200);
        EXPECT_GT(page.Count(page.Width() - 40, 0, page.Width(), 640, Ink), 50);
        EXPECT_EQ(page.Count(page.Width() - 8, 0, page.Width(), 640, Ink), 0);  // the right margin
    }
}

// A page dense with kanji of JIS X 0213 levels 3 and 4, in UTF-8: every
// character is laid out as itself in both directions, none as the geta mark,
// nothing counted; the page draws.
TEST(HeadlessRender, AJisX0213PageShowsEveryCharacterInBothDirections)
{
    TempDir scratch;
    const std::string text = std::string(ORVEX_FIXTURES) + "/unicode/jisx0213.etx";
    const std::string source = ReadFile(text);
    std::string body = source.substr(source.find("\n俱") + 1);
    for (const char* direction : {"--horizontal", "--vertical"}) {
        SCOPED_TRACE(direction);
        const Outcome r = RunOrvex(scratch, std::string("--lines --entry 1 ") + direction + " '" + text + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.find("\xE3\x80\x93"), std::string::npos);  // no "〓"
        std::string shown;                                         // the body's lines, after the title line
        const auto rows = Rows(r.out);
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i].size() >= 6)
                shown += rows[i][5];
        std::string expected;
        for (char c : body)
            if (c != '\n')
                expected += c;
        EXPECT_TRUE(shown == expected);
        const std::string png = scratch.Path() + "/page.png";
        const Outcome drawn = RunOrvex(scratch, "--render '" + png + "' " + direction + " '" + text + "'");
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        Picture page(png);
        ASSERT_TRUE(page.pixbuf);
        EXPECT_GT(page.Count(0, 0, page.Width(), page.Height(), Ink), 5000);
    }
}

// Run from another folder: the picture is written where the user stands,
// and the text's own picture is still found beside the text.
TEST(HeadlessRender, RelativeOutputGoesToTheCurrentFolder)
{
    TempDir scratch;
    const std::string text = scratch.Path() + "/text", here = scratch.Path() + "/here";
    const std::string fixtures = std::string(ORVEX_FIXTURES) + "/layout";
    ASSERT_EQ(std::system(("mkdir '" + text + "' '" + here + "' && cp '" + fixtures + "/rich.etx' '" + fixtures +
                           "/dot.bmp' '" + text + "'")
                              .c_str()),
              0);
    auto render = [&](const std::string& folder, const std::string& output, const std::string& file) {
        return std::system(("cd '" + folder + "' && ORVEX_PROFILE='" + scratch.Path() + "/orvex.ini' '" + ORVEX_BINARY +
                            "' --render " + output + " --horizontal " + file)
                               .c_str());
    };
    ASSERT_EQ(render(text, "beside.png", "rich.etx"), 0);
    ASSERT_EQ(render(here, "out.png", "../text/rich.etx"), 0);
    EXPECT_NE(access((text + "/out.png").c_str(), F_OK), 0);
    const std::string drawn = ReadFile(here + "/out.png");
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, ReadFile(text + "/beside.png"));  // the picture too
}

TEST(HeadlessRender, SizeShowsTheStartAsTheWindowWould)
{
    TempDir scratch;
    // Not fitted: the picture is the start of the page as laid out.
    std::ofstream(scratch.Path() + "/orvex.ini") << "[Stl]\nFit=0\n";
    const std::string whole = scratch.Path() + "/whole.png";
    const std::string part = scratch.Path() + "/part.png";
    ASSERT_EQ(RunOrvex(scratch, "--render '" + whole + "' --vertical '" + kRich + "'").status, 0);
    ASSERT_EQ(RunOrvex(scratch, "--render '" + part + "' --vertical --size 120x300 '" + kRich + "'").status, 0);
    Picture a(whole);
    Picture b(part);
    ASSERT_TRUE(a.pixbuf && b.pixbuf);
    EXPECT_EQ(b.Width(), 120);
    EXPECT_EQ(b.Height(), 300);
    // The part is the right end of the page, scrolled to the start.
    const int stride = gdk_pixbuf_get_rowstride(a.pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(a.pixbuf);
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 120; x += 3) {
            const guchar* p = gdk_pixbuf_get_pixels(a.pixbuf) + y * stride + (a.Width() - 120 + x) * channels;
            const guchar* q = gdk_pixbuf_get_pixels(b.pixbuf) + y * gdk_pixbuf_get_rowstride(b.pixbuf) +
                x * gdk_pixbuf_get_n_channels(b.pixbuf);
            ASSERT_EQ(p[1], q[1]) << x << "," << y;
        }
    // A window wider than the page puts the page against its right edge.
    ASSERT_EQ(RunOrvex(scratch, "--render '" + part + "' --vertical --size 2000x100 '" + kRich + "'").status, 0);
    Picture wide(part);
    EXPECT_EQ(wide.Count(0, 0, 2000 - a.Width(), 100, Ink), 0);
    EXPECT_GT(wide.Count(2000 - a.Width(), 0, 2000, 100, Ink), 20);
    EXPECT_EQ(wide.Count(2000 - a.Width(), 0, 2000, 100, Ink), a.Count(0, 0, a.Width(), 100, Ink));
}

}  // namespace
