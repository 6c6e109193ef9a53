/*
 * Hands out bytes from the front of one reserved range, whose start stays put while it is held.
 * Room puts memory behind the next bytes and Use then counts them in. With sliding on, Forget
 * decides which old pages Room may move to the end.
 */
#include "document/ReservedBuffer.h"

#include "platform/AddressSpace.h"

#include <algorithm>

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

void ReservedBuffer::SlideOldPages()
{
    if (!m_base || m_committed > 0)
        return;
    m_sliding = true;
}

void ReservedBuffer::Forget(std::size_t before)
{
    m_forgotten = std::max(m_forgotten, std::min(before, m_used));
}

unsigned char* ReservedBuffer::Room(std::size_t n)
{
    // Compared by subtraction, since m_used + n could wrap for a huge n.
    if (!m_base || n > m_reserved - m_used)
        return nullptr;
    while (m_sliding && m_used + n > m_committed) {
        // The oldest slide no longer read moves to the end, its pages
        // written over instead of fresh ones that the system must clear.
        const std::size_t step = std::min(kSlideStep, m_reserved - m_committed);
        // With 3 MiB forgotten and 6 MiB committed, the 2 MiB slide at offset 0 moves to 6 MiB;
        // the next must wait until 4 MiB are forgotten. A short last step or a failed move takes
        // fresh pages instead.
        if (step == kSlideStep && m_slid + step <= m_forgotten &&
            MovePages(m_base + m_slid, m_base + m_committed, step)) {
            m_slid += step;
        } else if (!CommitPages(m_base + m_committed, step)) {
            return nullptr;
        }
        m_committed += step;
    }
    if (m_used + n > m_committed) {
        // The reservation is whole pages, so rounding up stays inside it.
        const std::size_t page = PageSize();
        const std::size_t end = std::min(std::max(m_used + n, m_committed + kCommitStep), m_reserved);
        const std::size_t committed = (end + page - 1) / page * page;
        if (!CommitPages(m_base + m_committed, committed - m_committed))
            return nullptr;
        m_committed = committed;
    }
    return m_base + m_used;
}

long ReservedBuffer::Append(std::size_t n)
{
    if (n == 0)
        return static_cast<long>(m_used);
    if (!Room(n))
        return -1;
    const long offset = static_cast<long>(m_used);
    Use(n);
    return offset;
}

void ReservedBuffer::ReleaseUnused()
{
    if (!m_base)
        return;
    const std::size_t page = PageSize();
    // At least one page stays, so Release still has a range to give back: with 4096-byte pages,
    // 5000 bytes used keep 8192.
    const std::size_t keep = std::max<std::size_t>((m_used + page - 1) / page * page, page);
    if (keep >= m_reserved)
        return;
    ReleaseAddressSpace(m_base + keep, m_reserved - keep);
    m_reserved = keep;
    // Commits run ahead of use, so the old mark may lie in the part just given back.
    m_committed = std::min(m_committed, keep);
}

void ReservedBuffer::Release()
{
    if (!m_base)
        return;
    ReleaseAddressSpace(m_base, m_reserved);
    m_base = nullptr;
    m_reserved = m_used = m_committed = 0;
    m_sliding = false;
    m_forgotten = m_slid = 0;
}

}  // namespace orvex
