// Arbitrary bytes as a picture file: the header checks and the decoder.
//
// The bytes lie in a heap block of exactly their size, so any read past the
// end is caught. Checks: a decoded picture has exactly the header's size,
// within the limits, and only bytes the header checks accept decode.
#include "render/BmpDecode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvex;
    std::unique_ptr<Byte[]> bytes(new Byte[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    BmpInfo checked;
    bool accepted = ReadBmpInfo(bytes.get(), size, checked);
    BmpInfo info;
    GdkPixbuf* picture = DecodeBmp(bytes.get(), size, info);
    if (!picture)
        return 0;
    if (!accepted || info.width != checked.width || info.height != checked.height)
        std::abort();
    if (gdk_pixbuf_get_width(picture) != info.width || gdk_pixbuf_get_height(picture) != info.height ||
        info.width <= 0 || info.height <= 0 || info.width > kMaxPictureSide || info.height > kMaxPictureSide ||
        static_cast<std::int64_t>(info.width) * info.height > kMaxPicturePixels)
        std::abort();
    g_object_unref(picture);
    return 0;
}
