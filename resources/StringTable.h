// The string table: every message text the program shows, by name, in the
// user's language (through gettext) and in Shift-JIS, like the names and
// texts they are joined with. The application's name is never translated.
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
    FileChanged,  // %1 the file's name
    CannotOpen,   // %1 the file, %2 the system's reason
    CannotStart,  // %1 the command, %2 the system's reason
    AppTitle,
    Untitled,
    ParseInt,       // a dialog field that must hold an integer
    ParseIntRange,  // %1 and %2 are the bounds
};

// The text of `id`.
const char* TextOf(TextId id);

// The text of `id` with each of "%1", "%2", ... replaced by the argument of
// that number.
std::string TextOf(TextId id, std::initializer_list<std::string_view> arguments);

}  // namespace orvex
