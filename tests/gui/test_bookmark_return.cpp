// Bookmarks in the reader window: remembering and returning with Ctrl+M and
// Ctrl+B, across documents, into a document still loading, and across a
// restart of the window.
#include "GuiTestSupport.h"

#include <algorithm>

#include "ui/TextBodyView.h"
#include "document/Document.h"
#include "ui/MessageBox.h"
#include "platform/Profile.h"
#include "app/BookmarkReturn.h"
#include "ui/MainWindow.h"
#include "app/Application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace orvex::test {
namespace {

// Shows the entry with `serial` scrolled down to `y`, as a reader gets there.
void ReadAt(int serial, int y)
{
    MainWindow& frame = *CurrentWindow();
    frame.TreeView().Tree().SelectNode(TreeItem(serial));
    WaitUntil([&] { return ShownSerial() == serial && frame.TextView().IsLaidOut(); });
    TextBodyView& view = frame.TextView();
    view.ScrollToPoint(0, y);
    // As far down as the entry goes.
    const int reachable = std::max(0, std::min(y, view.ContentSize().height - view.ViewSize().height));
    WaitUntil([&] { return ScrollY() == reachable; });
}

// Ctrl+B, then the main loop turns until the return has finished.
void PressReturn()
{
    SendKey(*CurrentWindow(), GDK_KEY_b, GDK_CONTROL_MASK);
    ASSERT_TRUE(PumpUntil([] { return !g_app->Return().IsWaiting(); }, 30000));
    WaitUntil([] { return CurrentWindow()->TextView().IsLaidOut(); });
}

void PressRemember()
{
    SendKey(*CurrentWindow(), GDK_KEY_m, GDK_CONTROL_MASK);
}

class Bookmarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_beeps = 0;
        // Start each test from an empty stack.
        if (CurrentWindow()) {
            BookmarkRecord r;
            while (g_app->Bookmarks().Pop(r)) {}
        }
    }
    TempFolder m_folder;
};

TEST_F(Bookmarks, ReturningWithNothingRememberedBeeps)
{
    OpenAndLoad(m_folder.Write("a.etx", SetextText(3, 5)));
    ASSERT_TRUE(g_app->Bookmarks().IsEmpty());
    PressReturn();
    EXPECT_EQ(g_beeps, 1);
}

TEST_F(Bookmarks, SixRemembersThenFiveReturnsNewestFirstAndTheSixthBeeps)
{
    OpenAndLoad(m_folder.Write("long.etx", SetextText(8, 120)));
    for (int serial = 1; serial <= 6; ++serial) {
        ReadAt(serial, serial * 50);
        ASSERT_EQ(ScrollY(), serial * 50);
        PressRemember();
    }
    EXPECT_EQ(g_beeps, 0);
    ReadAt(7, 0);  // somewhere else
    for (int serial = 6; serial >= 2; --serial) {
        PressReturn();
        EXPECT_EQ(ShownSerial(), serial);
        EXPECT_EQ(ScrollY(), serial * 50);
        EXPECT_EQ(CurrentWindow()->TreeView().Tree().SelectedNode(), TreeItem(serial));
    }
    EXPECT_EQ(g_beeps, 0);
    PressReturn();  // the oldest one was dropped
    EXPECT_EQ(g_beeps, 1);
    EXPECT_EQ(ShownSerial(), 2);
}

TEST_F(Bookmarks, RememberingAndReturningAreSavedAtOnce)
{
    // Saved only when the window closed, a bookmark died with a crash.
    const std::string path = m_folder.Write("a.etx", SetextText(3, 20));
    OpenAndLoad(path);
    ReadAt(2, 40);
    PressRemember();
    const auto savedEntry = [] { return Profile(std::getenv("ORVEX_PROFILE")).ReadInt("BM0", "I", -1); };
    EXPECT_EQ(Profile(std::getenv("ORVEX_PROFILE")).ReadPath("BM0", "F", ""), path);
    EXPECT_EQ(savedEntry(), 2);
    PressReturn();
    EXPECT_EQ(savedEntry(), -1);
}

TEST_F(Bookmarks, RememberingWithNothingShownRecordsNothingAndBeeps)
{
    OpenAndLoad(m_folder.Write("a.etx", SetextText(2, 5)));
    CurrentWindow()->TextView().ClearBody();
    PressRemember();
    EXPECT_EQ(g_beeps, 1);
    EXPECT_TRUE(g_app->Bookmarks().IsEmpty());
}

