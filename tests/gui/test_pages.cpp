// Page mode in the real window: a page turns whole, in both writing
// directions, shows whole lines (columns) only, runs on into the next entry
// and tells the window where the reader is.
#include "GuiTestSupport.h"

#include "render/PagePainter.h"

#include <functional>
#include <vector>

namespace orvex::test {
namespace {

class Pages : public ::testing::Test {
protected:
    static TextBodyView& View() { return CurrentWindow()->TextView(); }

    // Opens a text of two entries of `lines` lines each, in `vertical`
    // writing, page mode, the first entry laid out whole.
    void Open(bool vertical, int lines = 700)
    {
        ASSERT_NO_FATAL_FAILURE(OpenAndLoad(m_folder.Write("pages.etx", SetextText(2, lines, "Part"))));
        TextBodyView& view = View();
        view.SetReadingMode(TextBodyView::Reading::Pages);
        ASSERT_NO_FATAL_FAILURE(SetVertical(vertical));
        ASSERT_TRUE(PumpUntil([&] { return view.ShownEntry() && view.IsLaidOut(); }));
        view.FinishLayout();
        Pump(30);
    }

    // A line's near and far side in the view along the reading order.
    static std::pair<long long, long long> InView(const LayoutLine& line)
    {
        TextBodyView& view = View();
        const ScrollPoint p = view.ScrollPosition();
        if (!view.ShownSettings().Vertical)
            return {line.Position - p.y, static_cast<long long>(line.Position) + line.Extent - p.y};
        const int width = view.ViewSize().width;
        const long long right = static_cast<long long>(line.Position) + view.Layout().PositionShift() +
            PageShift(view.Layout(), view.ShownSettings(), width) - p.x;
        return {width - right, width - right + line.Extent};
    }

    // The indices of the lines the page shows (drawn, and wholly in view),
    // and checks that no line only partly in view is drawn at all (its
    // pixels are the page's). A whole line in a margin stays hidden too.
    static std::vector<int> ShownLines()
    {
        TextBodyView& view = View();
        const ScrollSize size = view.ViewSize();
        const bool vertical = view.ShownSettings().Vertical != 0;
        const int along = vertical ? size.width : size.height;
        Snapshot shot(view.Area());
        const std::uint32_t page = shot.At(1, 1);
        auto drawnIn = [&](long long near, long long far) {
            int drawn = 0;
            for (long long a = std::max(0LL, near); a < std::min<long long>(far, along); ++a)
                for (int b = 0; b < (vertical ? size.height : size.width); ++b) {
                    const int x = vertical ? size.width - 1 - static_cast<int>(a) : b;
                    const int y = vertical ? b : static_cast<int>(a);
                    drawn += shot.At(x, y) != page;
                }
            return drawn;
        };
        std::vector<int> shown;
        int index = 0;
        for (const LayoutLine& line : view.Layout().Lines()) {
            const auto [near, far] = InView(line);
            if (near >= 0 && far <= along) {
                if (drawnIn(near, far) > 0)
                    shown.push_back(index);
            } else if (far > 0 && near < along) {
                EXPECT_EQ(drawnIn(near, far), 0) << "line " << index << " is shown in part";
            }
            ++index;
        }
        return shown;
    }

