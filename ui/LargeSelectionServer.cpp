#include "ui/LargeSelectionServer.h"

#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <climits>

namespace orvex {
namespace {

// GTK's own piece size on an X server with large requests.
constexpr long kLargestPiece = 256 * 1024;

}  // namespace

LargeSelectionServer& LargeSelectionServer::Default()
{
    // Never destroyed: the filter stays with the display to the end.
    static auto* server = new LargeSelectionServer;
    return *server;
}

LargeSelectionServer::LargeSelectionServer()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    m_gdkDisplay = display;
    m_display = GDK_DISPLAY_XDISPLAY(display);
    // A request no larger than the server takes carries a piece; the rest
    // of the request is its header.
    long units = XExtendedMaxRequestSize(m_display);
    if (units == 0)
        units = XMaxRequestSize(m_display);
    m_pieceBytes = std::min(kLargestPiece, units * 4 - 100);
    m_incr = XInternAtom(m_display, "INCR", False);
    m_utf8Targets = {XInternAtom(m_display, "UTF8_STRING", False),
                     XInternAtom(m_display, "text/plain;charset=utf-8", False)};
    gdk_window_add_filter(nullptr, &LargeSelectionServer::Filter, this);
}

LargeSelectionServer::~LargeSelectionServer()
{
    m_idleCheck.disconnect();
    m_sending.disconnect();
    if (m_display)
        gdk_window_remove_filter(nullptr, &LargeSelectionServer::Filter, this);
}

void LargeSelectionServer::Offer(GdkAtom selection, Text text)
{
    if (m_display && text)
        m_offered[gdk_x11_atom_to_xatom_for_display(m_gdkDisplay, selection)] = std::move(text);
}

void LargeSelectionServer::Withdraw(GdkAtom selection)
{
    // Transfers under way keep their text: the request was for it.
    if (m_display)
        m_offered.erase(gdk_x11_atom_to_xatom_for_display(m_gdkDisplay, selection));
}

// Sees every X event before GDK does.
GdkFilterReturn LargeSelectionServer::Filter(GdkXEvent* xevent, GdkEvent*, gpointer data)
{
    auto* self = static_cast<LargeSelectionServer*>(data);
    const auto& event = *static_cast<const XEvent*>(xevent);
    if (event.xany.display != self->m_display)
        return GDK_FILTER_CONTINUE;
    switch (event.type) {
    case SelectionRequest:
        return self->Request(event);
    case PropertyNotify:
        return self->PropertyChanged(event);
    case DestroyNotify:
        self->WindowGone(event.xdestroywindow.window);
        return GDK_FILTER_CONTINUE;
    default:
        return GDK_FILTER_CONTINUE;
    }
}

// A request for the bytes of a long text offered: the receiver is told an
// INCR transfer follows, and takes the pieces as it deletes the property.
GdkFilterReturn LargeSelectionServer::Request(const XEvent& event)
{
    const XSelectionRequestEvent& request = event.xselectionrequest;
    const auto offered = m_offered.find(request.selection);
    // A receiver that names no property (an obsolete one) and targets that
    // need a conversion are GTK's.
    if (offered == m_offered.end() || request.property == None ||
        offered->second->size() <= static_cast<std::size_t>(m_pieceBytes) ||
        std::find(m_utf8Targets.begin(), m_utf8Targets.end(), request.target) == m_utf8Targets.end())
        return GDK_FILTER_CONTINUE;

    Transfer transfer;
    transfer.requestor = request.requestor;
    transfer.property = request.property;
    transfer.type = request.target;
    transfer.text = offered->second;
    transfer.lastPiece = std::chrono::steady_clock::now();

    // The receiver's window may be gone already: its errors are ignored.
    gdk_x11_display_error_trap_push(m_gdkDisplay);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, request.requestor, &attributes))
        transfer.previousMask = attributes.your_event_mask;
    XSelectInput(m_display, request.requestor, transfer.previousMask | PropertyChangeMask | StructureNotifyMask);
    // INCR's value is a lower bound of the size.
    long size = static_cast<long>(std::min<std::size_t>(transfer.text->size(), LONG_MAX));
    XChangeProperty(m_display, request.requestor, request.property, m_incr, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&size), 1);
    XSelectionEvent notify{};
    notify.type = SelectionNotify;
    notify.display = m_display;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = request.property;
    notify.time = request.time;
    XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&notify));
    if (gdk_x11_display_error_trap_pop(m_gdkDisplay) != 0)
        return GDK_FILTER_REMOVE;

    // A second request through the same property replaces the first.
    std::erase_if(m_transfers, [&](const Transfer& t) {
        return t.requestor == transfer.requestor && t.property == transfer.property;
    });
    m_transfers.push_back(std::move(transfer));
    if (!m_idleCheck.connected())
        m_idleCheck = Glib::signal_timeout().connect_seconds([this] { return DropIdle(); }, 5);
    return GDK_FILTER_REMOVE;
}