TEST_F(Bookmarks, ReturnIntoAnotherDocumentRestoresItsEntryScrollWindowAndTree)
{
    const std::string a = m_folder.Write("a.etx", SetextText(5, 120, "First"));
    const std::string b = m_folder.Write("b.etx", SetextText(3, 10, "Second"));
    OpenAndLoad(a);
    MainWindow& frame = *CurrentWindow();
    frame.resize(820, 600);
    ASSERT_TRUE(PumpUntil([&] {
        int w = 0, h = 0;
        frame.get_size(w, h);
        return w == 820 && h == 600;
    }));
    frame.SetTreeColumnWidth(230);
    WaitUntil([&] { return frame.TreeColumnWidth() == 230; });
    ReadAt(4, 300);
    PressRemember();

    OpenAndLoad(b);
    frame.resize(700, 500);
    frame.SetTreeColumnWidth(150);
    WaitUntil([&] {
        int w = 0, h = 0;
        frame.get_size(w, h);
        return w == 700 && h == 500 && frame.TreeColumnWidth() == 150;
    });
    ASSERT_EQ(Document()->Path(), b);

    PressReturn();
    EXPECT_EQ(g_beeps, 0);
    EXPECT_EQ(Document()->Path(), a);
    EXPECT_EQ(ShownSerial(), 4);
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, "First 3");
    EXPECT_EQ(ScrollY(), 300);
    ASSERT_TRUE(PumpUntil([&] {
        int w = 0, h = 0;
        frame.get_size(w, h);
        return w == 820 && h == 600;
    }));
    EXPECT_EQ(frame.TreeColumnWidth(), 230);
    EXPECT_TRUE(frame.get_sensitive());
}

TEST_F(Bookmarks, ReturnIntoALongDocumentWaitsLockedUntilTheEntryIsLoaded)
{
    // The long text comes through a pipe, on standard input, that gets its
    // end only once the locked window has been seen, however fast the
    // machine loads.
    HeldPipe big(m_folder, "big.etx");
    ASSERT_TRUE(big.IsOpen());
    big.Feed(SetextText(250000, 0, "Big") + "Last\n====\n" + SetextText(1, 200, "Body"));
    const int last = 250001;  // "Last", after "(No Contents)" and the 250,000 titles
    ASSERT_TRUE(StartAsStandardInput(big.Path()));
    // A record for the far entry of the text being read.
    BookmarkRecord far;
    far.m_path = kStandardInputPath;
    far.m_entry = last + 1;  // "Body 0", after "Last"
    far.m_scrollX = 0;
    far.m_scrollY = 240;
    CurrentWindow()->get_size(far.m_width, far.m_height);
    far.m_treeWidth = CurrentWindow()->TreeColumnWidth();
    g_app->Bookmarks().Push(far);

    MainWindow& frame = *CurrentWindow();
    frame.activate_action("return-bookmark");  // Ctrl+B, without turning the loop
    ASSERT_TRUE(g_app->Return().IsWaiting());
    ASSERT_TRUE(Document()->m_loader.IsRunning());
    int lockedTurns = 0;
    // Until the entry is shown the window takes no input at all.
    while (g_app->Return().IsWaiting()) {
        g_main_context_iteration(nullptr, FALSE);
        if (lockedTurns > 20)
            big.End();
        big.Feed();
        if (ShownSerial() == last + 1)
            continue;
        ++lockedTurns;
        ASSERT_FALSE(frame.get_child()->get_sensitive());
        ASSERT_EQ(CurrentWindow()->IsBusy(), true);
        // ... and shows the busy pointer.
        Glib::RefPtr<Gdk::Cursor> pointer = frame.get_window()->get_cursor();
        ASSERT_TRUE(pointer && pointer->get_cursor_type() == Gdk::WATCH);
        if (lockedTurns == 20) {
            // Keys pressed meanwhile reach nobody: no remember, no paging.
            PutKey(frame, GDK_KEY_m, GDK_CONTROL_MASK);
            PutKey(frame, GDK_KEY_Down, GDK_CONTROL_MASK);
        }
    }
    const int stackSize = [&] {
        int n = 0;
        BookmarkRecord r;
        for (BookmarkStack copy = g_app->Bookmarks(); copy.Pop(r);)
            ++n;
        return n;
    }();
    Pump(30);
    EXPECT_GT(lockedTurns, 20) << "the entry was there before the wait could be seen";
    EXPECT_EQ(stackSize, 0);
    EXPECT_EQ(g_beeps, 0);
    EXPECT_EQ(Document()->m_contents.FindBySerial(last)->m_title, "Last");
    EXPECT_EQ(ShownSerial(), last + 1);
    EXPECT_EQ(ScrollY(), 240);
    EXPECT_TRUE(frame.get_sensitive());
    EXPECT_EQ(CurrentWindow()->IsBusy(), false);
    EXPECT_FALSE(frame.get_window()->get_cursor());
}

