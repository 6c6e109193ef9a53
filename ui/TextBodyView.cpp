#include "ui/TextBodyView.h"

#include "layout/LinkHitTest.h"
#include "render/PagePainter.h"
#include "render/PangoDevice.h"
#include "layout/TextPainter.h"
#include "document/Document.h"
#include "ui/Cursors.h"
#include "ui/MessageBox.h"
#include "platform/Profile.h"
#include "resources/PictureFaultText.h"
#include "ui/ContentsTreeModel.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>

namespace orvex {

namespace {

constexpr int kWheelLines = 3;

}  // namespace

TextBodyView::TextBodyView()
{
    m_settings.LoadSettings(Profile::App(), *m_measuringDevice);
    SetTopStrip(m_focusStrip);
    m_layout.SetPictureSource(&m_pictures);
    m_layout.SetPictureFailureHook([this](const std::string& fileName, PictureFault fault) {
        m_pictureFailures.push_back(PictureFaultText(fileName, fault));
    });

    Gtk::DrawingArea& area = Area();
    area.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
                    Gdk::SCROLL_MASK | Gdk::KEY_PRESS_MASK | Gdk::FOCUS_CHANGE_MASK);
    area.signal_key_press_event().connect(sigc::mem_fun(*this, &TextBodyView::OnKeyPress), false);
    area.signal_button_press_event().connect(sigc::mem_fun(*this, &TextBodyView::OnButtonPress), false);
    area.signal_button_release_event().connect(sigc::mem_fun(*this, &TextBodyView::OnButtonRelease), false);
    area.signal_motion_notify_event().connect(sigc::mem_fun(*this, &TextBodyView::OnMotion), false);
    area.signal_scroll_event().connect(sigc::mem_fun(*this, &TextBodyView::OnScroll), false);
    m_focusIn = area.signal_focus_in_event().connect([this](GdkEventFocus*) {
        m_focusStrip.SetActive(true);
        return false;
    });
    m_focusOut = area.signal_focus_out_event().connect([this](GdkEventFocus*) {
        m_focusStrip.SetActive(false);
        return false;
    });
}

TextBodyView::~TextBodyView()
{
    // The strip goes before the drawing area, which may still lose the focus.
    m_focusIn.disconnect();
    m_focusOut.disconnect();
    m_pictureMessages.disconnect();
    m_settings.SaveSettings(Profile::App());
    m_layout.ClearLines();
}

void TextBodyView::AttachDocument(Document* document)
{
    m_doc = document;
    if (document)
        document->m_textView = this;
}

bool TextBodyView::TreeIsClearing() const
{
    const ContentsTreeView* tree = m_doc ? m_doc->m_loader.m_treeView : nullptr;
    return tree && tree->IsClearing();
}

bool TextBodyView::ShowEntry(ContentsEntry* entry)
{
    if (TreeIsClearing())
        return true;
    std::unique_ptr<PangoDevice> device = CreateImageDevice(1, 1);
    if (!device)
        return false;
    if (entry)
        m_entry = entry;
    if (!m_entry)
        return false;
    m_layout.AttachSettings(&m_settings);
    m_layout.SetCharSet(kShiftJisCharSet);
    m_pictureFailures.clear();
    const bool laidOut = m_layout.LayOutEntry(*m_entry, *device);
    Invalidate();
    ShowPictureFailures();
    if (!laidOut)
        return false;
    ScrollToPosition({0, 0});
    UpdateScrollSizes();
    if (m_settings.Vertical && ClientSize().width < GetTotalSize().width)
        ScrollToPosition({GetTotalSize().width, 0});
    return true;
}

// The layout's picture messages are shown once the layout is over, from the
// main loop: a modal box run inside the layout would let other work (a tree
// selection, another layout) run in the middle of it.
void TextBodyView::ShowPictureFailures()
{
    if (m_pictureFailures.empty())
        return;
    std::vector<std::string> messages;
    messages.swap(m_pictureFailures);
    m_pictureMessages.disconnect();
    m_pictureMessages = Glib::signal_idle().connect([this, messages] {
        auto* owner = dynamic_cast<Gtk::Window*>(get_toplevel());
        for (const std::string& message : messages)
            ShowMessageBox(message, owner);
        return false;
    });
}

void TextBodyView::ClearBody()
{
    m_entry = nullptr;
    m_layout.ClearLines();
    m_pictures.Clear();  // a new document, or the same one read again
    ScrollToPosition({0, 0});
    Invalidate();
}

