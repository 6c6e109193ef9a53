#include "document/MappedFileSource.h"

#include "platform/FileHandle.h"
#include "platform/FileMapping.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace orvex {

MappedFileSource::MappedFileSource(int file) : m_hFile(file)
{
    std::int64_t size = GetFileSize(m_hFile);
    if (size < 0) {
        m_strProblem = std::string("cannot be measured: ") + std::strerror(errno);
        return;
    }
    if (size == 0) {
        m_strProblem = "is empty";
        return;
    }
    // Entry lengths and offsets are ints: a larger text would wrap them.
    if (size > INT_MAX) {
        m_strProblem = "is larger than 2 GiB";
        return;
    }
    m_nSize = static_cast<std::uint32_t>(size);
    m_pView = static_cast<const Byte*>(MapWholeFile(m_hFile, m_nSize));
    if (!m_pView) {
        m_strProblem = std::string("cannot be mapped: ") + std::strerror(errno);
        m_nSize = 0;
    }
}

MappedFileSource::~MappedFileSource()
{
    UnmapFile(m_pView, m_nSize);
}

}  // namespace orvex
