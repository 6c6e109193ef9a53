// The loader: opens a document (a file, or standard input as "stdin:"),
// starts a thread below normal priority and parses it there into the
// document's ContentsList. Keeps the parsers of the current load, because the
// entries point into their bytes.
#pragma once

#include "document/ContentsViews.h"
#include "document/SetextParser.h"
#include "document/WorkerThread.h"
#include "platform/FileHandle.h"

#include <list>
#include <string>
#include <vector>

namespace orvex {

class ContentsList;

class LoaderThread : public WorkerThread {
public:
    LoaderThread() = default;
    // Stops a running load, then frees every parser (each closes its file).
    ~LoaderThread() override;

    // The thread's body: a new parser at the tail of m_parsers parses
    // m_file into m_list, and each file a contents file lists gets a parser
    // of its own after it, at any depth. Returns a ParseResult.
    unsigned Run() override;

    // Starts parsing `file` (taken over) on a new thread below normal
    // priority. False when the thread cannot be made, lowered or resumed.
    bool Begin(int file);

    // Opens `path` and Begins. "stdin:" reads standard input; any other path
    // is made full, its directory becomes the current directory (relative
    // names in the document resolve there) and the file is opened. Frees
    // the parsers of the previous load, whose entries the caller has cleared.
    // False (with Reason) when the file cannot be opened or the thread not
    // started; also while a load still runs.
    bool Open(const std::string& path);

    // Parses `file` on the calling thread as one more file of the load, with
    // a new parser in m_parsers (and one for each file it lists). `name`
    // names it in a failure reason. A file
    // that is already being parsed further up (a list that lists itself,
    // directly or through others) is not parsed again: parseFailed.
    ParseResult RunNested(int file, const std::string& name);

    // Why the last load failed, or why it is incomplete ("X is empty",
    // "cannot open X: No such file or directory"); UTF-8, empty when none.
    // Read it only while no load runs.
    const std::string& Reason() const { return m_reason; }
    // Loader thread: records "NAME PHRASE" for the file being parsed unless a
    // reason is already recorded (the first failure is the cause).
    void SetReason(const std::string& phrase);
    void SetFailure(const std::string& sentence);

    // The encoding and format of the first text parsed, and the characters
    // of all of them drawn as the geta mark. Read it only while no load runs.
    TextFacts Facts() const;

    // How the next load reads its texts; every listed file is judged alone.
    TextOptions m_options;
    // One parser per file parsed in the current load, in order.
    std::list<SetextParser> m_parsers;
    ContentsList* m_list = nullptr;           // target of every parse; not owned
    int m_file = kInvalidFile;                // the file the next Run parses
    ContentsTreeView* m_treeView = nullptr;   // not owned; set by the tree view

private:
    // A parser of the load and what to restore when its listed file is done.
    struct Frame {
        SetextParser* parser;  // in m_parsers
        bool known;            // its file's identity is in m_chain
        std::string name;      // its m_name while a listed file is parsed
    };
    // Starts a new parser on `file` as the innermost frame; its first result.
    ParseResult Enter(int file, std::vector<Frame>& frames);
    // True, with `file` closed and the reason set, when `file` is already
    // being read further out (a contents file that lists itself).
    bool RefuseCycle(int file, const std::string& name);

    std::string m_name;              // the file being parsed, for reasons
    std::string m_reason;
    std::vector<FileIdentity> m_chain;  // files being parsed, outermost first
};

}  // namespace orvex
