// The window around the page follows the page colours: the dark page asks
// GTK for its dark variant, and the tree of titles takes the page's
// background and text colours under the sepia and dark pages (the light
// page leaves the desktop's colours).
#pragma once

#include <gtkmm/cssprovider.h>
#include <gtkmm/widget.h>

namespace orvex {

class WindowTheme {
public:
    // `tree` (not owned) outlives this.
    explicit WindowTheme(Gtk::Widget& tree) : m_tree(tree) {}
    // Shows the window in stored theme `theme` (a PageTheme).
    void Apply(int theme);

private:
    Gtk::Widget& m_tree;
    Glib::RefPtr<Gtk::CssProvider> m_treeColours;  // on the tree while it wears the page colours
};

}  // namespace orvex
