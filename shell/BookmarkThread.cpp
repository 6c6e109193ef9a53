#include "shell/BookmarkThread.h"

#include "bodyview/CTextBodyView.h"
#include "document/COrvexDoc.h"
#include "framework/CallQueue.h"
#include "framework/MessageBox.h"
#include "shell/CMainFrame.h"
#include "shell/COrvexApp.h"

#include <poll.h>

namespace orvex {

namespace {

constexpr int kPollMilliseconds = 100;

void SetAcceptKeys(int accept)
{
    if (COrvexApp* app = COrvexApp::Instance())
        app->AcceptKeys = accept;
}

}  // namespace

BookmarkThread& BookmarkThread::Instance()
{
    static BookmarkThread thread;
    return thread;
}

void BookmarkThread::LockWindow(bool locked)
{
    if (m_pFrame)
        m_pFrame->set_sensitive(!locked);
}

bool BookmarkThread::ShowTarget()
{
    COrvexDoc* document = m_pFrame->Document();
    // Look the entry up again here: the list may have been cleared since
    // the worker saw it.
    ContentsEntry* entry = document ? document->m_contents.FindBySerial(m_record.m_nEntry) : nullptr;
    if (!entry)
        return false;
    // The entry can be in the list a moment before its item is in the tree.
    COrvexView& treeView = m_pFrame->TreeView();
    treeView.FlushInsertions();
    ContentsTreeModel& model = treeView.Model();
    TitleNode* node = CTextBodyView::FindTreeItemByEntry(model, model.FirstTopLevel(), entry);
    if (!node)
        return false;
    m_pTree->SelectNode(node);
    m_pTextView->ScrollToPoint(m_record.m_nScrollX, m_record.m_nScrollY);
    return true;
}

unsigned BookmarkThread::Run()
{
    // The window was locked before the thread started (ReturnToPosition).
    bool shown = false;
    for (;;) {
        COrvexDoc* document = m_pFrame->Document();
        // Noted before the look-up, so an entry added just before the loader
        // ended is still found.
        const bool loading = document && document->m_loader.IsRunning();
        bool found = false;
        if (document && document->m_contents.FindBySerial(m_record.m_nEntry))
            CallQueue::Call([this, &found] { found = ShowTarget(); });
        if (found) {
            shown = true;
            break;
        }
        if (!loading || m_bStop)
            break;
        pollfd wake = {StopEvent().Descriptor(), POLLIN, 0};
        poll(&wake, 1, kPollMilliseconds);
        if (m_bStop)
            break;
    }
    if (!shown && !m_bStop)
        CallQueue::Call([] { ErrorBeep(); });
    SetAcceptKeys(1);
    CallQueue::Call([this] { LockWindow(false); });
    return shown ? 0 : 1;
}

bool GetReadingPosition(CMainFrame& frame, BookmarkRecord& record)
{
    CTextBodyView& view = frame.TextView();
    if (!view.m_pEntry || !frame.Document())
        return false;
    record.m_strPath = frame.Document()->GetPathName();
    record.m_nEntry = view.m_pEntry->m_nSerial;
    const ScrollPoint scroll = view.GetScrollPosition();
    record.m_nScrollX = scroll.x;
    record.m_nScrollY = scroll.y;
    frame.get_size(record.m_nWidth, record.m_nHeight);
    record.m_nTreeWidth = frame.TreeColumnWidth();
    return true;
}

void ReturnToPosition(CMainFrame& frame, const BookmarkRecord& record)
{
    BookmarkThread& thread = BookmarkThread::Instance();
    if (thread.IsRunning())
        return;  // the window is locked meanwhile; cannot happen from input
    COrvexDoc* document = frame.Document();
    if (!document || record.m_strPath != document->GetPathName()) {
        COrvexApp* app = COrvexApp::Instance();
        if (!app || !app->OpenDocumentFile(record.m_strPath))
            return;  // the bookmark is gone; no beep, no message
    }
    // Sizes come from the profile as they are; the window cannot be made
    // smaller than nothing.
    if (record.m_nWidth > 0 && record.m_nHeight > 0)
        frame.resize(record.m_nWidth, record.m_nHeight);
    frame.SetTreeColumnWidth(record.m_nTreeWidth < 0 ? 0 : record.m_nTreeWidth);
    frame.queue_draw();

    thread.m_record = record;
    thread.m_pFrame = &frame;
    thread.m_pTextView = &frame.TextView();
    thread.m_pTree = &frame.TreeView().GetTreeCtrl();
    // Locked here rather than on the thread, so no input slips in before
    // the thread has begun.
    thread.LockWindow(true);
    SetAcceptKeys(0);
    if (!thread.Start()) {
        SetAcceptKeys(1);
        thread.LockWindow(false);
    }
}

}  // namespace orvex
