// How the text pane follows the window and the reader: the measure fitted
// to the pane and kept in place across a resize, reading on across
// entries, zoom and page colours (full screen has a test of its own, under
// a window manager).
#include "GuiTestSupport.h"

#include "layout/PageTheme.h"
#include "layout/ShownSettings.h"
#include "render/PagePainter.h"
#include "platform/CodePage.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvex::test {
namespace {

// Titles of long paragraphs, which wrap at any width the tests use.
std::string ParagraphText(int titles, int paragraphs)
{
    std::string text;
    for (int t = 0; t < titles; ++t) {
        const std::string title = "Part " + std::to_string(t);
        text += title + "\n" + std::string(title.size(), '=') + "\n";
        for (int p = 0; p < paragraphs; ++p) {
            for (int w = 0; w < 40; ++w)
                text += "word" + std::to_string(p) + "." + std::to_string(w) + " ";
            text += "\n\n";
        }
    }
    return text;
}

class ReadingView : public ::testing::Test {
protected:
    TextBodyView& View() { return CurrentWindow()->TextView(); }
    // Opens `name` with `text` in the test folder and waits until the pane
    // shows an entry, laid out.
    void OpenLaidOut(const char* name, const std::string& text)
    {
        OpenAndLoad(m_folder.Write(name, text));
        ASSERT_TRUE(PumpUntil([&] { return View().ShownEntry() && View().IsLaidOut(); }));
    }
    // The title of the entry shown; empty when none.
    std::string ShownTitle() { return View().ShownEntry() ? std::string(View().ShownEntry()->m_title) : std::string(); }
    void ShowFirstTitle()
    {
        TitleTree& tree = CurrentWindow()->TreeView().Tree();
        tree.SelectNode(tree.Model().FirstTopLevel()->children.front().get());
        ASSERT_TRUE(PumpUntil([&] { return View().ShownEntry() && View().IsLaidOut(); }));
    }
    // Resizes the window and waits until the pane has the new size and the
    // page is laid out again.
    void ResizeTo(int width, int height)
    {
        const ScrollSize before = View().ViewSize();
        CurrentWindow()->resize(width, height);
        ASSERT_TRUE(PumpUntil([&] {
            const ScrollSize now = View().ViewSize();
            return (now.width != before.width || now.height != before.height) && View().IsLaidOut();
        }));
    }
    TempFolder m_folder;
};

// The measure follows the pane, up to the stored widths, with the hanging
// allowance kept; fitting off gives the stored widths exactly. A resize
// keeps the first character in view first, in both writing directions.
TEST_F(ReadingView, ResizeFitsTheMeasureAndKeepsTheFirstCharacterInView)
{
    OpenAndLoad(m_folder.Write("paragraphs.etx", ParagraphText(1, 120)));
    TextBodyView& view = View();
    for (int vertical : {0, 1}) {
        view.StoredSettings().Vertical = vertical;
        CurrentWindow()->resize(1000, 760);
        WaitUntil([] {
            return CurrentWindow()->get_allocated_width() == 1000 && CurrentWindow()->get_allocated_height() == 760;
        });
        view.ApplySettings();
        ShowFirstTitle();
        view.ScrollToPoint(vertical ? view.ContentSize().width : 0, 0);
        const DisplaySettings& shown = view.ShownSettings();
        const int pane = vertical ? view.ViewSize().height : view.ViewSize().width;
        EXPECT_EQ(shown.WidthMax - shown.WidthNormal,
                  view.StoredSettings().WidthMax - view.StoredSettings().WidthNormal);
        EXPECT_LE(shown.WidthNormal, view.StoredSettings().WidthNormal);
        EXPECT_LE(shown.WidthMax + 2 * view.StoredSettings().Left, pane);
        // The refined rules' fitted measure holds whole body characters.
        const int character = WholeCharacterWidth(shown);
        ASSERT_GT(character, 0);
        EXPECT_EQ(shown.WidthNormal % character, 0);

        for (int i = 0; i < 6; ++i)
            view.ScrollByPages(+1);
        WaitUntil([&] { return view.FirstVisibleOffset() > 0; });
        const long long first = view.FirstVisibleOffset();
        ASSERT_GT(first, 0);
        const int widthBefore = shown.WidthNormal;
        // Narrower too in vertical writing: the columns are read from the
        // right edge, which moves with the width.
        ResizeTo(vertical ? 760 : 420, vertical ? 330 : 760);
        EXPECT_LT(shown.WidthNormal, widthBefore) << "vertical " << vertical;
        EXPECT_EQ(shown.WidthNormal % character, 0) << "vertical " << vertical;
        const long long now = view.FirstVisibleOffset();
        // The line now first in view holds the character that was first.
        EXPECT_LE(now, first) << "vertical " << vertical;
        EXPECT_GT(now, first - 120) << "vertical " << vertical;
        ResizeTo(1000, 760);
        EXPECT_EQ(shown.WidthNormal, widthBefore);
        // Back at the first size the same line is first, not one before.
        EXPECT_EQ(view.FirstVisibleOffset(), first) << "vertical " << vertical;
    }

    // Fitting off: the stored widths, whatever the pane.
    view.StoredSettings().Fit = 0;
    view.ApplySettings();
    ResizeTo(420, 760);
    EXPECT_EQ(view.ShownSettings().WidthNormal, view.StoredSettings().WidthNormal);
    EXPECT_EQ(view.ShownSettings().WidthMax, view.StoredSettings().WidthMax);
    EXPECT_EQ(view.ShownSettings().Left, view.StoredSettings().Left);
    view.StoredSettings().Fit = 1;
    view.StoredSettings().Vertical = 0;
    view.ApplySettings();
}

// A resize that leaves the lines as they were leaves the view where it was,
// to the pixel, also when it stood part-way into a line (under a heading's
// room the lines do not fall on a grid of whole pitches from the start).
TEST_F(ReadingView, AResizeThatKeepsTheLinesKeepsTheViewToThePixel)
{
    std::string text = "Short lines\n===========\n";
    for (int i = 0; i < 300; ++i)
        text += "Line " + std::to_string(i) + ".\n";
    OpenAndLoad(m_folder.Write("short.etx", text));
    TextBodyView& view = View();
    for (int vertical : {0, 1}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        view.StoredSettings().Vertical = vertical;
        CurrentWindow()->resize(900, 700);
        WaitUntil([] {
            return CurrentWindow()->get_allocated_width() == 900 && CurrentWindow()->get_allocated_height() == 700;
        });
        view.ApplySettings();
        ShowFirstTitle();
        // Distance of the view's starting edge from the page's start.
        auto depth = [&] {
            const ScrollPoint p = view.ScrollPosition();
            return vertical ? view.ContentSize().width - p.x - view.ViewSize().width : p.y;
        };
        for (int into : {0, 7, 13}) {
            SCOPED_TRACE(into);
            const LayoutLine& line = *std::next(view.Layout().Lines().begin(), 40);
            // The line's near side (its right edge in vertical writing) the same way.
            const int near = vertical ? view.ContentSize().width - line.Position - view.Layout().PositionShift() -
                    PageShift(view.Layout(), view.ShownSettings(), view.ViewSize().width)
                                      : line.Position;
            view.ScrollToPoint(vertical ? view.ContentSize().width - view.ViewSize().width - near - into : 0,
                               vertical ? 0 : near + into);
            WaitUntil([&] { return depth() == near + into; });
            const long long first = view.FirstVisibleOffset();
            ResizeTo(840, 650);
            EXPECT_EQ(view.FirstVisibleOffset(), first);
            EXPECT_EQ(depth(), near + into);
            ResizeTo(900, 700);
            EXPECT_EQ(depth(), near + into);
        }
    }
    view.StoredSettings().Vertical = 0;
    view.ApplySettings();
}

// A document opens on its first entry with text; paging on at an entry's
// end goes to the start of the next one, paging back at the start to the
// end of the previous one; past the last one nothing moves.
TEST_F(ReadingView, PagingReadsOnAcrossEntries)
{
    ASSERT_NO_FATAL_FAILURE(OpenLaidOut("parts.etx", ParagraphText(3, 30)));
    TextBodyView& view = View();
    MainWindow& frame = *CurrentWindow();
    EXPECT_EQ(ShownTitle(), "Part 0");
    view.Area().grab_focus();
    auto atEnd = [&] { return view.ScrollPosition().y == view.ContentSize().height - view.ViewSize().height; };
    for (guint key : {GDK_KEY_Return, GDK_KEY_space, GDK_KEY_Page_Down}) {
        SendKey(frame, GDK_KEY_End);
        ASSERT_TRUE(atEnd());
        const std::string before = ShownTitle();
        SendKey(frame, key);
        WaitUntil([&] { return ShownTitle() != before && view.IsLaidOut(); });
        EXPECT_NE(ShownTitle(), before) << gdk_keyval_name(key);
        EXPECT_EQ(view.ScrollPosition().y, 0) << gdk_keyval_name(key);
        if (ShownTitle() == "Part 2")
            break;
    }
    EXPECT_EQ(ShownTitle(), "Part 2");
    SendKey(frame, GDK_KEY_End);
    SendKey(frame, GDK_KEY_Return);
    EXPECT_EQ(ShownTitle(), "Part 2");  // the last one
    SendKey(frame, GDK_KEY_Home);
    SendKey(frame, GDK_KEY_Return, GDK_SHIFT_MASK);
    WaitUntil([&] { return ShownTitle() == "Part 1" && view.IsLaidOut() && atEnd(); });
    EXPECT_EQ(ShownTitle(), "Part 1");
    EXPECT_TRUE(atEnd());
    SendKey(frame, GDK_KEY_Home);
    SendKey(frame, GDK_KEY_BackSpace);
    WaitUntil([&] { return ShownTitle() == "Part 0" && view.IsLaidOut() && atEnd(); });
    EXPECT_EQ(ShownTitle(), "Part 0");
    EXPECT_TRUE(atEnd());
    // Before the first entry with text there is only the document's group.
    SendKey(frame, GDK_KEY_Home);
    SendKey(frame, GDK_KEY_Page_Up);
    EXPECT_EQ(ShownTitle(), "Part 0");
}

// An entry of blank lines only is no text to open on or to read on into:
// the document opens on the first entry with words, and paging past an
// entry's end or start passes over the blank ones.
TEST_F(ReadingView, BlankEntriesAreNotReadInto)
{
    ASSERT_NO_FATAL_FAILURE(OpenLaidOut("blanks.etx",
                                        "Blank\n=====\n\n  \n\t\n\nOne\n===\ntext one\n\nGap\n===\n\n\n"
                                        "Two\n===\ntext two\n"));
    TextBodyView& view = View();
    MainWindow& frame = *CurrentWindow();
    EXPECT_EQ(ShownTitle(), "One");
    view.Area().grab_focus();
    SendKey(frame, GDK_KEY_End);
    SendKey(frame, GDK_KEY_Return);
    WaitUntil([&] { return ShownTitle() == "Two"; });
    SendKey(frame, GDK_KEY_Home);
    SendKey(frame, GDK_KEY_BackSpace);
    WaitUntil([&] { return ShownTitle() == "One"; });
    SendKey(frame, GDK_KEY_Home);
    SendKey(frame, GDK_KEY_BackSpace);
    Pump(20);  // a negative check: another entry would be shown by now
    EXPECT_EQ(ShownTitle(), "One");
}

// Zoom scales every style together, within its bounds, and Ctrl+0 gives
// the stored sizes back; the zoom is kept in the stored settings.
TEST_F(ReadingView, ZoomScalesEveryStyleWithinItsBounds)
{
    ASSERT_NO_FATAL_FAILURE(OpenLaidOut("zoom.etx", ParagraphText(1, 40)));
    TextBodyView& view = View();
    MainWindow& frame = *CurrentWindow();
    view.Area().grab_focus();
    const int line = view.LineStep().height;
    auto sizeOf = [&](StyleKind style) { return view.ShownSettings().Styles[style].Font.pixelSize; };
    auto storedOf = [&](StyleKind style) { return view.StoredSettings().Styles[style].Font.pixelSize; };
    SendKey(frame, GDK_KEY_equal, GDK_CONTROL_MASK);
    WaitUntil([&] { return view.StoredSettings().Zoom == 110 && view.IsLaidOut(); });
    EXPECT_EQ(view.StoredSettings().Zoom, 110);
    for (const StyleKind style : StoredStyleKinds())
        EXPECT_EQ(sizeOf(style), (storedOf(style) * 110 + (storedOf(style) < 0 ? -50 : 50)) / 100)
            << static_cast<int>(style);
    EXPECT_GT(view.LineStep().height, line);
    struct Case {
        guint key;
        int presses;
        int zoom;
    } cases[] = {{GDK_KEY_minus, 30, kMinZoom}, {GDK_KEY_plus, 30, kMaxZoom}, {GDK_KEY_0, 1, 100}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i)
            SendKey(frame, c.key, GDK_CONTROL_MASK);
        WaitUntil([&] { return view.StoredSettings().Zoom == c.zoom && view.IsLaidOut(); });
        EXPECT_EQ(view.StoredSettings().Zoom, c.zoom) << gdk_keyval_name(c.key);
    }
    for (const StyleKind style : StoredStyleKinds())
        EXPECT_EQ(sizeOf(style), storedOf(style)) << static_cast<int>(style);
    EXPECT_EQ(view.LineStep().height, line);
}

