// The reading position of each document, kept across documents and window
// restarts, and the Bookmarks menu: its five slots named by entry and
// document, a choice going back there, Ctrl+M confirmed in the status bar.
#include "GuiTestSupport.h"

#include "app/BookmarkReturn.h"
#include "platform/ReadingPositions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::test {
namespace {

void ReadAt(int serial, int y)
{
    CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(serial));
    WaitUntil([serial] { return ShownSerial() == serial && CurrentWindow()->TextView().IsLaidOut(); });
    CurrentWindow()->TextView().ScrollToPoint(0, y);
    ASSERT_TRUE(PumpUntil([y] { return CurrentWindow()->TextView().ScrollPosition().y == y; }));
}

// Opens `path` and waits until the return to its last position is over.
void OpenAndSettle(const std::string& path)
{
    OpenAndLoad(path);
    ASSERT_TRUE(PumpUntil([] { return !g_app->Return().IsWaiting(); }));
    // The entry is laid out in slices; the scroll lands once it is there.
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow()->TextView().IsLaidOut(); }));
}

// The labels of the Bookmarks menu's items, as the menu bar shows them.
std::vector<std::string> BookmarkMenuLabels()
{
    std::vector<std::string> labels;
    MainWindow& frame = *CurrentWindow();
    for (Gtk::Widget* child :
         static_cast<Gtk::MenuShell*>(frame.FileMenu().get_attach_widget()->get_parent())->get_children()) {
        auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        if (!item || item->get_label() != "_Bookmarks")
            continue;
        for (Gtk::Widget* entry : item->get_submenu()->get_children())
            if (auto* menuItem = dynamic_cast<Gtk::MenuItem*>(entry); menuItem && !menuItem->get_label().empty())
                labels.push_back(menuItem->get_label());
    }
    return labels;
}

class Positions : public ::testing::Test {
protected:
    void SetUp() override
    {
        BookmarkRecord r;
        while (g_app->Bookmarks().Pop(r)) {}
    }
    TempFolder m_folder;
};

TEST_F(Positions, ADocumentOpenedAgainReturnsToItsEntryAndScrollAlsoAfterARestart)
{
    // Long entries: the far scroll point is laid out only slices later.
    const std::string a = m_folder.Write("a.etx", SetextText(6, 4000, "Long"));
    const std::string b = m_folder.Write("b.etx", SetextText(3, 5, "Short"));
    OpenAndSettle(a);
    ReadAt(4, 30000);
    OpenAndSettle(b);
    ReadAt(2, 0);
    OpenAndSettle(a);
    EXPECT_EQ(ShownSerial(), 4);
    EXPECT_EQ(ScrollY(), 30000);
    EXPECT_TRUE(CurrentWindow()->get_sensitive());

    // The window closes and a new one comes: the place is read from the file.
    ReadAt(5, 12345);
    CurrentWindow()->close();
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow() == nullptr; }));
    ReadingPosition saved;
    WaitUntil(
        [&] { return ReadingPositions(std::string(g_get_user_state_dir()) + "/orvex/positions").Find(a, saved); });
    ASSERT_TRUE(ReadingPositions(std::string(g_get_user_state_dir()) + "/orvex/positions").Find(a, saved));
    EXPECT_EQ(saved, (ReadingPosition{a, 5, 0, 12345, "Long 4"}));
    OpenAndSettle(a);
    EXPECT_EQ(ShownSerial(), 5);
    EXPECT_EQ(ScrollY(), 12345);
    OpenAndSettle(b);
    EXPECT_EQ(ShownSerial(), 2);
}

TEST_F(Positions, AnEntryThatIsGoneOpensQuietlyAndAPipeIsNeverRecorded)
{
    const std::string a = m_folder.Write("a.etx", SetextText(6, 10));
    OpenAndSettle(a);
    ReadAt(5, 0);
    OpenAndSettle(m_folder.Write("other.etx", SetextText(1, 1)));
    m_folder.Write("a.etx", SetextText(2, 10));  // shortened meanwhile
    g_beeps = 0;
    OpenAndSettle(a);
    EXPECT_EQ(g_beeps, 0);
    EXPECT_TRUE(CurrentWindow()->get_sensitive());

    OpenAsStandardInput(m_folder.Write("in.etx", SetextText(3, 5)));
    ReadAt(2, 0);
    OpenAndSettle(a);
    gchar* bytes = nullptr;
    ASSERT_TRUE(g_file_get_contents((std::string(g_get_user_state_dir()) + "/orvex/positions").c_str(), &bytes, nullptr,
                                    nullptr));
    EXPECT_EQ(std::string(bytes).find("stdin:"), std::string::npos);
    g_free(bytes);
}

