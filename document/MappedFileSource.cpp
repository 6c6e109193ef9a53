#include "document/MappedFileSource.h"

#include "document/DocumentFileSize.h"
#include "platform/FileHandle.h"
#include "platform/FileMapping.h"
#include "platform/MappingGuard.h"

#include <algorithm>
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
        return;
    }
    ++s_live;
}

MappedFileSource::~MappedFileSource()
{
    if (m_view)
        --s_live;
    UnguardRange(m_guard);
    UnmapFile(m_view, m_size);
}

int MappedFileSource::Budget()
{
    static const int budget = static_cast<int>(MappingLimit() / 2);
    return budget;
}

bool MappedFileSource::HasChanged() const
{
    return RangeLostBytes(m_guard);
}

void MappedFileSource::WillRead(std::uint32_t end)
{
    // A megabyte first, so the first entries come soon, then as much again
    // as is mapped in already, up to 16 MiB: a few calls for a large file,
    // never far ahead of the reader.
    constexpr std::uint32_t kFirstStep = 1u << 20;
    constexpr std::uint32_t kLargestStep = 16u << 20;
    if (!m_view || end <= m_prepared)
        return;
    const std::uint32_t step = std::clamp(m_prepared, kFirstStep, kLargestStep);
    const std::uint32_t to = std::min(m_size, std::max(end, m_prepared + std::min(step, m_size - m_prepared)));
    PrepareMapped(m_view + m_prepared, to - m_prepared);
    m_prepared = to;
}

void MappedFileSource::Decoded(const Byte* text, std::size_t length)
{
    if (m_view && text >= m_view && length <= static_cast<std::size_t>(m_view + m_size - text))
        ReleaseMapped(text, length);
}

}  // namespace orvex
