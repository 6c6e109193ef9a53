#include "document/LoaderThread.h"

#include "platform/PathName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvex {

LoaderThread::~LoaderThread()
{
    Stop();
    m_thread.Close();
    m_parsers.clear();
}

void LoaderThread::SetReason(const std::string& phrase)
{
    SetFailure(m_name + " " + phrase);
}

void LoaderThread::SetFailure(const std::string& sentence)
{
    if (m_reason.empty())
        m_reason = sentence;
}

bool LoaderThread::RefuseCycle(int file, const std::string& name)
{
    FileIdentity identity;
    if (!GetFileIdentity(file, identity) || std::find(m_chain.begin(), m_chain.end(), identity) == m_chain.end())
        return false;
    CloseFile(file);
    SetFailure(name + " is already being read: a contents file lists itself");
    return true;
}

ParseResult LoaderThread::Enter(int file, std::vector<Frame>& frames)
{
    SetextParser& parser = m_parsers.emplace_back();
    FileIdentity identity;
    const bool known = GetFileIdentity(file, identity);
    if (known)
        m_chain.push_back(identity);
    frames.push_back(Frame{&parser, known, std::string()});
    return parser.Parse(file, m_list, this);
}

unsigned LoaderThread::Run()
{
    // The files being read, outermost first. A contents file waits here
    // while its listed file is parsed: the nesting lives on this stack, not
    // on the thread's.
    std::vector<Frame> frames;
    const int first = m_file;
    m_file = kInvalidFile;
    ParseResult result = Enter(first, frames);
    for (;;) {
        Frame& current = frames.back();
        if (result == parseListed) {
            const int file = current.parser->TakeListedFile();
            const std::string name = current.parser->ListedName();
            if (RefuseCycle(file, name)) {
                result = current.parser->Resume(parseFailed);
                continue;
            }
            current.name = m_name;
            m_name = name;
            result = Enter(file, frames);
            continue;
        }
        if (current.known)
            m_chain.pop_back();
        frames.pop_back();
        if (frames.empty())
            return result;
        m_name = frames.back().name;
        result = frames.back().parser->Resume(result);
    }
}

ParseResult LoaderThread::RunNested(int file, const std::string& name)
{
    if (RefuseCycle(file, name))
        return parseFailed;
    const std::string outer = m_name;
    m_name = name;
    m_file = file;
    const auto result = static_cast<ParseResult>(Run());
    m_name = outer;
    return result;
}

TextFacts LoaderThread::Facts() const
{
    TextFacts facts;
    bool first = true;
    for (const SetextParser& parser : m_parsers) {
        const TextFacts one = parser.Facts();
        if (first) {
            facts = one;
            first = false;
        } else {
            facts.unshown += one.unshown;
        }
    }
    return facts;
}

bool LoaderThread::Begin(int file)
{
    m_file = file;
    const bool started = Start(true);
    const bool lowered = started && m_thread.SetBelowNormalPriority();
    const bool resumed = started && m_thread.Resume();
    if (!started) {
        CloseFile(m_file);
        m_file = kInvalidFile;
    }
    if (!(started && lowered && resumed))
        SetFailure("cannot start the loader thread");
    return started && lowered && resumed;
}

bool LoaderThread::Open(const std::string& path)
{
    if (IsRunning())
        return false;
    // No entry refers to the earlier parsers any more: give back their
    // files and memory.
    m_parsers.clear();
    m_chain.clear();
    m_reason.clear();
    m_name = path;

    if (path == "stdin:") {
        const int input = DuplicateStandardInput();
        if (input < 0) {
            SetFailure("cannot read stdin: it is closed");
            return false;
        }
        return Begin(input);
    }
    const std::string full = GetFullPathName(path);
    if (full.empty()) {
        SetFailure("cannot open " + path + ": the path is empty or too long");
        return false;
    }
    const std::string directory = DirectoryPart(full);
    if (!SetCurrentDirectory(directory)) {
        SetFailure("cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    const int file = OpenFileForRead(full);
    if (file < 0) {
        SetFailure("cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    return Begin(file);
}

}  // namespace orvex
