// Full screen under a real window manager: F11 makes the window cover the
// whole screen, Esc gives it back its size, and the text pane fits both.
// A bare X server makes no window full screen, so this test starts a small
// window manager (openbox) on the display before the application, and stops
// it when the tests are over.
#include "GuiTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::test {
namespace {

// Whether a window manager that follows the desktop conventions runs on
// the display: it names its check window on the root window.
bool ManagerRuns()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
        type == XA_WINDOW && items == 1;
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return found;
}

// The window manager this test started; 0 when none.
pid_t g_manager = 0;

// Starts openbox on the display and waits until it manages it. The manager
// ends with this process even if the process is killed.
bool StartManager()
{
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        // Its notes (no menu file and the like) are not the test's output.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    g_manager = child;
    for (int i = 0; i < 500; ++i) {
        if (ManagerRuns())
            return true;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            g_manager = 0;
            return false;
        }
        usleep(10000);
    }
    return false;
}

void StopManager()
{
    if (g_manager <= 0)
        return;
    kill(g_manager, SIGTERM);
    int status = 0;
    waitpid(g_manager, &status, 0);
    g_manager = 0;
}

Gdk::Rectangle Screen(MainWindow& frame)
{
    Gdk::Rectangle area;
    frame.get_display()->get_monitor_at_window(frame.get_window())->get_geometry(area);
    return area;
}

// The window's place and size on the screen, without the manager's frame.
Gdk::Rectangle Placed(MainWindow& frame)
{
    int x = 0, y = 0;
    frame.get_window()->get_origin(x, y);
    return {x, y, frame.get_window()->get_width(), frame.get_window()->get_height()};
}

bool IsFullScreen(MainWindow& frame)
{
    return (frame.get_window()->get_state() & Gdk::WINDOW_STATE_FULLSCREEN) != 0;
}

// Opens a text of `titles` entries with `lines` lines each in a 700×500
// window smaller than the screen, once the manager has placed it.
MainWindow& OpenInSmallWindow(TempFolder& folder, const char* name, int lines, const char* title)
{
    OpenAndLoad(folder.Write(name, SetextText(1, lines, title)));
    MainWindow& frame = *CurrentWindow();
    frame.resize(700, 500);
    EXPECT_TRUE(PumpUntil([&] { return Placed(frame).get_width() == 700 && Placed(frame).get_height() == 500; }));
    // The manager may place and size the window more than once: the tests
    // read the pane's size once that has settled.
    Pump(100);
    return frame;
}

TEST(FullScreen, F11CoversTheScreenAndEscapeGivesTheSizeBack)
{
    ASSERT_GT(g_manager, 0) << "no window manager runs";
    TempFolder folder;
    MainWindow& frame = OpenInSmallWindow(folder, "screen.etx", 200, "Screen");
    ASSERT_FALSE(HasFailure());
    const Gdk::Rectangle before = Placed(frame);
    const Gdk::Rectangle screen = Screen(frame);
    ASSERT_LT(before.get_width(), screen.get_width());
    TextBodyView& view = frame.TextView();
    const int paneBefore = view.ViewSize().width;

    auto fullScreen = [&] { return IsFullScreen(frame); };
    auto covers = [&] {
        const Gdk::Rectangle now = Placed(frame);
        return now.get_x() == screen.get_x() && now.get_y() == screen.get_y() &&
            now.get_width() == screen.get_width() && now.get_height() == screen.get_height();
    };
    ASSERT_FALSE(fullScreen());
    SendKey(frame, GDK_KEY_F11);
    ASSERT_TRUE(PumpUntil([&] { return fullScreen() && covers(); }, 5000))
        << Placed(frame).get_x() << "," << Placed(frame).get_y() << " " << Placed(frame).get_width() << "x"
        << Placed(frame).get_height() << " on a screen of " << screen.get_width() << "x" << screen.get_height();
    // The pane grew with the window.
    WaitUntil([&] { return view.ViewSize().width > paneBefore; });
    // The page alone: no menu, toolbar, tree or status bar.
    auto shown = [&](GType type) {
        for (GtkWidget* widget : WidgetsOf(frame))
            if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type) && gtk_widget_is_visible(widget))
                return true;
        return false;
    };
    EXPECT_FALSE(shown(GTK_TYPE_MENU_BAR));
    EXPECT_FALSE(shown(GTK_TYPE_TOOLBAR));
    EXPECT_FALSE(shown(GTK_TYPE_TREE_VIEW));
    EXPECT_FALSE(frame.StatusBar().is_visible());
    EXPECT_TRUE(view.Area().is_visible());
    WaitUntil([&] { return view.get_allocated_width() == screen.get_width(); });
    EXPECT_EQ(view.get_allocated_width(), screen.get_width());
    EXPECT_EQ(view.get_allocated_height(), screen.get_height());

    // Esc leaves full screen: the window has its size again.
    SendKey(frame, GDK_KEY_Escape);
    ASSERT_TRUE(PumpUntil(
        [&] {
            const Gdk::Rectangle now = Placed(frame);
            return !fullScreen() && now.get_width() == before.get_width() && now.get_height() == before.get_height();
        },
        5000))
        << Placed(frame).get_width() << "x" << Placed(frame).get_height();
    WaitUntil([&] { return view.ViewSize().width == paneBefore; });
    EXPECT_EQ(view.ViewSize().width, paneBefore);
    // Everything is back as it was.
    EXPECT_TRUE(shown(GTK_TYPE_MENU_BAR));
    EXPECT_TRUE(shown(GTK_TYPE_TOOLBAR));
    EXPECT_TRUE(shown(GTK_TYPE_TREE_VIEW));
    EXPECT_TRUE(frame.StatusBar().is_visible());

    // Esc outside full screen leaves the window as it is.
    SendKey(frame, GDK_KEY_Escape);
    Pump(200);  // a negative check: the manager would have changed the window by now
    EXPECT_FALSE(fullScreen());
    EXPECT_EQ(Placed(frame).get_width(), before.get_width());
}