// A store that cannot be saved is said, once, in the status bar: the
// reader goes on, and the bookmark itself is kept in the settings.
TEST_F(Positions, AStoreThatCannotBeSavedIsSaid)
{
    const std::string titles = std::string(g_get_user_state_dir()) + "/orvex/bookmark-titles";
    OpenAndSettle(m_folder.Write("gamma.etx", SetextText(3, 20, "Gamma")));
    ReadAt(1, 0);
    SendKey(*CurrentWindow(), GDK_KEY_m, GDK_CONTROL_MASK);  // the store now exists
    ASSERT_EQ(chmod(titles.c_str(), 0444), 0);
    ReadAt(2, 0);
    SendKey(*CurrentWindow(), GDK_KEY_m, GDK_CONTROL_MASK);
    EXPECT_EQ(CurrentWindow()->GetMessageText(),
              "The reading position could not be saved to " + titles + " (Permission denied).");
    BookmarkRecord top;
    ASSERT_TRUE(g_app->Bookmarks().Pop(top));
    EXPECT_EQ(top.m_entry, 2);
    chmod(titles.c_str(), 0644);
}

TEST_F(Positions, TheBookmarksMenuNamesTheFiveAndAChoiceReturnsThere)
{
    const std::string a = m_folder.Write("alpha.etx", SetextText(5, 60, "Alpha"));
    const std::string b = m_folder.Write("beta.etx", SetextText(3, 5, "Beta"));
    OpenAndSettle(a);
    ReadAt(2, 100);
    SendKey(*CurrentWindow(), GDK_KEY_m, GDK_CONTROL_MASK);
    EXPECT_EQ(CurrentWindow()->GetMessageText(), "Bookmark remembered: Alpha 1 \u2014 alpha.etx");
    OpenAndSettle(b);
    ReadAt(3, 0);
    SendKey(*CurrentWindow(), GDK_KEY_m, GDK_CONTROL_MASK);
    ReadAt(1, 0);

    const std::vector<std::string> labels = BookmarkMenuLabels();
    const std::vector<std::string> expected = {"_Remember Bookmark",
                                               "Return to _Last Bookmark",
                                               "_1 Beta 2 \u2014 beta.etx",
                                               "_2 Alpha 1 \u2014 alpha.etx",
                                               "_3 (empty)",
                                               "_4 (empty)",
                                               "_5 (empty)"};
    EXPECT_EQ(labels, expected);

    // The older one, in the other document: opened, entry and scroll back,
    // the stack unchanged.
    CurrentWindow()->activate_action("go-to-bookmark", Glib::Variant<gint32>::create(1));
    ASSERT_TRUE(PumpUntil([] { return !g_app->Return().IsWaiting(); }));
    WaitUntil([] { return ShownSerial() == 2 && ScrollY() == 100; });
    EXPECT_EQ(Document()->Path(), a);
    EXPECT_EQ(ShownSerial(), 2);
    EXPECT_EQ(ScrollY(), 100);
    EXPECT_EQ(g_app->Bookmarks().Slot(1).m_path, a);
    EXPECT_EQ(BookmarkMenuLabels(), expected);
}

TEST_F(Positions, TheBookmarkMadeAtExitIsListedByItsEntrysTitle)
{
    // The window closes on entry 4 of t.etx: the automatic bookmark. Read
    // elsewhere in t.etx since, and another document shown, the menu still
    // names that entry by its title.
    const std::string t = m_folder.Write("t.etx", SetextText(6, 20, "Topic"));
    OpenAndSettle(t);
    ReadAt(4, 0);
    CurrentWindow()->close();
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow() == nullptr; }));
    Pump(30);  // the closed window is deleted before the next one is made
    OpenAndSettle(t);
    ReadAt(2, 0);
    OpenAndSettle(m_folder.Write("other.etx", SetextText(2, 2, "Other")));
    const std::vector<std::string> labels = BookmarkMenuLabels();
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[2], "_1 Topic 3 \u2014 t.etx");
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::TooManyFiles);
}