// The receiver deleted the property: it took the last piece.
GdkFilterReturn LargeSelectionServer::PropertyChanged(const XEvent& event)
{
    const XPropertyEvent& notify = event.xproperty;
    const auto transfer = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
        return t.requestor == notify.window && t.property == notify.atom;
    });
    if (transfer == m_transfers.end())
        return GDK_FILTER_CONTINUE;
    // A new value is one of our pieces arriving. The next piece goes from
    // the main loop, not from here: GDK reads every X event pending before
    // it returns to the loop, so a quick receiver would keep it in one
    // block for the whole text.
    if (notify.state == PropertyDelete) {
        transfer->taken = true;
        if (!m_sending.connected())
            m_sending = Glib::signal_idle().connect([this] { return SendPieces(); }, G_PRIORITY_DEFAULT);
    }
    return GDK_FILTER_REMOVE;
}

// One piece to each receiver that took the last: a short block each time.
bool LargeSelectionServer::SendPieces()
{
    for (auto t = m_transfers.begin(); t != m_transfers.end();) {
        if (!t->taken) {
            ++t;
        } else if (t->taken = false; SendPiece(*t)) {
            ++t;
        } else {
            Finish(t);
            t = m_transfers.begin();
        }
    }
    return false;
}

void LargeSelectionServer::WindowGone(unsigned long window)
{
    std::erase_if(m_transfers, [&](const Transfer& t) { return t.requestor == window; });
}

// The pieces follow one another, the last an empty one.
bool LargeSelectionServer::SendPiece(Transfer& transfer)
{
    const std::size_t length = std::min(static_cast<std::size_t>(m_pieceBytes), transfer.text->size() - transfer.sent);
    gdk_x11_display_error_trap_push(m_gdkDisplay);
    XChangeProperty(m_display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.text->data() + transfer.sent),
                    static_cast<int>(length));
    XFlush(m_display);
    gdk_x11_display_error_trap_pop_ignored(m_gdkDisplay);
    transfer.sent += length;
    transfer.lastPiece = std::chrono::steady_clock::now();
    return length > 0;
}

void LargeSelectionServer::Finish(std::vector<Transfer>::iterator transfer)
{
    const unsigned long window = transfer->requestor;
    const long mask = transfer->previousMask;
    m_transfers.erase(transfer);
    // The receiver's window gets back the events it had, unless another
    // transfer still goes to it.
    if (std::none_of(m_transfers.begin(), m_transfers.end(),
                     [&](const Transfer& t) { return t.requestor == window; })) {
        gdk_x11_display_error_trap_push(m_gdkDisplay);
        XSelectInput(m_display, window, mask);
        gdk_x11_display_error_trap_pop_ignored(m_gdkDisplay);
    }
}

// A receiver that stopped taking pieces (or went without our seeing it)
// does not keep its text for ever.
bool LargeSelectionServer::DropIdle()
{
    const auto now = std::chrono::steady_clock::now();
    for (auto t = m_transfers.begin(); t != m_transfers.end();) {
        if (now - t->lastPiece > kIdleLimit) {
            Finish(t);
            t = m_transfers.begin();
        } else {
            ++t;
        }
    }
    return !m_transfers.empty();
}

}  // namespace orvex
