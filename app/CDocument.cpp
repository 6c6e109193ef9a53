#include "app/CDocument.h"

#include "app/CDocTemplate.h"
#include "app/CFrameWnd.h"
#include "platform/CodePage.h"
#include "platform/PathName.h"

namespace orvex {

namespace {
std::function<void(const std::string&)> g_recentFileHook;  // window thread only
}

void CDocument::SetRecentFileHook(std::function<void(const std::string& path)> hook)
{
    g_recentFileHook = std::move(hook);
}

void CDocument::SetTitle(const std::string& title)
{
    m_title = title;
    if (m_frame)
        m_frame->OnUpdateFrameTitle();
}

void CDocument::SetPathName(const std::string& path, bool addToRecentFiles)
{
    m_pathName = path;
    // File names are UTF-8 on this system; titles are Shift-JIS.
    SetTitle(Utf8ToCp932(FileNamePart(path)));
    if (addToRecentFiles && g_recentFileHook)
        g_recentFileHook(path);
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_modified = false;
    m_pathName.clear();
    return true;
}

bool CDocument::OnOpenDocument(const std::string&)
{
    DeleteContents();
    m_modified = false;
    return true;
}

void CDocument::OnCloseDocument()
{
    const bool autoDelete = m_autoDelete;
    // The frame's views must not outlive the window; keep the object alive
    // while they go.
    m_autoDelete = false;
    if (m_frame) {
        CFrameWnd* frame = m_frame;
        m_frame = nullptr;
        frame->DestroyWindow();
    }
    m_autoDelete = autoDelete;
    DeleteContents();
    if (m_docTemplate)
        m_docTemplate->RemoveDocument(this);
    if (m_autoDelete)
        delete this;
}

}  // namespace orvex
