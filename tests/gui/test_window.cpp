// The reader window under a real display: the tree filling while a text
// loads, the one selection path, scrolling by keys and by dragging in both
// writing directions, the maximize commands, reopening while loading, the
// command line, the profile across a restart and the key lock.
#include "GuiTestSupport.h"

#include "ui/Cursors.h"
#include "app/RecentFileList.h"
#include "platform/Profile.h"
#include "ui/AboutDialog.h"
#include "ui/OpenFileDialog.h"
#include "ui/PictureFaultNotice.h"

#include <glibmm/miscutils.h>
#include <gtkmm/checkmenuitem.h>
#include <gtkmm/label.h>
#include <gtkmm/menubar.h>

#include <algorithm>
#include <set>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace orvex::test {
namespace {

// The serials of the tree's items in the order a reader sees them.
std::vector<int> TreeSerials()
{
    std::vector<int> serials;
    std::vector<TitleNode*> stack;
    ContentsTreeModel& model = CurrentWindow()->TreeView().Model();
    if (TitleNode* first = model.FirstTopLevel())
        stack.push_back(first);
    while (!stack.empty()) {
        TitleNode* node = stack.back();
        stack.pop_back();
        serials.push_back(node->entry->m_serial);
        if (node->parent && node->index + 1 < static_cast<int>(node->parent->children.size()))
            stack.push_back(node->parent->children[node->index + 1].get());
        if (!node->children.empty())
            stack.push_back(node->children.front().get());
    }
    return serials;
}

class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        g_beeps = 0;
    }
    TempFolder m_folder;
};

// Must run first: the application starts as with two file names.
// The Open dialog starts beside the shown document, or at home; never on
// the empty recent page.
TEST(OpenFileDialog, StartsInTheShownDocumentsFolderOrAtHome)
{
    const std::string home = Glib::get_home_dir();
    const std::pair<std::string, std::string> cases[] = {
        {"/docs/texts/a.etx", "/docs/texts"}, {"/a.etx", "/"}, {"", home}, {"stdin:", home}};
    for (const auto& [shown, folder] : cases)
        EXPECT_EQ(OpenFileDialog::StartFolder(shown), folder) << shown;
}

TEST_F(Window, TooManyFileNamesShowMessageAndAnEmptyUntitledDocument)
{
    g_app->activate();
    ASSERT_TRUE(WaitUntil([] { return !g_messages.empty() && CurrentWindow() && CurrentWindow()->get_visible(); }));
    ASSERT_EQ(g_messages, std::vector<std::string>{"Too Many File Names in Command Line"});
    ASSERT_NE(CurrentWindow(), nullptr);
    EXPECT_TRUE(CurrentWindow()->get_visible());
    EXPECT_EQ(CurrentWindow()->get_title(), "Untitled - Orvex");
    EXPECT_EQ(CurrentWindow()->TreeView().Model().Count(), 0);
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry(), nullptr);
    EXPECT_EQ(CurrentWindow()->GetMessageText(), "Ready");
}

TEST_F(Window, TreeFillsWhileLoadingInOrderAndShowsTheFirstEntryAtOnce)
{
    // Through a pipe fed only part of the text: the load is surely going on
    // when the first entry shows.
    HeldPipe pipe(m_folder, "long.etx");
    ASSERT_TRUE(pipe.IsOpen());
    pipe.Feed(SetextText(60000, 1));
    ASSERT_TRUE(StartAsStandardInput(pipe.Path()));
    TitlePane& tree = CurrentWindow()->TreeView();
    ASSERT_TRUE(PumpUntil([&] { return tree.Model().Count() > 0; }));
    // The first entry with body text is selected and shown as soon as it
    // is there: not the "(No Contents)" placeholder before it.
    ASSERT_TRUE(
        PumpUntil([&] { return tree.Model().Count() > 1 && CurrentWindow()->TextView().ShownEntry() != nullptr; }));
    ContentsEntry* first = tree.Model().FirstTopLevel()->children.front()->entry;
    EXPECT_EQ(tree.Tree().SelectedNode()->entry, first);
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry(), first);
    const bool partial = Document()->m_loader.IsRunning() || tree.HasQueuedInsertions();
    EXPECT_TRUE(partial) << "the load ended before the tree could be seen growing";
    pipe.End();
    ASSERT_TRUE(PumpUntil(
        [&] {
            pipe.Feed();
            return !Document()->m_loader.IsRunning() && !tree.HasQueuedInsertions();
        },
        30000));
    // Every entry, in serial order; the selection did not move.
    const std::vector<int> serials = TreeSerials();
    ASSERT_EQ(serials.size(), 60001u);  // "(No Contents)" and the titles
    for (int i = 0; i < static_cast<int>(serials.size()); ++i)
        ASSERT_EQ(serials[i], i);
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry(), first);
    EXPECT_EQ(tree.Model().FirstTopLevel()->entry->m_title, "(No Contents)");
    // Kind 0 opened with its children.
    EXPECT_TRUE(tree.Tree().IsExpanded(tree.Model().FirstTopLevel()));
}

TEST_F(Window, SecondOpenWhileTheFirstLoadsShowsOnlyTheSecond)
{
    // The first through a pipe that is never ended: its load surely still
    // runs when the second opens.
    HeldPipe big(m_folder, "big.etx");
    ASSERT_TRUE(big.IsOpen());
    big.Feed(SetextText(3000, 0, "Big"));
    const std::string small = m_folder.Write("small.etx", SetextText(3, 2, "Small"));
    ASSERT_TRUE(StartAsStandardInput(big.Path()));
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow()->TreeView().Model().Count() > 10; }));
    EXPECT_TRUE(Document()->m_loader.IsRunning());
    OpenAndLoad(small);
    ContentsTreeModel& model = CurrentWindow()->TreeView().Model();
    EXPECT_EQ(model.Count(), 4);
    EXPECT_EQ(TreeSerials(), (std::vector<int>{0, 1, 2, 3}));
    TitleNode* top = model.FirstTopLevel();
    ASSERT_EQ(top->children.size(), 3u);
    for (const auto& child : top->children)
        EXPECT_EQ(child->entry->m_title.rfind("Small", 0), 0u) << child->entry->m_title;
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry(), top->children.front()->entry);  // the first with text
    EXPECT_EQ(Document()->Path(), small);
}