TEST_F(Bookmarks, AReturnLinksTheTreeOnlyAsFarAsItsEntry)
{
    // A long text wholly in the list but not yet in the tree: a return to an
    // early entry (as when a document opens where the reader stopped) links
    // the tree up to it and leaves the rest to the tree's own batches
    // between paints, instead of linking every entry on the spot.
    const int titles = 100000;
    const std::string path = m_folder.Write("long.etx", SetextText(titles, 1, "Long"));
    ASSERT_TRUE(g_app->Open(path));
    // The loader fills the list on its own thread while the main loop stands.
    for (int waited = 0; Document()->m_loader.IsRunning() && waited < 30000; ++waited)
        g_usleep(1000);
    ASSERT_FALSE(Document()->m_loader.IsRunning());
    const int entries = Document()->m_contents.Count();
    ASSERT_GT(entries, titles);
    TitlePane& tree = CurrentWindow()->TreeView();
    const int linkedBefore = tree.Model().Count();
    ASSERT_LT(linkedBefore, 1000);

    BookmarkRecord early;
    early.m_path = Document()->Path();
    early.m_entry = 3;
    CurrentWindow()->get_size(early.m_width, early.m_height);
    early.m_treeWidth = CurrentWindow()->TreeColumnWidth();
    g_app->Bookmarks().Push(early);
    CurrentWindow()->activate_action("return-bookmark");  // without turning the loop
    EXPECT_LE(tree.Model().Count(), std::max(linkedBefore, early.m_entry + 1));
    EXPECT_EQ(ShownSerial(), early.m_entry);
    EXPECT_FALSE(g_app->Return().IsWaiting());

    // The rest of the tree follows, and the entry stays shown.
    ASSERT_TRUE(PumpUntil([&] { return tree.Model().Count() == entries; }, 30000));
    EXPECT_EQ(ShownSerial(), early.m_entry);
    EXPECT_EQ(g_beeps, 0);
}

TEST_F(Bookmarks, ClosingTheWindowOrCtrlQWhileAReturnWaitsEndsBoth)
{
    // By the window's close button, and by Ctrl+Q: the busy window takes no
    // key but Quit (which was once dropped too). The text never ends: the
    // return is surely still waiting at the close.
    const std::string small = m_folder.Write("small.etx", SetextText(2, 2));
    for (const bool byKey : {false, true}) {
        HeldPipe big(m_folder, byKey ? "big-by-key.etx" : "big.etx");
        ASSERT_TRUE(big.IsOpen());
        big.Feed(SetextText(3000, 0, "Big"));
        ASSERT_TRUE(StartAsStandardInput(big.Path()));
        BookmarkRecord far;
        far.m_path = kStandardInputPath;
        far.m_entry = 299990;
        g_app->Bookmarks().Push(far);
        CurrentWindow()->activate_action("return-bookmark");
        ASSERT_TRUE(g_app->Return().IsWaiting());
        ASSERT_TRUE(CurrentWindow()->IsBusy());
        Pump(50);  // the return waits a while, with the pipe's load going on
        const gint64 closed = g_get_monotonic_time();
        if (byKey)
            PutKey(*CurrentWindow(), GDK_KEY_q, GDK_CONTROL_MASK);
        else
            CurrentWindow()->close();  // the reader gives up waiting
        ASSERT_TRUE(PumpUntil([] { return CurrentWindow() == nullptr; }, 5000)) << byKey;
        std::printf("%s during a return: the window went after %lld ms\n", byKey ? "Ctrl+Q" : "Closing",
                    static_cast<long long>((g_get_monotonic_time() - closed) / 1000));
        EXPECT_FALSE(g_app->Return().IsWaiting());
        Pump(50);  // the closed frame is deleted, without a crash
        // The program goes on: a new window opens and takes keys.
        OpenAndLoad(small);
        ASSERT_NE(CurrentWindow(), nullptr);
        EXPECT_TRUE(CurrentWindow()->get_sensitive());
        EXPECT_FALSE(CurrentWindow()->IsBusy());
    }
}

