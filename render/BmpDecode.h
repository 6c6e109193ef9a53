// Reading a BMP file from its bytes: our own bounds-checked look at the
// headers (size, pixel format, where the pixels are and that they are all
// there), then decoding with gdk-pixbuf. Anything that is not a BMP we can
// show whole is refused, never read past its end.
#pragma once

#include "layout/PictureSource.h"
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>

typedef struct _GdkPixbuf GdkPixbuf;

namespace orvex {

// Pictures larger than this are refused rather than decoded: a reader's
// picture fits comfortably, and a lying header cannot make us allocate
// gigabytes.
constexpr int kMaxPictureSide = 16384;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 25;  // 32 Mpixel, 128 MiB decoded

struct BmpInfo {
    int width = 0;
    int height = 0;  // positive: rows stored bottom-up
    int bitCount = 0;
    int compression = 0;           // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    std::uint32_t dataOffset = 0;  // where the pixels start in the file
    std::uint32_t headerSize = 0;  // of the information header at offset 14
};

// None when `bytes` hold a BMP file header and information header, a
// positive size within the limits, a known pixel format, and (for
// uncompressed pixels) every row the size asks for. Otherwise why not: no
// BMP signature or a format we do not show (NotBmp), a size beyond the
// limits (TooLarge), anything else wrong (Damaged).
PictureFault CheckBmp(const Byte* bytes, std::size_t size, BmpInfo& info);
inline bool ReadBmpInfo(const Byte* bytes, std::size_t size, BmpInfo& info)
{
    return CheckBmp(bytes, size, info) == PictureFault::None;
}

// The decoded picture (a new reference), or null when CheckBmp refuses the
// bytes or gdk-pixbuf cannot decode them to a picture of that size (then
// `fault` is Damaged).
GdkPixbuf* DecodeBmp(const Byte* bytes, std::size_t size, BmpInfo& info, PictureFault& fault);
inline GdkPixbuf* DecodeBmp(const Byte* bytes, std::size_t size, BmpInfo& info)
{
    PictureFault fault;
    return DecodeBmp(bytes, size, info, fault);
}

}  // namespace orvex
