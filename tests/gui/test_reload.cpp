// The bar that tells of a file another program changed, and Reload: every
// change after the last offer is offered again, after the bar was dismissed
// and after a Reload that could not read the file.
#include "GuiTestSupport.h"

#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace orvex::test {
namespace {

class Reload : public ::testing::Test {
protected:
    void SetUp() override { g_messages.clear(); }
    TempFolder m_folder;
};

bool BarShown()
{
    return CurrentWindow()->ChangeBar().get_visible();
}

TEST_F(Reload, AChangeAfterTheBarWasDismissedIsOfferedAgain)
{
    const std::string path = m_folder.Write("dismissed.etx", SetextText(3, 2));
    OpenAndLoad(path);
    Gtk::InfoBar& bar = CurrentWindow()->ChangeBar();
    ASSERT_FALSE(BarShown());

    // Dismissed with its close button, then the file changes again.
    std::ofstream(path, std::ios::app) << "more\n";
    ASSERT_TRUE(PumpUntil(BarShown, 5000));
    bar.response(Gtk::RESPONSE_CLOSE);
    EXPECT_FALSE(BarShown());
    // A fixed wait: the bar must stay away while nothing changes, and only
    // waiting can show that the same write is not told twice.
    Pump(300);
    EXPECT_FALSE(BarShown());
    std::ofstream(path, std::ios::app) << "and more\n";
    EXPECT_TRUE(PumpUntil(BarShown, 5000));
    bar.hide();
}

TEST_F(Reload, AChangeAfterAFailedReloadIsOfferedAgain)
{
    const std::string path = m_folder.Write("changing.etx", SetextText(3, 2));
    OpenAndLoad(path);
    Gtk::InfoBar& bar = CurrentWindow()->ChangeBar();
    ASSERT_FALSE(BarShown());
    // Emptied while it is rewritten: the Reload fails and says why, and the
    // text that follows is offered again.
    ::close(::open(path.c_str(), O_WRONLY | O_TRUNC));
    ASSERT_TRUE(PumpUntil([] { return BarShown() && std::ifstream(Document()->Path()).peek() == EOF; }, 5000));
    bar.response(Gtk::RESPONSE_ACCEPT);
    ASSERT_TRUE(PumpUntil([] { return !g_messages.empty(); }, 5000));
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Document()->m_contents.Count(), 4);  // the text read before stays
    m_folder.Write("changing.etx", SetextText(7, 2));
    ASSERT_TRUE(PumpUntil(BarShown, 5000));
    bar.response(Gtk::RESPONSE_ACCEPT);
    ASSERT_TRUE(PumpUntil([] { return Loaded(*g_app.get()) && Document()->m_contents.Count() == 8; }));
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(g_messages.size(), 1u);
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::TooManyFiles);
}
