// Serves a long text that the pane put on the clipboard or the primary
// selection to another program on an X11 display in pieces (the INCR
// transfer of the selection protocol), straight from the text. GTK would
// first copy the whole text for each request on the main loop (about
// 40 ms for 100 MB); here each piece costs one property change.
//
// Only requests GTK would answer with the bytes as they are take this way:
// UTF-8 targets of a text longer than one piece. Everything else (other
// targets, short texts, a display that is not X11) is left to GTK's
// clipboard, which still owns the selection.
#pragma once

#include <gdk/gdk.h>
#include <glibmm/main.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display, kept out of the pane's headers
union _XEvent;

namespace orvex {

class LargeSelectionServer {
public:
    using Text = std::shared_ptr<const std::string>;

    // The one server of the default display, made on first use and kept to
    // the end of the process, like the clipboards it serves for: a transfer
    // goes on when the window that copied the text has closed.
    static LargeSelectionServer& Default();

    LargeSelectionServer();
    ~LargeSelectionServer();
    LargeSelectionServer(const LargeSelectionServer&) = delete;
    LargeSelectionServer& operator=(const LargeSelectionServer&) = delete;

    // `text` is what GTK's clipboard now holds for `selection` (PRIMARY or
    // CLIPBOARD): call right after setting it, and Withdraw when GTK lets go.
    void Offer(GdkAtom selection, Text text);
    void Withdraw(GdkAtom selection);

    // Transfers under way (for tests).
    std::size_t TransfersUnderWay() const { return m_transfers.size(); }
    // The largest piece one property change carries, in bytes.
    long PieceBytes() const { return m_pieceBytes; }

    // A transfer whose receiver took no piece for this long is dropped.
    static constexpr std::chrono::seconds kIdleLimit{35};

private:
    struct Transfer {
        unsigned long requestor = 0;  // the receiver's window
        unsigned long property = 0;   // the property the pieces go through
        unsigned long type = 0;       // the target asked for
        Text text;
        std::size_t sent = 0;   // bytes sent so far
        long previousMask = 0;  // the events selected on the receiver's window before
        bool taken = false;     // the receiver took the last piece: the next one is due
        std::chrono::steady_clock::time_point lastPiece;
    };

    static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent* event, gpointer data);
    GdkFilterReturn Request(const _XEvent& event);
    GdkFilterReturn PropertyChanged(const _XEvent& event);
    void WindowGone(unsigned long window);
    // Sends the next piece of `transfer`; false once the last (empty) one is sent.
    bool SendPiece(Transfer& transfer);
    bool SendPieces();
    void Finish(std::vector<Transfer>::iterator transfer);
    bool DropIdle();

    _XDisplay* m_display = nullptr;  // the X display, when the default display is X11
    GdkDisplay* m_gdkDisplay = nullptr;
    long m_pieceBytes = 0;
    unsigned long m_incr = 0;
    std::vector<unsigned long> m_utf8Targets;
    std::map<unsigned long, Text> m_offered;  // by selection atom
    std::vector<Transfer> m_transfers;
    sigc::connection m_idleCheck;
    sigc::connection m_sending;  // the idle source sending the pieces due
};

}  // namespace orvex