// Stepping through the tree item by item visits it in depth-first order,
// forward and back, over groups, placeholders, titles and subheads; and reading on
// passes over the items without text to the next or previous with text.
TEST_F(Window, StepsThroughTheTreeInItsOrderFromAnyItem)
{
    OpenAndLoad(m_folder.Write("nested.etx",
                               "S0\n--\ntext\nT1\n==\n\nS1\n--\ntext\nS2\n--\n\nT2\n==\n"
                               "text\n"));
    ContentsTreeModel& model = CurrentWindow()->TreeView().Model();
    std::vector<int> forward, back;
    TitleNode* last = nullptr;
    for (TitleNode* node = model.FirstTopLevel(); node; node = ContentsTreeModel::NextInTreeOrder(node)) {
        forward.push_back(node->entry->m_serial);
        last = node;
    }
    EXPECT_EQ(forward, TreeSerials());
    EXPECT_EQ(forward.size(), static_cast<std::size_t>(model.Count()));
    for (TitleNode* node = last; node; node = ContentsTreeModel::PreviousInTreeOrder(node))
        back.insert(back.begin(), node->entry->m_serial);
    EXPECT_EQ(back, forward);

    // S0 lies under the "(No Named Title)" placeholder; T1 has no text of
    // its own, nor S2: from S0 on to S1, from S1 on to T2.
    TitlePane& pane = CurrentWindow()->TreeView();
    auto select = [&](const char* title) {
        for (TitleNode* node = model.FirstTopLevel(); node; node = ContentsTreeModel::NextInTreeOrder(node))
            if (node->entry->m_title == title)
                pane.Tree().SelectNode(node);
    };
    auto selected = [&] { return std::string(pane.Tree().SelectedNode()->entry->m_title); };
    select("S0");
    ASSERT_TRUE(pane.SelectEntryWithText(+1));
    EXPECT_EQ(selected(), "S1");
    ASSERT_TRUE(pane.SelectEntryWithText(+1));
    EXPECT_EQ(selected(), "T2");
    EXPECT_FALSE(pane.SelectEntryWithText(+1));
    ASSERT_TRUE(pane.SelectEntryWithText(-1));
    EXPECT_EQ(selected(), "S1");
    ASSERT_TRUE(pane.SelectEntryWithText(-1));
    EXPECT_EQ(selected(), "S0");
    EXPECT_FALSE(pane.SelectEntryWithText(-1));
}

TEST_F(Window, SelectionArrowKeysAndNextPreviousTitleShowEntriesThroughOneSelectionPath)
{
    OpenAndLoad(m_folder.Write("three.etx", SetextText(3, 2)));
    MainWindow& frame = *CurrentWindow();
    TitleTree& tree = frame.TreeView().Tree();
    TitleNode* top = tree.Model().FirstTopLevel();
    // A placeholder is shown as a worded copy: the serial tells the entry.
    auto shown = [&] { return frame.TextView().ShownEntry() ? frame.TextView().ShownEntry()->m_serial : -1; };

    tree.SelectNode(top->children[1].get());  // as a click does
    EXPECT_EQ(shown(), top->children[1]->entry->m_serial);
    tree.grab_focus();
    SendKey(frame, GDK_KEY_Down);  // the tree's own arrow key
    EXPECT_EQ(shown(), top->children[2]->entry->m_serial);
    SendKey(frame, GDK_KEY_Up, GDK_CONTROL_MASK);  // previous title
    EXPECT_EQ(shown(), top->children[1]->entry->m_serial);
    frame.TextView().Area().grab_focus();  // the commands work from either pane
    SendKey(frame, GDK_KEY_Down, GDK_CONTROL_MASK);
    EXPECT_EQ(shown(), top->children[2]->entry->m_serial);
    SendKey(frame, GDK_KEY_Down, GDK_CONTROL_MASK);  // at the end: nothing
    EXPECT_EQ(shown(), top->children[2]->entry->m_serial);
    frame.SelectPreviousTitle();
    frame.SelectPreviousTitle();
    frame.SelectPreviousTitle();
    EXPECT_EQ(shown(), top->entry->m_serial);
    frame.SelectPreviousTitle();  // at the start: nothing
    EXPECT_EQ(shown(), top->entry->m_serial);
}

// One tall entry, shown in the given writing direction, text pane focused.
TextBodyView& ShowLongEntry(const TempFolder& folder, int vertical)
{
    static int round = 0;
    OpenAndLoad(folder.Write("long" + std::to_string(++round) + ".etx", SetextText(1, 400)));
    TextBodyView& view = CurrentWindow()->TextView();
    view.ShownSettings().Vertical = vertical;
    TitleTree& tree = CurrentWindow()->TreeView().Tree();
    tree.SelectNode(tree.Model().FirstTopLevel()->children.front().get());
    view.ShowEntry(nullptr);  // the document may have opened on it already
    WaitUntil([&] { return view.ShownEntry() && view.IsLaidOut(); });
    view.Area().grab_focus();
    WaitUntil([&] { return view.Area().is_focus(); });
    return view;
}

TEST_F(Window, KeysScrollByTheLineAndPageSizesInHorizontalWriting)
{
    TextBodyView& view = ShowLongEntry(m_folder, 0);
    MainWindow& frame = *CurrentWindow();
    const ScrollSize client = view.ViewSize();
    const int step = view.ShownSettings().Styles[StyleKind::Normal].Metrics().height * view.ShownSettings().LineSpace /
        100;
    ASSERT_GT(step, 0);
    EXPECT_EQ(view.LineStep().height, step);
    EXPECT_EQ(view.PageStep().height, client.height - step);
    EXPECT_EQ(view.LineStep().width, std::max(1, client.width / 8));
    const int maxY = view.ContentSize().height - client.height;
    ASSERT_GT(maxY, 4 * client.height) << "the entry must be several pages tall";
    EXPECT_EQ(view.ScrollPosition().y, 0);

    struct Step {
        guint key;
        guint state;
        int y;  // expected position afterwards
    } steps[] = {
        {GDK_KEY_space, 0, step},
        {GDK_KEY_Return, 0, step + client.height - step},
        {GDK_KEY_Page_Down, 0, step + 2 * (client.height - step)},
        {GDK_KEY_BackSpace, 0, 2 * (client.height - step)},
        {GDK_KEY_space, GDK_SHIFT_MASK, 2 * (client.height - step) - step},
        {GDK_KEY_Return, GDK_SHIFT_MASK, client.height - 2 * step},
        {GDK_KEY_Page_Up, 0, 0},
        {GDK_KEY_Down, 0, step},
        {GDK_KEY_Up, 0, 0},
        {GDK_KEY_Up, 0, 0},  // clamped at the top
        {GDK_KEY_End, 0, maxY},
        {GDK_KEY_space, 0, maxY},  // clamped at the bottom
        {GDK_KEY_Home, 0, 0},
    };
    for (const Step& s : steps) {
        SendKey(frame, s.key, s.state);
        EXPECT_EQ(view.ScrollPosition().y, s.y) << gdk_keyval_name(s.key) << " state " << s.state;
        EXPECT_EQ(view.ScrollPosition().x, 0);
    }
    // The page fits across: Left and Right do nothing.
    SendKey(frame, GDK_KEY_Right);
    EXPECT_EQ(view.ScrollPosition().x, 0);
}

TEST_F(Window, KeysScrollLeftwardInVerticalWritingStartingAtTheRightEdge)
{
    TextBodyView& view = ShowLongEntry(m_folder, 1);
    MainWindow& frame = *CurrentWindow();
    const ScrollSize client = view.ViewSize();
    const int step = view.ShownSettings().Styles[StyleKind::Normal].Metrics().height * view.ShownSettings().LineSpace /
        100;
    const int maxX = view.ContentSize().width - client.width;
    ASSERT_GT(maxX, 4 * client.width);
    EXPECT_EQ(view.ContentSize().height,
              view.ShownSettings().WidthMax + view.ShownSettings().Left + view.ShownSettings().Right);
    EXPECT_EQ(view.LineStep().width, step);
    EXPECT_EQ(view.PageStep().width, client.width - step);
    // The text begins at the right edge.
    EXPECT_EQ(view.ScrollPosition().x, maxX);

    struct Step {
        guint key;
        guint state;
        int x;
    } steps[] = {
        {GDK_KEY_space, 0, maxX - step},
        {GDK_KEY_BackSpace, 0, maxX},
        {GDK_KEY_Return, 0, maxX - (client.width - step)},
        {GDK_KEY_Page_Up, 0, maxX},
        {GDK_KEY_Page_Down, 0, maxX - (client.width - step)},
        {GDK_KEY_Right, 0, maxX - (client.width - step) + step},
        {GDK_KEY_Left, 0, maxX - (client.width - step)},
        {GDK_KEY_End, 0, 0},  // the last columns, at the left
        {GDK_KEY_Left, 0, 0},
        {GDK_KEY_Home, 0, maxX},
    };
    for (const Step& s : steps) {
        SendKey(frame, s.key, s.state);
        EXPECT_EQ(view.ScrollPosition().x, s.x) << gdk_keyval_name(s.key) << " state " << s.state;
    }
}

