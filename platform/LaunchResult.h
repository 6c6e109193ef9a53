// The outcome of starting a program or opening a file through the desktop:
// success, or the cause of the failure as an errno value together with the
// system's own text for it. The application words the message around it.
#pragma once

#include <string>

typedef struct _GError GError;

namespace orvex {

struct LaunchResult {
    int error = 0;       // 0 when started; otherwise the errno value nearest the cause
    std::string reason;  // UTF-8; empty when started

    bool Started() const { return error == 0; }

    // A failure whose text is g_strerror(`error`).
    static LaunchResult Failure(int error);
    // The failure a spawn, shell-parse or GIO error reports, with its message
    // as the reason.
    static LaunchResult FromError(const GError* error);
};

}  // namespace orvex
