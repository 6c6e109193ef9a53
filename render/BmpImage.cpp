/*
 * Loading reads a whole file into memory, closes it and hands the bytes to DecodeBmp, keeping the
 * decoded picture and its size. Drawing and the size queries use only that kept state, so they
 * never touch the file again. The picture and both sides are set together on success and cleared
 * together by Release.
 */
#include "render/BmpImage.h"

#include "layout/TextPainter.h"
#include "platform/FileHandle.h"
#include "render/BmpDecode.h"

#include <cerrno>
#include <cstdint>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>
#include <vector>

namespace orvex {

namespace {

// A file this large holds more than the largest picture we decode.
constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{256} << 20;

// Reads the whole file; read, not mapped, so a file cut short meanwhile
// gives a short read instead of a fault.
bool ReadAll(int file, std::size_t size, std::vector<Byte>& bytes)
{
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(file, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // A file that shrank leaves fewer bytes than asked for; trimming keeps the zero filling away
    // from the decoder, whose header check then judges what really arrived.
    bytes.resize(done);
    // An empty file counts as read, and CheckBmp then answers NotBmp.
    return done > 0 || size == 0;
}

}  // namespace

BmpImage::~BmpImage()
{
    Release();
}

void BmpImage::Release()
{
    if (m_picture)
        g_object_unref(m_picture);
    m_picture = nullptr;
    m_width = m_height = 0;
}

void BmpImage::Size(int& width, int& height) const
{
    width = m_width;
    height = m_height;
}

std::size_t BmpImage::PixelBytes() const
{
    return m_picture ? static_cast<std::size_t>(gdk_pixbuf_get_byte_length(m_picture)) : 0;
}

void BmpImage::Draw(TextPainter& painter, int x, int y) const
{
    if (m_picture && painter.Device)
        painter.Device->DrawPixbuf(m_picture, x, y);
}

PictureFault BmpImage::Load(const std::string& fileName, const std::string& folder)
{
    // The old picture goes first, so a failed load leaves 0 x 0 and nothing to draw.
    Release();
    const int file = OpenDocumentNamedFile(folder, fileName);
    if (file == kInvalidFile)
        return PictureFault::NotFound;
    const std::int64_t size = FileSizeOf(file);
    PictureFault fault = PictureFault::None;
    std::vector<Byte> bytes;
    if (FileTypeOf(file) != FileType::Disk || size < 0)
        fault = PictureFault::NotBmp;
    else if (size > kMaxPictureFileBytes)
        fault = PictureFault::TooLarge;
    else if (!ReadAll(file, static_cast<std::size_t>(size), bytes))
        fault = PictureFault::Damaged;
    // Closed before the fault is looked at, so every path from here on has released the
    // descriptor.
    CloseFile(file);
    if (fault != PictureFault::None)
        return fault;
    BmpInfo info;
    // The reference returned belongs to this object until Release drops it.
    m_picture = DecodeBmp(bytes.data(), bytes.size(), info, fault);
    if (!m_picture)
        return fault;
    m_width = info.width;
    m_height = info.height;
    return PictureFault::None;
}

}  // namespace orvex
