// The program's own pictures, drawn with Cairo so that they stay sharp at
// any size: the toolbar buttons, the two cursors of the text view and the
// application icon.
#pragma once

#include <cairo.h>

namespace orvex {

// The toolbar pictures, in the order of the buttons.
enum ToolbarPicture {
    picOpen = 0,
    picMaximizeText = 1,
    picMaximizeTree = 2,
    picReturnBookmark = 3,
    picRememberBookmark = 4,
    picBack = 5,
    picForward = 6,
    kToolbarPictureCount = 7,
};

// Draws a toolbar picture into the square (0, 0, size, size).
void DrawToolbarPicture(cairo_t* cr, int picture, int size);

// Cursors are 32 x 32, black outline on white.
constexpr int kCursorSize = 32;
// A pointing hand; its fingertip is the hot spot.
constexpr int kLinkCursorHotX = 10;
constexpr int kLinkCursorHotY = 1;
void DrawLinkCursor(cairo_t* cr);
// Four arrows around the hot spot in the middle.
constexpr int kDragCursorHotX = 15;
constexpr int kDragCursorHotY = 15;
void DrawDragCursor(cairo_t* cr);

// The application icon: an open book with columns of vertical text.
void DrawAppIcon(cairo_t* cr, int size);

// The same pictures on new ARGB image surfaces (the caller destroys them).
cairo_surface_t* MakeToolbarSurface(int picture, int size);
cairo_surface_t* MakeLinkCursorSurface();
cairo_surface_t* MakeDragCursorSurface();
cairo_surface_t* MakeAppIconSurface(int size);

}  // namespace orvex
