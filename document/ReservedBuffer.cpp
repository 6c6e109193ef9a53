#include "document/ReservedBuffer.h"

#include "platform/AddressSpace.h"

namespace orvex {

ReservedBuffer::~ReservedBuffer()
{
    Release();
}

bool ReservedBuffer::Reserve(std::size_t size)
{
    if (m_base)
        return false;
    m_base = static_cast<unsigned char*>(ReserveAddressSpace(size));
    if (!m_base)
        return false;
    m_reserved = size;
    m_used = 0;
    m_committed = 0;
    return true;
}

long ReservedBuffer::Append(std::size_t n)
{
    if (n == 0)
        return static_cast<long>(m_used);
    if (!m_base || n > m_reserved - m_used)
        return -1;
    if (m_used + n > m_committed) {
        if (!CommitPages(m_base + m_used, n))
            return -1;
        // Rounded down: a partly filled page is committed again next time,
        // which keeps its contents.
        m_committed = (m_used + n) / PageSize() * PageSize();
    }
    long offset = static_cast<long>(m_used);
    m_used += n;
    return offset;
}

void ReservedBuffer::Release()
{
    if (!m_base)
        return;
    ReleaseAddressSpace(m_base, m_reserved);
    m_base = nullptr;
    m_reserved = m_used = m_committed = 0;
}

}  // namespace orvex
