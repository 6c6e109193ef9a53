// The picture of a picture line: a BMP file read and decoded once. The file
// is closed as soon as its pixels are decoded; only the pixels are kept.
#pragma once

#include "layout/PictureSource.h"

#include <cstddef>
#include <string>

typedef struct _GdkPixbuf GdkPixbuf;

namespace orvex {

class BmpImage : public LineImage {
public:
    BmpImage() = default;
    ~BmpImage() override;  // releases the picture
    BmpImage(const BmpImage&) = delete;
    BmpImage& operator=(const BmpImage&) = delete;

    // Width and height from the file's header; 0 x 0 when not loaded.
    void Size(int& width, int& height) const override;
    // Draws the picture unscaled through the painter's device.
    void Draw(TextPainter& painter, int x, int y) const override;
    // Reads and decodes the file, named in Shift-JIS as the document names
    // it (a name stored in UTF-8 is found too). None when the picture can be
    // shown; otherwise nothing is kept and the fault says why: NotFound for
    // a file that is not there or cannot be opened, NotBmp for one that is
    // not a regular file or not a BMP we show, TooLarge and Damaged as
    // CheckBmp tells.
    // A relative name lies in `folder` (ending in "/"; empty: the current
    // directory).
    PictureFault Load(const std::string& fileName, const std::string& folder = {});
    // Bytes of decoded pixels held.
    std::size_t PixelBytes() const;

private:
    void Release();

    int m_width = 0;
    int m_height = 0;
    GdkPixbuf* m_picture = nullptr;  // owned reference
};

}  // namespace orvex