TEST_F(Bookmarks, EntryBeyondTheEndBeepsAndLeavesTheWindowUsable)
{
    const std::string a = m_folder.Write("a.etx", SetextText(3, 120));
    OpenAndLoad(a);
    BookmarkRecord gone;
    gone.m_path = a;
    gone.m_entry = 99;
    gone.m_scrollX = gone.m_scrollY = 0;
    gone.m_width = gone.m_height = -1;  // as a hand-edited profile may say
    gone.m_treeWidth = 180;
    g_app->Bookmarks().Push(gone);
    ReadAt(1, 0);
    PressReturn();
    EXPECT_EQ(g_beeps, 1);
    EXPECT_TRUE(CurrentWindow()->get_sensitive());
    EXPECT_EQ(CurrentWindow()->IsBusy(), false);
    CurrentWindow()->TextView().Area().grab_focus();
    SendKey(*CurrentWindow(), GDK_KEY_space);  // the keyboard works again
    EXPECT_GT(ScrollY(), 0);
}

TEST_F(Bookmarks, AReturnToAFileThatIsGoneBeepsAndLeavesTheWindowAsItIs)
{
    const std::string a = m_folder.Write("a.etx", SetextText(3, 5));
    OpenAndLoad(a);
    ReadAt(2, 0);
    for (const std::string& path : {m_folder.Path() + "/deleted.etx", std::string("stdin:")}) {
        g_beeps = 0;
        BookmarkRecord gone;
        gone.m_path = path;
        gone.m_entry = 1;
        g_app->Bookmarks().Push(gone);
        PressReturn();
        EXPECT_EQ(g_beeps, 1) << path;
        EXPECT_TRUE(g_app->Bookmarks().IsEmpty()) << path;  // consumed
        EXPECT_EQ(Document()->Path(), a) << path;
        EXPECT_EQ(ShownSerial(), 2) << path;
    }
}

TEST_F(Bookmarks, ADocumentReadFromAPipeIsNeverRemembered)
{
    // Its bookmark would point nowhere: remembering beeps and records
    // nothing, and so does closing the window.
    OpenAsStandardInput(m_folder.Write("in.etx", SetextText(3, 5)));
    ASSERT_EQ(Document()->Path(), "stdin:");
    ReadAt(2, 0);
    PressRemember();
    EXPECT_EQ(g_beeps, 1);
    EXPECT_TRUE(g_app->Bookmarks().IsEmpty());
    BookmarkRecord record;
    EXPECT_FALSE(GetReadingPosition(*CurrentWindow(), record));
}

TEST_F(Bookmarks, RestartReturnsToWhereTheReaderStopped)
{
    const std::string a = m_folder.Write("a.etx", SetextText(6, 120));
    const std::string b = m_folder.Write("b.etx", SetextText(2, 2));
    OpenAndLoad(a);
    ReadAt(3, 200);
    MainWindow* old = CurrentWindow();
    old->close();  // the reader closes the window
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow() == nullptr; }));
    WaitUntil([&] { return Profile(g_app->UserProfile().Path()).ReadPath("BM0", "F", "") == a; });

    Profile profile(g_app->UserProfile().Path());
    EXPECT_EQ(profile.ReadPath("BM0", "F", ""), a);
    EXPECT_EQ(profile.ReadInt("BM0", "I", -1), 3);
    EXPECT_EQ(profile.ReadInt("BM0", "V", -1), 200);

    // The next window reads the stack; Ctrl+B brings the place back.
    OpenAndLoad(b);
    ASSERT_NE(CurrentWindow(), nullptr);
    PressReturn();
    EXPECT_EQ(Document()->Path(), a);
    EXPECT_EQ(ShownSerial(), 3);
    EXPECT_EQ(ScrollY(), 200);
    EXPECT_TRUE(g_app->Bookmarks().IsEmpty());  // the stack lost that record
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::TooManyFiles);
}
