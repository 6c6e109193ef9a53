// Helpers of the document tests: an observer that records what a list tells,
// temporary files (TempDir.h), parsing bytes held in memory, and loading a text through
// the real loader.
#pragma once

#include "document/ContentsList.h"
#include "document/Document.h"
#include "document/LoaderThread.h"
#include "document/MemorySource.h"
#include "resources/LoadProblemText.h"
#include "TempDir.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvex::test {

// Rows "SERIAL KIND PARENT LENGTH TITLE" (PARENT is the parent's serial or
// -1), the form the headless contents listing prints, one for each entry
// the list tells of, as it tells. Rows start again when the list clears.
class RecordingObserver : public ContentsObserver {
public:
    void EntriesAdded(const ContentsList& list, int first, int end) override
    {
        for (int serial = first; serial < end; ++serial)
            Added(*list.FindBySerial(serial));
    }
    void Clearing() override
    {
        std::lock_guard lock(m_mutex);
        m_rows.clear();
        ++m_clears;
    }
    void LoadEnded() override { ++m_ends; }

    // Each entry told of, in serial order, on the thread that parses.
    virtual void Added(const ContentsEntry& entry)
    {
        std::lock_guard lock(m_mutex);
        m_rows.push_back(std::to_string(entry.m_serial) + " " + std::to_string(static_cast<int>(entry.m_kind)) + " " +
                         std::to_string(entry.m_parent) + " " + std::to_string(entry.m_length) + " " +
                         std::string(entry.m_title));
    }

    std::vector<std::string> Rows()
    {
        std::lock_guard lock(m_mutex);
        return m_rows;
    }

    int m_clears = 0;
    std::atomic<int> m_ends{0};

private:
    std::mutex m_mutex;
    std::vector<std::string> m_rows;
};

// Standard input reads `file` (taken over) while this lives, as a shell's
// redirection would give it; "stdin:" opened meanwhile keeps its own copy.
class StandardInputFrom {
public:
    explicit StandardInputFrom(int file) : m_saved(::dup(STDIN_FILENO))
    {
        ::dup2(file, STDIN_FILENO);
        ::close(file);
    }
    ~StandardInputFrom()
    {
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
    }
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;

private:
    int m_saved;
};

// A document with its list, tree and loader, loaded on the loader thread.
struct LoadedText {
    RecordingObserver tree;
    Document document;
    ContentsList& list = document.m_contents;
    LoaderThread& loader = document.m_loader;
    std::optional<ParseResult> result;  // none until a load has ended

    LoadedText() { list.AddObserver(tree); }

    // Opens `path`, waits for the end of the load; the rows.
    std::vector<std::string> Load(const std::string& path)
    {
        result.reset();
        if (!loader.Open(path))
            return {"open failed"};
        loader.WaitForEnd();
        result = loader.Result();
        return tree.Rows();
    }
};

// One parser over bytes in memory, run on the calling thread, whose entries
// go into a list with a recording observer. Listed files are only recorded.
struct ParsedText : ParseSink {
    RecordingObserver tree;
    ContentsList list;
    SetextParser parser;
    std::string bytes;
    LoadProblem problem;              // the first failure
    std::vector<std::string> listed;  // names of listed files, in order
    ParseResult result = ParseResult::Failed;
    int failAt = -1;  // the entry with this serial is added, but OnEntry fails, as without memory

    ParsedText() { list.AddObserver(tree); }
    // Parses `text`; the rows.
    std::vector<std::string> Parse(std::string text)
    {
        bytes = std::move(text);
        result = parser.Parse(
            std::make_unique<TextSource>(std::make_unique<MemorySource>(bytes), true, bytes.size(), TextOptions()),
            *this);
        while (result == ParseResult::Listed)
            result = parser.Resume(ParseResult::Done);
        return tree.Rows();
    }

    bool OnEntry(SetextParser& from, const FoundEntry& entry) override
    {
        const bool added = list.Append(entry.kind == EntryKind::Top ? nullptr : &from, entry, from.HoldsUtf8());
        return added && (failAt < 0 || list.Count() <= failAt);
    }
    void OnCollectionTitle(const std::string& title) override { list.m_title = title; }
    void OnFailure(const LoadProblem& failure) override
    {
        if (!problem)
            problem = failure;
    }
    bool StopRequested() override { return false; }
    // Each listed file "opens" and parses as done at once.
    bool OpenListedFile(const SetextParser&, const std::string& name) override
    {
        listed.push_back(name);
        return true;
    }
};

// Parses `bytes` held in memory; the rows.
inline std::vector<std::string> ParseBytes(const std::string& bytes, ParseResult* result = nullptr)
{
    ParsedText text;
    auto rows = text.Parse(bytes);
    if (result)
        *result = text.result;
    return rows;
}

}  // namespace orvex::test