    TempFolder m_folder;
};

// Across 20 pages each Page Down shows the lines right after the last
// page's, none twice, none skipped, none in part; Page Up goes back page by
// page to the same lines; the readout counts along.
TEST_F(Pages, PageDownTurnsExactlyOnePageInBothDirections)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        ASSERT_NO_FATAL_FAILURE(Open(vertical));
        TextBodyView& view = View();
        ASSERT_GT(view.Readout().count, 20);
        std::vector<std::vector<int>> pages{ShownLines()};
        ASSERT_FALSE(pages.back().empty());
        EXPECT_EQ(pages.back().front(), 0);
        EXPECT_EQ(view.Readout().page, 1);
        TextBodyView::PageReadout told;
        sigc::connection watch = view.signal_page_changed().connect(
            [&](const TextBodyView::PageReadout& now) { told = now; });
        for (int turn = 1; turn <= 20; ++turn) {
            SendKey(*CurrentWindow(), GDK_KEY_Page_Down);
            pages.push_back(ShownLines());
            ASSERT_FALSE(pages.back().empty()) << "page " << turn;
            EXPECT_EQ(pages.back().front(), pages[turn - 1].back() + 1) << "page " << turn;
            EXPECT_EQ(view.Readout().page, turn + 1);
            EXPECT_EQ(told, view.Readout()) << "the signal tells each page";
        }
        // Forward goes left in vertical writing: the columns' x falls.
        for (int turn = 19; turn >= 0; --turn) {
            SendKey(*CurrentWindow(), GDK_KEY_Page_Up);
            EXPECT_EQ(ShownLines(), pages[turn]) << "back to page " << turn;
        }
        watch.disconnect();
    }
}

// Space, Enter and the arrow in the reading direction turn one page each;
// the opposite arrow turns back.
TEST_F(Pages, KeysTurnOnePage)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        ASSERT_NO_FATAL_FAILURE(Open(vertical));
        TextBodyView& view = View();
        struct Case {
            int key;
            guint state;
            int turn;
        };
        const Case cases[] = {
            {GDK_KEY_space, 0, +1},
            {GDK_KEY_Return, 0, +1},
            {vertical ? GDK_KEY_Left : GDK_KEY_Down, 0, +1},
            {vertical ? GDK_KEY_Right : GDK_KEY_Up, 0, -1},
            {GDK_KEY_space, GDK_SHIFT_MASK, -1},
        };
        for (const Case& c : cases) {
            const int before = view.Readout().page;
            SendKey(*CurrentWindow(), static_cast<guint>(c.key), c.state);
            EXPECT_EQ(view.Readout().page, before + c.turn) << gdk_keyval_name(static_cast<guint>(c.key));
        }
    }
}

// A wheel notch turns one page (sideways ones too in vertical writing,
// none in horizontal writing, where they move nothing), and so does a click
// on the page's outer edges; a click in the middle turns none.
TEST_F(Pages, TheWheelAndTheEdgesTurnOnePage)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        ASSERT_NO_FATAL_FAILURE(Open(vertical));
        TextBodyView& view = View();
        Gtk::Widget& area = view.Area();
        const ScrollSize size = view.ViewSize();
        const int midX = size.width / 2;
        const int midY = size.height / 2;
        SendKey(*CurrentWindow(), GDK_KEY_Page_Down);  // away from the first page, to turn back too
        struct Case {
            const char* what;
            std::function<void()> act;
            int turn;
        };
        const Case cases[] = {
            {"wheel down", [&] { SendScroll(area, GDK_SCROLL_DOWN, midX, midY); }, +1},
            {"wheel up", [&] { SendScroll(area, GDK_SCROLL_UP, midX, midY); }, -1},
            {"wheel left", [&] { SendScroll(area, GDK_SCROLL_LEFT, midX, midY); }, vertical ? +1 : 0},
            {"wheel right", [&] { SendScroll(area, GDK_SCROLL_RIGHT, midX, midY); }, vertical ? -1 : 0},
            {"click on the forward edge",
             [&] {
                 const int x = vertical ? 2 : midX;
                 const int y = vertical ? midY : size.height - 2;
                 SendButton(area, GDK_BUTTON_PRESS, x, y);
                 SendButton(area, GDK_BUTTON_RELEASE, x, y);
             },
             +1},
            {"click on the back edge",
             [&] {
                 const int x = vertical ? size.width - 2 : midX;
                 const int y = vertical ? midY : 2;
                 SendButton(area, GDK_BUTTON_PRESS, x, y);
                 SendButton(area, GDK_BUTTON_RELEASE, x, y);
             },
             -1},
            {"click in the middle",
             [&] {
                 SendButton(area, GDK_BUTTON_PRESS, midX, midY);
                 SendButton(area, GDK_BUTTON_RELEASE, midX, midY);
             },
             0},
        };
        for (const Case& c : cases) {
            const int before = view.Readout().page;
            const ScrollPoint at = view.ScrollPosition();
            c.act();
            EXPECT_EQ(view.Readout().page, before + c.turn) << c.what;
            if (c.turn == 0) {
                EXPECT_EQ(view.ScrollPosition().x, at.x) << c.what;
                EXPECT_EQ(view.ScrollPosition().y, at.y) << c.what;
            }
        }
    }
}

