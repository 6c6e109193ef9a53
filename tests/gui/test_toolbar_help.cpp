// What the window says of its own controls: every toolbar button and every
// button GTK makes inside the bars has a tool tip and a name that a screen
// reader reads (through ATK), and the keyboard shortcuts window fits a
// small screen.
#include "GuiTestSupport.h"

#include <gtkmm/toolbar.h>
#include <gtkmm/toolbutton.h>

#include <string>
#include <vector>

namespace orvex::test {
namespace {

std::string AccessibleName(GtkWidget* widget)
{
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
    return name ? name : "";
}

class ToolbarAndHelp : public ::testing::Test {
protected:
    TempFolder m_folder;
};

TEST_F(ToolbarAndHelp, EveryToolbarButtonHasATipAndAName)
{
    OpenAndLoad(m_folder.Write("t.etx", SetextText(3, 2)));
    std::vector<std::string> actions;
    for (GtkWidget* widget : WidgetsOf(*CurrentWindow())) {
        if (!GTK_IS_TOOL_BUTTON(widget))
            continue;
        const char* action = gtk_actionable_get_action_name(GTK_ACTIONABLE(widget));
        actions.push_back(action ? action : "");
        // The tool item, and the button inside it that takes the pointer
        // and holds the tip.
        GtkWidget* button = gtk_bin_get_child(GTK_BIN(widget));
        ASSERT_TRUE(GTK_IS_BUTTON(button));
        gchar* tip = gtk_widget_get_tooltip_text(button);
        EXPECT_TRUE(tip && *tip) << actions.back();
        const std::string name = AccessibleName(widget);
        EXPECT_EQ(name, tip ? tip : "") << actions.back();
        EXPECT_EQ(AccessibleName(button), name) << actions.back();
        g_free(tip);
    }
    EXPECT_EQ(actions,
              (std::vector<std::string>{"win.open", "win.maximize-text", "win.maximize-tree", "win.return-bookmark",
                                        "win.remember-bookmark", "win.go-back", "win.go-forward"}));
}

TEST_F(ToolbarAndHelp, EveryButtonOfTheBarsHasAName)
{
    // The change bar, the load bar and the find bar shown, with the close
    // buttons GTK makes inside them.
    // A contents file that lists a missing text: the load bar tells so.
    m_folder.Write("b.etx", SetextText(3, 2));
    OpenAndLoad(m_folder.Write("b.ctt", "Title: B\nb.etx; B\nmissing.etx; M\n"));
    ASSERT_TRUE(PumpUntil([] { return !CurrentWindow()->GetLoadMessageText().empty(); }));
    CurrentWindow()->Finder().Open();
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow()->Finder().get_search_mode(); }));
    CurrentWindow()->ChangeBar().show();
    WaitUntil([] { return CurrentWindow()->ChangeBar().get_mapped(); });
    int buttons = 0;
    for (GtkWidget* widget : WidgetsOf(*CurrentWindow())) {
        if (!GTK_IS_BUTTON(widget) || !gtk_widget_is_visible(widget))
            continue;
        ++buttons;
        EXPECT_NE(AccessibleName(widget), "")
            << G_OBJECT_TYPE_NAME(widget) << " in " << G_OBJECT_TYPE_NAME(gtk_widget_get_parent(widget));
    }
    EXPECT_GE(buttons, 5 + 4);  // the toolbar's, Reload and three close buttons at least
    CurrentWindow()->ChangeBar().hide();
    CurrentWindow()->Finder().set_search_mode(false);
}

TEST_F(ToolbarAndHelp, TheShortcutsWindowFitsASmallScreen)
{
    // 1024 x 768, less room for the window's title bar and a panel.
    constexpr int kScreenWidth = 1024;
    constexpr int kScreenHeight = 768 - 80;
    OpenAndLoad(m_folder.Write("s.etx", SetextText(3, 2)));
    SendKey(*CurrentWindow(), GDK_KEY_F1);
    ASSERT_TRUE(PumpUntil(
        [] { return CurrentWindow()->ShortcutsWindow() && CurrentWindow()->ShortcutsWindow()->get_visible(); }));
    Gtk::Window& shortcuts = *CurrentWindow()->ShortcutsWindow();
    int minimum = 0;
    int natural = 0;
    shortcuts.get_preferred_height(minimum, natural);
    EXPECT_LE(natural, kScreenHeight);
    int width = 0;
    shortcuts.get_preferred_width(minimum, width);
    EXPECT_LE(width, kScreenWidth);
    // In groups, each with its title.
    std::vector<std::string> groups;
    for (GtkWidget* widget : WidgetsOf(shortcuts))
        if (GTK_IS_SHORTCUTS_GROUP(widget)) {
            gchar* title = nullptr;
            g_object_get(widget, "title", &title, nullptr);
            groups.push_back(title ? title : "");
            g_free(title);
        }
    EXPECT_GE(groups.size(), 4u);
    for (const std::string& title : groups)
        EXPECT_NE(title, "");
    shortcuts.hide();
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::TooManyFiles);
}
