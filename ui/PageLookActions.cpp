/*
 * Connects window actions to the text pane, so that different ways of asking for a change end in
 * the same pane calls. AddActions creates the actions and their handlers; AppendTo builds menu
 * items that reach them by name alone, so the two sides agree only through the command constants
 * and the target strings. The handlers hold plain pointers to this object, the pane and the
 * window, so all three must live as long as the actions can fire.
 */
#include "ui/PageLookActions.h"

#include "layout/PageTheme.h"
#include "layout/ShownSettings.h"
#include "ui/TextBodyView.h"

#include <glib/gi18n.h>
#include <gtkmm/applicationwindow.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace orvex {

namespace {

constexpr int kZoomSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
constexpr const char* kThemeNames[] = {"light", "sepia", "dark"};

std::string Win(const char* action)
{
    // Menu items name an action with its group, and a target after two colons: win.reading::pages
    // activates the reading action with the string "pages".
    return std::string("win.") + action;
}

}  // namespace

int NextZoom(int percent, int direction)
{
    percent = ClampZoom(percent);
    if (direction > 0) {
        // upper_bound skips a step equal to percent, so 100 goes to 110, and 105 goes to 110 as
        // well.
        const int* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent);
        return next == std::end(kZoomSteps) ? kMaxZoom : *next;
    }
    // lower_bound stops at the first step not below percent, so the one before it is strictly
    // smaller: 100 gives 90 and 105 gives 100.
    const int* at = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent);
    return at == std::begin(kZoomSteps) ? kMinZoom : *std::prev(at);
}

void PageLookActions::AddActions(Gtk::ApplicationWindow& window, TextBodyView& view)
{
    TextBodyView* pane = &view;
    window.add_action(command::kZoomIn, [pane] { pane->SetZoom(NextZoom(pane->StoredSettings().Zoom, +1)); });
    window.add_action(command::kZoomOut, [pane] { pane->SetZoom(NextZoom(pane->StoredSettings().Zoom, -1)); });
    window.add_action(command::kZoomReset, [pane] { pane->SetZoom(100); });
    pane->signal_zoom_step().connect(
        [pane](int direction) { pane->SetZoom(NextZoom(pane->StoredSettings().Zoom, direction)); });

    m_view = pane;
    m_direction = Gio::SimpleAction::create_radio_string(command::kDirection,
                                                         view.StoredSettings().Vertical ? "vertical" : "horizontal");
    // A GSimpleAction with an activate handler no longer changes its own state, so the handlers
    // here have to call change_state or the radio mark stays where it was.
    m_direction->signal_activate().connect([this](const Glib::VariantBase& value) {
        SetDirection(Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(value).get() == "vertical");
    });
    window.add_action(m_direction);
    window.add_action(command::kSwitchDirection, [this] { SetDirection(m_view->StoredSettings().Vertical == 0); });

    m_reading = Gio::SimpleAction::create_radio_string(
        command::kReading, view.ReadingMode() == TextBodyView::Reading::Pages ? "pages" : "scroll");
    // The handler takes a plain pointer: a RefPtr held by the action's own handler would keep the
    // action alive for good.
    Gio::SimpleAction* readingAction = m_reading.get();
    m_reading->signal_activate().connect([readingAction, pane](const Glib::VariantBase& value) {
        const bool pages = Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(value).get() == "pages";
        readingAction->change_state(value);
        pane->SetReadingMode(pages ? TextBodyView::Reading::Pages : TextBodyView::Reading::Scroll);
    });
    window.add_action(m_reading);

    // Clamped because the value indexes kThemeNames.
    const int theme = static_cast<int>(ClampTheme(view.StoredSettings().Theme));
    m_theme = Gio::SimpleAction::create_radio_string(command::kTheme, kThemeNames[theme]);
    Gio::SimpleAction* themeAction = m_theme.get();
    m_theme->signal_activate().connect([this, themeAction, pane](const Glib::VariantBase& value) {
        const std::string name = Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(value).get();
        // A name not in the table changes nothing; a match sets the menu state, then the pane,
        // then tells the listeners its index.
        for (int i = 0; i < static_cast<int>(std::size(kThemeNames)); ++i) {
            if (name == kThemeNames[i]) {
                themeAction->change_state(value);
                pane->SetTheme(i);
                m_themeChosen.emit(i);
            }
        }
    });
    window.add_action(m_theme);

    m_fullScreen = Gio::SimpleAction::create_bool(command::kFullScreen, false);
    Gtk::ApplicationWindow* frame = &window;
    // Only asks for the change. The state is set by the window-state handler below, once the
    // window reports it, so it also follows changes made by the window manager.
    m_fullScreen->signal_activate().connect([this, frame](const Glib::VariantBase&) {
        if (m_isFullScreen)
            frame->unfullscreen();
        else
            frame->fullscreen();
    });
    window.add_action(m_fullScreen);
    window.signal_window_state_event().connect([this](GdkEventWindowState* event) {
        m_isFullScreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        m_fullScreen->change_state(m_isFullScreen);
        return false;
    });
    // Esc leaves full screen when nothing in the window took it (a bar
    // that Esc closes goes first).
    window.signal_key_press_event().connect(
        [this, frame](GdkEventKey* event) {
            if (event->keyval != GDK_KEY_Escape || !m_isFullScreen)
                return false;
            frame->unfullscreen();
            return true;
        },
        true);
}

void PageLookActions::SetDirection(bool vertical)
{
    // Set before the early return, so the menu mark is right even when the pane already has this
    // direction and needs no new layout.
    m_direction->change_state(Glib::ustring(vertical ? "vertical" : "horizontal"));
    if ((m_view->StoredSettings().Vertical != 0) == vertical)
        return;
    m_view->StoredSettings().Vertical = vertical ? 1 : 0;
    m_view->ApplySettings();
}

void PageLookActions::ShowDirection()
{
    // Null until AddActions has run.
    if (m_direction)
        m_direction->change_state(Glib::ustring(m_view->StoredSettings().Vertical ? "vertical" : "horizontal"));
}

void PageLookActions::AppendTo(const Glib::RefPtr<Gio::Menu>& menu)
{
    auto reading = Gio::Menu::create();
    reading->append(_("_Pages"), Win(command::kReading) + "::pages");
    reading->append(_("_Scroll"), Win(command::kReading) + "::scroll");
    menu->append_section(reading);
    auto zoom = Gio::Menu::create();
    zoom->append(_("Zoom _In"), Win(command::kZoomIn));
    zoom->append(_("Zoom _Out"), Win(command::kZoomOut));
    zoom->append(_("_Normal Size"), Win(command::kZoomReset));
    menu->append_section(zoom);
    auto direction = Gio::Menu::create();
    direction->append(_("_Vertical"), Win(command::kDirection) + "::vertical");
    direction->append(_("_Horizontal"), Win(command::kDirection) + "::horizontal");
    menu->append_section(direction);
    auto themes = Gio::Menu::create();
    // N_ only marks the words for translation and gettext looks them up below; the order must
    // match kThemeNames, since one index serves both.
    const char* labels[] = {N_("_Light"), N_("_Sepia"), N_("_Dark")};
    for (int i = 0; i < static_cast<int>(std::size(kThemeNames)); ++i)
        themes->append(gettext(labels[i]), Win(command::kTheme) + "::" + kThemeNames[i]);
    auto screen = Gio::Menu::create();
    screen->append_submenu(_("_Theme"), themes);
    screen->append(_("_Full Screen"), Win(command::kFullScreen));
    menu->append_section(screen);
}

}  // namespace orvex
