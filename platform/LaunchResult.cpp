#include "platform/LaunchResult.h"

#include "resources/StringTable.h"

#include <cerrno>
#include <gio/gio.h>

namespace orvex {

namespace {

int MessageOf(int code)
{
    switch (code) {
    case launchOutOfResources: return IDS_OUT_OF_RESOURCES;
    case launchFileNotFound: return IDS_FILE_NOT_FOUND;
    case launchPathNotFound: return IDS_PATH_NOT_FOUND;
    case launchAccessDenied: return IDS_ACCESS_DENIED;
    case launchOutOfMemory: return IDS_OUT_OF_MEMORY;
    case launchBadFormat: return IDS_BAD_FORMAT;
    case launchSharingViolation: return IDS_SHARING_VIOLATION;
    case launchAssocIncomplete: return IDS_ASSOC_INCOMPLETE;
    case launchDdeTimeout: return IDS_DDE_TIMEOUT;
    case launchDdeFail: return IDS_DDE_FAIL;
    case launchDdeBusy: return IDS_DDE_BUSY;
    case launchNoAssociation: return IDS_NO_ASSOCIATION;
    case launchDllNotFound: return IDS_DLL_NOT_FOUND;
    default: return IDS_FATAL_ERROR;
    }
}

int FromErrno(int error)
{
    switch (error) {
    case ENOENT: return launchFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return launchPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return launchAccessDenied;
    case ENOMEM:
    case E2BIG: return launchOutOfMemory;
    case ENOEXEC:
    case ELIBBAD: return launchBadFormat;
    case ETXTBSY: return launchSharingViolation;
    case EAGAIN:
    case EMFILE:
    case ENFILE: return launchOutOfResources;
    default: return launchFailed;
    }
}

// The errno behind a spawn error code, or 0.
int SpawnErrno(int code)
{
    switch (code) {
    case G_SPAWN_ERROR_ACCES: return EACCES;
    case G_SPAWN_ERROR_PERM: return EPERM;
    case G_SPAWN_ERROR_TOO_BIG: return E2BIG;
    case G_SPAWN_ERROR_NOEXEC: return ENOEXEC;
    case G_SPAWN_ERROR_NAMETOOLONG: return ENAMETOOLONG;
    case G_SPAWN_ERROR_NOENT: return ENOENT;
    case G_SPAWN_ERROR_NOMEM: return ENOMEM;
    case G_SPAWN_ERROR_NOTDIR: return ENOTDIR;
    case G_SPAWN_ERROR_LOOP: return ELOOP;
    case G_SPAWN_ERROR_TXTBUSY: return ETXTBSY;
    case G_SPAWN_ERROR_NFILE: return ENFILE;
    case G_SPAWN_ERROR_MFILE: return EMFILE;
    case G_SPAWN_ERROR_ISDIR: return EISDIR;
    case G_SPAWN_ERROR_LIBBAD: return ELIBBAD;
    case G_SPAWN_ERROR_FORK: return EAGAIN;
    default: return 0;
    }
}

}  // namespace

std::string LaunchErrorText(int code, const std::string& subject)
{
    return std::string(LoadString(MessageOf(code))) + " " + subject;
}

int LaunchResultFromError(const GError* error)
{
    if (!error)
        return launchFailed;
    if (error->domain == G_SPAWN_ERROR)
        return FromErrno(SpawnErrno(error->code));
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_NOT_FOUND: return launchFileNotFound;
        case G_IO_ERROR_PERMISSION_DENIED: return launchAccessDenied;
        case G_IO_ERROR_NOT_SUPPORTED: return launchNoAssociation;  // no application for the type
        case G_IO_ERROR_TOO_MANY_OPEN_FILES: return launchOutOfResources;
        default: return launchFailed;
        }
    }
    return launchFailed;
}

}  // namespace orvex