TEST_F(Window, PageDownGoesForwardEvenInAWindowShorterThanALine)
{
    TextBodyView& view = ShowLongEntry(m_folder, 0);
    MainWindow& frame = *CurrentWindow();
    int width = 0, height = 0;
    frame.get_size(width, height);
    const int lineSpace = view.ShownSettings().LineSpace;
    view.ShownSettings().LineSpace = 500;  // tall lines, so a small window is shorter than one
    view.ShowEntry(nullptr);
    frame.resize(width, 1);  // as small as the other bars allow
    ASSERT_TRUE(PumpUntil(
        [&] {
            const int step = view.ShownSettings().Styles[StyleKind::Normal].Metrics().height *
                view.ShownSettings().LineSpace / 100;
            return view.ViewSize().height < step;
        },
        3000))
        << "client height " << view.ViewSize().height;
    EXPECT_GE(view.PageStep().height, 1);
    SendKey(frame, GDK_KEY_Page_Down);
    const int after = view.ScrollPosition().y;
    EXPECT_GT(after, 0);
    SendKey(frame, GDK_KEY_Page_Down);
    EXPECT_GT(view.ScrollPosition().y, after);
    view.ShownSettings().LineSpace = lineSpace;
    frame.resize(width, height);
    Pump(100);
}

TEST_F(Window, DraggingMovesThePageWithThePointer)
{
    for (int vertical : {0, 1}) {
        TextBodyView& view = ShowLongEntry(m_folder, vertical);
        Gtk::DrawingArea& area = view.Area();
        const ScrollPoint before = view.ScrollPosition();
        SendButton(area, GDK_BUTTON_PRESS, 200, 200);
        EXPECT_TRUE(view.IsDragging());
        SendButton(area, GDK_MOTION_NOTIFY, 250, 150);
        const ScrollPoint after = view.ScrollPosition();
        // Pointer 50 right and 50 up: the page follows it on each axis it
        // can scroll along.
        const ScrollSize total = view.ContentSize();
        const ScrollSize client = view.ViewSize();
        const int expectX = total.width > client.width ? std::clamp(before.x - 50, 0, total.width - client.width)
                                                       : before.x;
        const int expectY = total.height > client.height ? std::clamp(before.y + 50, 0, total.height - client.height)
                                                         : before.y;
        EXPECT_EQ(after.x, expectX) << "vertical " << vertical;
        EXPECT_EQ(after.y, expectY) << "vertical " << vertical;
        EXPECT_NE(vertical ? after.x : after.y, vertical ? before.x : before.y);
        SendButton(area, GDK_BUTTON_RELEASE, 250, 150);
        EXPECT_FALSE(view.IsDragging());
        SendButton(area, GDK_MOTION_NOTIFY, 300, 300);
        EXPECT_EQ(view.ScrollPosition().x, after.x);
        EXPECT_EQ(view.ScrollPosition().y, after.y);
    }
}

TEST_F(Window, MaximizeCommandsHideAndRestorePanesWithTheSavedWidth)
{
    MainWindow& frame = *CurrentWindow();
    frame.SetTreeColumnWidth(200);
    WaitUntil([&] { return frame.TreeColumnWidth() == 200; });
    const int whole = frame.Splitter().get_allocated_width();
    ASSERT_EQ(frame.TreeColumnWidth(), 200);

    SendKey(frame, GDK_KEY_Left, GDK_CONTROL_MASK);  // text pane takes all
    WaitUntil([&] { return frame.TextColumnWidth() == whole; });
    EXPECT_EQ(frame.TreeColumnWidth(), 0);
    EXPECT_EQ(frame.TextColumnWidth(), whole);
    EXPECT_TRUE(frame.TextView().Area().has_focus());
    SendKey(frame, GDK_KEY_Left, GDK_CONTROL_MASK);  // back
    WaitUntil([&] { return frame.TreeColumnWidth() == 200; });

    SendKey(frame, GDK_KEY_Right, GDK_CONTROL_MASK);  // tree pane takes all
    WaitUntil([&] { return frame.TreeColumnWidth() == whole; });
    EXPECT_EQ(frame.TextColumnWidth(), 0);
    EXPECT_EQ(frame.TreeColumnWidth(), whole);
    EXPECT_TRUE(frame.TreeView().Tree().has_focus());
    SendKey(frame, GDK_KEY_Left, GDK_CONTROL_MASK);  // after Ctrl+Right: tree width 0
    WaitUntil([&] { return frame.TextColumnWidth() == whole; });
    EXPECT_EQ(frame.TreeColumnWidth(), 0);
    EXPECT_EQ(frame.TextColumnWidth(), whole);
    EXPECT_EQ(frame.RestoredTreeWidth(), 200);
    SendKey(frame, GDK_KEY_Right, GDK_CONTROL_MASK);  // text visible: tree to full width
    WaitUntil([&] { return frame.TreeColumnWidth() == whole; });
    SendKey(frame, GDK_KEY_Right, GDK_CONTROL_MASK);  // restore the split
    WaitUntil([&] { return frame.TreeColumnWidth() == 200; });
    EXPECT_GT(frame.TextColumnWidth(), 0);

    // A tree dragged shut is "hidden"; with nothing saved it stays hidden.
    const int saved = frame.RestoredTreeWidth();
    frame.SetRestoredTreeWidth(-1);
    frame.SetTreeColumnWidth(0);
    WaitUntil([&] { return frame.TreeColumnWidth() == 0; });
    frame.MaximizeTextPane();
    Pump(50);  // a negative check: long enough for the width to have changed if it were to
    EXPECT_EQ(frame.TreeColumnWidth(), 0);
    frame.SetRestoredTreeWidth(saved);
    frame.MaximizeTextPane();
    WaitUntil([&] { return frame.TreeColumnWidth() == 200; });
}

TEST_F(Window, NoKeyReachesTheWindowWhileItIsBusy)
{
    TextBodyView& view = ShowLongEntry(m_folder, 0);
    MainWindow& frame = *CurrentWindow();
    TitleNode* selected = frame.TreeView().Tree().SelectedNode();
    frame.SetBusy(true);
    EXPECT_FALSE(frame.get_child()->get_sensitive());
    for (auto [key, state] : {std::pair<guint, guint>{GDK_KEY_space, 0},
                              {GDK_KEY_Return, 0},
                              {GDK_KEY_Down, 0},
                              {GDK_KEY_Page_Down, 0},
                              {GDK_KEY_Down, GDK_CONTROL_MASK},
                              {GDK_KEY_Left, GDK_CONTROL_MASK},
                              {GDK_KEY_b, GDK_CONTROL_MASK}}) {
        SendKey(frame, key, state);
        EXPECT_EQ(view.ScrollPosition().y, 0) << gdk_keyval_name(key);
    }
    EXPECT_EQ(frame.TreeView().Tree().SelectedNode(), selected);
    EXPECT_GT(frame.TreeColumnWidth(), 0);
    EXPECT_EQ(g_beeps, 0);
    frame.SetBusy(false);
    frame.TextView().Area().grab_focus();
    SendKey(frame, GDK_KEY_space);
    EXPECT_GT(view.ScrollPosition().y, 0);
}

