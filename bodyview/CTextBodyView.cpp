/*
 * Shows one contents entry as a scrollable page, in vertical or horizontal writing. Showing an
 * entry lays it out into lines, sets the scroll sizes from the layout's extent and asks for a
 * repaint; painting and link lookup then read those same lines with the current scroll position.
 * Keys, wheel and dragging all end in a scroll request, each axis moving only when the page is
 * larger than the client area on it. The scroll sizes must therefore be up to date before a
 * handler compares or steps.
 */
#include "bodyview/CTextBodyView.h"

#include "bodyview/LinkHitTest.h"
#include "bodyview/PagePainter.h"
#include "bodyview/PangoDevice.h"
#include "bodyview/TextPainter.h"
#include "document/COrvexDoc.h"
#include "framework/Cursors.h"
#include "framework/MessageBox.h"
#include "platform/Profile.h"
#include "shell/ContentsTreeModel.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>

namespace orvex {

namespace {

constexpr int kWheelLines = 3;

}  // namespace

CTextBodyView::CTextBodyView()
{
    m_settings.LoadSettings(Profile::App());
    SetTopStrip(m_focusStrip);
    // The hook only collects messages, since it is called in the middle of a layout;
    // ShowPictureFailures takes them from the list afterwards.
    m_layout.SetPictureFailureHook([this](const std::string& message) { m_pictureFailures.push_back(message); });

    Gtk::DrawingArea& area = Area();
    area.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
                    Gdk::SCROLL_MASK | Gdk::KEY_PRESS_MASK | Gdk::FOCUS_CHANGE_MASK);
    // The false connects each handler ahead of the default one, so returning true keeps the event
    // from going further.
    area.signal_key_press_event().connect(sigc::mem_fun(*this, &CTextBodyView::OnKeyPress), false);
    area.signal_button_press_event().connect(sigc::mem_fun(*this, &CTextBodyView::OnButtonPress), false);
    area.signal_button_release_event().connect(sigc::mem_fun(*this, &CTextBodyView::OnButtonRelease), false);
    area.signal_motion_notify_event().connect(sigc::mem_fun(*this, &CTextBodyView::OnMotion), false);
    area.signal_scroll_event().connect(sigc::mem_fun(*this, &CTextBodyView::OnScroll), false);
    m_focusIn = area.signal_focus_in_event().connect([this](GdkEventFocus*) {
        m_focusStrip.SetActive(true);
        return false;
    });
    m_focusOut = area.signal_focus_out_event().connect([this](GdkEventFocus*) {
        m_focusStrip.SetActive(false);
        return false;
    });
}

CTextBodyView::~CTextBodyView()
{
    // The strip goes before the drawing area, which may still lose the focus.
    m_focusIn.disconnect();
    m_focusOut.disconnect();
    // A pending idle call holds this view's pointer and must not run after the view is gone.
    m_pictureMessages.disconnect();
    m_settings.SaveSettings(Profile::App());
    m_layout.ClearLines();
}

void CTextBodyView::AttachDocument(COrvexDoc* document)
{
    m_pDoc = document;
    if (document)
        document->m_pTextView = this;
}

bool CTextBodyView::TreeIsClearing() const
{
    const ContentsTreeView* tree = m_pDoc ? m_pDoc->m_loader.m_pTreeView : nullptr;
    return tree && tree->IsClearing();
}

// Lays out the given entry, or with null the current one again, for instance after a settings
// change. While the tree is being cleared it does nothing and still returns true; with neither a
// given nor a current entry it returns false.
bool CTextBodyView::ShowEntry(ContentsEntry* entry)
{
    if (TreeIsClearing())
        return true;
    // The layout needs a device only to measure text, so one pixel is enough.
    std::unique_ptr<PangoDevice> device = CreateImageDevice(1, 1);
    if (!device)
        return false;
    if (entry)
        m_pEntry = entry;
    if (!m_pEntry)
        return false;
    m_layout.AttachSettings(&m_settings);
    m_layout.SetCharSet(kShiftJisCharSet);
    m_pictureFailures.clear();
    const bool laidOut = m_layout.LayOutEntry(*m_pEntry, *device);
    Invalidate();
    // Comes before the early return, so pictures that failed are reported even when the layout
    // itself did not succeed.
    ShowPictureFailures();
    if (!laidOut)
        return false;
    ScrollToPosition({0, 0});
    UpdateScrollSizes();
    // Vertical writing begins at the right end of the page, so a page wider than the client area
    // opens there. The sizes must be updated first, because this test reads the total width.
    if (m_settings.Vertical && ClientSize().cx < GetTotalSize().cx)
        ScrollToPosition({GetTotalSize().cx, 0});
    return true;
}

