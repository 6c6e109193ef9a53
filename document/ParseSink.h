// Where a SetextParser reports what it finds, in the order of the text, on
// the thread that parses.
#pragma once

#include "document/ContentsEntry.h"
#include "document/LoadProblem.h"
#include "platform/CodePage.h"

#include <atomic>
#include <string>

namespace orvex {

class SetextParser;

// Result of a parse; also the loader thread's exit code.
enum class ParseResult {
    Done = 0,     // the whole text was parsed
    Failed = 1,   // the text cannot be read, or an entry cannot be added
    Stopped = 2,  // a stop was requested
    // Parse or Resume only, never an exit code: the contents file waits
    // while its listed file is parsed (ParseSink::OpenListedFile).
    Listed = 3,
};

class ParseSink {
public:
    virtual ~ParseSink() = default;

    // An entry of the contents, whose body lies in `from`'s bytes or link
    // table. False when it cannot be added: the parse fails.
    virtual bool OnEntry(SetextParser& from, const FoundEntry& entry) = 0;
    // The collection title on the first line of a contents file.
    virtual void OnCollectionTitle(const std::string& title) = 0;
    // Why the parse of the current file failed or is incomplete; the sink
    // knows the file's name. The first problem reported is the cause.
    virtual void OnFailure(const LoadProblem& problem) = 0;
    // Asked after each line the parser looks at closely and after each run
    // of other lines it passes over (a megabyte at most), while StopFlag
    // (when there is one) is set: true ends the parse as stopped. A request
    // is answered once.
    virtual bool StopRequested() = 0;
    // A flag that is non-zero while a stop may be pending, read by the parser
    // before it asks StopRequested; null: ask every time.
    virtual const std::atomic<int>* StopFlag() const { return nullptr; }
    // A contents file lists the file `name` (Shift-JIS, trimmed): open it in
    // the folder of `from`. True when it opened: the parse returns
    // ParseResult::Listed, and the sink's owner parses the file before it Resumes
    // the list. False when it cannot be opened (the sink tells why): the
    // list's parse fails.
    virtual bool OpenListedFile(const SetextParser& from, const std::string& name) = 0;
};

}  // namespace orvex