TEST_F(Window, WindowSizeAndRecentFilesSurviveARestart)
{
    const std::string a = m_folder.Write("a.etx", SetextText(2, 1));
    const std::string b = m_folder.Write("b.ctt", "Title: Two\n\na.etx; first\n");
    OpenAndLoad(a);
    OpenAndLoad(b);
    MainWindow* frame = CurrentWindow();
    frame->resize(777, 555);
    ASSERT_TRUE(PumpUntil([&] {
        int w = 0, h = 0;
        frame->get_size(w, h);
        return w == 777 && h == 555;
    }));
    frame->close();  // as the user closes the window
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow() == nullptr; }));

    // What the next run reads from the profile.
    WaitUntil([] { return Profile(g_app->UserProfile().Path()).ReadInt("MF", "cx", 0) == 777; });
    Profile profile(g_app->UserProfile().Path());
    EXPECT_EQ(profile.ReadInt("MF", "cx", 0), 777);
    EXPECT_EQ(profile.ReadInt("MF", "cy", 0), 555);
    RecentFileList recent;
    recent.Read(profile);
    ASSERT_GE(recent.Count(), 2);
    EXPECT_EQ(recent.Path(0), b);
    EXPECT_EQ(recent.Path(1), a);

    // A new main window opens at that size and lists the files.
    OpenAndLoad(a);
    ASSERT_NE(CurrentWindow(), nullptr);
    int w = 0, h = 0;
    CurrentWindow()->get_size(w, h);
    EXPECT_EQ(w, 777);
    EXPECT_EQ(h, 555);
    EXPECT_EQ(g_app->RecentFiles().Path(0), a);

    // The File menu lists them, numbered, newest first.
    const auto menuLabels = [] {
        std::vector<std::string> labels;
        for (Gtk::Widget* child : CurrentWindow()->FileMenu().get_children())
            if (auto* item = dynamic_cast<Gtk::MenuItem*>(child);
                item && item->get_visible() && !item->get_label().empty())
                labels.push_back(item->get_label());
        return labels;
    };
    WaitUntil([&] {
        const std::vector<std::string> labels = menuLabels();
        return labels.size() >= 4 && labels[1] == "_1 " + RecentFileList::DisplayName(a);
    });
    const std::vector<std::string> labels = menuLabels();
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(labels.front(), "_Open...");
    EXPECT_EQ(labels[1], "_1 " + RecentFileList::DisplayName(a));
    EXPECT_EQ(labels[2], "_2 " + RecentFileList::DisplayName(b));
    EXPECT_EQ(labels.back(), "E_xit");
}

TEST_F(Window, LockKeyChangeAfterAWindowClosedReachesOnlyTheOpenWindow)
{
    const std::string a = m_folder.Write("a.etx", SetextText(2, 1));
    OpenAndLoad(a);
    const MainWindow* closed = CurrentWindow();
    CurrentWindow()->close();
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow() == nullptr; }));
    Pump(50);  // the closed frame is deleted
    // Asked before another window is made, which may take the same address.
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    EXPECT_EQ(
        g_signal_handler_find(keymap, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, const_cast<MainWindow*>(closed)), 0u)
        << "the keyboard still calls the deleted window";
    OpenAndLoad(a);
    ASSERT_NE(CurrentWindow(), nullptr);
    // Caps Lock pressed: the keyboard tells every window that listens.
    g_signal_emit_by_name(keymap, "state-changed");
    Pump();
    EXPECT_EQ(CurrentWindow()->GetMessageText(), "Ready");
    EXPECT_TRUE(CurrentWindow()->get_visible());
}

// Titles with subheads, the way a tree of a real text looks.
std::string TitlesWithSubheads()
{
    std::string text;
    for (const char* title : {"First", "Second"}) {
        text += std::string(title) + "\n" + std::string(std::strlen(title), '=') + "\nintro\n\n";
        for (const char* sub : {"Alpha", "Beta"})
            text += std::string(sub) + "\n" + std::string(std::strlen(sub), '-') + "\ntext\n\n";
    }
    return text;
}

TEST_F(Window, TitlesOpenAsTheirChildrenArriveAndKeepTheStateTheUserGaveThem)
{
    OpenAndLoad(m_folder.Write("subheads.etx", TitlesWithSubheads()));
    TitleTree& tree = CurrentWindow()->TreeView().Tree();
    TitleNode* top = tree.Model().FirstTopLevel();
    ASSERT_EQ(top->children.size(), 2u);
    TitleNode* first = top->children[0].get();
    TitleNode* second = top->children[1].get();
    EXPECT_TRUE(tree.IsExpanded(top));
    EXPECT_TRUE(tree.IsExpanded(first));
    EXPECT_TRUE(tree.IsExpanded(second));
    // The user closes one title, then the whole group, then opens the group.
    auto collapse = [&](TitleNode* node) {
        GtkTreePath* path = tree.Model().PathOf(node);
        gtk_tree_view_collapse_row(tree.gobj(), path);
        gtk_tree_path_free(path);
    };
    collapse(second);
    collapse(top);
    tree.Expand(top);
    EXPECT_TRUE(tree.IsExpanded(first));
    EXPECT_FALSE(tree.IsExpanded(second));
    // Next title skips the children of the closed one.
    tree.SelectNode(second);
    EXPECT_EQ(tree.NextVisible(second), nullptr);
    EXPECT_EQ(tree.PreviousVisible(second), first->children.back().get());
}

TEST_F(Window, FocusStripMarksThePaneWithTheKeyboardFocus)
{
    OpenAndLoad(m_folder.Write("focus.etx", SetextText(2, 2)));
    MainWindow& frame = *CurrentWindow();
    frame.TreeView().Tree().grab_focus();
    FocusStrip& treeStrip = *static_cast<FocusStrip*>(frame.TreeView().get_children().back());
    EXPECT_TRUE(treeStrip.IsActive());
    EXPECT_FALSE(frame.TextView().FocusMark().IsActive());
    SendKey(frame, GDK_KEY_Tab);  // next pane
    EXPECT_TRUE(frame.TextView().Area().has_focus());
    EXPECT_TRUE(frame.TextView().FocusMark().IsActive());
    EXPECT_FALSE(treeStrip.IsActive());
    SendKey(frame, GDK_KEY_F6, GDK_SHIFT_MASK);  // previous pane
    EXPECT_TRUE(frame.TreeView().Tree().has_focus());
}

