// Helpers of the window tests: turning the main loop, waiting for a
// condition, synthesized key and pointer events, and setext texts made on
// the fly in a temporary folder. A test file's own helpers and tests go in
// orvex::test, which sees all of these by their plain names.
#pragma once

#include "ui/TextBodyView.h"
#include "document/Document.h"
#include "ui/MessageBox.h"
#include "ui/MainWindow.h"
#include "app/Application.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

namespace orvex::test {

// Runs the main loop for `milliseconds` (at least one turn).
inline void Pump(int milliseconds = 0)
{
    const gint64 end = g_get_monotonic_time() + milliseconds * 1000LL;
    do {
        while (g_main_context_pending(nullptr))
            g_main_context_iteration(nullptr, FALSE);
        if (milliseconds > 0)
            g_usleep(1000);
    } while (g_get_monotonic_time() < end);
}

// Turns the main loop until `done` holds or `milliseconds` pass.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    const gint64 end = g_get_monotonic_time() + milliseconds * 1000LL;
    while (!done()) {
        if (g_get_monotonic_time() > end)
            return false;
        g_main_context_iteration(nullptr, FALSE);
        if (!g_main_context_pending(nullptr))
            g_usleep(500);
    }
    return true;
}

// Turns the main loop until `done` holds; when it does not within
// `milliseconds`, the test fails here. Returns whether it held, for an
// ASSERT_TRUE where the test cannot go on without it.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000,
                      const std::source_location where = std::source_location::current())
{
    if (PumpUntil(done, milliseconds))
        return true;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "waited " << milliseconds << " ms in vain";
    return false;
}

// Puts a key press and its release into the event queue of `window`, as the
// display would; later turns of the main loop deliver them.
inline void PutKey(Gtk::Window& window, guint keyval, guint state = 0)
{
    GdkWindow* target = window.get_window()->gobj();
    GdkDisplay* display = gdk_window_get_display(target);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    guint16 code = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0)
        code = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(target));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = keyval;
        event->key.hardware_keycode = code;
        gdk_event_set_device(event, keyboard);
        gdk_event_put(event);
        gdk_event_free(event);
    }
}

// The same, and the main loop delivers them at once.
inline void SendKey(Gtk::Window& window, guint keyval, guint state = 0)
{
    PutKey(window, keyval, state);
    Pump();
}

// A pointer button press, moves and release on `widget` (its own window),
// at widget coordinates; `state` holds the modifiers (a move always holds
// the first button too).
inline void SendButton(Gtk::Widget& widget, GdkEventType type, double x, double y, guint state = 0, guint button = 1)
{
    GdkWindow* target = widget.get_window()->gobj();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(target)));
    GdkEvent* event = gdk_event_new(type);
    if (type == GDK_MOTION_NOTIFY) {
        event->motion.window = GDK_WINDOW(g_object_ref(target));
        event->motion.send_event = TRUE;
        event->motion.x = x;
        event->motion.y = y;
        event->motion.state = GDK_BUTTON1_MASK | state;
    } else {
        event->button.window = GDK_WINDOW(g_object_ref(target));
        event->button.send_event = TRUE;
        event->button.x = x;
        event->button.y = y;
        event->button.state = state;
        event->button.button = button;
    }
    gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    gdk_event_free(event);
    Pump();
}

// One notch of the wheel over `widget` at (x, y), toward `direction`.
inline void SendScroll(Gtk::Widget& widget, GdkScrollDirection direction, double x, double y)
{
    GdkWindow* target = widget.get_window()->gobj();
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(target));
    event->scroll.send_event = TRUE;
    event->scroll.x = x;
    event->scroll.y = y;
    event->scroll.direction = direction;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(target))));
    gtk_main_do_event(event);
    gdk_event_free(event);
    Pump();
}

// A folder for the test's files, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/orvex-gui-XXXXXX";
        m_path = g_mkdtemp(pattern);
    }
    ~TempFolder()
    {
        const std::string command = "rm -rf '" + m_path + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", m_path.c_str());
    }
    const std::string& Path() const { return m_path; }
    // Writes `text` to the file `name` in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = m_path + "/" + name;
        g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr);
        return path;
    }

private:
    std::string m_path;
};

