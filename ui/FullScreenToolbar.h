// The toolbar in full screen: it lies over the top of the page, out of
// sight until the pointer comes to the top edge of the screen, and goes
// again once the pointer moves below it. Lying over the page it moves
// nothing, so the page is not laid out again when it comes or goes.
// Outside full screen the toolbar stays in its box and this does nothing;
// a toolbar hidden with View ▸ Toolbar stays hidden in full screen too.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventcontroller.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>
#include <gtkmm/toolbar.h>
#include <gtkmm/window.h>

namespace orvex {

class FullScreenToolbar {
public:
    // How near the top edge, in pixels, the pointer shows the toolbar.
    static constexpr int kEdge = 3;

    // `overlay` is the window's content, `toolbar` a child of `home`, and
    // `page` takes the keyboard back when the toolbar goes; all of them and
    // `window` outlive this.
    FullScreenToolbar(Gtk::Window& window, Gtk::Overlay& overlay, Gtk::Box& home, Gtk::Toolbar& toolbar,
                      Gtk::Widget& page);
    ~FullScreenToolbar();
    FullScreenToolbar(const FullScreenToolbar&) = delete;
    FullScreenToolbar& operator=(const FullScreenToolbar&) = delete;

    // Full screen began: the toolbar moves over the page, out of sight.
    void Start();
    // Full screen ended: the toolbar goes back to its place in its box.
    void Stop();
    bool Started() const { return m_started; }
    // The toolbar is shown over the page (or sliding in).
    bool Shown() const { return m_revealer.get_reveal_child(); }
    Gtk::Revealer& Revealer() { return m_revealer; }

    // The pointer is `y` pixels below the top of the window.
    void PointerAt(double y);

private:
    // Follows a pointer event of the window (a move, or a crossing out).
    void Follow(const GdkEvent* event);
    void Show(bool shown);

    Gtk::Window& m_window;
    Gtk::Box& m_home;
    Gtk::Toolbar& m_toolbar;
    Gtk::Widget& m_page;
    Gtk::Revealer m_revealer;
    Glib::RefPtr<Gtk::EventController> m_motion;  // the pointer anywhere in the window
    int m_homePosition = 0;                       // the toolbar's place in its box
    bool m_started = false;
};

}  // namespace orvex
