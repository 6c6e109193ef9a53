#include "document/LoaderThread.h"

#include "document/ContentsList.h"
#include "document/MappedFileSource.h"
#include "platform/AddressSpace.h"
#include "platform/CodePage.h"
#include "platform/PathName.h"

#include <algorithm>
#include <cerrno>

namespace orvex {

namespace {

// Why `file`, opened by a name, is not read as a document: only a regular
// file is. A pipe by name could keep the load waiting on a writer that never
// comes; standard input is the way to read one.
LoadFault NamedFileFault(int file)
{
    switch (FileTypeOf(file)) {
    case FileType::Disk:
        return LoadFault::None;
    case FileType::Pipe:
        return LoadFault::NamedPipe;
    default:
        return LoadFault::NotRegularFile;
    }
}

}  // namespace

LoaderThread::~LoaderThread()
{
    Stop();
    WaitForEnd();
    CloseFile(m_listed.file);
    m_parsers.clear();
}

void LoaderThread::SetFailure(LoadProblem problem)
{
    if (m_problem)
        return;
    if (problem.name.empty())
        problem.name = m_name;
    m_problem = std::move(problem);
}

bool LoaderThread::RefuseCycle(int file, const std::string& name)
{
    FileIdentity identity;
    if (!FileIdentityOf(file, identity) || std::find(m_chain.begin(), m_chain.end(), identity) == m_chain.end())
        return false;
    CloseFile(file);
    SetFailure({LoadFault::ListsItself, 0, name});
    return true;
}

ParseResult LoaderThread::Enter(int file, const std::string& folder, std::vector<Frame>& frames)
{
    SetextParser& parser = m_parsers.emplace_back(folder);
    FileIdentity identity;
    const bool known = FileIdentityOf(file, identity);
    if (known)
        m_chain.push_back(identity);
    frames.push_back(Frame{&parser, known, std::string()});
    if (std::string path = PathOfOpenFile(file); !path.empty()) {
        std::lock_guard lock(m_pathsMutex);
        m_paths.push_back(std::move(path));
    }
    FileVersion version;
    const bool disk = FileTypeOf(file) == FileType::Disk && FileVersionOf(file, version);
    if (disk) {
        // A file listed again reads as the bytes its first reading left.
        if (const auto read = m_readTexts.find(version); read != m_readTexts.end()) {
            CloseFile(file);
            std::unique_ptr<TextSource> shared = TextSource::Sharing(*read->second->Text());
            if (!shared) {
                SetFailure({LoadFault::ReadOutOfMemory});
                return ParseResult::Failed;
            }
            return parser.Parse(std::move(shared), *this);
        }
        // The file opened is always read; a listed one only within the budget.
        const auto size = static_cast<std::uint64_t>(version.size);
        if (frames.size() > 1 && size > m_memoryBudget - std::min(m_heldBytes, m_memoryBudget)) {
            CloseFile(file);
            SetFailure({LoadFault::CollectionTooLarge});
            return ParseResult::Failed;
        }
        m_heldBytes += size;
    }
    LoadProblem problem;
    // Past the budget of mappings a large text is read instead: a collection
    // of any count loads. The system's budget (a read of /proc) is asked for
    // only once a mapping is live: it is never below one, and most runs open
    // one file.
    const int live = MappedFileSource::Live();
    const bool overBudget = m_mappingBudget < 0 ? live > 0 && live >= MappedFileSource::Budget()
                                                : live >= m_mappingBudget;
    TextArena* readInto = overBudget ? &m_arena : nullptr;
    std::unique_ptr<TextSource> text = MakeFileSource(file, &StopEvent(), m_options, problem, readInto);
    if (!text) {
        CloseFile(file);
        SetFailure(problem);
        return ParseResult::Failed;
    }
    // Mapped or read: the bytes no longer need the descriptor, and a
    // collection of many files must not hold one per file.
    if (!disk)
        return parser.Parse(std::move(text), *this, file);
    CloseFile(file);
    if (text->Get() && text->Get()->IsValid() && text->KeepsWholeText())
        m_readTexts.emplace(version, &parser);
    return parser.Parse(std::move(text), *this);
}

bool LoaderThread::OnEntry(SetextParser& from, const FoundEntry& entry)
{
    // The groups of a contents file have no body whose links could be
    // looked up: they belong to no parser.
    return m_list->Append(entry.kind == EntryKind::Top ? nullptr : &from, entry, from.HoldsUtf8());
}

void LoaderThread::OnCollectionTitle(const std::string& title)
{
    m_list->m_title = title;
}

bool LoaderThread::StopRequested()
{
    // Reading also clears the request, so each one is reported once.
    return m_stop.exchange(0) != 0;
}

bool LoaderThread::OpenListedFile(const SetextParser& from, const std::string& name)
{
    std::string opened;
    int file = kInvalidFile;
    if (name.empty())
        errno = ENOENT;
    else
        file = OpenDocumentNamedFile(from.Folder(), name, &opened, &m_listings);
    if (file < 0) {
        const int error = errno;
        // Only a file that is not there is entered as not found; any other
        // failure ("Too many open files") is reported as itself.
        const bool absolute = !name.empty() && name[0] == '/';
        const bool missing = !name.empty() && (error == ENOENT || error == ENOTDIR);
        std::string full = missing ? FullPath(absolute ? name : from.Folder() + name) : std::string();
        if (!full.empty()) {
            // The folder comes from the file system (UTF-8); the name from
            // the list (Shift-JIS). Titles are UTF-8.
            if (!absolute && !from.Folder().empty()) {
                const std::size_t n = from.Folder().size() - 1;
                full = full.substr(0, n) + Cp932ToUtf8(full.substr(n));
            } else {
                full = Cp932ToUtf8(full);
            }
            const std::string title = std::string(PlaceholderTitle(Placeholder::MissingFile)) + full;
            m_list->Append(nullptr, {title, EntryKind::Title, Placeholder::MissingFile});
        }
        SetFailure({LoadFault::CannotOpen, error, Cp932ToUtf8(name)});
        return false;
    }
    if (const LoadFault fault = NamedFileFault(file); fault != LoadFault::None) {
        CloseFile(file);
        SetFailure({fault, 0, Cp932ToUtf8(name)});
        return false;
    }
    CloseFile(m_listed.file);
    m_listed = {file, Cp932ToUtf8(name), DirectoryPart(opened)};
    return true;
}

unsigned LoaderThread::Run()
{
    // The files being read, outermost first. A contents file waits here
    // while its listed file is parsed: the nesting lives on this stack, not
    // on the thread's.
    std::vector<Frame> frames;
    const int first = m_file;
    m_file = kInvalidFile;
    ParseResult result = Enter(first, m_folder, frames);
    for (;;) {
        Frame& current = frames.back();
        if (result == ParseResult::Listed) {
            Listed listed = std::move(m_listed);
            m_listed = {};
            if (RefuseCycle(listed.file, listed.name)) {
                result = current.parser->Resume(ParseResult::Failed);
                continue;
            }
            current.name = m_name;
            m_name = listed.name;
            result = Enter(listed.file, listed.folder, frames);
            continue;
        }
        if (current.known)
            m_chain.pop_back();
        frames.pop_back();
        if (frames.empty()) {
            if (m_list)
                m_list->EndLoad();
            return static_cast<unsigned>(result);
        }
        m_name = frames.back().name;
        result = frames.back().parser->Resume(result);
    }
}

ParseResult LoaderThread::RunNested(int file, const std::string& name, const std::string& folder)
{
    if (RefuseCycle(file, name))
        return ParseResult::Failed;
    const std::string outer = m_name;
    const std::string outerFolder = m_folder;
    m_name = name;
    m_file = file;
    m_folder = folder;
    const auto result = static_cast<ParseResult>(Run());
    m_name = outer;
    m_folder = outerFolder;
    return result;
}

std::uint64_t LoaderThread::DefaultMemoryBudget()
{
    return std::max<std::uint64_t>(PhysicalMemory() / 2, std::uint64_t{1} << 30);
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
            // Only the unshown counts add up: files with 3 and 2 give 5, beside the first file's
            // other facts.
            facts.unshown += one.unshown;
        }
    }
    return facts;
}

