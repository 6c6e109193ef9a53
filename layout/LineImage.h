// The picture of a picture line. BmpImage is its only kind.
#pragma once

#include <string>

namespace orvex {

class TextPainter;

class LineImage {
public:
    virtual ~LineImage() = default;
    // Size in pixels, from the picture's own header.
    virtual void Size(int& width, int& height) const = 0;
    // Draws the picture unscaled with its top-left corner at (x, y).
    virtual void Draw(TextPainter& painter, int x, int y) = 0;
    // Opens the file (relative names against the current directory); true
    // when the picture can be shown.
    virtual bool Load(const std::string& fileName) = 0;
};

}  // namespace orvex