// A named pipe in a folder whose writing end the test holds, so that a
// loader reading it is still running, however fast the machine, until the
// test has fed it all of its text and ended it.
class HeldPipe {
public:
    HeldPipe(const TempFolder& folder, const std::string& name) : m_path(folder.Path() + "/" + name)
    {
        if (mkfifo(m_path.c_str(), 0600) == 0)
            m_fd = open(m_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    ~HeldPipe()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    // Writes as much of `text` (and of what waits from before) as the pipe
    // takes now; the rest waits for the next Feed.
    void Feed(const std::string& text = {})
    {
        m_pending += text;
        while (m_fd >= 0 && m_written < m_pending.size()) {
            const ssize_t n = write(m_fd, m_pending.data() + m_written, m_pending.size() - m_written);
            if (n <= 0)
                break;
            m_written += static_cast<std::size_t>(n);
        }
        if (m_ending && m_fd >= 0 && m_written == m_pending.size()) {
            close(m_fd);
            m_fd = -1;
        }
    }
    // The writer closes once all is written: the end of the text.
    void End()
    {
        m_ending = true;
        Feed();
    }

private:
    std::string m_path;
    int m_fd = -1;
    std::string m_pending;
    std::size_t m_written = 0;
    bool m_ending = false;
};

// A setext text with `titles` titles ("Title N" underlined with "="), each
// followed by `bodyLines` lines of body text.
inline std::string SetextText(int titles, int bodyLines, const std::string& prefix = "Title")
{
    std::string text;
    for (int i = 0; i < titles; ++i) {
        const std::string title = prefix + " " + std::to_string(i);
        text += title + "\n" + std::string(title.size(), '=') + "\n";
        for (int line = 0; line < bodyLines; ++line)
            text += "Body line " + std::to_string(line) + " of " + title + ".\n";
        text += "\n";
    }
    return text;
}

// The main window's document is loaded: the loader is done and the tree
// holds every entry.
inline bool Loaded(Application& app)
{
    MainWindow* frame = app.CurrentWindow();
    return frame && frame->CurrentDocument() && !frame->CurrentDocument()->m_loader.IsRunning() &&
        !frame->TreeView().HasQueuedInsertions();
}

// The application of a window test, started by RunWindowTests.
inline Glib::RefPtr<Application> g_app;

// The application's main window, or null.
inline MainWindow* CurrentWindow()
{
    return g_app->CurrentWindow();
}

inline Document* Document()
{
    return CurrentWindow() ? CurrentWindow()->CurrentDocument() : nullptr;
}

// The loaded document is on screen: the entry it opened on (if it has any
// besides its group) is shown and laid out.
inline bool Settled()
{
    const TextBodyView& view = CurrentWindow()->TextView();
    return Document()->m_contents.Count() <= 1 || (view.ShownEntry() && view.IsLaidOut());
}

// Opens `path` and waits until it is loaded and on screen.
inline void OpenAndLoad(const std::string& path)
{
    ASSERT_TRUE(g_app->Open(path)) << path;
    ASSERT_TRUE(PumpUntil([] { return Loaded(*g_app.get()); }));
    ASSERT_TRUE(WaitUntil(Settled));
}

// Opens "stdin:" with `path` (a file, or a named pipe, whose writer need not
// be there yet) as standard input, as the shell would give it; true when
// the load started. A pipe is read only so: by its name it is refused.
inline bool StartAsStandardInput(const std::string& path)
{
    const int input = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(input, 0) << path;
    if (input < 0)
        return false;
    const int saved = ::dup(STDIN_FILENO);
    EXPECT_EQ(::dup2(input, STDIN_FILENO), STDIN_FILENO);
    ::close(input);
    const bool opened = g_app->Open("stdin:");
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    return opened;
}

// StartAsStandardInput, then waits until it is loaded and on screen.
inline void OpenAsStandardInput(const std::string& path)
{
    ASSERT_TRUE(StartAsStandardInput(path));
    ASSERT_TRUE(PumpUntil([] { return Loaded(*g_app.get()); }));
    ASSERT_TRUE(WaitUntil(Settled));
}

// The tree item of the entry with `serial`, once the tree holds it.
inline TitleNode* TreeItem(int serial)
{
    return CurrentWindow()->TreeView().Model().NodeOfSerial(serial);
}

// The serial of the entry the text pane shows, or -1 when none.
inline int ShownSerial()
{
    const ContentsEntry* entry = CurrentWindow()->TextView().ShownEntry();
    return entry ? entry->m_serial : -1;
}

// How far down the text pane is scrolled.
inline int ScrollY()
{
    return CurrentWindow()->TextView().ScrollPosition().y;
}

// `widget` and every widget inside it, in the order they are packed, the
// internal children GTK makes (close buttons, dialog areas) included.
inline void CollectWidgets(GtkWidget* widget, std::vector<GtkWidget*>& found)
{
    found.push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                CollectWidgets(child, *static_cast<std::vector<GtkWidget*>*>(data));
            },
            &found);
}

