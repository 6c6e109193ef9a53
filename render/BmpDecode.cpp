#include "render/BmpDecode.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace orvex {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the old header with 16-bit sizes

enum Compression { kNone = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Little-endian fields; the caller has checked that they lie inside the bytes.
std::uint32_t U16(const Byte* p)
{
    return p[0] | p[1] << 8;
}
std::uint32_t U32(const Byte* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::int32_t I32(const Byte* p)
{
    return static_cast<std::int32_t>(U32(p));
}

bool KnownHeaderSize(std::uint32_t size)
{
    switch (size) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
        return true;
    default:
        return false;
    }
}

bool KnownFormat(int bitCount, int compression)
{
    switch (compression) {
    case kNone:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    case kRle8:
        return bitCount == 8;
    case kRle4:
        return bitCount == 4;
    case kBitFields:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;  // embedded JPEG or PNG, and the rest
    }
}

}  // namespace

PictureFault CheckBmp(const Byte* bytes, std::size_t size, BmpInfo& info)
{
    info = BmpInfo{};
    if (!bytes || size < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return PictureFault::NotBmp;
    if (size < kFileHeaderSize + 4)
        return PictureFault::Damaged;
    info.dataOffset = U32(bytes + 10);
    info.headerSize = U32(bytes + 14);
    if (!KnownHeaderSize(info.headerSize))
        return PictureFault::NotBmp;
    if (kFileHeaderSize + info.headerSize > size)
        return PictureFault::Damaged;
    const Byte* header = bytes + kFileHeaderSize;
    std::int64_t width, height;
    if (info.headerSize == kCoreHeaderSize) {
        width = U16(header + 4);
        height = U16(header + 6);
        info.bitCount = static_cast<int>(U16(header + 10));
        info.compression = kNone;
    } else {
        width = I32(header + 4);
        height = I32(header + 8);  // negative: stored top-down, which we do not show
        info.bitCount = static_cast<int>(U16(header + 14));
        info.compression = static_cast<int>(U32(header + 16) & 0x7FFFFFFF);
    }
    if (height < 0)
        return PictureFault::NotBmp;  // stored top-down, which we do not show
    if (width <= 0 || height == 0)
        return PictureFault::Damaged;
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return PictureFault::TooLarge;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    if (!KnownFormat(info.bitCount, info.compression))
        return PictureFault::NotBmp;
    if (info.dataOffset < kFileHeaderSize + info.headerSize || info.dataOffset >= size)
        return PictureFault::Damaged;
    // The colour table (and the bit masks after a plain information header)
    // lie between the headers and the pixels; a colour count the file cannot
    // hold would only make the decoder allocate for it.
    std::uint64_t colors = info.headerSize == kCoreHeaderSize ? 0 : U32(header + 32);
    if (info.bitCount <= 8) {
        std::uint64_t most = std::uint64_t{1} << info.bitCount;
        if (colors > most)
            return PictureFault::Damaged;
        if (colors == 0)
            colors = most;
    }
    std::uint64_t tableBytes = colors * (info.headerSize == kCoreHeaderSize ? 3 : 4);
    if (info.compression == kBitFields && info.headerSize == 40)
        tableBytes += 12;
    std::uint64_t tableEnd = kFileHeaderSize + info.headerSize + tableBytes;
    if (tableEnd > (info.bitCount <= 8 || info.compression == kBitFields ? info.dataOffset : size))
        return PictureFault::Damaged;
    if (info.compression == kNone || info.compression == kBitFields) {
        std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * info.bitCount + 31) / 32 * 4;
        if (rowBytes * static_cast<std::uint64_t>(height) > size - info.dataOffset)
            return PictureFault::Damaged;  // the file does not hold every row its size asks for
    }
    return PictureFault::None;
}

GdkPixbuf* DecodeBmp(const Byte* bytes, std::size_t size, BmpInfo& info, PictureFault& fault)
{
    fault = CheckBmp(bytes, size, info);
    if (fault != PictureFault::None)
        return nullptr;
    fault = PictureFault::Damaged;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("bmp", nullptr);
    if (!loader)
        return nullptr;
    // The loader copies what it is given and reads nothing beyond it.
    bool written = gdk_pixbuf_loader_write(loader, bytes, size, nullptr);
    bool closed = gdk_pixbuf_loader_close(loader, nullptr);  // always closed, even after an error
    GdkPixbuf* picture = nullptr;
    if (written && closed) {
        picture = gdk_pixbuf_loader_get_pixbuf(loader);
        if (picture && gdk_pixbuf_get_width(picture) == info.width && gdk_pixbuf_get_height(picture) == info.height)
            g_object_ref(picture);
        else
            picture = nullptr;
    }
    g_object_unref(loader);
    if (picture)
        fault = PictureFault::None;
    return picture;
}

}  // namespace orvex
