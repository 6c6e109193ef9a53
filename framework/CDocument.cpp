#include "framework/CDocument.h"

#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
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
    m_strTitle = title;
    if (m_pFrame)
        m_pFrame->OnUpdateFrameTitle();
}

void CDocument::SetPathName(const std::string& path, bool addToRecentFiles)
{
    m_strPathName = path;
    // File names are UTF-8 on this system; titles are Shift-JIS.
    SetTitle(Utf8ToCp932(FileNamePart(path)));
    if (addToRecentFiles && g_recentFileHook)
        g_recentFileHook(path);
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_bModified = false;
    m_strPathName.clear();
    return true;
}

bool CDocument::OnOpenDocument(const std::string&)
{
    DeleteContents();
    m_bModified = false;
    return true;
}

void CDocument::OnCloseDocument()
{
    const bool autoDelete = m_bAutoDelete;
    // The frame's views must not outlive the window; keep the object alive
    // while they go.
    m_bAutoDelete = false;
    if (m_pFrame) {
        CFrameWnd* frame = m_pFrame;
        m_pFrame = nullptr;
        frame->DestroyWindow();
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
    if (m_bAutoDelete)
        delete this;
}

}  // namespace orvex
