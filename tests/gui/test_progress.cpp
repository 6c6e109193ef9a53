// How far the reader is, in the real window: the status bar's readout after
// opening and after ten page turns in both directions (page, percentage of
// the document's text, time left at the pace assumed before any is
// measured), the slider with the titles marked, and a jump by the slider.
#include "GuiTestSupport.h"

#include <cmath>

namespace orvex::test {
namespace {

class Progress : public ::testing::Test {
protected:
    ProgressReadout& Readout() { return CurrentWindow()->ProgressFigures(); }
    std::string Text() { return Readout().Readout().get_text(); }

    // The document's text before entry `serial` and in all, counted from
    // the entries themselves.
    static long long BodyBytes(int before)
    {
        long long bytes = 0;
        for (int serial = 0; serial < before; ++serial) {
            const ContentsEntry* entry = Document()->m_contents.FindBySerial(serial);
            if (entry->m_text && !entry->HasEmptyBody())
                bytes += entry->m_length;
        }
        return bytes;
    }

    // The readout as the figures should be with the view where it is.
    std::string Expected(int page)
    {
        TextBodyView& view = CurrentWindow()->TextView();
        const long long total = BodyBytes(Document()->m_contents.Count());
        const long long place = BodyBytes(view.ShownEntry()->m_serial) + std::max(0LL, view.FirstVisibleOffset());
        const bool vertical = view.ShownSettings().Vertical != 0;
        const int whole = vertical ? view.ContentSize().width : view.ContentSize().height;
        const int extent = vertical ? view.ViewSize().width : view.ViewSize().height;
        const int step = vertical ? view.PageStep().width : view.PageStep().height;
        const int pages = (whole - extent + step - 1) / step + 1;
        const long long minutes = static_cast<long long>(std::ceil((total - place) / 1000.0));
        return "Page " + std::to_string(page) + " of " + std::to_string(pages) + " \u00B7 " +
            std::to_string(place * 100 / total) + "% \u00B7 " + std::to_string(minutes) + " min left";
    }

    // The serial of the entry titled `title`, or -1.
    static int SerialOfTitle(const std::string& title)
    {
        for (int serial = 0; serial < Document()->m_contents.Count(); ++serial)
            if (Document()->m_contents.FindBySerial(serial)->m_title == title)
                return serial;
        return -1;
    }

    TempFolder m_folder;
};

TEST_F(Progress, ReadoutAfterOpeningAndAfterTenPagesInBothDirections)
{
    const std::string book = m_folder.Write("book.etx", SetextText(4, 400, "Chapter"));
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        OpenAndLoad(book);
        SetVertical(vertical);
        TitleTree& tree = CurrentWindow()->TreeView().Tree();
        tree.SelectNode(tree.Model().FirstTopLevel()->children.front().get());
        TextBodyView& view = CurrentWindow()->TextView();
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }));
        ASSERT_EQ(view.ShownEntry()->m_title, "Chapter 0");
        view.ScrollToOffset(0);  // reopened, the text went back to where it was read
        EXPECT_TRUE(PumpUntil([&] { return Text() == Expected(1); })) << Text() << " / " << Expected(1);
        EXPECT_NE(Text().find(" \u00B7 0% \u00B7 "), std::string::npos) << Text();
        for (int turn = 0; turn < 10; ++turn)
            SendKey(*CurrentWindow(), GDK_KEY_Page_Down);
        ASSERT_TRUE(PumpUntil([&] { return view.FirstVisibleOffset() > 0; }));
        EXPECT_TRUE(PumpUntil([&] { return Text() == Expected(11); })) << Text() << " / " << Expected(11);
        // The slider stands at the same place, the titles marked on it.
        const long long total = BodyBytes(Document()->m_contents.Count());
        EXPECT_EQ(Readout().Slider().get_adjustment()->get_upper(), static_cast<double>(total));
        EXPECT_EQ(Readout().Slider().get_value(),
                  static_cast<double>(BodyBytes(view.ShownEntry()->m_serial) + view.FirstVisibleOffset()));
        EXPECT_EQ(Readout().Slider().MarkCount(), 4);
    }
    SetVertical(false);
}

// While the text still loads the figures are of what is loaded so far and
// grow with it; once the load ends they are of the whole document.
TEST_F(Progress, WhileTheTextLoadsTheFiguresAreOfWhatIsLoaded)
{
    HeldPipe pipe(m_folder, "loading.etx");
    ASSERT_TRUE(pipe.IsOpen());
    pipe.Feed(SetextText(2, 200, "Early"));
    ASSERT_TRUE(StartAsStandardInput(pipe.Path()));
    ASSERT_TRUE(PumpUntil(
        [] { return Document() && Document()->m_contents.Count() >= 2 && CurrentWindow()->TextView().ShownEntry(); }));
    EXPECT_TRUE(PumpUntil([&] { return Text().find("% of what is loaded") != std::string::npos; })) << Text();
    const double loaded = Readout().Slider().get_adjustment()->get_upper();
    pipe.Feed(SetextText(2, 200, "Late"));
    pipe.End();
    ASSERT_TRUE(PumpUntil([] { return !Document()->m_loader.IsRunning(); }));
    EXPECT_TRUE(PumpUntil([&] { return Text().find("of what is loaded") == std::string::npos; })) << Text();
    EXPECT_GT(Readout().Slider().get_adjustment()->get_upper(), loaded);
    EXPECT_EQ(Readout().Slider().get_adjustment()->get_upper(),
              static_cast<double>(BodyBytes(Document()->m_contents.Count())));
    EXPECT_EQ(Readout().Slider().MarkCount(), 4);
}

TEST_F(Progress, TheSliderJumpsToThePlaceItIsMovedTo)
{
    OpenAndLoad(m_folder.Write("book.etx", SetextText(4, 400, "Chapter")));
    TextBodyView& view = CurrentWindow()->TextView();
    // Half way into the third chapter.
    const int third = SerialOfTitle("Chapter 2");
    ASSERT_GT(third, 0);
    const ContentsEntry* entry = Document()->m_contents.FindBySerial(third);
    const long long place = BodyBytes(third) + entry->m_length / 2;
    gboolean handled = FALSE;  // as the pointer moves the slider
    g_signal_emit_by_name(Readout().Slider().gobj(), "change-value", GTK_SCROLL_JUMP, static_cast<double>(place),
                          &handled);
    ASSERT_TRUE(PumpUntil([&] { return view.ShownEntry() == entry && view.FirstVisibleOffset() > 0; }));
    // The line holding the place is the first in view.
    const long long first = view.FirstVisibleOffset();
    EXPECT_LE(first, entry->m_length / 2);
    EXPECT_GT(first, entry->m_length / 2 - 40);  // a body line is shorter than 40 bytes
    // A jump is a step: Back returns to where the reader was.
    CurrentWindow()->activate_action("go-back");
    EXPECT_TRUE(PumpUntil([&] { return view.ShownEntry() && view.ShownEntry()->m_serial != third; }));
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
