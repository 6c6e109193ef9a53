// The loader: opens a document (a file, or standard input as "stdin:"),
// starts a thread below normal priority and parses it there into the
// document's ContentsList (or, for the headless modes, parses it on the
// calling thread). Keeps the parsers of the current load, because the
// entries point into their bytes.
#pragma once

#include "document/SetextParser.h"
#include "document/TextArena.h"
#include "document/WorkerThread.h"
#include "platform/FileHandle.h"
#include "platform/FolderListings.h"

#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

class ContentsList;

class LoaderThread : public WorkerThread, private ParseSink {
public:
    LoaderThread() = default;
    // Stops a running load, then frees every parser (each closes its file).
    ~LoaderThread() override;

    // The thread's body: a new parser at the tail of m_parsers parses
    // m_file, which lies in m_folder, into m_list, and each file a contents
    // file lists gets a parser of its own after it, at any depth. Returns a
    // ParseResult.
    unsigned Run() override;
    // How the last load ended; none while it runs or before the first.
    std::optional<ParseResult> Result() const
    {
        const std::optional<unsigned> code = ExitCode();
        return code ? std::optional(static_cast<ParseResult>(*code)) : std::nullopt;
    }

    // Starts parsing `file` (taken over), which lies in `folder`, on a new
    // thread below normal priority. False when the thread cannot be made.
    bool Begin(int file, const std::string& folder);

    // Opens `path` and Begins. "stdin:" reads standard input, whose names
    // resolve in the current directory; any other path is made full and
    // opened, and names in it resolve in its folder. Frees the parsers of
    // the previous load, whose entries the caller has cleared. False (with
    // Problem) when the file cannot be opened or the thread not started; also
    // while a load still runs.
    bool Open(const std::string& path);
    // The two halves of Open. OpenForLoad opens `path` without touching the
    // current load: the descriptor and the folder names in it resolve in;
    // false with `problem` when it cannot be opened or is empty, or is not a
    // regular file (a pipe is read only as "stdin:"; the open of a named pipe
    // does not wait for its writer), or for "stdin:" no file or pipe. Load
    // frees the parsers of the previous load and Begins `file` (taken over)
    // as `path`; false as Open.
    static bool OpenForLoad(const std::string& path, int& file, std::string& folder, LoadProblem& problem);
    bool Load(const std::string& path, int file, const std::string& folder);
    // Load, but parsed on the calling thread to the end: for callers that
    // would only wait for the thread. No load may run. Returns Run's result.
    ParseResult LoadHere(const std::string& path, int file, const std::string& folder);
    // Frees the parsers of the last load and its reason; no load may run.
    void Forget();

    // Parses `file`, which lies in `folder`, on the calling thread as one
    // more file of the load, with a new parser in m_parsers (and one for
    // each file it lists). `name` names it in a failure reason. A file that
    // is already being parsed further up (a list that lists itself, directly
    // or through others) is not parsed again: ParseResult::Failed.
    ParseResult RunNested(int file, const std::string& name, const std::string& folder);

    // Why the last load failed, or why it is incomplete (X is empty, X
    // cannot be opened); none when neither. Read it only while no load runs.
    const LoadProblem& Problem() const { return m_problem; }
    // Loader thread: records `problem`, of the file being parsed unless it
    // names another, unless one is already recorded (the first failure is
    // the cause).
    void SetFailure(LoadProblem problem);

    // The disk files the current load has opened so far, in the order it
    // opened them, from the `from`th on: absolute paths as the system names
    // them. Any thread, also while the load runs, so a window can watch the
    // files as they are read.
    std::vector<std::string> FilePaths(std::size_t from = 0) const;

    // How many bytes the disk files of one load may come to: a listed file
    // past it is not read, and the load says so. Half of the machine's
    // memory, and at least 1 GiB.
    static std::uint64_t DefaultMemoryBudget();
    void SetMemoryBudget(std::uint64_t bytes) { m_memoryBudget = bytes; }
    // How many mapped texts the process may hold before a large text is
    // read into memory instead; MappedFileSource::Budget() unless set.
    void SetMappingBudget(int texts) { m_mappingBudget = texts; }

    // The encoding and format of the first text parsed, and the characters
    // of all of them drawn as the geta mark. Read it only while no load runs.
    TextFacts Facts() const;

    // How the next load reads its texts; every listed file is judged alone.
    TextOptions m_options;
    // One parser per file parsed in the current load, in order.
    std::list<SetextParser> m_parsers;
    ContentsList* m_list = nullptr;  // target of every parse; not owned
    int m_file = kInvalidFile;       // the file the next Run parses
    std::string m_folder;            // where m_file lies

private:
    // A parser of the load and what to restore when its listed file is done.
    struct Frame {
        SetextParser* parser;  // in m_parsers
        bool known;            // its file's identity is in m_chain
        std::string name;      // its m_name while a listed file is parsed
    };
    // What Load and LoadHere do first: false, with `file` closed, while a
    // load runs; otherwise frees the parsers of the last load and names
    // the new one.
    bool Prepare(const std::string& path, int file);
    // Starts a new parser on `file`, which lies in `folder`, as the
    // innermost frame; its first result.
    ParseResult Enter(int file, const std::string& folder, std::vector<Frame>& frames);
    // True, with `file` closed and the reason set, when `file` is already
    // being read further out (a contents file that lists itself).
    bool RefuseCycle(int file, const std::string& name);

    // ParseSink: what the parsers find goes to m_list, their failures to
    // the reason; a listed file is opened into m_listed.
    bool OnEntry(SetextParser& from, const FoundEntry& entry) override;
    void OnCollectionTitle(const std::string& title) override;
    void OnFailure(const LoadProblem& problem) override { SetFailure(problem); }
    bool StopRequested() override;
    const std::atomic<int>* StopFlag() const override { return &m_stop; }
    bool OpenListedFile(const SetextParser& from, const std::string& name) override;

    // The file a contents file listed last, until it is entered.
    struct Listed {
        int file = kInvalidFile;  // owned
        std::string name;         // UTF-8, for problems
        std::string folder;       // where it lies
    } m_listed;

    std::string m_name;  // the file being parsed, for problems
    LoadProblem m_problem;
    std::vector<FileIdentity> m_chain;  // files being parsed, outermost first
    FolderListings m_listings;          // folders listed for names in another case, this load
    // The disk files read in this load, by version, with the parser that
    // holds their text; and the bytes they came to.
    std::map<FileVersion, const SetextParser*> m_readTexts;
    std::uint64_t m_heldBytes = 0;
    std::uint64_t m_memoryBudget = DefaultMemoryBudget();
    int m_mappingBudget = -1;          // mapped texts in the process past which texts are read; -1: the default
    TextArena m_arena;                 // the texts read past it; cleared after m_parsers
    mutable std::mutex m_pathsMutex;   // guards m_paths
    std::vector<std::string> m_paths;  // FilePaths
};

}  // namespace orvex