// Each theme's page and text colours are what the pane draws; the menu's
// radio items choose them; the choice is stored.
TEST_F(ReadingView, ThemesDrawTheirPageAndTextColours)
{
    ASSERT_NO_FATAL_FAILURE(OpenLaidOut("theme.etx", ParagraphText(1, 40)));
    TextBodyView& view = View();
    MainWindow& frame = *CurrentWindow();
    const char* names[] = {"light", "sepia", "dark"};
    for (int theme : {2, 1, 0}) {
        frame.activate_action("theme", Glib::Variant<Glib::ustring>::create(names[theme]));
        WaitUntil([&] { return view.StoredSettings().Theme == theme && view.IsLaidOut(); });
        EXPECT_EQ(view.StoredSettings().Theme, theme);
        const ThemeColours colours = ColoursOf(theme);
        Snapshot shot(view.Area());
        EXPECT_EQ(shot.At(2, view.ViewSize().height - 3), colours.page.Pixel()) << names[theme];
        EXPECT_GT(shot.Near(colours.text.Pixel(), 24), 200) << names[theme];
    }
}

// A 24-bit picture of one colour (0xRRGGBB), written to `path`.
void WriteSolidBmp(const std::string& path, int width, int height, std::uint32_t rgb)
{
    const int row = (width * 3 + 3) / 4 * 4;
    std::string b(54 + static_cast<std::size_t>(row) * height, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>(y) * row + x * 3;
            b[at] = static_cast<char>(rgb & 0xFF);  // blue, green, red
            b[at + 1] = static_cast<char>((rgb >> 8) & 0xFF);
            b[at + 2] = static_cast<char>((rgb >> 16) & 0xFF);
        }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(b.data(), 1, b.size(), file);
    std::fclose(file);
}

