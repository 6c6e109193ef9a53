// The open document: its contents list (the tree of entries, which views
// observe) and the loader that fills it. Every open first opens the new
// file; only when that works does the running load stop, the list empty
// (telling its observers first) and the new load start. Never written.
#pragma once

#include "document/ContentsList.h"
#include "document/LoaderThread.h"

#include <string>

namespace orvex {

class Document {
public:
    Document();
    // Stops the loader (waiting for its end: delete a document only once it
    // is not loading), then frees it (with its parsers), then the list.
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Opens `path`, a regular file or "stdin:" (standard input, a file or a
    // pipe). When it cannot be opened, or is empty or of another kind (a
    // named pipe too), or the running load does not obey a stop within the
    // limit, nothing changes:
    // false, with the reason in Problem(). Otherwise the running load stops,
    // the views and the list are emptied and the new load starts: true. How
    // the parse ends is the loader's to tell (exit code and Problem).
    bool Open(const std::string& path);
    // Open, but the whole load runs on the calling thread before it
    // returns: for the headless modes, which have nothing to do meanwhile.
    // False when the file cannot be opened (Problem), otherwise true with
    // the load's result in `result`.
    bool Read(const std::string& path, ParseResult& result);
    // Stops the load and empties the list; no path. False, with nothing
    // changed, when the load does not obey the stop within the limit.
    bool Clear();
    // Asks the load to stop, waiting for it within the limit; true once it
    // has ended.
    bool Close() { return m_loader.Stop(); }

    // The path as opened (full, or "stdin:"); empty when none.
    const std::string& Path() const { return m_path; }
    // The file name part of the path as UTF-8 for display, for captions;
    // empty when there is no path.
    std::string Title() const;
    // Why the last Open failed, or why its load failed or is incomplete;
    // none when neither. Read it only while no load runs.
    const LoadProblem& Problem() const;
    bool IsLoading() const { return m_loader.IsRunning(); }
    // The encoding and format choices the next Open reads with; the loader
    // reads them while it runs, so they are set only while no load runs.
    const TextOptions& ReadingOptions() const { return m_loader.m_options; }
    void SetReadingOptions(const TextOptions& options) { m_loader.m_options = options; }

    ContentsList m_contents;
    LoaderThread m_loader;

private:
    // Stops the load and empties the list; false, with nothing changed,
    // when the load outlasts the stop limit.
    bool Empty();
    // The first half of Open and Read: opens `path` into `file` and
    // `folder`, then empties the list for it; false (with
    // the reason) and nothing changed when it cannot be opened.
    bool Replace(const std::string& path, int& file, std::string& folder);

    std::string m_path;
    LoadProblem m_openFailure;  // set when the last Open failed
};

}  // namespace orvex
