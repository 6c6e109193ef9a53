// Result codes of starting a program or opening a file through the desktop.
// Failures are numbered like the launch-failure messages of the string table,
// so a code names its message; launchStarted means success.
#pragma once

#include <string>

typedef struct _GError GError;

namespace orvex {

enum LaunchResult {
    launchOutOfResources = 0,
    launchFileNotFound = 2,
    launchPathNotFound = 3,
    launchAccessDenied = 5,
    launchOutOfMemory = 8,
    launchBadFormat = 11,
    launchSharingViolation = 26,
    launchAssocIncomplete = 27,
    launchDdeTimeout = 28,
    launchDdeFail = 29,
    launchDdeBusy = 30,
    launchNoAssociation = 31,
    launchDllNotFound = 32,
    launchStarted = 33,
    launchFailed = -1,  // any other cause: "Fatal Error"
};

// The message for a failed start: the code's text, one blank, then `subject`
// (Shift-JIS bytes, returned as such).
std::string LaunchErrorText(int code, const std::string& subject);

// Maps the error of a failed spawn (G_SPAWN_ERROR) or desktop open
// (G_IO_ERROR) to its result code.
int LaunchResultFromError(const GError* error);

}  // namespace orvex
