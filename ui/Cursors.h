// The cursor table of the text view: the standard arrow, the link cursor (a
// pointing hand) and the drag cursor, made from our own artwork when first
// asked for (not at start-up, where they would hold up the first paint).
#pragma once

#include <gdkmm/cursor.h>

namespace orvex {

class Cursors {
public:
    // Null while there is no display (the window then keeps its cursor).
    static Glib::RefPtr<Gdk::Cursor> Arrow();
    static Glib::RefPtr<Gdk::Cursor> Link();
    static Glib::RefPtr<Gdk::Cursor> Drag();

private:
    // Makes the three cursors for the default display, once.
    static void Load();
};

}  // namespace orvex
