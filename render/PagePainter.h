// Paints the visible part of a laid-out page: the lines in view plus two on
// each side, text lines with their runs and picture lines with their
// pictures. Used by the text view when it paints and by the headless
// renderer, so both show a page the same way.
#pragma once

namespace orvex {

class BodyLayout;
class DisplaySettings;
class LayoutLine;
class PaintDevice;
class PangoDevice;

// What the window shows of the page: the page point at the pane's top-left
// corner and the pane's size, in pixels.
struct PageView {
    int ScrollX = 0;
    int ScrollY = 0;
    int ViewWidth = 0;
    int ViewHeight = 0;
};

// Paints the whole clip of the device's context in the page colour of the
// settings' theme.
void FillPageColour(PangoDevice& device, const DisplaySettings& settings);

// The top-left corner of picture line `line` where the page draws it, with
// `shift` as PaintPage adds it (in vertical writing the picture's right edge
// lies on the column's right edge).
void PictureCorner(const DisplaySettings& settings, const LayoutLine& line, int shift, int& x, int& y);

// How far a vertical page is moved right so that a page narrower than the
// window lies against the window's right edge; 0 otherwise.
int PageShift(const BodyLayout& layout, const DisplaySettings& settings, int clientWidth);

// Draws the lines of `layout` that lie in `view` on `device`, in page
// coordinates: the device's origin must already be moved by the scroll
// position (a narrower vertical page is not scrolled horizontally; its
// lines are drawn shifted right instead).
void PaintPage(PaintDevice& device, const BodyLayout& layout, const DisplaySettings& settings, const PageView& view);

}  // namespace orvex
