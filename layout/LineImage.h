// The picture of a picture line, decoded once and shared by every line that
// names it (see PictureSource). BmpImage is its only kind.
#pragma once

namespace orvex {

class TextPainter;

class LineImage {
public:
    virtual ~LineImage() = default;
    // Size in pixels, from the picture's own header.
    virtual void Size(int& width, int& height) const = 0;
    // Draws the picture unscaled with its top-left corner at (x, y).
    virtual void Draw(TextPainter& painter, int x, int y) const = 0;
};

}  // namespace orvex
