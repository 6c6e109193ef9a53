#include "document/MappedFileSource.h"

#include "platform/FileHandle.h"
#include "platform/FileMapping.h"
#include "platform/MappingGuard.h"
#include "platform/TextFormat.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <glib/gi18n.h>

namespace orvex {

MappedFileSource::MappedFileSource(int file) : m_file(file)
{
    std::int64_t size = GetFileSize(m_file);
    if (size < 0) {
        m_problem = FormatText(_("cannot be measured: %s"), std::strerror(errno));
        return;
    }
    if (size == 0) {
        m_problem = _("is empty");
        return;
    }
    // Entry lengths and offsets are ints: a larger text would wrap them.
    if (size > INT_MAX) {
        m_problem = _("is larger than 2 GiB");
        return;
    }
    m_size = static_cast<std::uint32_t>(size);
    m_view = static_cast<const Byte*>(MapWholeFile(m_file, m_size));
    if (!m_view) {
        m_problem = FormatText(_("cannot be mapped: %s"), std::strerror(errno));
        m_size = 0;
        return;
    }
    m_guard = GuardRange(m_view, m_size);
    if (!m_guard) {
        UnmapFile(m_view, m_size);
        m_view = nullptr;
        m_size = 0;
        m_problem = _("cannot be mapped: out of memory");
    }
}

MappedFileSource::~MappedFileSource()
{
    UnguardRange(m_guard);
    UnmapFile(m_view, m_size);
}

bool MappedFileSource::HasChanged() const { return RangeLostBytes(m_guard); }

}  // namespace orvex
