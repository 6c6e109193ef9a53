// Started with no argument and a terminal for standard input (which holds no
// text), the window opens the document read last and says so. An open that
// fails as the window is made keeps the window and says why.
#include "GuiTestSupport.h"

#include "platform/Profile.h"

namespace orvex::test {
namespace {

std::string g_last;  // the newest recent file of the profile the run starts with

TEST(LastDocument, OpensTheNewestRecentFileThatIsStillThereAndSaysSo)
{
    g_app->activate();
    ASSERT_TRUE(PumpUntil([] { return Loaded(*g_app.get()); }));
    EXPECT_EQ(Document()->Path(), g_last);
    EXPECT_EQ(CurrentWindow()->get_title(), "last.etx - Orvex");
    EXPECT_EQ(CurrentWindow()->GetMessageText(), "Opened last.etx, the document read last");
    EXPECT_TRUE(g_messages.empty());
}

// After the first: an open that makes the window (as at start-up) and fails.
TEST(LastDocument, AFailedOpenWithoutAWindowLeavesAnEmptyWindowAndSaysWhy)
{
    g_app->CloseWindow();
    ASSERT_TRUE(WaitUntil([] { return CurrentWindow() == nullptr; }));
    TempFolder folder;
    const std::string empty = folder.Write("empty.etx", "");
    g_messages.clear();
    EXPECT_FALSE(g_app->Open(empty));
    EXPECT_EQ(g_messages, std::vector<std::string>{empty + " is empty"});
    ASSERT_NE(CurrentWindow(), nullptr);
    EXPECT_TRUE(CurrentWindow()->get_visible());
    EXPECT_EQ(CurrentWindow()->get_title(), "Untitled - Orvex");
    EXPECT_EQ(Document()->Path(), "");
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::LastDocument,
                                       [](const orvex::test::TempFolder& home) {
                                           // The newest entry is gone: the next one opens.
                                           orvex::test::g_last = home.Write("last.etx", orvex::test::SetextText(2, 3));
                                           orvex::Profile profile(home.Path() + "/orvex.ini");
                                           profile.WritePath("Recent File List", "File1", home.Path() + "/gone.etx");
                                           profile.WritePath("Recent File List", "File2", orvex::test::g_last);
                                       });
}
