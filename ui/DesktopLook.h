// What the desktop asks of every window's text: its text scale factor (the
// large-text setting, which GTK's settings carry as the font resolution,
// gtk-xft-dpi) and whether a high-contrast theme is on. Tells its owner
// when either changes.
#pragma once

#include <glibmm/refptr.h>
#include <sigc++/connection.h>

#include <functional>

namespace orvex {

class DesktopLook {
public:
    // Calls `changed` after the scale or the theme changed (not owned
    // beyond the object's life).
    explicit DesktopLook(std::function<void()> changed);
    ~DesktopLook();
    DesktopLook(const DesktopLook&) = delete;
    DesktopLook& operator=(const DesktopLook&) = delete;

    // The text scale in percent: 100 at 96 dots per inch.
    int TextScale() const;
    // The high-contrast theme that is on: 0 none, 1 dark on light (GNOME's
    // HighContrast), 2 light on dark (HighContrastInverse).
    int Contrast() const;

private:
    std::function<void()> m_changed;
    unsigned long m_dpiHandler = 0;
    unsigned long m_themeHandler = 0;
};

}  // namespace orvex
