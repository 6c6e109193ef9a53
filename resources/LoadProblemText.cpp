/*
 * Builds the message for a load problem in two stages. Phrase supplies fixed sentence endings that
 * LoadProblemText puts after the file's name; where it gives null, a second switch words the
 * faults that need the system's reason, the name inside the sentence, or neither. A fault that
 * both switches leave out gives an empty string.
 */
#include "resources/LoadProblemText.h"

#include "platform/TextFormat.h"

#include <cstring>
#include <glib/gi18n.h>

namespace orvex {

namespace {

// What befell the file, as the end of a sentence that starts with its name;
// null for the problems worded as sentences of their own.
const char* Phrase(LoadFault fault)
{
    switch (fault) {
    case LoadFault::Empty:
        return _("is empty");
    case LoadFault::NotFileOrPipe:
        return _("is not a file or a pipe");
    case LoadFault::NotRegularFile:
        return _("is not a regular file");
    case LoadFault::NamedPipe:
        return _("is a named pipe: a pipe is read only as standard input (stdin:)");
    case LoadFault::TooLarge:
        return _("is larger than 2 GiB");
    case LoadFault::TooLargeCut:
        return _("is larger than 2 GiB: only its first 2 GiB were read");
    case LoadFault::Changed:
        return _("changed while it was read");
    case LoadFault::MapOutOfMemory:
        return _("cannot be mapped: out of memory");
    case LoadFault::ReadOutOfMemory:
        return _("cannot be read: out of memory");
    case LoadFault::NoRoom:
        return _("cannot be read: no room for its bytes");
    case LoadFault::NoteOutOfMemory:
        return _("cannot record a note: out of memory");
    case LoadFault::EntryNotAdded:
        return _("cannot add an entry to the contents");
    case LoadFault::DoesNotStop:
        return _("is still being read and does not stop yet: try again in a moment");
    case LoadFault::CollectionTooLarge:
        return _("is not read: the texts of the collection would take more than half of the memory");
    case LoadFault::NothingAfterTitle:
        return _("has nothing after \"Title:\"");
    default:
        // Null sends the caller on to its own switch. Because of the default label, the compiler
        // need not warn when a new fault is added to neither switch.
        return nullptr;
    }
}

}  // namespace

std::string LoadProblemText(const LoadProblem& problem)
{
    // For the name "a.txt" and LoadFault::Empty this gives "a.txt is empty". The name stays in
    // front in every language, since translators see only the ending.
    if (const char* phrase = Phrase(problem.fault))
        return problem.name + " " + phrase;
    const char* name = problem.name.c_str();
    // strerror may reuse its buffer on a later call, so the text is formatted at once. Only the
    // four cases that pass `system` on depend on problem.error.
    const char* system = std::strerror(problem.error);
    switch (problem.fault) {
    case LoadFault::CannotMeasure:
        return problem.name + " " + FormatText(_("cannot be measured: %s"), system);
    case LoadFault::CannotMap:
        return problem.name + " " + FormatText(_("cannot be mapped: %s"), system);
    case LoadFault::ReadFailed:
        return problem.name + " " + FormatText(_("cannot be read: %s"), system);
    // Here the name is a %s inside the translated sentence, so a translation can place it where
    // its grammar needs it.
    case LoadFault::ListsItself:
        return FormatText(_("%s is already being read: a contents file lists itself"), name);
    case LoadFault::CannotOpen:
        return FormatText(_("cannot open %s: %s"), name, system);
    case LoadFault::PathUnusable:
        return FormatText(_("cannot open %s: the path is empty or too long"), name);
    case LoadFault::StandardInputClosed:
        return _("cannot read stdin: standard input is closed");
    case LoadFault::ThreadNotStarted:
        return _("cannot start the loader thread");
    default:
        return {};
    }
}

}  // namespace orvex
