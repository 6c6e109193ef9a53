// Back and forward: a note link followed or another entry chosen in the
// tree is a step; Alt+Left / Alt+Right, the mouse's back and forward
// buttons and the toolbar's buttons go back and forward to the exact
// place, entry and scroll position. Reading on into the next entry is no
// step, and a new document forgets the places of the old one.
#include "GuiTestSupport.h"

#include "ui/WindowCommands.h"

namespace orvex::test {
namespace {

TextBodyView& View()
{
    return CurrentWindow()->TextView();
}

// A long entry whose link to the note stands far down its page.
std::string StoryText()
{
    std::string text = "Story\n=====\n";
    for (int i = 0; i < 120; ++i)
        text += "Line " + std::to_string(i) + " of the story.\n";
    text += "Read the note_ now.\n";
    for (int i = 0; i < 40; ++i)
        text += "Later line " + std::to_string(i) + ".\n";
    text += "\n.. _note Note: the text of the note\n\nOther\n=====\nAnother entry.\n";
    return text;
}

// The client point inside the hot zone of the link `target`, or nothing.
std::optional<std::pair<int, int>> LinkPoint(const std::string& target)
{
    const ScrollPoint scroll = View().ScrollPosition();
    for (const LayoutLine& line : View().Layout().Lines())
        for (const LinkSpan& span : line.Links())
            if (span.Target == target)
                return std::make_pair(View().ShownSettings().Left + span.Begin + 1 - scroll.x,
                                      line.Position + 2 - scroll.y);
    return std::nullopt;
}

// The tree's item of the entry titled `title`.
TitleNode* Titled(const std::string& title)
{
    for (int serial = 0; serial < 20; ++serial)
        if (const ContentsEntry* entry = Document()->m_contents.FindBySerial(serial))
            if (entry->m_title == title)
                return TreeItem(serial);
    return nullptr;
}

// The page position of the line holding the link `target`, or -1.
int LinkLine(const std::string& target)
{
    for (const LayoutLine& line : View().Layout().Lines())
        for (const LinkSpan& span : line.Links())
            if (span.Target == target)
                return line.Position;
    return -1;
}

void Settle()
{
    ASSERT_TRUE(PumpUntil([] { return View().IsLaidOut(); }));
    Pump(50);
}

bool Enabled(const char* action)
{
    return CurrentWindow()->lookup_action(action)->get_enabled();
}

GtkWidget* ToolButton(const char* action)
{
    for (GtkWidget* widget : WidgetsOf(*CurrentWindow()))
        if (GTK_IS_TOOL_BUTTON(widget)) {
            const char* name = gtk_actionable_get_action_name(GTK_ACTIONABLE(widget));
            if (name && std::string(name) == std::string("win.") + action)
                return widget;
        }
    return nullptr;
}

void PressMouseButton(guint button)
{
    SendButton(View().Area(), GDK_BUTTON_PRESS, 50, 50, 0, button);
    SendButton(View().Area(), GDK_BUTTON_RELEASE, 50, 50, 0, button);
    Settle();
}

class History : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenAndLoad(m_folder.Write("story.etx", StoryText()));
        ASSERT_FALSE(HasFailure());
        CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(1));
        Settle();
        ASSERT_EQ(View().ShownEntry()->m_title, "Story");
    }
    TempFolder m_folder;
};