TEST_F(Window, EnterEndsMovingTheSplitBarInsteadOfPaging)
{
    TextBodyView& view = ShowLongEntry(m_folder, 0);
    MainWindow& frame = *CurrentWindow();
    frame.activate_action("split");
    ASSERT_TRUE(WaitUntil([&] { return frame.Splitter().has_focus(); }));
    SendKey(frame, GDK_KEY_Return);
    EXPECT_EQ(view.ScrollPosition().y, 0);
    EXPECT_FALSE(frame.Splitter().has_focus());
    frame.TextView().Area().grab_focus();
    SendKey(frame, GDK_KEY_Return);
    EXPECT_GT(view.ScrollPosition().y, 0);
}

// The menu bar is built from the window's actions: labels with mnemonics,
// check items that follow the bars they show, prompts in the status bar.
TEST_F(Window, MenusRunTheWindowsActions)
{
    OpenAndLoad(m_folder.Write("menus.etx", SetextText(1, 1)));
    MainWindow& frame = *CurrentWindow();
    auto items = [](Gtk::MenuShell& shell) {
        std::vector<Gtk::MenuItem*> found;
        for (Gtk::Widget* child : shell.get_children())
            if (auto* item = dynamic_cast<Gtk::MenuItem*>(child); item && !item->get_label().empty())
                found.push_back(item);
        return found;
    };
    Gtk::MenuBar* bar = nullptr;
    std::vector<Gtk::Widget*> pending{&frame};
    while (!bar && !pending.empty()) {  // the window's own menu bar
        Gtk::Widget* widget = pending.back();
        pending.pop_back();
        bar = dynamic_cast<Gtk::MenuBar*>(widget);
        if (auto* container = dynamic_cast<Gtk::Container*>(widget))
            for (Gtk::Widget* child : container->get_children())
                pending.push_back(child);
    }
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> titles;
    for (Gtk::MenuItem* item : items(*bar))
        titles.push_back(item->get_label());
    EXPECT_EQ(titles, (std::vector<std::string>{"_File", "_Edit", "_Option", "_View", "_Bookmarks", "_Help"}));

    Gtk::Menu& view = *items(*bar)[3]->get_submenu();
    auto viewItems = items(view);
    ASSERT_EQ(viewItems.size(), 14u);
    EXPECT_EQ(viewItems[0]->get_label(), "_Toolbar");
    EXPECT_EQ(viewItems[3]->get_label(), "_Encoding");
    EXPECT_EQ(viewItems[4]->get_label(), "Text _Format");
    // Two radio items of a choice, and which of them is chosen: the
    // stored one (scroll, as the tests' profile has it; horizontal).
    struct Choice {
        int first;
        const char* labels[2];
        bool firstChosen;
    };
    const Choice choices[] = {
        {5, {"_Pages", "_Scroll"}, false},
        {10, {"_Vertical", "_Horizontal"}, frame.TextView().StoredSettings().Vertical != 0},
    };
    for (const Choice& choice : choices) {
        auto* first = dynamic_cast<Gtk::CheckMenuItem*>(viewItems[choice.first]);
        auto* second = dynamic_cast<Gtk::CheckMenuItem*>(viewItems[choice.first + 1]);
        ASSERT_TRUE(first && second) << choice.labels[0];
        EXPECT_EQ(first->get_label(), choice.labels[0]);
        EXPECT_EQ(second->get_label(), choice.labels[1]);
        EXPECT_TRUE(first->get_draw_as_radio());
        EXPECT_EQ(first->get_active(), choice.firstChosen) << choice.labels[0];
        EXPECT_NE(second->get_active(), first->get_active()) << choice.labels[0];
    }
    EXPECT_EQ(viewItems[7]->get_label(), "Zoom _In");
    EXPECT_EQ(viewItems[12]->get_label(), "_Theme");
    EXPECT_EQ(items(*viewItems[12]->get_submenu()).size(), 3u);  // light, sepia, dark
    EXPECT_EQ(viewItems[13]->get_label(), "_Full Screen");
    EXPECT_EQ(items(*viewItems[3]->get_submenu()).size(), 5u);  // Automatic and four encodings
    EXPECT_EQ(items(*viewItems[4]->get_submenu()).size(), 3u);
    auto* toolbar = dynamic_cast<Gtk::CheckMenuItem*>(viewItems[0]);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->get_active());
    viewItems[0]->activate();
    WaitUntil([&] { return !toolbar->get_active(); });
    frame.activate_action("show-toolbar");  // the action and the item agree
    WaitUntil([&] { return toolbar->get_active(); });

    Gtk::MenuItem* open = items(frame.FileMenu()).front();
    EXPECT_EQ(open->get_label(), "_Open...");
    open->select();
    EXPECT_EQ(frame.GetMessageText(), "Open an existing document");
    open->deselect();
    EXPECT_EQ(frame.GetMessageText(), "Ready");
    // A reader has nothing to save: Exit says what it keeps.
    Gtk::MenuItem* quit = items(frame.FileMenu()).back();
    EXPECT_EQ(quit->get_label(), "E_xit");
    quit->select();
    EXPECT_EQ(frame.GetMessageText(), "Close the window and quit; the place you are reading is kept");
    quit->deselect();
    EXPECT_EQ(g_app->get_accels_for_action("win.open"), std::vector<Glib::ustring>{"<Primary>o"});  // Ctrl+O
    EXPECT_EQ(g_app->get_accels_for_action("win.quit"), std::vector<Glib::ustring>{"<Primary>q"});  // Ctrl+Q

    // F1 opens GTK's shortcuts window, which lists every key of the window.
    SendKey(frame, GDK_KEY_F1);
    ASSERT_TRUE(PumpUntil([&] { return frame.ShortcutsWindow() && frame.ShortcutsWindow()->get_visible(); }));
    std::vector<std::string> listed;
    std::vector<GtkWidget*> walk{GTK_WIDGET(frame.ShortcutsWindow()->gobj())};
    while (!walk.empty()) {
        GtkWidget* widget = walk.back();
        walk.pop_back();
        if (GTK_IS_SHORTCUTS_SHORTCUT(widget)) {
            gchar* keys = nullptr;
            g_object_get(widget, "accelerator", &keys, nullptr);
            listed.push_back(keys ? keys : "");
            g_free(keys);
        }
        if (GTK_IS_CONTAINER(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* c = children; c; c = c->next)
                walk.push_back(GTK_WIDGET(c->data));
            g_list_free(children);
        }
    }
    for (const char* keys : {"<Control>o", "<Control>q", "F1", "space", "<Control>b", "<Control>m", "F6"})
        EXPECT_NE(std::find_if(listed.begin(), listed.end(),
                               [&](const std::string& l) { return l.find(keys) != std::string::npos; }),
                  listed.end())
            << keys;
    // Every key of every window action is listed, and the keys the text
    // pane handles itself.
    std::set<std::pair<guint, guint>> shown;
    for (const std::string& line : listed) {
        std::istringstream keys(line);
        for (std::string key; keys >> key;) {
            guint keyval = 0;
            GdkModifierType mods{};
            gtk_accelerator_parse(key.c_str(), &keyval, &mods);
            EXPECT_NE(keyval, 0u) << key;
            shown.insert({keyval, mods});
        }
    }
    for (const Glib::ustring& action : frame.list_actions())
        for (const Glib::ustring& accel : g_app->get_accels_for_action("win." + action)) {
            guint keyval = 0;
            GdkModifierType mods{};
            gtk_accelerator_parse(accel.c_str(), &keyval, &mods);
            EXPECT_TRUE(shown.count({keyval, mods})) << accel << " of " << action;
        }
    for (guint key : {GDK_KEY_Page_Down, GDK_KEY_Page_Up, GDK_KEY_Home, GDK_KEY_End, GDK_KEY_Left, GDK_KEY_Down})
        EXPECT_TRUE(shown.count({key, 0u})) << gdk_keyval_name(key);
    frame.ShortcutsWindow()->hide();
}

