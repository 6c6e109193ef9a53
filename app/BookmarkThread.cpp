#include "app/BookmarkThread.h"

#include "ui/TextBodyView.h"
#include "document/Document.h"
#include "platform/CallQueue.h"
#include "ui/MessageBox.h"
#include "ui/MainWindow.h"
#include "app/Application.h"

#include <poll.h>

namespace orvex {

namespace {

constexpr int kPollMilliseconds = 100;

void SetAcceptKeys(int accept)
{
    if (Application* app = Application::Instance())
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
    if (m_frame)
        m_frame->set_sensitive(!locked);
}

bool BookmarkThread::ShowTarget()
{
    Document* document = m_frame->CurrentDocument();
    // Look the entry up again here: the list may have been cleared since
    // the worker saw it.
    ContentsEntry* entry = document ? document->m_contents.FindBySerial(m_record.m_entry) : nullptr;
    if (!entry)
        return false;
    // The entry can be in the list a moment before its item is in the tree.
    TitlePane& treeView = m_frame->TreeView();
    treeView.FlushInsertions();
    ContentsTreeModel& model = treeView.Model();
    TitleNode* node = TextBodyView::FindTreeItemByEntry(model, model.FirstTopLevel(), entry);
    if (!node)
        return false;
    m_tree->SelectNode(node);
    m_textView->ScrollToPoint(m_record.m_scrollX, m_record.m_scrollY);
    return true;
}

unsigned BookmarkThread::Run()
{
    // The window was locked before the thread started (ReturnToPosition).
    bool shown = false;
    for (;;) {
        Document* document = m_frame->CurrentDocument();
        // Noted before the look-up, so an entry added just before the loader
        // ended is still found.
        const bool loading = document && document->m_loader.IsRunning();
        bool found = false;
        if (document && document->m_contents.FindBySerial(m_record.m_entry))
            CallQueue::Call([this, &found] { found = ShowTarget(); });
        if (found) {
            shown = true;
            break;
        }
        if (!loading || m_stop)
            break;
        pollfd wake = {StopEvent().Descriptor(), POLLIN, 0};
        poll(&wake, 1, kPollMilliseconds);
        if (m_stop)
            break;
    }
    if (!shown && !m_stop)
        CallQueue::Call([] { ErrorBeep(); });
    SetAcceptKeys(1);
    CallQueue::Call([this] { LockWindow(false); });
    return shown ? 0 : 1;
}

bool GetReadingPosition(MainWindow& frame, BookmarkRecord& record)
{
    TextBodyView& view = frame.TextView();
    if (!view.m_entry || !frame.CurrentDocument())
        return false;
    record.m_path = frame.CurrentDocument()->GetPathName();
    record.m_entry = view.m_entry->m_serial;
    const ScrollPoint scroll = view.GetScrollPosition();
    record.m_scrollX = scroll.x;
    record.m_scrollY = scroll.y;
    frame.get_size(record.m_width, record.m_height);
    record.m_treeWidth = frame.TreeColumnWidth();
    return true;
}

void ReturnToPosition(MainWindow& frame, const BookmarkRecord& record)
{
    BookmarkThread& thread = BookmarkThread::Instance();
    if (thread.IsRunning())
        return;  // the window is locked meanwhile; cannot happen from input
    Document* document = frame.CurrentDocument();
    if (!document || record.m_path != document->GetPathName()) {
        Application* app = Application::Instance();
        if (!app || !app->OpenDocumentFile(record.m_path))
            return;  // the bookmark is gone; no beep, no message
    }
    // Sizes come from the profile as they are; the window cannot be made
    // smaller than nothing.
    if (record.m_width > 0 && record.m_height > 0)
        frame.resize(record.m_width, record.m_height);
    frame.SetTreeColumnWidth(record.m_treeWidth < 0 ? 0 : record.m_treeWidth);
    frame.queue_draw();

    thread.m_record = record;
    thread.m_frame = &frame;
    thread.m_textView = &frame.TextView();
    thread.m_tree = &frame.TreeView().GetTreeCtrl();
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
