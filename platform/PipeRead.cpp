/*
 * Waits with poll on a pipe and an optional WakeEvent together, so signalling the event ends a
 * wait that the pipe's writer might never end. The event is only polled here, never reset.
 */
#include "platform/PipeRead.h"

#include "platform/WakeEvent.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace orvex {

long ReadPipe(int pipe, void* buffer, std::size_t size, const WakeEvent* wake)
{
    // poll skips a negative descriptor, so without `wake` the second entry stays silent.
    pollfd fds[2] = {{pipe, POLLIN, 0}, {wake ? wake->Descriptor() : -1, POLLIN, 0}};
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // Looked at before the pipe, so a stop wins even when data is waiting.
        if (fds[1].revents & POLLIN) {
            errno = ECANCELED;
            return -1;
        }
        if (fds[0].revents & POLLNVAL) {
            errno = EBADF;
            return -1;
        }
        // A hang-up or error without data goes on to read, which reports it as 0 or -1.
        if (fds[0].revents == 0)
            continue;
        ssize_t n = ::read(pipe, buffer, size);
        if (n >= 0)
            return static_cast<long>(n);
        // A non-blocking descriptor can report readiness that another reader
        // took first: wait again.
        if (errno != EAGAIN && errno != EINTR)
            return -1;
    }
}

void EnlargePipeBuffer(int pipe)
{
    // 1 MiB is the default most (/proc/sys/fs/pipe-max-size) a process
    // without privileges may ask for.
    constexpr int kSize = 1 << 20;
    // For something other than a pipe the query gives -1, so the second call is made too and fails
    // without effect.
    if (::fcntl(pipe, F_GETPIPE_SZ) < kSize)
        ::fcntl(pipe, F_SETPIPE_SZ, kSize);
}

bool PipeHasInput(int pipe)
{
    return WaitForPipeInput(pipe, 0, nullptr);
}

bool WaitForPipeInput(int pipe, int milliseconds, const WakeEvent* wake)
{
    pollfd fds[2] = {{pipe, POLLIN, 0}, {wake ? wake->Descriptor() : -1, POLLIN, 0}};
    using Clock = std::chrono::steady_clock;
    // Fixed once, so that a retry after EINTR does not start the wait over.
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Rounded up: 0.4 ms left becomes 1, where 0 would give up early. A negative rest is
        // raised to 0 below, because poll takes it as no time limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        const int n = ::poll(fds, 2, static_cast<int>(std::max<long long>(0, left)));
        if (n >= 0)
            return n > 0 && ((fds[0].revents & (POLLIN | POLLHUP)) != 0 || (fds[1].revents & POLLIN) != 0);
        if (errno != EINTR)
            return false;
    }
}

}  // namespace orvex