bool LoaderThread::Begin(int file, const std::string& folder)
{
    m_file = file;
    m_folder = folder;
    if (Start())
        return true;
    CloseFile(m_file);
    m_file = kInvalidFile;
    SetFailure({LoadFault::ThreadNotStarted});
    return false;
}

bool LoaderThread::OpenForLoad(const std::string& path, int& file, std::string& folder, LoadProblem& problem)
{
    file = kInvalidFile;
    problem = {};
    if (path == kStandardInputPath) {
        file = DuplicateStandardInput();
        if (file < 0) {
            problem = {LoadFault::StandardInputClosed};
            return false;
        }
        folder = CurrentFolder();
    } else {
        const std::string full = FullPath(path);
        if (full.empty()) {
            problem = {LoadFault::PathUnusable, 0, path};
            return false;
        }
        file = OpenFileForRead(full);
        if (file < 0) {
            problem = {LoadFault::CannotOpen, errno, path};
            return false;
        }
        folder = DirectoryPart(full);
    }
    // What the parser would refuse at once, refused before anything changes.
    const FileType type = FileTypeOf(file);
    if (path != kStandardInputPath && NamedFileFault(file) != LoadFault::None)
        problem = {NamedFileFault(file), 0, path};
    else if (type != FileType::Disk && type != FileType::Pipe)
        problem = {LoadFault::NotFileOrPipe, 0, path};
    else if (type == FileType::Disk && FileSizeOf(file) == 0)
        problem = {LoadFault::Empty, 0, path};
    if (!problem)
        return true;
    CloseFile(file);
    file = kInvalidFile;
    return false;
}

