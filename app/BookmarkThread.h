// Remembering the reading position and going back to it. Going back may have
// to wait until the loader has parsed far enough to reach the entry; that
// wait runs on the one BookmarkThread of the program while the main window
// takes no mouse input and the application drops key presses.
#pragma once

#include "document/WorkerThread.h"
#include "app/BookmarkRecord.h"

namespace orvex {

class TitleTree;
class MainWindow;
class TextBodyView;

class BookmarkThread : public WorkerThread {
public:
    // The one object of the run. The frame stops it before it goes.
    static BookmarkThread& Instance();

    // Waits for the entry of m_record, then selects its tree item and
    // scrolls the text view to the remembered point; beeps when the loader
    // ends without it. Always gives the window back.
    unsigned Run() override;

    // The frame whose window is locked while the thread runs, or null.
    MainWindow* Frame() const { return m_frame; }

    BookmarkRecord m_record;
    MainWindow* m_frame = nullptr;            // not owned
    TextBodyView* m_textView = nullptr;      // not owned
    TitleTree* m_tree = nullptr;      // not owned

private:
    BookmarkThread() = default;
    // Window thread: selects the entry's item and scrolls; false while the
    // entry or its item is not there yet.
    bool ShowTarget();
    // Window thread: the window takes no mouse input while `locked`.
    void LockWindow(bool locked);

    friend void ReturnToPosition(MainWindow& frame, const BookmarkRecord& record);
};

// The frame's current reading position; false when the text view shows no
// entry (nothing to remember).
bool GetReadingPosition(MainWindow& frame, BookmarkRecord& record);

// Goes back to a popped record: opens its document when it is not the
// current one (a failed open ends the return silently), restores the window
// size and the tree width, then lets the BookmarkThread wait for the entry.
void ReturnToPosition(MainWindow& frame, const BookmarkRecord& record);

}  // namespace orvex