TEST_F(Window, ClosingWhileATextLoadsStopsTheLoaderFirst)
{
    // By the window's close button, by File > Exit and by Ctrl+Q: queued
    // insertions and a scheduled idle call once still pointed into the freed
    // document. Through a pipe whose writer the test holds, so the load is
    // surely still going on when the window closes, however fast the parser is.
    for (const char* way : {"close", "exit", "ctrl+q"}) {
        HeldPipe pipe(m_folder, std::string("closing-by-") + way + ".etx");
        ASSERT_TRUE(pipe.IsOpen());
        pipe.Feed(SetextText(300000, 0, "Big"));
        ASSERT_TRUE(StartAsStandardInput(pipe.Path()));
        ASSERT_TRUE(PumpUntil([&] {
            pipe.Feed();
            return CurrentWindow()->TreeView().Model().Count() > 10;
        }));
        EXPECT_TRUE(Document()->m_loader.IsRunning());
        const gint64 closed = g_get_monotonic_time();
        if (way == std::string("exit"))
            CurrentWindow()->activate_action("quit");
        else if (way == std::string("ctrl+q"))
            PutKey(*CurrentWindow(), GDK_KEY_q, GDK_CONTROL_MASK);
        else
            CurrentWindow()->close();
        ASSERT_TRUE(PumpUntil([] { return CurrentWindow() == nullptr; }, 5000)) << way;
        std::printf("%s during a load: the window went after %lld ms\n", way,
                    static_cast<long long>((g_get_monotonic_time() - closed) / 1000));
        Pump(50);  // the frame and its views are deleted now, without a crash
        EXPECT_EQ(g_app->CurrentWindow(), nullptr);
    }
}

TEST_F(Window, AnOpenTextRewrittenInPlaceNeverCrashesTheWindowAndReloadKeepsThePlace)
{
    // Mapped (it is large), read up to the end, then rewritten shorter in
    // place, as `iconv ... > file` does: the old last entries now lie past
    // the file's end. Showing one of them once raised SIGBUS.
    const std::string path = m_folder.Write("rewritten.etx", SetextText(2000, 60));
    OpenAndLoad(path);
    MainWindow& frame = *CurrentWindow();
    ASSERT_FALSE(frame.ChangeBar().get_visible());
    {
        const int file = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(file, 0);
        const std::string shorter = SetextText(20, 60);
        ASSERT_EQ(::write(file, shorter.data(), shorter.size()), static_cast<ssize_t>(shorter.size()));
        ::close(file);
    }
    TitleTree& tree = frame.TreeView().Tree();
    tree.SelectNode(TreeItem(1900));
    WaitUntil([] { return ShownSerial() == 1900; });
    frame.TextView().Area().grab_focus();
    SendKey(frame, GDK_KEY_Down, GDK_CONTROL_MASK);
    Pump(20);  // the entry past the end is read and drawn: a crash would come now
    ASSERT_NE(frame.TextView().ShownEntry(), nullptr);
    // The bar tells of the change and offers Reload.
    ASSERT_TRUE(PumpUntil([&] { return frame.ChangeBar().get_visible(); }, 5000));

    // An entry that still exists is shown again at the same place.
    tree.SelectNode(TreeItem(5));
    WaitUntil([&] { return ShownSerial() == 5 && frame.TextView().IsLaidOut(); });
    frame.TextView().ScrollToPoint(0, 120);
    WaitUntil([] { return ScrollY() == 120; });
    ASSERT_EQ(frame.TextView().ScrollPosition().y, 120);
    frame.ChangeBar().response(Gtk::RESPONSE_ACCEPT);
    ASSERT_TRUE(PumpUntil([] { return Loaded(*g_app.get()) && !g_app->Return().IsWaiting(); }));
    WaitUntil([] { return ShownSerial() == 5 && ScrollY() == 120; });
    EXPECT_FALSE(frame.ChangeBar().get_visible());
    EXPECT_EQ(Document()->m_contents.Count(), 21);  // "(No Contents)" and the 20 titles
    ASSERT_NE(frame.TextView().ShownEntry(), nullptr);
    EXPECT_EQ(frame.TextView().ShownEntry()->m_serial, 5);
    EXPECT_EQ(frame.TextView().ScrollPosition().y, 120);
    // Watched again: a second change is told too.
    std::ofstream(path, std::ios::app) << "more\n";
    EXPECT_TRUE(PumpUntil([&] { return frame.ChangeBar().get_visible(); }, 5000));
    frame.ChangeBar().hide();
}

TEST_F(Window, PointerTurnsIntoTheHandOverHotTextAndIntoTheDragCursorWhileDragging)
{
    OpenAndLoad(m_folder.Write("hot.etx", "Hot\n===\n\nRead the site_ now.\n\n.. _site http://x.example/\n"));
    TitleTree& tree = CurrentWindow()->TreeView().Tree();
    tree.SelectNode(tree.Model().FirstTopLevel()->children.front().get());
    TextBodyView& view = CurrentWindow()->TextView();
    WaitUntil([&] { return view.ShownEntry() && view.IsLaidOut(); });
    const LayoutLine* hot = nullptr;
    for (const LayoutLine& line : view.Layout().Lines())
        if (!line.Links().empty())
            hot = &line;
    ASSERT_NE(hot, nullptr);
    const LinkSpan& span = hot->Links().front();
    const int x = view.ShownSettings().Left + (span.Begin + span.End) / 2;
    const int y = hot->Position + 2;
    Gtk::DrawingArea& area = view.Area();
    auto cursor = [&] { return area.get_window()->get_cursor(); };
    SendButton(area, GDK_MOTION_NOTIFY, x, y);
    EXPECT_EQ(cursor(), Cursors::Link());
    SendButton(area, GDK_MOTION_NOTIFY, x, y + 200);
    EXPECT_EQ(cursor(), Cursors::Arrow());
    SendButton(area, GDK_BUTTON_PRESS, x, y + 200);
    SendButton(area, GDK_MOTION_NOTIFY, x + 5, y + 190);
    EXPECT_EQ(cursor(), Cursors::Drag());
    SendButton(area, GDK_BUTTON_RELEASE, x + 5, y + 190);
    EXPECT_EQ(cursor(), Cursors::Arrow());
    EXPECT_TRUE(Cursors::Link() && Cursors::Drag() && Cursors::Link() != Cursors::Arrow());
}

TEST_F(Window, DroppedFilesOpenTheLastLocalOne)
{
    EXPECT_EQ(
        MainWindow::DroppedFilePath({"file:///tmp/a.etx", "http://example.invalid/b.etx", "file:///tmp/c%20d.ctt"}),
        "/tmp/c d.ctt");
    EXPECT_EQ(MainWindow::DroppedFilePath({"http://example.invalid/b.etx"}), "");
}