// Moves the display's pointer to (x, y) on the screen: the X server sends
// the motion to whichever window is under it, as a mouse does.
void MovePointer(MainWindow& frame, int x, int y)
{
    Display* display = gdk_x11_display_get_xdisplay(frame.get_display()->gobj());
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XFlush(display);
}

// In full screen the pointer at the top edge brings the toolbar over the
// page and moving below it sends it away; the page under it keeps its
// size and place all the while, and Esc gives the toolbar back its place
// under the menu bar. A toolbar hidden with View ▸ Toolbar stays hidden.
TEST(FullScreen, PointerAtTheTopShowsTheToolbarOverThePage)
{
    ASSERT_GT(g_manager, 0) << "no window manager runs";
    TempFolder folder;
    MainWindow& frame = OpenInSmallWindow(folder, "toolbar.etx", 200, "Toolbar");
    ASSERT_FALSE(HasFailure());
    TextBodyView& view = frame.TextView();
    FullScreenToolbar& bar = frame.FullScreenBar();
    Gtk::Revealer& revealer = bar.Revealer();
    Gtk::Widget* toolbar = nullptr;
    for (GtkWidget* widget : WidgetsOf(frame))
        if (GTK_IS_TOOLBAR(widget))
            toolbar = Glib::wrap(widget);
    ASSERT_TRUE(toolbar);
    auto* home = dynamic_cast<Gtk::Box*>(toolbar->get_parent());
    ASSERT_TRUE(home);
    const int homePosition = home->child_property_position(*toolbar).get_value();
    const Gdk::Rectangle screen = Screen(frame);
    auto fullScreen = [&] { return IsFullScreen(frame); };
    const int x = screen.get_x() + screen.get_width() / 2;

    SendKey(frame, GDK_KEY_F11);
    ASSERT_TRUE(PumpUntil([&] { return fullScreen() && view.get_allocated_height() == screen.get_height(); }, 5000));
    Pump(300);  // the page settles at its full-screen size
    ASSERT_TRUE(bar.Started());
    EXPECT_FALSE(toolbar->is_visible());
    const Gtk::Allocation page = view.Area().get_allocation();
    const ScrollPoint scroll = view.ScrollPosition();
    const TextBodyView::PageReadout readout = view.Readout();
    auto pageUnmoved = [&] {
        const Gtk::Allocation now = view.Area().get_allocation();
        EXPECT_EQ(now.get_y(), page.get_y());
        EXPECT_EQ(now.get_height(), page.get_height());
        EXPECT_EQ(now.get_width(), page.get_width());
        EXPECT_EQ(view.ScrollPosition().x, scroll.x);
        EXPECT_EQ(view.ScrollPosition().y, scroll.y);
        EXPECT_EQ(view.Readout(), readout);
    };

    // Pointer positions from the top of the screen, and whether the toolbar
    // shows once the pointer has been there: below the edge it does not
    // come; within its height it stays; below it, it goes. The very top
    // row is the window manager's (openbox keeps a strip there): the
    // pointer crossing into it shows the toolbar too.
    struct Step {
        int y;
        bool shown;
    } steps[] = {
        {200, false}, {FullScreenToolbar::kEdge, false}, {0, true}, {10, true}, {300, false}, {1, true}, {400, false},
    };
    for (const Step& step : steps) {
        MovePointer(frame, x, screen.get_y() + step.y);
        if (step.shown) {
            ASSERT_TRUE(PumpUntil([&] { return revealer.get_child_revealed(); }, 3000)) << step.y;
            // Over the top of the page, the whole width, drawn.
            const Gtk::Allocation placed = toolbar->get_allocation();
            int top = -1, left = -1;
            toolbar->translate_coordinates(frame, 0, 0, left, top);
            EXPECT_EQ(top, 0) << step.y;
            EXPECT_EQ(left, 0) << step.y;
            EXPECT_EQ(placed.get_width(), screen.get_width()) << step.y;
            EXPECT_GT(placed.get_height(), FullScreenToolbar::kEdge) << step.y;
            EXPECT_TRUE(toolbar->is_visible() && toolbar->get_mapped()) << step.y;
            if (const char* shot = g_getenv("ORVEX_SHOT")) {
                Pump(100);
                auto window = frame.get_window();
                Gdk::Pixbuf::create(window, 0, 0, window->get_width(), window->get_height())->save(shot, "png");
            }
        } else {
            Pump(400);  // a negative check, or the slide out: the revealer's transition
            ASSERT_TRUE(PumpUntil([&] { return !revealer.is_visible(); }, 3000)) << step.y;
            EXPECT_FALSE(toolbar->is_visible()) << step.y;
        }
        pageUnmoved();
    }

    // Shown when Esc leaves: the toolbar is in its place under the menu bar.
    MovePointer(frame, x, screen.get_y());
    ASSERT_TRUE(PumpUntil([&] { return bar.Shown(); }, 3000));
    SendKey(frame, GDK_KEY_Escape);
    ASSERT_TRUE(PumpUntil([&] { return !fullScreen() && Placed(frame).get_width() == 700; }, 5000));
    EXPECT_FALSE(bar.Started());
    EXPECT_EQ(toolbar->get_parent(), home);
    EXPECT_EQ(home->child_property_position(*toolbar).get_value(), homePosition);
    EXPECT_TRUE(toolbar->is_visible());
    EXPECT_FALSE(revealer.is_visible());

    // Hidden with View ▸ Toolbar: the top edge shows nothing, and the
    // toolbar is still hidden after full screen.
    frame.activate_action("show-toolbar");
    ASSERT_FALSE(toolbar->get_visible());
    SendKey(frame, GDK_KEY_F11);
    ASSERT_TRUE(PumpUntil(fullScreen, 5000));
    MovePointer(frame, x, screen.get_y() + 200);
    Pump(100);
    MovePointer(frame, x, screen.get_y());
    Pump(400);  // a negative check: the revealer's transition
    EXPECT_FALSE(revealer.is_visible());
    SendKey(frame, GDK_KEY_Escape);
    ASSERT_TRUE(PumpUntil([&] { return !fullScreen(); }, 5000));
    EXPECT_FALSE(toolbar->get_visible());
    frame.activate_action("show-toolbar");
    EXPECT_TRUE(toolbar->is_visible());
}

