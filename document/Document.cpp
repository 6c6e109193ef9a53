#include "document/Document.h"

#include "platform/PathName.h"

#include <glib.h>

namespace orvex {

Document::Document()
{
    m_loader.m_list = &m_contents;
}

Document::~Document()
{
    // The window deletes a document only once its load has ended.
    m_loader.Stop();
    m_loader.WaitForEnd();
}

bool Document::Empty()
{
    // A loader that outlasts the stop limit still adds entries: they stay.
    if (!m_loader.Stop())
        return false;
    // The observers let go of the entries before they are freed.
    m_contents.Clear();
    return true;
}

bool Document::Open(const std::string& path)
{
    int file = kInvalidFile;
    std::string folder;
    if (!Replace(path, file, folder))
        return false;
    return m_loader.Load(path, file, folder);
}

bool Document::Read(const std::string& path, ParseResult& result)
{
    int file = kInvalidFile;
    std::string folder;
    if (!Replace(path, file, folder))
        return false;
    result = m_loader.LoadHere(path, file, folder);
    return true;
}

bool Document::Replace(const std::string& path, int& file, std::string& folder)
{
    LoadProblem problem;
    if (!LoaderThread::OpenForLoad(path, file, folder, problem)) {
        m_openFailure = std::move(problem);
        return false;
    }
    if (!Empty()) {
        CloseFile(file);
        m_openFailure = {LoadFault::DoesNotStop, 0, m_path};
        return false;
    }
    m_openFailure = {};
    m_path = path == kStandardInputPath ? path : FullPath(path);
    return true;
}

bool Document::Clear()
{
    m_openFailure = {};
    if (!Empty())
        return false;
    m_loader.Forget();
    m_path.clear();
    return true;
}

std::string Document::Title() const
{
    if (m_path.empty())
        return {};
    // Bytes the file system's encoding does not allow show as U+FFFD.
    gchar* name = g_filename_display_name(FileNamePart(m_path).c_str());
    std::string title = name;
    g_free(name);
    return title;
}

const LoadProblem& Document::Problem() const
{
    // After a failed open the loader's problem still belongs to the earlier load, so the open
    // failure comes first.
    return m_openFailure ? m_openFailure : m_loader.Problem();
}

}  // namespace orvex