// Twenty lines naming one picture: the document decodes it once and every
// line shows that one copy.
TEST_F(Window, APictureNamedOnManyLinesIsDecodedOnceForTheDocument)
{
    const std::string picture = std::string(ORVEX_FIXTURES) + "/layout/dot.bmp";
    std::string text = "Pictures\n========\n";
    for (int n = 0; n < 20; ++n)
        text += Utf8ToCp932("※ファイル参照 ") + picture + "\n";
    OpenAndLoad(m_folder.Write("pictures.etx", text));
    TitleTree& tree = CurrentWindow()->TreeView().Tree();
    tree.SelectNode(tree.Model().FirstTopLevel()->children.front().get());
    TextBodyView& view = CurrentWindow()->TextView();
    ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }, 5000));
    std::vector<const LineImage*> shown;
    for (const LayoutLine& line : view.Layout().Lines())
        if (line.Began == LineBegan::Image)
            shown.push_back(line.Image().get());
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_NE(shown.front(), nullptr);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), shown.front()), 20);
    PictureCache one;
    PictureFault fault = PictureFault::Damaged;
    ASSERT_TRUE(one.Find(picture, fault));
    EXPECT_EQ(view.Pictures().UsedBytes(), one.UsedBytes());
    Pump(20);  // a negative check: a message would come after the layout
    EXPECT_TRUE(g_messages.empty());
}

// Picture messages wait for the main loop, after the layout; laying the
// page out again before they are shown tells each picture once.
TEST(PictureFaultNoticeTest, TellsFromTheMainLoopAndALaterLayoutTakesThePlaceOfTheFirst)
{
    g_messages.clear();
    Gtk::Label widget;
    struct Case {
        std::vector<std::vector<std::string>> layouts;  // each layout's messages, told in turn before the loop
        std::vector<std::string> shown;
    } cases[] = {
        {{{"a.png", "b.png"}}, {"a.png", "b.png"}},
        {{{"a.png"}, {"a.png"}}, {"a.png"}},
        {{{"a.png"}, {}}, {"a.png"}},  // a layout with nothing to tell keeps the pending ones
    };
    for (const Case& c : cases) {
        PictureFaultNotice notice;
        for (const auto& layout : c.layouts) {
            notice.Clear();
            for (const std::string& message : layout)
                notice.Add(message);
            notice.Tell(widget);
        }
        EXPECT_TRUE(g_messages.empty()) << "not inside the layout";
        Pump(20);
        EXPECT_EQ(g_messages, c.shown);
        EXPECT_FALSE(notice.IsPending());
        g_messages.clear();
    }
    // Collected but not told, or gone before the loop came round: nothing.
    {
        PictureFaultNotice notice;
        notice.Add("lost.png");
        notice.Clear();
        notice.Tell(widget);
        PictureFaultNotice gone;
        gone.Add("gone.png");
        gone.Tell(widget);
    }
    Pump(20);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Window, MissingPictureIsReportedInAMessageBoxAfterTheLayout)
{
    const std::string reference = Utf8ToCp932("※ファイル参照 missing.bmp\n");
    OpenAndLoad(m_folder.Write("picture.etx", "Pictures\n========\n" + reference + "after\n"));
    TitleTree& tree = CurrentWindow()->TreeView().Tree();
    tree.SelectNode(tree.Model().FirstTopLevel()->children.front().get());
    // The document opened on this entry already: lay it out once more.
    WaitUntil([] {
        return CurrentWindow()->TextView().ShownEntry() && CurrentWindow()->TextView().IsLaidOut() &&
            !g_messages.empty();
    });
    g_messages.clear();
    CurrentWindow()->TextView().ShowEntry(nullptr);
    EXPECT_TRUE(g_messages.empty());  // not from inside the layout
    ASSERT_TRUE(PumpUntil([] { return !g_messages.empty(); }, 2000));
    EXPECT_NE(g_messages.front().find("missing.bmp"), std::string::npos) << g_messages.front();
}

TEST_F(Window, SizesTheWindowSystemCannotMakeGiveTheDefaultSize)
{
    const std::string a = m_folder.Write("sized.etx", SetextText(1, 1));
    OpenAndLoad(a);
    CurrentWindow()->close();
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow() == nullptr; }));
    Pump(20);  // the closed frame is deleted, and its size saved, before the size below is written
    g_app->UserProfile().WriteInt("MF", "cx", 100000);
    g_app->UserProfile().WriteInt("MF", "cy", -7);
    OpenAndLoad(a);
    int w = 0, h = 0;
    CurrentWindow()->get_size(w, h);
    EXPECT_GT(w, 100);
    EXPECT_LT(w, 5000);
    EXPECT_GT(h, 100);
    EXPECT_LT(h, 5000);
}

// A settings file that cannot be read (here it turns into one while the
// window is open): saves are refused, the file stays as it is, and the
// window says so once.
TEST_F(Window, SettingsThatCannotBeReadAreToldOnceAndNeverWrittenOver)
{
    Profile& profile = g_app->UserProfile();
    auto read = [&] {
        std::ifstream in(profile.Path(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    };
    const std::string good = read();
    const std::string bad("[MF]\ncx=640\n\0\1binary", 20);
    std::ofstream(profile.Path(), std::ios::binary) << bad;
    profile.Reload();
    EXPECT_FALSE(profile.WriteInt("MF", "cx", 321));
    ASSERT_TRUE(PumpUntil([] { return !g_messages.empty(); }, 2000));
    EXPECT_FALSE(profile.WriteInt("MF", "cy", 123));
    Pump(50);  // a negative check: a second message would have come by now
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages.front().find("could not be read"), std::string::npos) << g_messages.front();
    EXPECT_NE(g_messages.front().find("not saved this time"), std::string::npos) << g_messages.front();
    EXPECT_EQ(read(), bad);
    std::ofstream(profile.Path(), std::ios::binary) << good;
    profile.Reload();
}

// A file of the recent list that is gone: a message says why, the shown
// document stays as it was, and it opens again from the list later.
TEST_F(Window, FailedOpenFromTheRecentListKeepsTheShownDocumentWhichOpensAgain)
{
    const std::string gone = m_folder.Write("gone.etx", SetextText(1, 1));
    const std::string other = m_folder.Write("other.etx", SetextText(1, 1, "Other"));
    const std::string kept = m_folder.Write("kept.etx", SetextText(3, 2, "Kept"));
    OpenAndLoad(gone);
    OpenAndLoad(other);
    OpenAndLoad(kept);  // the list: kept, other, gone
    ASSERT_EQ(g_app->RecentFiles().Path(2), gone);
    ASSERT_EQ(std::remove(gone.c_str()), 0);
    const int items = CurrentWindow()->TreeView().Model().Count();
    const ContentsEntry* shown = CurrentWindow()->TextView().ShownEntry();
    ASSERT_NE(shown, nullptr);
    const int listed = g_app->RecentFiles().Count();

    g_app->OpenRecentFile(2);
    Pump(20);  // a negative check: the shown document would have been let go by now
    EXPECT_EQ(g_messages, std::vector<std::string>{"cannot open " + gone + ": No such file or directory"});
    EXPECT_EQ(Document()->Path(), kept);
    EXPECT_EQ(CurrentWindow()->get_title(), "kept.etx - Orvex");
    EXPECT_EQ(CurrentWindow()->TreeView().Model().Count(), items);
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry(), shown);
    EXPECT_EQ(Document()->m_contents.FindBySerial(shown->m_serial), shown);
    EXPECT_EQ(g_app->RecentFiles().Count(), listed - 1);  // the gone file left the list
    EXPECT_EQ(g_app->RecentFiles().Path(1), other);

    g_app->OpenRecentFile(1);  // other
    ASSERT_TRUE(PumpUntil([] { return Loaded(*g_app.get()); }));
    EXPECT_EQ(Document()->Path(), other);
    g_app->OpenRecentFile(1);  // kept, now second
    ASSERT_TRUE(PumpUntil([] { return Loaded(*g_app.get()); }));
    EXPECT_EQ(Document()->Path(), kept);
    EXPECT_EQ(CurrentWindow()->TreeView().Model().Count(), items);
    EXPECT_EQ(g_messages.size(), 1u);
}

