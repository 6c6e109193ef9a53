/*
 * Reads the text scale and contrast afresh from GTK's default settings at each call, and turns
 * change notices of either setting into one callback without arguments.
 */
#include "ui/DesktopLook.h"

#include <gtk/gtk.h>

#include <cmath>
#include <string>

namespace orvex {

namespace {

void Changed(GObject*, GParamSpec*, gpointer self)
{
    const auto& changed = *static_cast<std::function<void()>*>(self);
    if (changed)
        changed();
}

}  // namespace

DesktopLook::DesktopLook(std::function<void()> changed) : m_changed(std::move(changed))
{
    if (GtkSettings* settings = gtk_settings_get_default()) {
        // The handlers hold the address of m_changed, so the destructor must disconnect them
        // before that member goes.
        m_dpiHandler = g_signal_connect(settings, "notify::gtk-xft-dpi", G_CALLBACK(Changed), &m_changed);
        m_themeHandler = g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(Changed), &m_changed);
    }
}

DesktopLook::~DesktopLook()
{
    if (GtkSettings* settings = gtk_settings_get_default()) {
        if (m_dpiHandler)
            g_signal_handler_disconnect(settings, m_dpiHandler);
        if (m_themeHandler)
            g_signal_handler_disconnect(settings, m_themeHandler);
    }
}

int DesktopLook::TextScale() const
{
    GtkSettings* settings = gtk_settings_get_default();
    gint dpi = -1;  // 1024ths of a dot per inch; -1 is the default
    if (settings)
        g_object_get(settings, "gtk-xft-dpi", &dpi, nullptr);
    if (dpi <= 0)
        return 100;
    // A setting of 122880 is 120 dots per inch, which gives 125 percent.
    return static_cast<int>(std::lround(dpi / 1024.0 / 96.0 * 100.0));
}

int DesktopLook::Contrast() const
{
    GtkSettings* settings = gtk_settings_get_default();
    gchar* name = nullptr;
    if (settings)
        g_object_get(settings, "gtk-theme-name", &name, nullptr);
    // The name stays null without settings, and a std::string must not be made from null.
    const std::string theme = name ? name : "";
    g_free(name);
    if (theme.find("HighContrast") == std::string::npos)  // untranslated: a theme name
        return 0;
    // HighContrastInverse also contains HighContrast, so it passes the test above and is told
    // apart here.
    return theme.find("Inverse") != std::string::npos ? 2 : 1;  // untranslated: a theme name
}

}  // namespace orvex
