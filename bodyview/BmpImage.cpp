/*
 * Opens a bitmap file, maps it whole and decodes it into a pixbuf that the painter's device can
 * draw. Loading first drops the former picture, and a later failure goes back through the same
 * release, so the object holds either a complete picture or nothing.
 */
#include "bodyview/BmpImage.h"

#include "bodyview/BmpDecode.h"
#include "bodyview/TextPainter.h"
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
    if (m_pPicture)
        g_object_unref(m_pPicture);
    // Each member is reset once released, so a second call, as from the destructor, frees nothing
    // twice.
    m_pPicture = nullptr;
    UnmapFile(m_pView, m_nSize);
    m_pView = nullptr;
    m_nSize = 0;
    if (m_hFile != kInvalidFile)
        CloseFile(m_hFile);
    m_hFile = kInvalidFile;
    m_nWidth = m_nHeight = 0;
}

void BmpImage::Size(int& width, int& height) const
{
    width = m_nWidth;
    height = m_nHeight;
}

void BmpImage::Draw(TextPainter& painter, int x, int y)
{
    if (m_pPicture && painter.Device)
        painter.Device->DrawPixbuf(m_pPicture, x, y);
}

bool BmpImage::Load(const std::string& fileName)
{
    Release();
    m_hFile = OpenDocumentNamedFile(fileName);
    if (m_hFile == kInvalidFile)
        return false;
    std::int64_t size = GetFileSize(m_hFile);
    // The last test matters where size_t is narrower than 64 bits: the cast below would cut the
    // length short.
    if (GetFileType(m_hFile) != fileTypeDisk || size <= 0 || static_cast<std::uint64_t>(size) > SIZE_MAX) {
        Release();
        return false;
    }
    m_nSize = static_cast<std::size_t>(size);
    m_pView = MapWholeFile(m_hFile, m_nSize);
    if (!m_pView) {
        m_nSize = 0;
        Release();
        return false;
    }
    BmpInfo info;
    m_pPicture = DecodeBmp(static_cast<const Byte*>(m_pView), m_nSize, info);
    if (!m_pPicture) {
        Release();
        return false;
    }
    m_nWidth = info.width;
    m_nHeight = info.height;
    return true;
}

}  // namespace orvex