TEST_F(Window, MessagesNameAFileWithAnyCharactersIntact)
{
    const std::string name = "Dvo\u0159\u00e1k-\U00020BB7.etx";  // Dvořák-𠮷.etx
    const std::string empty = m_folder.Write(name, "");
    EXPECT_FALSE(g_app->Open(empty));
    EXPECT_EQ(g_messages, std::vector<std::string>{empty + " is empty"});
}

// The title bar and the recent-file menu show a file's name with any
// characters; bytes that are not UTF-8 show as U+FFFD, the rest intact.
TEST_F(Window, TitleAndRecentFileMenuShowAFileNameWithAnyCharactersIntact)
{
    struct Case {
        const char* name;   // as stored in the file system
        const char* shown;  // as the window shows it
    } cases[] = {
        {"Dvo\u0159\u00e1k-\U00020BB7.etx", "Dvo\u0159\u00e1k-\U00020BB7.etx"},  // Dvořák-𠮷.etx
        {"bad-\xff\xfe-name.etx", "bad-\uFFFD\uFFFD-name.etx"},
    };
    for (const Case& c : cases) {
        const std::string path = m_folder.Write(c.name, SetextText(1, 1));
        OpenAndLoad(path);
        EXPECT_EQ(CurrentWindow()->get_title(), std::string(c.shown) + " - Orvex");
        ASSERT_TRUE(
            PumpUntil([&] { return g_app->RecentFiles().Count() > 0 && g_app->RecentFiles().Path(0) == path; }));
        std::string newest;
        ASSERT_TRUE(PumpUntil([&] {
            for (Gtk::Widget* child : CurrentWindow()->FileMenu().get_children())
                if (auto* item = dynamic_cast<Gtk::MenuItem*>(child); item && item->get_label().rfind("_1 ", 0) == 0)
                    newest = item->get_label();
            return newest.find(c.shown) != std::string::npos;
        })) << newest;
    }
    // The settings keep the path as the file system names it.
    EXPECT_EQ(g_app->UserProfile().ReadPath("Recent File List", "File2", ""), m_folder.Path() + "/" + cases[0].name);
}

// A named pipe handed to the reader (dropped, or from another program) is
// refused at once: the open does not wait for a writer, and the shown text
// and tree stay.
TEST_F(Window, ANamedPipeIsRefusedAndTheShownDocumentStays)
{
    const std::string kept = m_folder.Write("kept.etx", SetextText(3, 2, "Kept"));
    OpenAndLoad(kept);
    const int items = CurrentWindow()->TreeView().Model().Count();
    const ContentsEntry* shown = CurrentWindow()->TextView().ShownEntry();
    ASSERT_NE(shown, nullptr);
    HeldPipe pipe(m_folder, "pipe.etx");
    ASSERT_TRUE(pipe.IsOpen());
    pipe.Feed(SetextText(2, 2, "Piped"));
    EXPECT_FALSE(g_app->Open(pipe.Path()));
    Pump(20);  // a negative check: the shown document would have been let go by now
    EXPECT_EQ(
        g_messages,
        std::vector<std::string>{pipe.Path() + " is a named pipe: a pipe is read only as standard input (stdin:)"});
    EXPECT_FALSE(Document()->m_loader.IsRunning());
    EXPECT_EQ(Document()->Path(), kept);
    EXPECT_EQ(CurrentWindow()->get_title(), "kept.etx - Orvex");
    EXPECT_EQ(CurrentWindow()->TreeView().Model().Count(), items);
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry(), shown);
    EXPECT_EQ(Document()->m_contents.FindBySerial(shown->m_serial), shown);
}

// The message boxes on screen, in the order GTK lists them.
std::vector<Gtk::MessageDialog*> ShownMessageBoxes()
{
    std::vector<Gtk::MessageDialog*> boxes;
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* box = dynamic_cast<Gtk::MessageDialog*>(window); box && box->get_visible())
            boxes.push_back(box);
    return boxes;
}

TEST_F(Window, DialogsAnswerThroughTheirResponseSignalWithoutANestedLoop)
{
    // Each call returns with its dialog up; the answer comes through the
    // signal, as a user's click gives it.
    CurrentWindow()->activate_action("about");
    Gtk::Dialog* about = AboutDialog();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->get_visible());
    EXPECT_TRUE(about->get_modal());
    CurrentWindow()->activate_action("about");  // brought forward, not a second box
    EXPECT_EQ(AboutDialog(), about);
    about->response(Gtk::RESPONSE_OK);
    EXPECT_EQ(AboutDialog(), nullptr);
    Pump(20);  // the box is gone from the screen before the next one comes

    const std::string path = m_folder.Write("chosen.etx", SetextText(2, 2, "Chosen"));
    g_app->ShowOpenDialog();
    Gtk::FileChooserDialog* open = g_app->OpenDialog();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->get_visible());
    ASSERT_TRUE(open->set_filename(path));
    ASSERT_TRUE(PumpUntil([&] { return open->get_filename() == path; }));
    open->response(Gtk::RESPONSE_ACCEPT);
    EXPECT_EQ(g_app->OpenDialog(), nullptr);
    ASSERT_TRUE(PumpUntil([] { return Loaded(*g_app.get()); }));
    EXPECT_EQ(Document()->Path(), path);

    // Real message boxes come one at a time, in order.
    SetMessageBoxHook({});
    ShowMessageBox("first \u00e9", CurrentWindow());
    ShowMessageBox("second", CurrentWindow());
    std::vector<Gtk::MessageDialog*> boxes = ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->property_text().get_value(), "first \u00e9");
    EXPECT_TRUE(boxes[0]->get_modal());
    EXPECT_EQ(boxes[0]->get_transient_for(), CurrentWindow());
    boxes[0]->response(Gtk::RESPONSE_OK);
    ASSERT_TRUE(PumpUntil([] {
        const auto shown = ShownMessageBoxes();
        return shown.size() == 1 && shown[0]->property_text().get_value() == "second";
    }));
    ShownMessageBoxes()[0]->response(Gtk::RESPONSE_OK);
    ASSERT_TRUE(PumpUntil([] { return ShownMessageBoxes().empty(); }));
    SetMessageBoxHook([](const std::string& text) { g_messages.push_back(text); });
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Window, StandardInputIsNeverARecentFile)
{
    const int before = g_app->RecentFiles().Count();
    g_app->AddToRecentFileList("/some/folder/stdin:");
    EXPECT_EQ(g_app->RecentFiles().Count(), before);
}

}  // namespace
}  // namespace orvex::test

// Started as with two file names; the first test looks at the result.
int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::TooManyFiles);
}
