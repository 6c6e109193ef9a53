#include "render/BmpImage.h"

#include "render/BmpDecode.h"
#include "layout/TextPainter.h"
#include "platform/FileHandle.h"
#include "platform/FileMapping.h"

#include <cstdint>
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace orvex {

BmpImage::~BmpImage()
{
    Release();
}

void BmpImage::Release()
{
    if (m_picture)
        g_object_unref(m_picture);
    m_picture = nullptr;
    UnmapFile(m_view, m_size);
    m_view = nullptr;
    m_size = 0;
    if (m_file != kInvalidFile)
        CloseFile(m_file);
    m_file = kInvalidFile;
    m_width = m_height = 0;
}

void BmpImage::Size(int& width, int& height) const
{
    width = m_width;
    height = m_height;
}

void BmpImage::Draw(TextPainter& painter, int x, int y)
{
    if (m_picture && painter.Device)
        painter.Device->DrawPixbuf(m_picture, x, y);
}

bool BmpImage::Load(const std::string& fileName)
{
    Release();
    m_file = OpenDocumentNamedFile(fileName);
    if (m_file == kInvalidFile)
        return false;
    std::int64_t size = GetFileSize(m_file);
    if (GetFileType(m_file) != fileTypeDisk || size <= 0 || static_cast<std::uint64_t>(size) > SIZE_MAX) {
        Release();
        return false;
    }
    m_size = static_cast<std::size_t>(size);
    m_view = MapWholeFile(m_file, m_size);
    if (!m_view) {
        m_size = 0;
        Release();
        return false;
    }
    BmpInfo info;
    m_picture = DecodeBmp(static_cast<const Byte*>(m_view), m_size, info);
    if (!m_picture) {
        Release();
        return false;
    }
    m_width = info.width;
    m_height = info.height;
    return true;
}

}  // namespace orvex