inline std::vector<GtkWidget*> WidgetsOf(Gtk::Widget& widget)
{
    std::vector<GtkWidget*> found;
    CollectWidgets(widget.gobj(), found);
    return found;
}

// Lays the shown entry out in vertical (or horizontal) writing, waits
// until it is laid out and painted, and puts the keyboard in the text pane.
inline void SetVertical(bool vertical)
{
    TextBodyView& view = CurrentWindow()->TextView();
    if (view.StoredSettings().Vertical != (vertical ? 1 : 0)) {
        view.StoredSettings().Vertical = vertical ? 1 : 0;
        view.ApplySettings();
    }
    CurrentWindow()->present();
    ASSERT_TRUE(PumpUntil([&] { return view.ShownEntry() && view.IsLaidOut(); }));
    Pump(30);
    view.Area().grab_focus();
    Pump(10);
}

// A widget as it draws itself, read back from a snapshot.
struct Snapshot {
    explicit Snapshot(Gtk::Widget& widget)
    {
        const int w = widget.get_allocated_width();
        const int h = widget.get_allocated_height();
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(surface);
        gtk_widget_draw(widget.gobj(), cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    ~Snapshot() { cairo_surface_destroy(surface); }
    std::uint32_t At(int x, int y) const  // 0xRRGGBB
    {
        const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // Pixels within `tolerance` per channel of `rgb` (0xRRGGBB).
    int Near(std::uint32_t rgb, int tolerance) const
    {
        int count = 0;
        for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
                const std::uint32_t p = At(x, y);
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near && std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= tolerance;
                count += near;
            }
        return count;
    }
    cairo_surface_t* surface;
};

// Messages and beeps the program gave, recorded instead of shown.
inline std::vector<std::string> g_messages;
inline int g_beeps = 0;

// Starts the application as the command line `request` asks, without its
// main loop (the tests turn it), with the profile and the desktop files in
// `home`. Message boxes and beeps are recorded. Null if it cannot start.
inline Glib::RefPtr<Application> StartApplication(StartupRequest::Kind request, const TempFolder& home)
{
    const std::string profile = home.Path() + "/orvex.ini";
    g_setenv("ORVEX_PROFILE", profile.c_str(), TRUE);
    // The tests of scrolling read in scroll mode unless their profile asks
    // for pages (the program's default).
    {
        Profile stored(profile);
        if (stored.ReadInt("Stl", "Pages", -1) == -1)  // untranslated: a settings section and key
            stored.WriteInt("Stl", "Pages", 0);
    }
    g_setenv("XDG_DATA_HOME", (home.Path() + "/data").c_str(), TRUE);
    g_setenv("XDG_STATE_HOME", (home.Path() + "/state").c_str(), TRUE);
    SetMessageBoxHook([](const std::string& text) { g_messages.push_back(text); });
    SetBeepHook([] { ++g_beeps; });
    StartupRequest startup;
    startup.kind = request;
    Glib::RefPtr<Application> app = Application::Create(startup, false);
    if (!app->register_application())
        return {};
    return app;
}

// The main of a window test: calls `prepare` with the test's home folder,
// starts the application into g_app as `request` asks, runs the tests, then
// closes the window and the document as the end of a run does.
inline int RunWindowTests(int argc, char** argv, StartupRequest::Kind request,
                          const std::function<void(const TempFolder&)>& prepare = {})
{
    ::testing::InitGoogleTest(&argc, argv);
    TempFolder home;
    if (prepare)
        prepare(home);
    g_app = StartApplication(request, home);
    if (!g_app) {
        std::fprintf(stderr, "the application could not start\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    g_app->CloseWindow();
    Pump(50);  // the closed window is deleted before the application goes
    g_app.reset();
    return result;
}

}  // namespace orvex::test
