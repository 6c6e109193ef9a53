// The window's commands for how the page looks: pages or scrolling (View >
// Pages / Scroll), zoom in, out and back to
// the stored sizes (Ctrl+plus, Ctrl+minus, Ctrl+0; Ctrl+wheel in the text
// pane), the writing direction (View > Vertical / Horizontal; Ctrl+T
// switches), the page colours (View > Theme) and full screen (F11; Esc
// leaves it). The text pane keeps the zoom, direction and theme in its
// stored settings.
#pragma once

#include <giomm/menu.h>
#include <giomm/simpleaction.h>

#include <sigc++/signal.h>

namespace Gtk {
class Application;
class ApplicationWindow;
}  // namespace Gtk

namespace orvex {

class TextBodyView;

namespace command {
inline constexpr char kZoomIn[] = "zoom-in";
inline constexpr char kZoomOut[] = "zoom-out";
inline constexpr char kZoomReset[] = "zoom-reset";
inline constexpr char kDirection[] = "direction";  // a string state: "vertical" or "horizontal"
inline constexpr char kSwitchDirection[] = "switch-direction";
inline constexpr char kTheme[] = "theme";             // a string state: "light", "sepia" or "dark"
inline constexpr char kFullScreen[] = "full-screen";  // a boolean state
inline constexpr char kReading[] = "reading";         // a string state: "pages" or "scroll"
}  // namespace command

// The zoom one step larger (+1) or smaller (-1) than `percent`, within the
// bounds.
int NextZoom(int percent, int direction);

class PageLookActions {
public:
    // Adds the actions to `window` (their keys are among the window's
    // commands); the view (not owned) outlives the window's actions.
    void AddActions(Gtk::ApplicationWindow& window, TextBodyView& view);
    // Appends the reading mode, the zoom items, the direction, the Theme submenu and Full
    // Screen to `menu`.
    static void AppendTo(const Glib::RefPtr<Gio::Menu>& menu);
    // The direction items show the pane's stored direction (after the
    // preferences changed it); tells nobody.
    void ShowDirection();

    // The stored theme chosen in View > Theme (the window follows it).
    sigc::signal<void(int theme)>& signal_theme_chosen() { return m_themeChosen; }

private:
    // Lays the pane out in `vertical` writing, keeping the reading place.
    void SetDirection(bool vertical);

    sigc::signal<void(int)> m_themeChosen;

    TextBodyView* m_view = nullptr;
    Glib::RefPtr<Gio::SimpleAction> m_direction;
    Glib::RefPtr<Gio::SimpleAction> m_theme;
    Glib::RefPtr<Gio::SimpleAction> m_reading;
    Glib::RefPtr<Gio::SimpleAction> m_fullScreen;
    bool m_isFullScreen = false;
};

}  // namespace orvex
