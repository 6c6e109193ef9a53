#include "document/MappedFileSource.h"

#include "document/DocumentFileSize.h"
#include "platform/FileHandle.h"
#include "platform/FileMapping.h"
#include "platform/MappingGuard.h"

#include <cerrno>
#include <climits>

namespace orvex {

MappedFileSource::MappedFileSource(int file) : m_file(file)
{
    const std::int64_t size = DocumentFileSize(m_file, m_problem);
    if (size == 0)
        return;
    // Entry lengths and offsets are ints: a larger text would wrap them.
    if (size > INT_MAX) {
        m_problem = {LoadFault::TooLarge};
        return;
    }
    m_size = static_cast<std::uint32_t>(size);
    m_view = static_cast<const Byte*>(MapWholeFile(m_file, m_size));
    if (!m_view) {
        m_problem = {LoadFault::CannotMap, errno};
        m_size = 0;
        return;
    }
    m_guard = GuardRange(m_view, m_size);
    if (!m_guard) {
        UnmapFile(m_view, m_size);
        m_view = nullptr;
        m_size = 0;
        m_problem = {LoadFault::MapOutOfMemory};
    }
}

MappedFileSource::~MappedFileSource()
{
    UnguardRange(m_guard);
    UnmapFile(m_view, m_size);
}

bool MappedFileSource::HasChanged() const { return RangeLostBytes(m_guard); }

}  // namespace orvex
