#include "app/BookmarkReturn.h"

#include "document/Document.h"
#include "platform/FileHandle.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/TextBodyView.h"

namespace orvex {

bool GetReadingPosition(MainWindow& window, BookmarkRecord& record)
{
    TextBodyView& view = window.TextView();
    // A text read from a pipe cannot be read again: no place to come back to.
    if (!view.ShownEntry() || window.CurrentDocument()->Path() == kStandardInputPath)
        return false;
    record.m_path = window.CurrentDocument()->Path();
    record.m_entry = view.ShownEntry()->m_serial;
    const ScrollPoint scroll = view.ScrollPosition();
    record.m_scrollX = scroll.x;
    record.m_scrollY = scroll.y;
    window.get_size(record.m_width, record.m_height);
    record.m_treeWidth = window.TreeColumnWidth();
    return true;
}

void BookmarkReturn::Start(MainWindow& window, const BookmarkRecord& record, bool placeOnly)
{
    Cancel();
    // Sizes come from the profile as they are; the window cannot be made
    // smaller than nothing.
    if (!placeOnly) {
        if (record.m_width > 0 && record.m_height > 0)
            window.resize(record.m_width, record.m_height);
        window.SetTreeColumnWidth(record.m_treeWidth < 0 ? 0 : record.m_treeWidth);
        window.queue_draw();
    }

    m_window = &window;
    m_record = record;
    m_placeOnly = placeOnly;
    // What the loader has found up to the target goes into the tree now
    // (the rest follows in the tree's own batches, between paints); when the
    // load has ended short of it, all of it goes and the end is told.
    TitlePane& tree = window.TreeView();
    tree.FlushInsertionsThrough(record.m_entry);
    if (ShowTarget()) {
        m_window = nullptr;
        m_ended.emit(m_record);
        return;
    }
    if (!window.CurrentDocument()->IsLoading() && !tree.HasQueuedInsertions()) {
        m_window = nullptr;
        if (!placeOnly)
            ErrorBeep();
        m_ended.emit(m_record);
        return;
    }
    window.SetBusy(true);
    m_batches = tree.signal_entries_linked().connect([this] { Check(); });
    m_end = tree.signal_load_ended().connect([this] { LoadEnded(); });
}

void BookmarkReturn::Cancel()
{
    if (!m_window)
        return;
    m_batches.disconnect();
    m_end.disconnect();
    m_window->SetBusy(false);
    m_window = nullptr;
}

bool BookmarkReturn::ShowTarget()
{
    Document& document = *m_window->CurrentDocument();
    const ContentsEntry* entry = document.m_contents.FindBySerial(m_record.m_entry);
    if (!entry)
        return false;
    TitleNode* node = m_window->TreeView().Model().NodeOfEntry(*entry);
    if (!node)
        return false;
    m_window->TreeView().Tree().SelectNode(node);
    m_window->TextView().ScrollToPoint(m_record.m_scrollX, m_record.m_scrollY);
    return true;
}

void BookmarkReturn::Check()
{
    if (m_window && ShowTarget())
        Finish(true);
}

void BookmarkReturn::LoadEnded()
{
    if (m_window)
        Finish(ShowTarget());
}

void BookmarkReturn::Finish(bool shown)
{
    Cancel();
    if (!shown && !m_placeOnly)
        ErrorBeep();
    m_ended.emit(m_record);
}

}  // namespace orvex
