/*
 * Two watchers, each off unless its environment variable is set, that observe the window from the
 * GTK main loop and then end the run through a callback. WatchFirstPaint reacts to the text pane's
 * draw signal; StartScreenshotWatch polls on a timer, as it waits for several conditions at once.
 * Both return at once, keep their state in the captures of their lambdas, and make the final
 * callback from an idle handler rather than from inside the signal or timer.
 */
#include "app/WindowProbes.h"

#include "document/Document.h"
#include "ui/MainWindow.h"

#include <gdk/gdk.h>
#include <glib/gi18n.h>
#include <glibmm/main.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace orvex {

void WatchFirstPaint(MainWindow& window, std::function<void()> close)
{
    if (!g_getenv("ORVEX_FIRST_PAINT_EXIT"))
        return;
    TextBodyView& view = window.TextView();
    // The flag is shared because the handler stays connected and runs at every later paint, while
    // a bool captured by value could not be changed in a lambda that isn't mutable.
    auto done = std::make_shared<bool>(false);
    // The pane's own handler ends the emission: this one runs before it, and
    // the clock is read once the frame with the entry has been drawn.
    view.Area().signal_draw().connect_notify(
        [close = std::move(close), &view, done](const Cairo::RefPtr<Cairo::Context>&) {
            // Paints made before the pane has an entry don't count.
            if (*done || !view.ShownEntry())
                return;
            *done = true;
            // Idle handlers run at a lower priority than GTK's redraws. The output is flushed
            // before `close`, so the figure is out however the program then ends.
            Glib::signal_idle().connect_once([close] {
                std::printf("%lld\n", static_cast<long long>(g_get_monotonic_time()));
                std::fflush(stdout);
                close();
            });
        });
}

void StartScreenshotWatch(std::function<MainWindow*()> currentWindow, std::function<void(bool saved)> done)
{
    const char* target = g_getenv("ORVEX_SCREENSHOT");
    if (!target || !*target)
        return;
    const std::string path = target;
    const gint64 started = g_get_monotonic_time();
    // Returning true keeps the timer going, so the conditions are checked anew every 500 ms, the
    // first time after half a second.
    Glib::signal_timeout().connect(
        [currentWindow = std::move(currentWindow), done = std::move(done), path, started] {
            bool saved = true;
            MainWindow* frame = currentWindow();
            // Once late, none of the waits below holds the run back: not the missing window,
            // loading, the first paint or the chosen entry. A window is then pictured as it
            // stands.
            const bool late = g_get_monotonic_time() - started > 10 * G_USEC_PER_SEC;
            if (!frame && !late)
                return true;
            if (frame) {
                Document* document = frame->CurrentDocument();
                const bool loading = document && document->m_loader.IsRunning();
                if (!late && (loading || !frame->TextView().ShownEntry() || frame->TextView().Paints() == 0))
                    return true;
                // ORVEX_SCREENSHOT_ENTRY picks the entry to show by its serial.
                if (const char* serial = g_getenv("ORVEX_SCREENSHOT_ENTRY"); serial && !late) {
                    const ContentsEntry* wanted = document ? document->m_contents.FindBySerial(std::atoi(serial))
                                                           : nullptr;
                    TitleTree& tree = frame->TreeView().Tree();
                    // A serial that matches no entry leaves `wanted` null, and the picture shows
                    // the current entry.
                    if (wanted && !frame->TextView().IsShown(wanted)) {
                        frame->TreeView().FlushInsertions();
                        tree.SelectNode(tree.Model().NodeOfEntry(*wanted));
                        // Clearing the count makes the next tick wait at the Paints() test above
                        // until the newly selected entry has been painted.
                        frame->TextView().ResetPaintCount();
                        return true;
                    }
                }
                Glib::RefPtr<Gdk::Window> window = frame->get_window();
                if (window) {
                    // The call returns a new reference, or null on failure. It is released below
                    // even when saving the file failed.
                    GdkPixbuf* picture = gdk_pixbuf_get_from_window(window->gobj(), 0, 0, window->get_width(),
                                                                    window->get_height());
                    if (!picture || !gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr)) {
                        std::fprintf(stderr, _("orvex: the picture could not be saved to %s\n"), path.c_str());
                        saved = false;
                    }
                    if (picture)
                        g_object_unref(picture);
                }
                frame->close();
            }
            // The run ends with the picture, also when a message box is up:
            // once the window's closing has been handled.
            Glib::signal_idle().connect_once([done, saved] { done(saved); });
            // Ends the timer, which destroys this lambda; the idle handler therefore holds its own
            // copies of `done` and `saved`.
            return false;
        },
        500);
}

}  // namespace orvex