// The last page of an entry turns into the first page of the next one,
// and back from there to the last page of the first.
TEST_F(Pages, TheLastPageContinuesIntoTheNextEntry)
{
    ASSERT_NO_FATAL_FAILURE(Open(false, 60));
    TextBodyView& view = View();
    const ContentsEntry* first = view.ShownEntry();
    const int count = view.Readout().count;
    ASSERT_GT(count, 1);
    for (int turn = 1; turn < count; ++turn)
        SendKey(*CurrentWindow(), GDK_KEY_Page_Down);
    EXPECT_EQ(view.Readout().page, count);
    SendKey(*CurrentWindow(), GDK_KEY_Page_Down);
    ASSERT_TRUE(PumpUntil([&] { return view.ShownEntry() != first && view.IsLaidOut(); }));
    EXPECT_EQ(view.Readout().page, 1);
    SendKey(*CurrentWindow(), GDK_KEY_Page_Up);
    ASSERT_TRUE(PumpUntil([&] { return view.ShownEntry() == first && view.IsLaidOut() && view.Readout().count > 0; }));
    Pump(30);
    EXPECT_EQ(view.Readout().page, view.Readout().count);
}

// Back in the history after a choice in the tree shows the same page,
// its first character first, in both directions.
TEST_F(Pages, BackReturnsToTheSamePage)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        ASSERT_NO_FATAL_FAILURE(Open(vertical));
        TextBodyView& view = View();
        const ContentsEntry* first = view.ShownEntry();
        const int start = view.Readout().page;  // where the text was left last time
        for (int turn = 0; turn < 4; ++turn)
            SendKey(*CurrentWindow(), GDK_KEY_Page_Down);
        const TextBodyView::PageReadout before = view.Readout();
        ASSERT_EQ(before.page, start + 4);
        ASSERT_TRUE(CurrentWindow()->TreeView().SelectEntryWithText(+1));
        ASSERT_TRUE(PumpUntil([&] { return view.ShownEntry() != first && view.IsLaidOut(); }));
        CurrentWindow()->GoBack();
        ASSERT_TRUE(
            PumpUntil([&] { return view.ShownEntry() == first && view.IsLaidOut() && view.Readout().count > 0; }));
        Pump(30);
        EXPECT_EQ(view.Readout(), before) << "page " << view.Readout().page << ", offset " << view.Readout().offset;
    }
}

// A narrower window keeps the page's first character first.
TEST_F(Pages, ResizingKeepsTheFirstCharacterOfThePage)
{
    ASSERT_NO_FATAL_FAILURE(Open(true));
    TextBodyView& view = View();
    for (int turn = 0; turn < 5; ++turn)
        SendKey(*CurrentWindow(), GDK_KEY_Page_Down);
    const long long first = view.Readout().offset;
    ASSERT_GT(first, 0);
    int width = 0, height = 0;
    CurrentWindow()->get_size(width, height);
    CurrentWindow()->resize(width - 120, height - 60);
    ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut() && view.Readout().offset == first; }));
    EXPECT_EQ(view.Readout().offset, first);
    CurrentWindow()->resize(width, height);
    Pump(100);
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
