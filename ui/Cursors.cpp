/*
 * Keeps one table of cursors for the program and fills it on the first request that finds a
 * display. Each getter runs the loader before reading the table.
 */
#include "ui/Cursors.h"

#include "resources/Artwork.h"

#include <gdkmm/display.h>
#include <gdkmm/general.h>

namespace orvex {

namespace {

struct CursorTable {
    Glib::RefPtr<Gdk::Cursor> arrow;
    Glib::RefPtr<Gdk::Cursor> link;
    Glib::RefPtr<Gdk::Cursor> drag;
};

CursorTable& Table()
{
    // Constructed on first use, so nothing is made during static initialization.
    static CursorTable table;
    return table;
}

Glib::RefPtr<Gdk::Cursor> FromSurface(const Glib::RefPtr<Gdk::Display>& display, cairo_surface_t* surface, int hotX,
                                      int hotY)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, kCursorSize, kCursorSize);
    // Takes over the surface and releases it on both paths; a failed conversion gives a null
    // cursor.
    cairo_surface_destroy(surface);
    if (!pixbuf)
        return {};
    Glib::RefPtr<Gdk::Cursor> cursor = Gdk::Cursor::create(display, Glib::wrap(pixbuf), hotX, hotY);
    return cursor;
}

}  // namespace

void Cursors::Load()
{
    CursorTable& table = Table();
    // The arrow marks the table as filled. Without a display it stays null, so the next request
    // tries again.
    if (table.arrow)
        return;
    Glib::RefPtr<Gdk::Display> display = Gdk::Display::get_default();
    if (!display)
        return;
    table.arrow = Gdk::Cursor::create(display, Gdk::LEFT_PTR);
    table.link = FromSurface(display, MakeLinkCursorSurface(), kLinkCursorHotX, kLinkCursorHotY);
    table.drag = FromSurface(display, MakeDragCursorSurface(), kDragCursorHotX, kDragCursorHotY);
}

Glib::RefPtr<Gdk::Cursor> Cursors::Arrow()
{
    Load();
    return Table().arrow;
}

Glib::RefPtr<Gdk::Cursor> Cursors::Link()
{
    Load();
    return Table().link;
}

Glib::RefPtr<Gdk::Cursor> Cursors::Drag()
{
    Load();
    return Table().drag;
}

}  // namespace orvex
