// The string table: every message text the program shows, by name, in the
// user's language (through gettext), in UTF-8 like every text the user reads.
// The application's name is never translated.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvex {

enum class TextId {
    StillLoading,
    NotFound,
    PictureNotFound,  // %1 the picture's file name, and in the next three
    PictureNotBmp,
    PictureTooLarge,
    PictureDamaged,
    TooManyFiles,
    FileChanged,    // %1 the file's name
    CannotOpen,     // %1 the file, %2 the system's reason
    CannotStart,    // %1 the command, %2 the system's reason
    UrlRefused,     // %1 the link's target
    BrowserFailed,  // %1 the command, %2 the last line it wrote on standard error
    AppTitle,
    Untitled,
    ParseInt,       // a dialog field that must hold an integer
    ParseIntRange,  // %1 and %2 are the bounds
};

// The text of `id`.
const char* TextOf(TextId id);

// The text of `id` with each of "%1", "%2", ... replaced by the argument of
// that number (UTF-8, like the result).
std::string TextOf(TextId id, std::initializer_list<std::string_view> arguments);

}  // namespace orvex
