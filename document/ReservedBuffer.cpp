#include "document/ReservedBuffer.h"

#include "platform/AddressSpace.h"

namespace orvex {

ReservedBuffer::~ReservedBuffer()
{
    Release();
}

bool ReservedBuffer::Reserve(std::size_t size)
{
    if (m_pBase)
        return false;
    m_pBase = static_cast<unsigned char*>(ReserveAddressSpace(size));
    if (!m_pBase)
        return false;
    m_nReserved = size;
    m_nUsed = 0;
    m_nCommitted = 0;
    return true;
}

long ReservedBuffer::Append(std::size_t n)
{
    if (n == 0)
        return static_cast<long>(m_nUsed);
    if (!m_pBase || n > m_nReserved - m_nUsed)
        return -1;
    if (m_nUsed + n > m_nCommitted) {
        if (!CommitPages(m_pBase + m_nUsed, n))
            return -1;
        // Rounded down: a partly filled page is committed again next time,
        // which keeps its contents.
        m_nCommitted = (m_nUsed + n) / PageSize() * PageSize();
    }
    long offset = static_cast<long>(m_nUsed);
    m_nUsed += n;
    return offset;
}

void ReservedBuffer::Release()
{
    if (!m_pBase)
        return;
    ReleaseAddressSpace(m_pBase, m_nReserved);
    m_pBase = nullptr;
    m_nReserved = m_nUsed = m_nCommitted = 0;
}

}  // namespace orvex
