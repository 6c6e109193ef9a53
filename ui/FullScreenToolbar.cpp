#include "ui/FullScreenToolbar.h"

#include <gtk/gtk.h>

namespace orvex {

namespace {

// The event's position in the coordinates of `top`, its toplevel window;
// false when the event belongs to another toplevel (a menu, a tool tip).
bool PositionIn(GdkWindow* top, const GdkEvent* event, double& y)
{
    GdkWindow* window = event->any.window;
    double x = 0;
    if (!gdk_event_get_coords(event, &x, &y))
        return false;
    while (window && window != top) {
        gdk_window_coords_to_parent(window, x, y, &x, &y);
        window = gdk_window_get_parent(window);
    }
    return window == top;
}

}  // namespace

FullScreenToolbar::FullScreenToolbar(Gtk::Window& window, Gtk::Overlay& overlay, Gtk::Box& home, Gtk::Toolbar& toolbar,
                                     Gtk::Widget& page)
    : m_window(window), m_home(home), m_toolbar(toolbar), m_page(page)
{
    m_revealer.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
    m_revealer.set_valign(Gtk::ALIGN_START);
    m_revealer.set_halign(Gtk::ALIGN_FILL);
    m_revealer.set_no_show_all(true);
    // Out of sight it takes no input: the page under it keeps its clicks.
    m_revealer.property_child_revealed().signal_changed().connect([this] {
        if (!m_revealer.get_child_revealed() && !m_revealer.get_reveal_child())
            m_revealer.hide();
    });
    overlay.add_overlay(m_revealer);

    // Caught before the widget under the pointer sees the move, whichever
    // it is: the page, its scroll bars or the toolbar itself.
    m_motion = Glib::wrap(gtk_event_controller_motion_new(GTK_WIDGET(window.gobj())));
    m_motion->set_propagation_phase(Gtk::PHASE_CAPTURE);
    g_signal_connect(m_motion->gobj(), "motion", G_CALLBACK(+[](GtkEventController*, double, double, gpointer self) {
                         if (GdkEvent* event = gtk_get_current_event()) {
                             static_cast<FullScreenToolbar*>(self)->Follow(event);
                             gdk_event_free(event);
                         }
                     }),
                     this);
    // Where the pointer crosses out of the page or the toolbar tells too: a
    // window manager's strip along the screen's edge may take the pointer
    // at the very top, and a quick move out of the toolbar may bring the
    // page no motion before it stops.
    for (Gtk::Widget* widget : {&page, static_cast<Gtk::Widget*>(&m_revealer)}) {
        widget->add_events(Gdk::LEAVE_NOTIFY_MASK);
        widget->signal_leave_notify_event().connect(
            [this](GdkEventCrossing* crossing) {
                // Not when a grab (a menu) takes the pointer, nor into a child.
                if (crossing->mode == GDK_CROSSING_NORMAL && crossing->detail != GDK_NOTIFY_INFERIOR)
                    Follow(reinterpret_cast<const GdkEvent*>(crossing));
                return false;
            },
            false);
    }
}

void FullScreenToolbar::Follow(const GdkEvent* event)
{
    double y = 0;
    if (m_started && m_window.get_window() && PositionIn(m_window.get_window()->gobj(), event, y))
        PointerAt(y);
}

FullScreenToolbar::~FullScreenToolbar()
{
    // The toolbar is the window's, not the revealer's to destroy.
    if (m_started)
        m_revealer.remove();
}

void FullScreenToolbar::Start()
{
    if (m_started)
        return;
    m_started = true;
    m_homePosition = m_home.child_property_position(m_toolbar).get_value();
    m_home.remove(m_toolbar);
    m_revealer.add(m_toolbar);
    m_revealer.set_reveal_child(false);
    m_revealer.hide();
}

void FullScreenToolbar::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    Show(false);
    m_revealer.hide();
    m_revealer.remove();
    m_home.pack_start(m_toolbar, Gtk::PACK_SHRINK);
    m_home.reorder_child(m_toolbar, m_homePosition);
}

void FullScreenToolbar::PointerAt(double y)
{
    if (!m_started)
        return;
    if (y < kEdge)
        Show(true);
    else if (Shown() && y >= m_toolbar.get_allocated_height())
        Show(false);
}

void FullScreenToolbar::Show(bool shown)
{
    if (shown == Shown())
        return;
    if (shown) {
        if (!m_toolbar.get_visible())
            return;  // hidden with View ▸ Toolbar: it stays hidden
        m_revealer.show();
        m_revealer.set_reveal_child(true);
        return;
    }
    // The keyboard stays with the page, not with a button out of sight.
    if (Gtk::Widget* focus = m_window.get_focus(); focus && focus->is_ancestor(m_revealer))
        m_page.grab_focus();
    m_revealer.set_reveal_child(false);
}

}  // namespace orvex
