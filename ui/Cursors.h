// The cursor table of the text view: the standard arrow, the link cursor (a
// pointing hand) and the drag cursor, made once per run from our own artwork.
#pragma once

#include <gdkmm/cursor.h>

namespace orvex {

class Cursors {
public:
    // Makes the three cursors for the default display. Call once at start-up;
    // later calls do nothing.
    static void Load();

    // Null before Load (the window then keeps its current cursor).
    static Glib::RefPtr<Gdk::Cursor> Arrow();
    static Glib::RefPtr<Gdk::Cursor> Link();
    static Glib::RefPtr<Gdk::Cursor> Drag();
};

}  // namespace orvex
