// Why a document, or one file of it, could not be read whole: a code and
// the values a message needs. The application words it for the user.
#pragma once

#include <string>
#include <utility>

namespace orvex {

enum class LoadFault {
    None,
    // Of the file `name` being read:
    Empty,
    NotFileOrPipe,
    NotRegularFile,  // a name that is a folder, a device...
    NamedPipe,       // a name that is a pipe: only standard input is read so
    TooLarge,        // over 2 GiB: nothing was read
    TooLargeCut,     // over 2 GiB: only the first 2 GiB were read
    Changed,         // the file changed while it was read
    CannotMeasure,   // its size cannot be had (`error`)
    CannotMap,       // `error`
    MapOutOfMemory,
    ReadOutOfMemory,
    NoRoom,              // no address space for its bytes
    ReadFailed,          // `error`
    NoteOutOfMemory,     // a note cannot be recorded
    EntryNotAdded,       // the contents cannot take another entry
    NothingAfterTitle,   // a contents file with nothing after its marker
    ListsItself,         // a contents file that lists itself, at any depth
    CollectionTooLarge,  // the collection's texts would pass the memory budget
    // Opening `name`:
    CannotOpen,    // `error`
    PathUnusable,  // empty or too long
    // Of the load as a whole:
    StandardInputClosed,
    ThreadNotStarted,
    DoesNotStop,  // the load of `name`, the shown document, did not obey a stop in time
};

struct LoadProblem {
    LoadProblem() = default;
    LoadProblem(LoadFault fault, int error = 0, std::string name = {})
        : fault(fault), error(error), name(std::move(name))
    {
    }

    LoadFault fault = LoadFault::None;
    int error = 0;     // the errno of the faults that carry one
    std::string name;  // the file, UTF-8; the loader fills it in

    explicit operator bool() const { return fault != LoadFault::None; }
};

}  // namespace orvex