// Whether the view shows its horizontal scroll bar.
bool ShowsHorizontalBar(TextBodyView& view)
{
    for (Gtk::Widget* child : view.get_children()) {
        auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(child);
        if (scroller && scroller->get_hscrollbar())
            return scroller->get_hscrollbar()->get_child_visible();
    }
    ADD_FAILURE() << "the pane has no scrolled window";
    return false;
}

// A zoom whose page is still being laid out, then full screen and back at
// once: the page fitted to the pane again leaves no horizontal bar, and
// the pane has the whole width the bars leave it.
TEST(FullScreen, ZoomThenFullScreenAndBackLeavesNoHorizontalBar)
{
    ASSERT_GT(g_manager, 0) << "no window manager runs";
    TempFolder folder;
    MainWindow& frame = OpenInSmallWindow(folder, "short.etx", 12, "Short");
    ASSERT_FALSE(HasFailure());
    TextBodyView& view = frame.TextView();
    view.Area().grab_focus();
    auto fullScreen = [&] { return IsFullScreen(frame); };
    auto noBar = [&] {
        const ScrollSize client = view.ViewSize();
        return !ShowsHorizontalBar(view) && view.ContentSize().width <= client.width &&
            view.Area().get_allocated_width() == client.width && view.Area().get_allocated_height() == client.height;
    };
    ASSERT_TRUE(noBar());
    SendKey(frame, GDK_KEY_plus, GDK_CONTROL_MASK);
    SendKey(frame, GDK_KEY_plus, GDK_CONTROL_MASK);
    Pump(300);  // part of the case: the zoomed page is laid out in part
    SendKey(frame, GDK_KEY_0, GDK_CONTROL_MASK);
    SendKey(frame, GDK_KEY_F11);
    ASSERT_TRUE(PumpUntil(fullScreen, 5000));
    Pump(300);  // a negative check: a stale bar would be back once the relayout settled
    EXPECT_TRUE(noBar()) << "full screen";
    SendKey(frame, GDK_KEY_Escape);
    ASSERT_TRUE(PumpUntil([&] { return !fullScreen() && Placed(frame).get_width() == 700; }, 5000));
    Pump(300);  // as above
    EXPECT_TRUE(noBar()) << view.ContentSize().width << " wide in a pane of " << view.ViewSize().width
                         << ", the drawing area " << view.Area().get_allocated_width() << "x"
                         << view.Area().get_allocated_height();
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    // The manager runs before the window is made, so that it manages it
    // from the start; it is stopped once the application is gone.
    if (!orvex::test::StartManager())
        std::fprintf(stderr, "openbox did not start (scripts/install-deps installs it)\n");
    const int result = orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
    orvex::test::StopManager();
    return result;
}
