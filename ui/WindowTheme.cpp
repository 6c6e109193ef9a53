/*
 * Applies a stored theme to the window in two steps: GTK's application-wide dark preference, then
 * a style provider on the tree, which is replaced on each call and absent under the light page.
 */
#include "ui/WindowTheme.h"

#include "layout/PageTheme.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>

#include <cstdio>
#include <string>

namespace orvex {

namespace {

std::string CssColour(Rgb rgb)
{
    // Exactly fits "#rrggbb", seven characters, and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

}  // namespace

void WindowTheme::Apply(int theme)
{
    const PageTheme page = ClampTheme(theme);
    // Set only on a change: every setting reloads the theme of every widget.
    const bool dark = page == PageTheme::Dark;
    Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
    if (settings && settings->property_gtk_application_prefer_dark_theme().get_value() != dark)
        settings->property_gtk_application_prefer_dark_theme() = dark;
    Glib::RefPtr<Gtk::StyleContext> style = m_tree.get_style_context();
    // Removed before the light page returns below, so no old colours linger and providers do not
    // pile up.
    if (m_treeColours) {
        style->remove_provider(m_treeColours);
        m_treeColours.reset();
    }
    if (page == PageTheme::Light)
        return;
    const ThemeColours colours = ColoursOf(static_cast<int>(page));
    m_treeColours = Gtk::CssProvider::create();
    // Selected rows are left out and keep the desktop theme's highlight.
    m_treeColours->load_from_data("treeview.view:not(:selected) { background-color: " + CssColour(colours.page) +
                                  "; color: " + CssColour(colours.text) + "; }");
    style->add_provider(m_treeColours, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace orvex