TEST_F(History, BackAfterANoteLinkReturnsToTheSameEntryAndPlace)
{
    EXPECT_FALSE(Enabled(command::kGoBack));
    EXPECT_FALSE(Enabled(command::kGoForward));
    // Down the page to the link, which stays in view.
    ASSERT_GT(LinkLine("note"), 300);
    View().ScrollToPoint(0, LinkLine("note") - 200);
    Settle();
    std::optional<std::pair<int, int>> link = LinkPoint("note");
    ASSERT_TRUE(link);
    ASSERT_GT(link->second, 0);
    ASSERT_LT(link->second, View().ViewSize().height);
    const ScrollPoint place = View().ScrollPosition();
    ASSERT_GT(place.y, 0);
    const long long first = View().FirstVisibleOffset();

    SendButton(View().Area(), GDK_BUTTON_PRESS, link->first, link->second);
    SendButton(View().Area(), GDK_BUTTON_RELEASE, link->first, link->second);
    Settle();
    ASSERT_EQ(View().ShownEntry()->m_title, "note");
    EXPECT_TRUE(Enabled(command::kGoBack));
    EXPECT_FALSE(Enabled(command::kGoForward));
    // Back by every means, and forward again to the note.
    struct Move {
        const char* how;
        std::function<void()> back;
        std::function<void()> forward;
    };
    const Move moves[] = {
        {"Alt+arrows", [] { SendKey(*CurrentWindow(), GDK_KEY_Left, GDK_MOD1_MASK); },
         [] { SendKey(*CurrentWindow(), GDK_KEY_Right, GDK_MOD1_MASK); }},
        {"mouse buttons", [] { PressMouseButton(8); }, [] { PressMouseButton(9); }},
        {"toolbar", [] { gtk_button_clicked(GTK_BUTTON(gtk_bin_get_child(GTK_BIN(ToolButton(command::kGoBack))))); },
         [] { gtk_button_clicked(GTK_BUTTON(gtk_bin_get_child(GTK_BIN(ToolButton(command::kGoForward))))); }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.how);
        move.back();
        Settle();
        EXPECT_EQ(View().ShownEntry()->m_title, "Story");
        EXPECT_EQ(View().ScrollPosition().y, place.y);
        EXPECT_EQ(View().FirstVisibleOffset(), first);
        EXPECT_EQ(CurrentWindow()->TreeView().Tree().SelectedNode(), TreeItem(1));
        EXPECT_FALSE(Enabled(command::kGoBack));
        EXPECT_TRUE(Enabled(command::kGoForward));
        EXPECT_FALSE(gtk_widget_is_sensitive(gtk_bin_get_child(GTK_BIN(ToolButton(command::kGoBack)))));
        move.forward();
        Settle();
        EXPECT_EQ(View().ShownEntry()->m_title, "note");
        EXPECT_TRUE(Enabled(command::kGoBack));
        EXPECT_FALSE(Enabled(command::kGoForward));
    }
    // With nothing further, Alt+Right stays.
    SendKey(*CurrentWindow(), GDK_KEY_Right, GDK_MOD1_MASK);
    Settle();
    EXPECT_EQ(View().ShownEntry()->m_title, "note");
}

TEST_F(History, TreeChoicesAreStepsAndReadingOnIsNot)
{
    // Read on from the end of Story into the next entry: no step.
    View().ScrollToEnd();
    Settle();
    CurrentWindow()->activate_action(command::kPageDown);
    Settle();
    ASSERT_NE(View().ShownEntry()->m_title, "Story");
    EXPECT_FALSE(Enabled(command::kGoBack));

    // Two choices in the tree; back twice, then a new choice forgets the
    // way forward.
    const int reached = ShownSerial();
    CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(1));
    Settle();
    View().ScrollToPoint(0, 300);
    Settle();
    const ScrollPoint place = View().ScrollPosition();
    CurrentWindow()->TreeView().Tree().SelectNode(Titled("Other"));
    Settle();
    ASSERT_EQ(View().ShownEntry()->m_title, "Other");
    CurrentWindow()->GoBack();
    Settle();
    EXPECT_EQ(ShownSerial(), 1);
    EXPECT_EQ(View().ScrollPosition().y, place.y);
    CurrentWindow()->GoBack();
    Settle();
    EXPECT_EQ(ShownSerial(), reached);
    EXPECT_FALSE(Enabled(command::kGoBack));
    EXPECT_TRUE(Enabled(command::kGoForward));
    CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(1));
    Settle();
    EXPECT_TRUE(Enabled(command::kGoBack));
    EXPECT_FALSE(Enabled(command::kGoForward));

    // Another document: the places of this one are gone.
    OpenAndLoad(m_folder.Write("other.etx", SetextText(2, 3)));
    EXPECT_FALSE(Enabled(command::kGoBack));
    EXPECT_FALSE(Enabled(command::kGoForward));
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
