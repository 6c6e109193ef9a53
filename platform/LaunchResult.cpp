/*
 * Translates GLib's error codes into errno values, so a failed launch has one kind of cause
 * whichever library call reported it. FromError picks the table by the error's domain and starts
 * from EIO, so it never returns the 0 that means started.
 */
#include "platform/LaunchResult.h"

#include <cerrno>
#include <gio/gio.h>

namespace orvex {

namespace {

int SpawnErrno(int code)
{
    switch (code) {
    case G_SPAWN_ERROR_ACCES:
        return EACCES;
    case G_SPAWN_ERROR_PERM:
        return EPERM;
    case G_SPAWN_ERROR_TOO_BIG:
        return E2BIG;
    case G_SPAWN_ERROR_NOEXEC:
        return ENOEXEC;
    case G_SPAWN_ERROR_NAMETOOLONG:
        return ENAMETOOLONG;
    case G_SPAWN_ERROR_NOENT:
        return ENOENT;
    case G_SPAWN_ERROR_NOMEM:
        return ENOMEM;
    case G_SPAWN_ERROR_NOTDIR:
        return ENOTDIR;
    case G_SPAWN_ERROR_LOOP:
        return ELOOP;
    case G_SPAWN_ERROR_TXTBUSY:
        return ETXTBSY;
    case G_SPAWN_ERROR_NFILE:
        return ENFILE;
    case G_SPAWN_ERROR_MFILE:
        return EMFILE;
    case G_SPAWN_ERROR_ISDIR:
        return EISDIR;
    case G_SPAWN_ERROR_LIBBAD:
        return ELIBBAD;
    case G_SPAWN_ERROR_FORK:
        return EAGAIN;
    case G_SPAWN_ERROR_INVAL:
        return EINVAL;
    // G_SPAWN_ERROR_CHDIR, for one, has no case of its own and ends here.
    default:
        return EIO;
    }
}

int IoErrno(int code)
{
    switch (code) {
    case G_IO_ERROR_NOT_FOUND:
        return ENOENT;
    case G_IO_ERROR_PERMISSION_DENIED:
        return EACCES;
    case G_IO_ERROR_NOT_SUPPORTED:
        return ENOTSUP;  // no application for the type
    case G_IO_ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    default:
        return EIO;
    }
}

}  // namespace

LaunchResult LaunchResult::Failure(int error)
{
    // `error` must not be 0, or Started() would be true of a failure.
    return {error, g_strerror(error)};
}

LaunchResult LaunchResult::FromError(const GError* error)
{
    if (!error)
        return Failure(EIO);
    int code = EIO;
    // Codes are unique only within a domain: 1 is G_IO_ERROR_NOT_FOUND, but among the spawn errors
    // it is G_SPAWN_ERROR_READ.
    if (error->domain == G_SPAWN_ERROR)
        code = SpawnErrno(error->code);
    else if (error->domain == G_IO_ERROR)
        code = IoErrno(error->code);
    else if (error->domain == G_SHELL_ERROR)
        code = EINVAL;
    return {code, error->message ? error->message : g_strerror(code)};
}

}  // namespace orvex