void TextBodyView::UpdateScrollSizes()
{
    const ScrollSize client = ClientSize();
    const int w = client.width;
    const int h = client.height;
    const int step = m_settings.Styles[Normal].Metrics.height * m_settings.LineSpace / 100;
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

void TextBodyView::OnSize()
{
    UpdateScrollSizes();
}

bool TextBodyView::IsWide() const
{
    return ClientSize().width < GetTotalSize().width;
}

bool TextBodyView::IsTall() const
{
    return ClientSize().height < GetTotalSize().height;
}

// Along the reading order only, and only when the page can scroll that way:
// leftward in vertical writing, downward in horizontal writing.
void TextBodyView::ScrollBySteps(int n, ScrollSize step)
{
    ScrollPoint p = GetScrollPosition();
    if (m_settings.Vertical) {
        if (IsWide())
            p.x -= n * step.width;
    } else if (IsTall()) {
        p.y += n * step.height;
    }
    ScrollToPosition(p);
}

void TextBodyView::ScrollByLines(int n)
{
    ScrollBySteps(n, GetLineSize());
}

void TextBodyView::ScrollByPages(int n)
{
    ScrollBySteps(n, GetPageSize());
}

void TextBodyView::ScrollToPoint(int x, int y)
{
    ScrollPoint p = GetScrollPosition();
    if (IsWide())
        p.x = x;
    if (IsTall())
        p.y = y;
    ScrollToPosition(p);
}

TitleNode* TextBodyView::FindTreeItemByEntry(ContentsTreeModel&, TitleNode* first, const ContentsEntry* entry)
{
    return ContentsTreeModel::FindDepthFirst(first, [entry](const TitleNode& node) { return node.entry == entry; });
}

const LinkSpan* TextBodyView::LinkAt(int x, int y) const
{
    LinkHitGeometry view;
    view.Vertical = m_settings.Vertical;
    view.Left = m_settings.Left;
    view.Top = m_settings.Top;
    const ScrollPoint p = GetScrollPosition();
    view.ScrollX = p.x;
    view.ScrollY = p.y;
    view.ClientWidth = ClientSize().width;
    view.TotalExtent = m_layout.TotalExtent();
    return orvex::LinkAt(m_layout.Lines(), view, x, y);
}

void TextBodyView::OnDraw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    const gint64 started = g_get_monotonic_time();
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    const ScrollPoint scroll = GetScrollPosition();
    const ScrollSize client = ClientSize();
    PangoDevice device(cr->cobj());
    PaintPage(device, m_layout, m_settings, {scroll.x, scroll.y, client.width, client.height});
    m_lastPaintMicroseconds = g_get_monotonic_time() - started;
    if (m_entry)
        ++m_paints;
}

bool TextBodyView::OnKeyPress(GdkEventKey* event)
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
            p.x = vertical ? total.width : 0;
        if (IsTall())
            p.y = 0;
        break;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        if (IsWide())
            p.x = 0;
        if (IsTall())
            p.y = vertical ? 0 : total.height;
        break;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        if (IsWide())
            p.x -= line.width;
        break;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        if (IsWide())
            p.x += line.width;
        break;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        if (IsTall())
            p.y -= line.height;
        break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        if (IsTall())
            p.y += line.height;
        break;
    default:
        return false;
    }
    ScrollToPosition(p);
    // Handled: the arrows must not move the focus out of the pane.
    return true;
}

bool TextBodyView::OnButtonPress(GdkEventButton* event)
{
    if (event->type != GDK_BUTTON_PRESS || event->button != 1)
        return false;
    Area().grab_focus();
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    if (m_onFollowLink) {
        if (const LinkSpan* span = LinkAt(x, y)) {
            const LinkSpan link = *span;  // following may lay the page out anew
            m_onFollowLink(link);
            return true;
        }
    }
    m_dragStart = {x, y};
    m_scrollAtDragStart = GetScrollPosition();
    m_dragging = 1;
    return true;
}

bool TextBodyView::OnMotion(GdkEventMotion* event)
{
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    Glib::RefPtr<Gdk::Window> window = Area().get_window();
    if (m_dragging) {
        if (window && Cursors::Drag())
            window->set_cursor(Cursors::Drag());
        ScrollPoint p = GetScrollPosition();
        if (IsWide())
            p.x = m_scrollAtDragStart.x + m_dragStart.x - x;
        if (IsTall())
            p.y = m_scrollAtDragStart.y + m_dragStart.y - y;
        ScrollToPosition(p);
        return true;
    }
    if (window && Cursors::Arrow())
        window->set_cursor(LinkAt(x, y) ? Cursors::Link() : Cursors::Arrow());
    return false;
}

bool TextBodyView::OnButtonRelease(GdkEventButton* event)
{
    if (event->button != 1)
        return false;
    m_dragging = 0;
    Glib::RefPtr<Gdk::Window> window = Area().get_window();
    if (window && Cursors::Arrow())
        window->set_cursor(LinkAt(static_cast<int>(event->x), static_cast<int>(event->y)) ? Cursors::Link()
                                                                                            : Cursors::Arrow());
    return false;
}

// The wheel reads on: down moves toward the end of the text in either
// writing direction.
bool TextBodyView::OnScroll(GdkEventScroll* event)
{
    if (event->direction == GDK_SCROLL_DOWN) {
        for (int i = 0; i < kWheelLines; ++i)
            ScrollByLines(+1);
    } else if (event->direction == GDK_SCROLL_UP) {
        for (int i = 0; i < kWheelLines; ++i)
            ScrollByLines(-1);
    } else {
        return false;
    }
    return true;
}

}  // namespace orvex
