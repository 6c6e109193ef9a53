// View > Vertical / Horizontal and Ctrl+T: the page is laid out in the
// other direction at the place the reader was, the first character in view
// still first, and the menu shows the direction.
#include "GuiTestSupport.h"

namespace orvex::test {
namespace {

std::string DirectionState()
{
    Glib::ustring state;
    Glib::RefPtr<Gio::SimpleAction>::cast_dynamic(CurrentWindow()->lookup_action("direction"))->get_state(state);
    return state;
}

class Direction : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenAndLoad(m_folder.Write("long.etx", SetextText(2, 300, "Part")));
        ASSERT_FALSE(HasFailure());
        CurrentWindow()->TreeView().Tree().SelectNode(CurrentWindow()->TreeView().Tree().NextVisible(nullptr));
        ASSERT_TRUE(PumpUntil([] { return CurrentWindow()->TextView().IsLaidOut(); }));
        Pump(50);
    }
    void TearDown() override
    {
        CurrentWindow()->activate_action("direction", Glib::Variant<Glib::ustring>::create("horizontal"));
        Pump(50);
    }
    // Waits for the new layout to reach the reading place.
    static void Settle()
    {
        ASSERT_TRUE(PumpUntil([] { return CurrentWindow()->TextView().IsLaidOut(); }));
        Pump(100);
    }
    TempFolder m_folder;
};

// Each line of the body is short enough for one line or column in either
// direction, so the first character in view is the start of the same
// source line after every switch, and no earlier one.
TEST_F(Direction, SwitchingKeepsTheFirstCharacterInView)
{
    TextBodyView& view = CurrentWindow()->TextView();
    ASSERT_EQ(view.StoredSettings().Vertical, 0);
    for (int i = 0; i < 3; ++i)
        view.ScrollByPages(+1);
    Pump(50);
    const long long first = view.FirstVisibleOffset();
    ASSERT_GT(first, 0);

    struct Step {
        const char* how;  // "key": Ctrl+T; otherwise the menu item's target
        int vertical;
    };
    const Step steps[] = {{"key", 1}, {"key", 0}, {"vertical", 1}, {"horizontal", 0}, {"horizontal", 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.how) + " to " + (step.vertical ? "vertical" : "horizontal"));
        if (std::string(step.how) == "key")
            SendKey(*CurrentWindow(), GDK_KEY_t, GDK_CONTROL_MASK);
        else
            CurrentWindow()->activate_action("direction", Glib::Variant<Glib::ustring>::create(step.how));
        Settle();
        EXPECT_EQ(view.StoredSettings().Vertical, step.vertical);
        EXPECT_EQ(view.ShownSettings().Vertical, step.vertical);
        EXPECT_EQ(DirectionState(), step.vertical ? "vertical" : "horizontal");
        EXPECT_EQ(view.FirstVisibleOffset(), first);
    }
}

// At the start of the entry the switch stays at the start, title and all.
TEST_F(Direction, AtTheStartTheSwitchStaysAtTheStart)
{
    TextBodyView& view = CurrentWindow()->TextView();
    SendKey(*CurrentWindow(), GDK_KEY_t, GDK_CONTROL_MASK);
    Settle();
    ASSERT_EQ(view.ShownSettings().Vertical, 1);
    EXPECT_EQ(view.FirstVisibleOffset(), -1);
    EXPECT_EQ(view.ScrollPosition().x + view.ViewSize().width, view.ContentSize().width);
    if (const char* shot = g_getenv("ORVEX_SHOT")) {
        auto window = CurrentWindow()->get_window();
        Gdk::Pixbuf::create(window, 0, 0, window->get_width(), window->get_height())->save(shot, "png");
    }
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
