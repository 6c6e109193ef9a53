#include "platform/WakeEvent.h"

#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace orvex {

WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

WakeEvent::~WakeEvent()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void WakeEvent::Signal()
{
    std::uint64_t one = 1;
    if (m_fd >= 0 && ::write(m_fd, &one, sizeof one) < 0) {
        // The counter is already at its maximum: it is readable anyway.
    }
}

void WakeEvent::Reset()
{
    std::uint64_t value;
    if (m_fd >= 0 && ::read(m_fd, &value, sizeof value) < 0) {
        // Nothing was signalled.
    }
}

bool WakeEvent::IsSignalled() const
{
    pollfd ready{m_fd, POLLIN, 0};
    return m_fd >= 0 && ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;
}

}  // namespace orvex
