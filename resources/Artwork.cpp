#include "resources/Artwork.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace orvex {

namespace {

void SetRgb(cairo_t* cr, int rgb)
{
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void FillAndStroke(cairo_t* cr, int fill, int stroke, double width)
{
    SetRgb(cr, fill);
    cairo_fill_preserve(cr);
    SetRgb(cr, stroke);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Adds the closed polygon through `points` to the path.
void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points)
{
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The pictures are drawn on a 24-unit grid and scaled to the size asked for.
void DrawOpen(cairo_t* cr)
{
    // Back of the folder with its tab.
    Polygon(cr, {{2.5, 5.5}, {9, 5.5}, {11, 7.5}, {19.5, 7.5}, {19.5, 19.5}, {2.5, 19.5}});
    FillAndStroke(cr, 0xC8962E, 0x6B4A10, 1);
    // Sheet of paper sticking out.
    cairo_rectangle(cr, 5.5, 3.5, 11, 10);
    FillAndStroke(cr, 0xFFFFFF, 0x707070, 1);
    // Opened front flap.
    Polygon(cr, {{2.5, 19.5}, {6, 11.5}, {22.5, 11.5}, {19.5, 19.5}});
    FillAndStroke(cr, 0xF2C94C, 0x6B4A10, 1);
}

// A window with a narrow and a wide pane and an arrow that pushes the split
// toward the pane that gives way.
void DrawPanes(cairo_t* cr, bool textWins)
{
    cairo_rectangle(cr, 1.5, 3.5, 21, 17);
    FillAndStroke(cr, 0xFFFFFF, 0x303030, 1);
    cairo_rectangle(cr, 1.5, 3.5, 21, 3);
    SetRgb(cr, 0x3A6EA5);
    cairo_fill(cr);
    const double split = textWins ? 7.5 : 16.5;
    cairo_move_to(cr, split, 6.5);
    cairo_line_to(cr, split, 20.5);
    SetRgb(cr, 0x303030);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Tree pane: small item marks; text pane: lines of text.
    SetRgb(cr, 0x606060);
    for (int i = 0; i < 4; ++i) {
        const double y = 9 + i * 3;
        cairo_rectangle(cr, 3, y, 1.5, 1.5);
        cairo_rectangle(cr, 5, y + 0.25, split - 6.5, 1);
        cairo_rectangle(cr, split + 2, y + 0.25, 20.5 - split - 2, 1);
    }
    cairo_fill(cr);
    // The arrow.
    const double dir = textWins ? -1 : 1;
    const double cx = textWins ? 12.5 : 11.5;
    Polygon(cr,
            {{cx - dir * 6, 13.5 - 1.5},
             {cx + dir * 1, 13.5 - 1.5},
             {cx + dir * 1, 9.5},
             {cx + dir * 6, 13.5},
             {cx + dir * 1, 17.5},
             {cx + dir * 1, 13.5 + 1.5},
             {cx - dir * 6, 13.5 + 1.5}});
    FillAndStroke(cr, 0x2E9A3A, 0x145A1C, 1);
}

void Ribbon(cairo_t* cr)
{
    Polygon(cr, {{5.5, 1.5}, {14.5, 1.5}, {14.5, 21.5}, {10, 17}, {5.5, 21.5}});
    FillAndStroke(cr, 0xD03A3A, 0x701818, 1);
}

void DrawReturnBookmark(cairo_t* cr)
{
    Ribbon(cr);
    // A curved arrow coming back to the ribbon.
    cairo_set_line_width(cr, 2.2);
    SetRgb(cr, 0x1E5AA8);
    cairo_arc(cr, 15.5, 11, 5, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
    Polygon(cr, {{15.5, 2.5}, {12, 6}, {15.5, 9.5}});
    cairo_fill(cr);
}

void DrawRememberBookmark(cairo_t* cr)
{
    Ribbon(cr);
    // A plus sign in a green disc.
    cairo_arc(cr, 17, 16, 5.5, 0, 2 * M_PI);
    FillAndStroke(cr, 0x2E9A3A, 0x145A1C, 1);
    SetRgb(cr, 0xFFFFFF);
    cairo_rectangle(cr, 16, 12.5, 2, 7);
    cairo_rectangle(cr, 13.5, 15, 7, 2);
    cairo_fill(cr);
}

// A blue arrow pointing left (back, -1) or right (forward, +1).
void DrawArrow(cairo_t* cr, int direction)
{
    const double d = -direction;  // the tip at 12 - d * 9
    Polygon(cr,
            {{12 - d * 9, 12},
             {12 - d * 1, 4.5},
             {12 - d * 1, 8.5},
             {12 + d * 8.5, 8.5},
             {12 + d * 8.5, 15.5},
             {12 - d * 1, 15.5},
             {12 - d * 1, 19.5}});
    FillAndStroke(cr, 0x3A7BD5, 0x1A3F78, 1);
}

// A new picture of `width` by `height` pixels, drawn by `draw(cr)`; the
// caller owns it.
template <typename Draw>
cairo_surface_t* DrawnSurface(int width, int height, Draw draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    return surface;
}

}  // namespace

void DrawToolbarPicture(cairo_t* cr, int picture, int size)
{
    cairo_save(cr);
    cairo_scale(cr, size / 24.0, size / 24.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (picture) {
    case picOpen:
        DrawOpen(cr);
        break;
    case picMaximizeText:
        DrawPanes(cr, true);
        break;
    case picMaximizeTree:
        DrawPanes(cr, false);
        break;
    case picReturnBookmark:
        DrawReturnBookmark(cr);
        break;
    case picRememberBookmark:
        DrawRememberBookmark(cr);
        break;
    case picBack:
        DrawArrow(cr, -1);
        break;
    case picForward:
        DrawArrow(cr, +1);
        break;
    default:
        break;
    }
    cairo_restore(cr);
}

void DrawLinkCursor(cairo_t* cr)
{
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Index finger with its tip at the hot spot, then the curled fingers,
    // the thumb and the palm, drawn as one outline.
    cairo_move_to(cr, 8.5, 3);
    cairo_arc(cr, 10.5, 3, 2, M_PI, 0);
    cairo_line_to(cr, 12.5, 11);
    cairo_arc(cr, 14.5, 12, 2, M_PI, 0);
    cairo_arc(cr, 18.5, 13, 2, M_PI, 0);
    cairo_arc(cr, 22.5, 14, 2, M_PI, 0);
    cairo_line_to(cr, 24.5, 22);
    cairo_curve_to(cr, 24.5, 26, 22.5, 29.5, 19, 29.5);
    cairo_line_to(cr, 12.5, 29.5);
    cairo_curve_to(cr, 10, 29.5, 8.5, 27, 7, 25);
    cairo_line_to(cr, 3.2, 19);
    cairo_curve_to(cr, 2.2, 17.2, 4.2, 15.6, 5.8, 16.8);
    cairo_line_to(cr, 8.5, 19.5);
    cairo_close_path(cr);
    FillAndStroke(cr, 0xFFFFFF, 0x000000, 1.2);
    // Creases between the fingers.
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 16.5, 12.5);
    cairo_line_to(cr, 16.5, 18);
    cairo_move_to(cr, 20.5, 13.5);
    cairo_line_to(cr, 20.5, 18);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawDragCursor(cairo_t* cr)
{
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_translate(cr, kDragCursorHotX + 0.5, kDragCursorHotY + 0.5);
    // One arrow pointing up, turned four times, around a square hub.
    for (int i = 0; i < 4; ++i) {
        Polygon(cr, {{-2.5, -4}, {-2.5, -8}, {-6, -8}, {0, -14.5}, {6, -8}, {2.5, -8}, {2.5, -4}});
        cairo_rotate(cr, M_PI / 2);
    }
    cairo_rectangle(cr, -4, -4, 8, 8);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    FillAndStroke(cr, 0xFFFFFF, 0x000000, 1.2);
    cairo_rectangle(cr, -1.5, -1.5, 3, 3);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawAppIcon(cairo_t* cr, int size)
{
    cairo_save(cr);
    cairo_scale(cr, size / 48.0, size / 48.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Cover.
    RoundedRect(cr, 2, 6, 44, 36, 3);
    FillAndStroke(cr, 0x7A2430, 0x3C0E16, 1.5);
    // Two pages meeting at the spine.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 24, 9);
        cairo_curve_to(cr, 24 + side * 6, 6, 24 + side * 14, 6, 24 + side * 20, 8);
        cairo_line_to(cr, 24 + side * 20, 38);
        cairo_curve_to(cr, 24 + side * 14, 36, 24 + side * 6, 36, 24, 39);
        cairo_close_path(cr);
        FillAndStroke(cr, 0xFBF7EC, 0x6A6050, 1);
    }
    // Columns of vertical text, read from the right.
    SetRgb(cr, 0x303030);
    for (int i = 0; i < 6; ++i) {
        const double x = i < 3 ? 39 - i * 5 : 19 - (i - 3) * 5;
        const int characters = (i == 2 || i == 5) ? 4 : 7;
        for (int c = 0; c < characters; ++c)
            cairo_rectangle(cr, x - 0.5, 12 + c * 3.5, 3, 2.5);
    }
    cairo_fill(cr);
    // The red ruby mark beside the first column.
    SetRgb(cr, 0xC03030);
    cairo_rectangle(cr, 42, 12, 1, 6);
    cairo_fill(cr);
    cairo_restore(cr);
}

cairo_surface_t* MakeToolbarSurface(int picture, int size)
{
    return DrawnSurface(size, size, [=](cairo_t* cr) { DrawToolbarPicture(cr, picture, size); });
}

cairo_surface_t* MakeLinkCursorSurface()
{
    return DrawnSurface(kCursorSize, kCursorSize, DrawLinkCursor);
}

cairo_surface_t* MakeDragCursorSurface()
{
    return DrawnSurface(kCursorSize, kCursorSize, DrawDragCursor);
}

cairo_surface_t* MakeAppIconSurface(int size)
{
    return DrawnSurface(size, size, [=](cairo_t* cr) { DrawAppIcon(cr, size); });
}

}  // namespace orvex