// The layout's picture messages are shown once the layout is over, from the
// main loop: a modal box run inside the layout would let other work (a tree
// selection, another layout) run in the middle of it.
void CTextBodyView::ShowPictureFailures()
{
    if (m_pictureFailures.empty())
        return;
    std::vector<std::string> messages;
    messages.swap(m_pictureFailures);
    // Drops a call still waiting from an earlier layout, so only the latest layout's messages
    // appear.
    m_pictureMessages.disconnect();
    m_pictureMessages = Glib::signal_idle().connect([this, messages] {
        auto* owner = dynamic_cast<Gtk::Window*>(get_toplevel());
        for (const std::string& message : messages)
            ShowMessageBox(message, owner);
        // Returning false removes the idle source, so the boxes are shown once.
        return false;
    });
}

void CTextBodyView::ClearBody()
{
    // With no current entry, a later ShowEntry(nullptr) returns false instead of bringing the old
    // page back.
    m_pEntry = nullptr;
    m_layout.ClearLines();
    ScrollToPosition({0, 0});
    Invalidate();
}

void CTextBodyView::UpdateScrollSizes()
{
    const ScrollSize client = ClientSize();
    const int w = client.cx;
    const int h = client.cy;
    // The distance between line starts: a height of 20 with LineSpace 150 gives 30 pixels. In
    // vertical writing it is the horizontal step. A page step along the reading order is the
    // client size less this, so 400 pixels give 370 and one line stays in view.
    const int step = m_settings.Styles[Normal].Metrics.tmHeight * m_settings.LineSpace / 100;
    // The total includes the margins from the settings, which could make it negative.
    const int t = std::max(0, m_layout.TotalExtent());
    const int a = std::max(0, m_settings.WidthMax + m_settings.Left + m_settings.Right);
    // A window narrower (shorter) than one line would make the page step
    // zero or negative, and Page Down would stand still or go back: a page
    // is at least one pixel.
    if (m_settings.Vertical)
        SetScrollSizes({t, a}, {std::max(1, w - step), std::max(1, h * 7 / 8)}, {step, std::max(1, h / 8)});
    else
        SetScrollSizes({a, t}, {std::max(1, w * 7 / 8), std::max(1, h - step)}, {std::max(1, w / 8), step});
}

void CTextBodyView::OnSize()
{
    // The page steps depend on the client size. The lines do not, so a resize needs no new layout.
    UpdateScrollSizes();
}

bool CTextBodyView::IsWide() const
{
    return ClientSize().cx < GetTotalSize().cx;
}

bool CTextBodyView::IsTall() const
{
    return ClientSize().cy < GetTotalSize().cy;
}

// Along the reading order only, and only when the page can scroll that way:
// leftward in vertical writing, downward in horizontal writing.
void CTextBodyView::ScrollBySteps(int n, ScrollSize step)
{
    ScrollPoint p = GetScrollPosition();
    if (m_settings.Vertical) {
        if (IsWide())
            p.x -= n * step.cx;
    } else if (IsTall()) {
        p.y += n * step.cy;
    }
    ScrollToPosition(p);
}

void CTextBodyView::ScrollByLines(int n)
{
    ScrollBySteps(n, GetLineSize());
}

void CTextBodyView::ScrollByPages(int n)
{
    ScrollBySteps(n, GetPageSize());
}

// An axis on which the whole page fits keeps its present position, whatever value is passed for
// it.
void CTextBodyView::ScrollToPoint(int x, int y)
{
    ScrollPoint p = GetScrollPosition();
    if (IsWide())
        p.x = x;
    if (IsTall())
        p.y = y;
    ScrollToPosition(p);
}

TitleNode* CTextBodyView::FindTreeItemByEntry(ContentsTreeModel&, TitleNode* first, const ContentsEntry* entry)
{
    return ContentsTreeModel::FindDepthFirst(first, [entry](const TitleNode& node) { return node.entry == entry; });
}

// The result is a span of the current layout, so copy it before anything that may lay the page out
// again.
const LinkSpan* CTextBodyView::LinkAt(int x, int y) const
{
    LinkHitGeometry view;
    view.Vertical = m_settings.Vertical;
    view.Left = m_settings.Left;
    view.Top = m_settings.Top;
    const ScrollPoint p = GetScrollPosition();
    view.ScrollX = p.x;
    view.ScrollY = p.y;
    view.ClientWidth = ClientSize().cx;
    view.TotalExtent = m_layout.TotalExtent();
    // The qualification is needed: inside the class the plain name finds this member, not the free
    // function.
    return orvex::LinkAt(m_layout.Lines(), view, x, y);
}