void LoaderThread::Forget()
{
    m_parsers.clear();
    m_arena.Clear();  // after the parsers, whose texts may lie in it
    m_chain.clear();
    m_listings.Clear();
    m_readTexts.clear();
    m_heldBytes = 0;
    m_problem = {};
    std::lock_guard lock(m_pathsMutex);
    m_paths.clear();
}

std::vector<std::string> LoaderThread::FilePaths(std::size_t from) const
{
    std::lock_guard lock(m_pathsMutex);
    // A caller's count may exceed the list after Forget. With three paths, 2 gives the last one
    // and 3 gives none.
    if (from >= m_paths.size())
        return {};
    return std::vector<std::string>(m_paths.begin() + static_cast<std::ptrdiff_t>(from), m_paths.end());
}

bool LoaderThread::Prepare(const std::string& path, int file)
{
    if (IsRunning()) {
        CloseFile(file);
        return false;
    }
    // No entry refers to the earlier parsers any more: give back their
    // files and memory.
    Forget();
    m_name = path;
    return true;
}

bool LoaderThread::Load(const std::string& path, int file, const std::string& folder)
{
    // When Prepare refuses, it has closed `file`, so Begin must not run.
    return Prepare(path, file) && Begin(file, folder);
}

ParseResult LoaderThread::LoadHere(const std::string& path, int file, const std::string& folder)
{
    if (!Prepare(path, file))
        return ParseResult::Failed;
    m_file = file;
    m_folder = folder;
    return static_cast<ParseResult>(Run());
}

bool LoaderThread::Open(const std::string& path)
{
    // Tested before opening, because the failure path below calls Forget, which would free parsers
    // a running load still uses.
    if (IsRunning())
        return false;
    int file = kInvalidFile;
    std::string folder;
    LoadProblem problem;
    if (!OpenForLoad(path, file, folder, problem)) {
        Forget();
        // Set after Forget, which clears the reason.
        m_problem = std::move(problem);
        return false;
    }
    return Load(path, file, folder);
}

}  // namespace orvex
