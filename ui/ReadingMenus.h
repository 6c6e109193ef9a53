// The View menu's Encoding and Text Format submenus, as two radio actions
// of the window: "encoding" (auto, shift-jis, utf-8, euc-jp, utf-16) and
// "text-format" (auto, setext, etext). Choosing an item tells the owner the
// new options.
#pragma once

#include "document/TextOptions.h"

#include <giomm/actionmap.h>
#include <giomm/menu.h>
#include <giomm/simpleaction.h>

#include <sigc++/signal.h>

namespace orvex {

class ReadingMenus {
public:
    // Adds the two actions to `window`, which holds them.
    void AddActions(Gio::ActionMap& window);
    // Appends the "Encoding" and "Text Format" submenus to `view`.
    static void AppendTo(const Glib::RefPtr<Gio::Menu>& view);
    // Shows `options` as the chosen items; tells nobody.
    void Select(const TextOptions& options);

    // Tells the options with the one choice changed; the menus show it.
    sigc::signal<void(const TextOptions&)>& signal_choose() { return m_choose; }

private:
    void Chosen();

    sigc::signal<void(const TextOptions&)> m_choose;
    Glib::RefPtr<Gio::SimpleAction> m_encoding;
    Glib::RefPtr<Gio::SimpleAction> m_format;
};

}  // namespace orvex
