// The picture of a picture line: a BMP file, kept open and mapped read-only
// for as long as the line exists, its pixels decoded once when it loads.
#pragma once

#include "layout/LineImage.h"

#include <cstddef>

typedef struct _GdkPixbuf GdkPixbuf;

namespace orvex {

class BmpImage : public LineImage {
public:
    BmpImage() = default;
    ~BmpImage() override;  // releases the picture, the mapping and the file
    BmpImage(const BmpImage&) = delete;
    BmpImage& operator=(const BmpImage&) = delete;

    // Width and height from the file's header; 0 x 0 when not loaded.
    void Size(int& width, int& height) const override;
    // Draws the picture unscaled through the painter's device.
    void Draw(TextPainter& painter, int x, int y) override;
    // Opens, maps and decodes the file, named in Shift-JIS as the document
    // names it (a name stored in UTF-8 is found too). False, with nothing kept, for a
    // missing or unreadable file, one that is not a regular file, and one
    // that is not a BMP that can be shown whole (see ReadBmpInfo).
    bool Load(const std::string& fileName) override;

private:
    void Release();

    int m_file = -1;                  // owned descriptor
    const void* m_view = nullptr;     // owned read-only mapping of the whole file
    std::size_t m_size = 0;           // file size in bytes
    int m_width = 0;
    int m_height = 0;
    GdkPixbuf* m_picture = nullptr;   // owned reference
};

}  // namespace orvex