void CTextBodyView::OnDraw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    const gint64 started = g_get_monotonic_time();
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    const ScrollPoint scroll = GetScrollPosition();
    const ScrollSize client = ClientSize();
    PangoDevice device(cr->cobj());
    PaintPage(device, m_layout, m_settings, {scroll.x, scroll.y, client.cx, client.cy});
    m_nLastPaintMicroseconds = g_get_monotonic_time() - started;
    // Paints of an empty pane are left out of the count.
    if (m_pEntry)
        ++m_nPaints;
}

// Page keys follow the reading order, while arrows move in their own screen direction in both
// writing modes. Home and End go to the start and end of the text: in vertical writing that is the
// right and the left edge, both at the top.
bool CTextBodyView::OnKeyPress(GdkEventKey* event)
{
    const bool vertical = m_settings.Vertical != 0;
    const ScrollSize total = GetTotalSize();
    const ScrollSize line = GetLineSize();
    ScrollPoint p = GetScrollPosition();
    switch (event->keyval) {
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        ScrollByPages(-1);
        return true;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        ScrollByPages(+1);
        return true;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        if (IsWide())
            p.x = vertical ? total.cx : 0;
        if (IsTall())
            p.y = 0;
        break;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        if (IsWide())
            p.x = 0;
        if (IsTall())
            p.y = vertical ? 0 : total.cy;
        break;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        if (IsWide())
            p.x -= line.cx;
        break;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        if (IsWide())
            p.x += line.cx;
        break;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        if (IsTall())
            p.y -= line.cy;
        break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        if (IsTall())
            p.y += line.cy;
        break;
    default:
        return false;
    }
    ScrollToPosition(p);
    // Handled: the arrows must not move the focus out of the pane.
    return true;
}

bool CTextBodyView::OnButtonPress(GdkEventButton* event)
{
    // GTK also sends double and triple clicks as press events of their own type; these are passed
    // over so that one click follows a link once.
    if (event->type != GDK_BUTTON_PRESS || event->button != 1)
        return false;
    Area().grab_focus();
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    // Without a link handler, a press on a link starts a drag like one anywhere else.
    if (m_onFollowLink) {
        if (const LinkSpan* span = LinkAt(x, y)) {
            const LinkSpan link = *span;  // following may lay the page out anew
            m_onFollowLink(link);
            return true;
        }
    }
    m_ptDragStart = {x, y};
    // Motion is measured from this pair of start values, not from the previous event, so rounding
    // and scroll limits do not add up during a drag.
    m_ptScrollAtDragStart = GetScrollPosition();
    m_bDragging = 1;
    return true;
}

bool CTextBodyView::OnMotion(GdkEventMotion* event)
{
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    Glib::RefPtr<Gdk::Window> window = Area().get_window();
    if (m_bDragging) {
        if (window && Cursors::Drag())
            window->set_cursor(Cursors::Drag());
        ScrollPoint p = GetScrollPosition();
        // The page follows the pointer: pressed at 300 with the scroll at 1000, moving to 260
        // gives 1040.
        if (IsWide())
            p.x = m_ptScrollAtDragStart.x + m_ptDragStart.x - x;
        if (IsTall())
            p.y = m_ptScrollAtDragStart.y + m_ptDragStart.y - y;
        ScrollToPosition(p);
        return true;
    }
    if (window && Cursors::Arrow())
        window->set_cursor(LinkAt(x, y) ? Cursors::Link() : Cursors::Arrow());
    return false;
}

bool CTextBodyView::OnButtonRelease(GdkEventButton* event)
{
    if (event->button != 1)
        return false;
    // Cleared before the cursor is chosen, which replaces the drag cursor by the one that suits
    // the spot under the pointer.
    m_bDragging = 0;
    Glib::RefPtr<Gdk::Window> window = Area().get_window();
    if (window && Cursors::Arrow())
        window->set_cursor(LinkAt(static_cast<int>(event->x), static_cast<int>(event->y)) ? Cursors::Link()
                                                                                            : Cursors::Arrow());
    return false;
}

// The wheel reads on: down moves toward the end of the text in either
// writing direction.
bool CTextBodyView::OnScroll(GdkEventScroll* event)
{
    if (event->direction == GDK_SCROLL_DOWN) {
        for (int i = 0; i < kWheelLines; ++i)
            ScrollByLines(+1);
    } else if (event->direction == GDK_SCROLL_UP) {
        for (int i = 0; i < kWheelLines; ++i)
            ScrollByLines(-1);
    } else {
        // Other directions, such as smooth scrolling, are left to further handlers.
        return false;
    }
    return true;
}

}  // namespace orvex
