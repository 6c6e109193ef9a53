// Going back to a remembered reading position. The entry may not be loaded
// yet: the return then waits, with the window busy (it takes no input), and
// looks again each time a batch of entries reaches the tree; it ends when the
// entry is shown at its scroll position, or with a beep when the load ends
// without it. Everything runs on the window thread, from the main loop.
#pragma once

#include "app/BookmarkRecord.h"

#include <sigc++/connection.h>
#include <sigc++/signal.h>

namespace orvex {

class MainWindow;

// The window's current reading position; false when the text view shows no
// entry (nothing to remember).
bool GetReadingPosition(MainWindow& window, BookmarkRecord& record);

class BookmarkReturn {
public:
    BookmarkReturn() = default;
    // Ends a waiting return.
    ~BookmarkReturn() { Cancel(); }
    BookmarkReturn(const BookmarkReturn&) = delete;
    BookmarkReturn& operator=(const BookmarkReturn&) = delete;

    // Goes to `record` in `window` (not owned; it outlives the return or
    // cancels it first), whose document is the record's: restores the window
    // size and the tree width, then shows the entry, at once or once it has
    // arrived. With `placeOnly` (a reopened document going back to where it
    // was read) the window keeps its size and tree, and an entry that is
    // gone leaves the document at its start without a beep.
    void Start(MainWindow& window, const BookmarkRecord& record, bool placeOnly = false);
    // Ends a waiting return and gives the window back, without a beep.
    void Cancel();
    bool IsWaiting() const { return m_window != nullptr; }
    // Emitted with the record when a return has ended by itself, its entry
    // shown or the load over without it; not when it is cancelled.
    sigc::signal<void(const BookmarkRecord&)>& signal_ended() { return m_ended; }

private:
    // Selects the entry's item and scrolls; false while the entry or its item
    // is not in the tree yet.
    bool ShowTarget();
    // After a batch of entries, and at the end of the load.
    void Check();
    void LoadEnded();
    void Finish(bool shown);

    MainWindow* m_window = nullptr;  // while waiting; not owned
    BookmarkRecord m_record;
    bool m_placeOnly = false;
    sigc::connection m_batches;
    sigc::connection m_end;
    sigc::signal<void(const BookmarkRecord&)> m_ended;
};

}  // namespace orvex
