// The sentence each load problem gives: the file's name where the problem
// is the file's, the system's own words for an errno.
#include "resources/LoadProblemText.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace orvex {
namespace {

// Each row pairs a problem with its whole sentence. A default problem, with no fault set, gives an
// empty string, and ThreadNotStarted leaves out the name "a" although the row supplies one.
TEST(LoadProblemText, EachProblemHasItsSentence)
{
    struct Case {
        // Filled in the order fault, errno, name: CannotOpen with ENOENT and "/d/x" gives "cannot
        // open /d/x: No such file or directory". The errno is 0 in rows whose sentence quotes no
        // system message.
        LoadProblem problem;
        // Compared exactly, so the errno rows also rely on the C library's English wording;
        // ENOMEM, for one, is phrased differently by some libraries. The name "stdin:" brings its
        // own colon, which is why "cannot read stdin: standard input is closed" has just one
        // there.
        const char* text;
    } cases[] = {
        {{}, ""},
        {{LoadFault::Empty, 0, "/d/a.etx"}, "/d/a.etx is empty"},
        {{LoadFault::NotFileOrPipe, 0, "/d"}, "/d is not a file or a pipe"},
        {{LoadFault::NotRegularFile, 0, "/d"}, "/d is not a regular file"},
        {{LoadFault::NamedPipe, 0, "/p"}, "/p is a named pipe: a pipe is read only as standard input (stdin:)"},
        {{LoadFault::TooLarge, 0, "a"}, "a is larger than 2 GiB"},
        {{LoadFault::TooLargeCut, 0, "a"}, "a is larger than 2 GiB: only its first 2 GiB were read"},
        {{LoadFault::Changed, 0, "a"}, "a changed while it was read"},
        {{LoadFault::CannotMeasure, EACCES, "a"}, "a cannot be measured: Permission denied"},
        {{LoadFault::CannotMap, ENOMEM, "a"}, "a cannot be mapped: Cannot allocate memory"},
        {{LoadFault::MapOutOfMemory, 0, "a"}, "a cannot be mapped: out of memory"},
        {{LoadFault::ReadOutOfMemory, 0, "a"}, "a cannot be read: out of memory"},
        {{LoadFault::NoRoom, 0, "stdin:"}, "stdin: cannot be read: no room for its bytes"},
        {{LoadFault::ReadFailed, EIO, "a"}, "a cannot be read: Input/output error"},
        {{LoadFault::NoteOutOfMemory, 0, "a"}, "a cannot record a note: out of memory"},
        {{LoadFault::EntryNotAdded, 0, "a"}, "a cannot add an entry to the contents"},
        {{LoadFault::NothingAfterTitle, 0, "l.ctt"}, "l.ctt has nothing after \"Title:\""},
        {{LoadFault::ListsItself, 0, "l.ctt"}, "l.ctt is already being read: a contents file lists itself"},
        {{LoadFault::CannotOpen, ENOENT, "/d/x"}, "cannot open /d/x: No such file or directory"},
        {{LoadFault::PathUnusable, 0, ""}, "cannot open : the path is empty or too long"},
        {{LoadFault::StandardInputClosed, 0, "stdin:"}, "cannot read stdin: standard input is closed"},
        {{LoadFault::ThreadNotStarted, 0, "a"}, "cannot start the loader thread"},
    };
    // A mismatch prints the fault's number, which tells the failing row apart from the others.
    for (const Case& c : cases)
        EXPECT_EQ(LoadProblemText(c.problem), c.text) << static_cast<int>(c.problem.fault);
}

}  // namespace
}  // namespace orvex