// A picture is drawn as it is, in a frame of the theme's colour just
// outside it, on every page colour and in both writing directions.
TEST_F(ReadingView, PicturesAreFramedInTheThemesColourAndDrawnAsTheyAre)
{
    constexpr std::uint32_t kPicture = 0xC82896;  // no theme's colour
    constexpr int kWidth = 40, kHeight = 30;
    WriteSolidBmp(m_folder.Path() + "/frame.bmp", kWidth, kHeight, kPicture);
    OpenAndLoad(m_folder.Write("framed.etx",
                               "Framed\n======\nbefore\n" + Utf8ToCp932("※ファイル参照 ") + "frame.bmp\nafter\n"));
    TextBodyView& view = View();
    MainWindow& frame = *CurrentWindow();
    const char* names[] = {"light", "sepia", "dark"};
    for (int vertical : {0, 1}) {
        view.StoredSettings().Vertical = vertical;
        view.ApplySettings();
        ShowFirstTitle();
        for (int theme : {0, 1, 2}) {
            frame.activate_action("theme", Glib::Variant<Glib::ustring>::create(names[theme]));
            // Laid out and drawn at the pane's size: the picture is read within it.
            WaitUntil([&] {
                return view.StoredSettings().Theme == theme && view.IsLaidOut() &&
                    view.Area().get_allocated_width() >= view.ViewSize().width &&
                    view.Area().get_allocated_height() >= view.ViewSize().height;
            });
            Snapshot shot(view.Area());
            // The picture's pixels: exactly its size, all of them there.
            int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
            for (int y = 0; y < view.ViewSize().height; ++y)
                for (int x = 0; x < view.ViewSize().width; ++x)
                    if (shot.At(x, y) == kPicture) {
                        left = std::min(left, x), top = std::min(top, y);
                        right = std::max(right, x), bottom = std::max(bottom, y);
                        ++count;
                    }
            const std::string where = std::string(names[theme]) + (vertical ? " vertical" : " horizontal");
            ASSERT_EQ(right - left + 1, kWidth) << where;
            ASSERT_EQ(bottom - top + 1, kHeight) << where;
            EXPECT_EQ(count, kWidth * kHeight) << where;
            // The frame: every pixel around it, the corners too.
            const std::uint32_t colour = ColoursOf(theme).frame.Pixel();
            int framed = 0;
            for (int x = left - 1; x <= right + 1; ++x)
                framed += (shot.At(x, top - 1) == colour) + (shot.At(x, bottom + 1) == colour);
            for (int y = top; y <= bottom; ++y)
                framed += (shot.At(left - 1, y) == colour) + (shot.At(right + 1, y) == colour);
            EXPECT_EQ(framed, 2 * (kWidth + 2) + 2 * kHeight) << where;
            // Outside the frame, the page.
            EXPECT_EQ(shot.At(left - 2, (top + bottom) / 2), ColoursOf(theme).page.Pixel()) << where;
        }
    }
    view.StoredSettings().Vertical = 0;
    view.ApplySettings();
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
