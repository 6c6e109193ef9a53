#include "ui/TextBodyView.h"

#include "ui/PlaceholderWords.h"
#include "document/EntryText.h"

#include "layout/LinkHitTest.h"
#include "render/PagePainter.h"
#include "render/PangoDevice.h"
#include "layout/PageTheme.h"
#include "layout/ShownSettings.h"
#include "layout/TextPainter.h"
#include "layout/BodyRun.h"
#include "document/Document.h"
#include "ui/Cursors.h"
#include "platform/Profile.h"
#include "resources/PictureFaultText.h"
#include "ui/ContentsTreeModel.h"
#include "ui/WindowCommands.h"
#include "layout/CopiedText.h"
#include "layout/TextOffsets.h"
#include "layout/LineLookup.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <iterator>
#include <tuple>
#include <utility>

namespace orvex {

namespace {

constexpr int kWheelLines = 3;
// Lines walked back per turn of the main loop to find the pages before the
// one a reader had first (a few milliseconds' worth).
constexpr std::size_t kPageWalkLines = 50000;

}  // namespace

TextBodyView::TextBodyView(Profile& profile) : m_profile(profile)
{
    m_stored.LoadSettings(m_profile, *m_measuringDevice);
    m_stored.TextScale = m_desktop.TextScale();
    m_stored.Contrast = m_desktop.Contrast();
    DeriveShownSettings(m_stored, 0, 0, *m_measuringDevice, m_settings);
    // untranslated: a settings section and key
    m_reading = m_profile.ReadInt("Stl", "Pages", 1) != 0 ? Reading::Pages : Reading::Scroll;
    m_area.set_hexpand(true);
    m_area.set_vexpand(true);
    m_area.set_can_focus(true);
    // Pages need no scroll bars: a page turns whole.
    const Gtk::PolicyType bars = Paged() ? Gtk::POLICY_EXTERNAL : Gtk::POLICY_AUTOMATIC;
    m_scroller.set_policy(bars, bars);
    m_scroller.add(m_area);
    add(m_scroller);
    add_overlay(m_focusStrip);
    set_overlay_pass_through(m_focusStrip, true);
    m_scroller.show();
    m_area.show();
    m_area.signal_paint().connect(sigc::mem_fun(*this, &TextBodyView::Paint));
    m_area.signal_resized().connect(sigc::mem_fun(*this, &TextBodyView::Resized));
    m_layout.SetPictureSource(&m_pictures);
    m_layout.SetPictureFailureHook([this](const std::string& fileName, PictureFault fault) {
        m_pictureFaults.Add(PictureFaultText(fileName, fault));
    });

    TextArea& area = Area();
    area.SetBody(&m_caret);
    area.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::SCROLL_MASK |
                    Gdk::KEY_PRESS_MASK | Gdk::FOCUS_CHANGE_MASK | Gdk::LEAVE_NOTIFY_MASK);
    area.signal_key_press_event().connect(sigc::mem_fun(*this, &TextBodyView::OnKeyPress), false);
    area.signal_button_press_event().connect(sigc::mem_fun(*this, &TextBodyView::OnButtonPress), false);
    area.signal_button_release_event().connect(sigc::mem_fun(*this, &TextBodyView::OnButtonRelease), false);
    area.signal_motion_notify_event().connect(sigc::mem_fun(*this, &TextBodyView::OnMotion), false);
    area.signal_scroll_event().connect(sigc::mem_fun(*this, &TextBodyView::OnScroll), false);
    area.signal_leave_notify_event().connect([this](GdkEventCrossing*) {
        m_linkHover.Forget();
        return false;
    });
    m_focusIn = area.signal_focus_in_event().connect([this](GdkEventFocus*) {
        m_focusStrip.SetActive(true);
        if (m_caret.IsBrowsing())
            Redraw();
        return false;
    });
    m_focusOut = area.signal_focus_out_event().connect([this](GdkEventFocus*) {
        m_focusStrip.SetActive(false);
        if (m_caret.IsBrowsing())
            Redraw();
        return false;
    });
}

TextBodyView::~TextBodyView()
{
    Area().SetBody(nullptr);
    // The strip goes before the drawing area, which may still lose the focus.
    m_focusIn.disconnect();
    m_focusOut.disconnect();
    m_pageWalk.disconnect();
    // The display must not ask a view that is gone for its selection.
    m_offer.Withdraw();
    StopLayout();
    m_stored.SaveSettings(m_profile);
    m_profile.WriteInt("Stl", "Pages", Paged() ? 1 : 0);  // untranslated: a settings section and key
    m_layout.ClearLines();
}

void TextBodyView::AttachDocument(Document* document)
{
    m_doc = document;
    if (document)
        document->m_contents.AddObserver(*this);
}

bool TextBodyView::TreeIsClearing() const
{
    return m_doc && m_doc->m_contents.IsClearing();
}

bool TextBodyView::IsShown(const ContentsEntry* entry) const
{
    return m_entry == entry || (m_entry == &m_worded && entry && entry->m_serial == m_worded.m_serial);
}

bool TextBodyView::ShowEntry(ContentsEntry* entry)
{
    if (TreeIsClearing())
        return true;
    std::unique_ptr<PangoDevice> device = CreateImageDevice(1, 1);
    if (!device)
        return false;
    const bool another = entry && !IsShown(entry);
    if (another) {
        ShowMatch(nullptr, nullptr);
        ClearSelection();
    }
    if (another) {
        m_entry = WordPlaceholder(*entry, m_worded, m_wordedTitle) ? &m_worded : entry;
        m_caret.EntryChanged();
    }
    if (!m_entry)
        return false;
    if (another)
        m_entryShown.emit(*m_entry);
    StopLayout();
    if (entry) {
        m_anchor = m_keptAnchor = m_keptLineStart = -1;  // a new entry starts at its start
        m_anchorInset = 0;
        m_endPending = false;
    }
    FitShownSettings(m_stored, ViewSize().width, ViewSize().height, WholeCharacterWidth(m_settings), m_settings);
    m_scheduler.Begin(std::move(device));
    m_layout.AttachSettings(&m_settings);
    m_pictureFaults.Clear();
    // What the pane shows first; the rest in slices.
    const int shown = m_settings.Vertical ? ViewSize().width : ViewSize().height;
    DiscardLines();
    const bool laidOut = m_layout.BeginEntry(*m_entry) && m_scheduler.LayOutFor(0, shown);
    Redraw();
    m_pictureFaults.Tell(*this);
    if (!laidOut) {
        StopLayout();
        return false;
    }
    ScrollTo({0, 0});
    UpdateScrollSizes();
    if (m_settings.Vertical && ViewSize().width < ContentSize().width)
        ScrollTo({ContentSize().width, 0});
    if (Paged())
        BeginPages(m_layout.Lines().end());
    TakeAnchor();
    // A scroll bar that came or went above may have laid the entry out
    // anew already, slices and all: one source of slices, never two.
    if (m_layout.IsComplete())
        m_scheduler.Stop();
    else
        m_scheduler.RunSlices();
    return true;
}

bool TextBodyView::GrowLayout(gint64 microseconds)
{
    if (!m_scheduler.IsLayingOut() || m_layout.IsComplete()) {
        StopLayout();
        return false;
    }
    const ScrollPoint scroll = ScrollPosition();
    const ScrollSize total = ContentSize();
    const ScrollSize client = ViewSize();
    const int extent = m_layout.TotalExtent();
    m_scheduler.FreeDiscarded();
    const bool grown = m_scheduler.LayOutFor(microseconds, 0);
    m_pictureFaults.Tell(*this);
    UpdateScrollSizes();
    if (m_settings.Vertical) {
        // The page grew leftward: the columns in view stay in view.
        const int rightGap = std::max(0, total.width - (scroll.x + client.width));
        ScrollTo({std::max(0, ContentSize().width - client.width - rightGap), scroll.y});
        Redraw();
    } else if (extent < scroll.y + client.height) {
        Redraw();  // new lines in view
    }
    if (Paged() && m_pages.Count() > 0) {
        const int before = m_pages.Count();
        m_pages.Extend();
        // The columns moved right as the page grew; the last page may have
        // got lines.
        ShowPage(m_endPending && m_layout.IsComplete() ? m_pages.Count() - 1 : m_page);
        if (m_page >= before - 1)
            Redraw();
    }
    TakeAnchor();
    TakePendingScroll();
    TakePendingMatch();
    if (!grown || m_layout.IsComplete()) {
        StopLayout();
        return false;
    }
    return true;
}

void TextBodyView::FinishLayout()
{
    GrowLayout(-1);
}

void TextBodyView::StopLayout()
{
    m_scheduler.Stop();
}

void TextBodyView::DiscardLines()
{
    m_linkHover.Forget();  // its span goes with the lines
    m_pageWalk.disconnect();
    m_pages.Clear();  // it walks the lines
    m_page = 0;
    m_scheduler.Discard();
}

void TextBodyView::SetPendingScroll(ScrollPoint p)
{
    m_pendingScroll = p;
    m_hasPendingScroll = true;
}

void TextBodyView::TakePendingScroll()
{
    if (!m_hasPendingScroll)
        return;
    // In vertical writing x counts from the left end of the whole page.
    if (!m_layout.IsComplete() &&
        (m_settings.Vertical || m_layout.TotalExtent() < m_pendingScroll.y + ViewSize().height))
        return;
    m_hasPendingScroll = false;
    ScrollToPoint(m_pendingScroll.x, m_pendingScroll.y);
}

void TextBodyView::ShowMatch(const Byte* start, const Byte* end)
{
    m_findMark.Set(start, end);
    if (start)
        TakePendingMatch();
    Redraw();
}

void TextBodyView::TakePendingMatch()
{
    const LayoutLine* found = m_entry ? m_findMark.TakeLine(m_layout, *m_entry) : nullptr;
    if (!found)
        return;
    m_hasPendingScroll = false;
    const ScrollSize client = ViewSize();
    if (Paged() && m_pages.Count() > 0) {
        m_pages.Extend();
        ShowPage(PageHolding(*found));
    } else if (m_settings.Vertical) {
        // Columns stand from the right: the match's column a little in from the right edge.
        ScrollPoint p = ScrollPosition();
        const int right = found->Position + m_layout.PositionShift();
        p.x = std::max(0, right - client.width + m_settings.Right);
        ScrollTo(p);
    } else {
        ScrollPoint p = ScrollPosition();
        p.y = std::max(0, found->Position - client.height / 3);
        ScrollTo(p);
    }
    Redraw();
}

void TextBodyView::ClearBody()
{
    m_cleared.emit();
    ShowMatch(nullptr, nullptr);
    ClearSelection();
    StopLayout();
    m_hasPendingScroll = false;
    m_entry = nullptr;
    m_caret.EntryChanged();
    m_anchor = m_keptAnchor = m_keptLineStart = -1;
    m_anchorInset = 0;
    DiscardLines();
    m_pictures.Clear();  // a new document, or the same one read again
    ScrollTo({0, 0});
    Redraw();
}

void TextBodyView::UpdateScrollSizes()
{
    const ScrollSize client = ViewSize();
    const int w = client.width;
    const int h = client.height;
    const int step = m_settings.Styles[StyleKind::Normal].Metrics().height * m_settings.LineSpace / 100;
    const int t = std::max(0, m_layout.TotalExtent());
    const int a = std::max(0, m_settings.WidthMax + m_settings.Left + m_settings.Right);
    // A window narrower (shorter) than one line would make the page step
    // zero or negative, and Page Down would stand still or go back: a page
    // is at least one pixel.
    // A page may stand first anywhere, the last one too: past the end
    // there is room for a whole view.
    const ScrollSize slack = Paged() ? ScrollSize{m_settings.Vertical ? w : 0, m_settings.Vertical ? 0 : h}
                                     : ScrollSize{};
    if (m_settings.Vertical)
        m_area.SetContent({t, a}, {std::max(1, w - step), std::max(1, h * 7 / 8)}, {step, std::max(1, h / 8)}, slack);
    else
        m_area.SetContent({a, t}, {std::max(1, w * 7 / 8), std::max(1, h - step)}, {std::max(1, w / 8), step}, slack);
}

void TextBodyView::Resized(ScrollPoint scrollBefore, ScrollSize clientBefore)
{
    const ScrollSize client = ViewSize();
    if (FitShownSettings(m_stored, client.width, client.height, WholeCharacterWidth(m_settings), m_settings) &&
        m_entry) {
        Relayout(scrollBefore, clientBefore);
        return;
    }
    UpdateScrollSizes();
    if (Paged() && m_entry && m_pages.Count() > 0) {
        BeginPages(m_pages.First(m_page));  // the page's first line stays first
        return;
    }
    // Vertical columns are read from the right: the right edge of the view
    // stays on the same column when only the width changes.
    if (m_settings.Vertical && m_entry)
        ScrollTo({scrollBefore.x + clientBefore.width - ViewSize().width, scrollBefore.y});
}

void TextBodyView::ApplySettings()
{
    // The first character in view, found with the settings the page was
    // laid out with: a new direction measures the page the other way.
    long long anchor = m_anchor;
    if (anchor < 0 && m_entry) {
        anchor = FirstVisibleOffset();
        m_anchorInset = AnchorInset(anchor, ScrollPosition(), ViewSize());
        if (anchor >= 0 && anchor == m_keptLineStart)
            anchor = m_keptAnchor;
    }
    const bool turned = m_settings.Vertical != m_stored.Vertical;
    if (turned)
        m_anchorInset = 0;
    const ScrollSize client = ViewSize();
    DeriveShownSettings(m_stored, client.width, client.height, *m_measuringDevice, m_settings);
    if (!m_entry)
        return;
    if (turned) {
        // A scroll point of the other direction means nothing now.
        m_hasPendingScroll = false;
        ShowEntry(nullptr);
        m_anchor = anchor;
        TakeAnchor();
        return;
    }
    m_anchor = anchor;
    Relayout();
}

void TextBodyView::FollowDesktop()
{
    const int scale = m_desktop.TextScale();
    const int contrast = m_desktop.Contrast();
    if (scale == m_stored.TextScale && contrast == m_stored.Contrast)
        return;
    m_stored.TextScale = scale;
    m_stored.Contrast = contrast;
    ApplySettings();
    Redraw();
}

void TextBodyView::SetZoom(int percent)
{
    percent = ClampZoom(percent);
    if (percent == m_stored.Zoom)
        return;
    m_stored.Zoom = percent;
    ApplySettings();
}

void TextBodyView::SetTheme(int theme)
{
    m_stored.Theme = static_cast<int>(ClampTheme(theme));
    m_settings.Theme = ShownTheme(m_stored);
    Redraw();
}

void TextBodyView::Relayout()
{
    Relayout(ScrollPosition(), ViewSize());
}

void TextBodyView::Relayout(ScrollPoint scroll, ScrollSize client)
{
    // A layout still going toward an earlier anchor keeps that one: the
    // lines in view are not yet where the reader was.
    long long anchor = m_anchor;
    if (anchor < 0) {
        anchor = FirstVisibleOffset(scroll, client);
        m_anchorInset = AnchorInset(anchor, scroll, client);
        if (anchor >= 0 && anchor == m_keptLineStart)
            anchor = m_keptAnchor;
    }
    const bool pending = m_hasPendingScroll;
    const ScrollPoint pendingScroll = m_pendingScroll;
    ShowEntry(nullptr);
    if (pending && anchor < 0)
        SetPendingScroll(pendingScroll);
    m_anchor = anchor;
    TakeAnchor();
}

void TextBodyView::ScrollToOffset(long long offset)
{
    if (!m_entry)
        return;
    m_hasPendingScroll = false;
    m_anchor = m_keptAnchor = m_keptLineStart = -1;
    m_anchorInset = 0;
    if (offset <= 0) {
        // The entry's start, title and all.
        ScrollTo({m_settings.Vertical ? std::max(0, ContentSize().width - ViewSize().width) : 0, 0});
        return;
    }
    m_anchor = offset;
    TakeAnchor();
}

long long TextBodyView::FirstVisibleOffset() const
{
    return FirstVisibleOffset(ScrollPosition(), ViewSize());
}

long long TextBodyView::FirstVisibleOffset(ScrollPoint scroll, ScrollSize client) const
{
    if (!m_entry)
        return -1;
    if (Paged() && m_pages.Count() > 0)
        return m_pages.First(m_page) == m_layout.Lines().begin()
            ? -1
            : FirstOffsetFrom(m_pages.First(m_page), m_layout.Lines().end(), TextOf(*m_entry).body);
    // At the page's start the start stays in view, title and all.
    if (m_settings.Vertical ? scroll.x + client.width >= ContentSize().width : scroll.y <= 0)
        return -1;
    // The first line in view, or the first after it with body text.
    return FirstOffsetFrom(FirstLineInView(scroll, client), m_layout.Lines().end(), TextOf(*m_entry).body);
}

BodyLayout::LineList::const_iterator TextBodyView::FirstLineInView(ScrollPoint scroll, ScrollSize client) const
{
    const int pageShift = PageShift(m_layout, m_settings, client.width);
    return m_layout.FirstLineReaching(m_settings.Vertical ? static_cast<long long>(scroll.x) + client.width - pageShift
                                                          : scroll.y);
}

int TextBodyView::AnchorInset(long long anchor, ScrollPoint scroll, ScrollSize client) const
{
    if (anchor < 0 || !m_entry || Paged())
        return 0;
    const auto first = FirstLineInView(scroll, client);
    if (first == m_layout.Lines().end() || LineOffset(*first, TextOf(*m_entry).body) != anchor)
        return 0;
    if (!m_settings.Vertical)
        return static_cast<int>(
            std::clamp<long long>(static_cast<long long>(scroll.y) - first->Position, -first->Extent, first->Extent));
    const long long right = static_cast<long long>(first->Position) + PageShift(m_layout, m_settings, client.width) +
        m_layout.PositionShift();
    return static_cast<int>(std::clamp<long long>(right - scroll.x - client.width, -first->Extent, first->Extent));
}

void TextBodyView::TakeAnchor()
{
    if (m_anchor < 0 || !m_entry)
        return;
    // The last line starting at or before the anchor, once a line past it
    // is laid out (or the whole entry is).
    const std::string_view body = TextOf(*m_entry).body;
    const auto [found, beyond] = LastLineFrom(m_layout, body, m_anchor);
    const bool past = beyond || m_layout.IsComplete();
    if (!past)
        return;
    m_keptAnchor = m_anchor;
    m_anchor = -1;
    if (found == m_layout.Lines().end()) {
        m_keptAnchor = m_keptLineStart = -1;
        return;
    }
    m_keptLineStart = LineOffset(*found, body);
    m_hasPendingScroll = false;
    if (Paged()) {
        BeginPages(found);
        return;
    }
    // As deep into the line as the view was before, so that a layout that
    // keeps the lines where they were keeps the view where it was.
    const int inset = m_anchorInset;
    m_anchorInset = 0;
    ScrollPoint p = ScrollPosition();
    if (m_settings.Vertical) {
        const long long right = static_cast<long long>(found->Position) +
            PageShift(m_layout, m_settings, ViewSize().width) + m_layout.PositionShift();
        p.x = static_cast<int>(std::clamp<long long>(right - ViewSize().width - inset, 0, INT_MAX));
    } else {
        p.y = static_cast<int>(std::max<long long>(0, static_cast<long long>(found->Position) + inset));
    }
    ScrollTo(p);
    Redraw();
}

bool TextBodyView::IsWide() const
{
    return ViewSize().width < ContentSize().width;
}

bool TextBodyView::IsTall() const
{
    return ViewSize().height < ContentSize().height;
}

// Along the reading order only, and only when the page can scroll that way:
// leftward in vertical writing, downward in horizontal writing.
void TextBodyView::ScrollBySteps(int n, ScrollSize step, bool readOn)
{
    if (Paged()) {
        TurnPages(n, readOn);
        return;
    }
    m_hasPendingScroll = false;  // the reader scrolls on from here
    const ScrollPoint before = ScrollPosition();
    ScrollPoint p = before;
    if (m_settings.Vertical) {
        if (IsWide())
            p.x -= n * step.width;
    } else if (IsTall()) {
        p.y += n * step.height;
    }
    ScrollTo(p);
    // A step that cannot move reads on into the next (previous) entry; the
    // end of a page still being laid out is not its end yet.
    const ScrollPoint after = ScrollPosition();
    if (readOn && n != 0 && after.x == before.x && after.y == before.y && m_entry && (n < 0 || m_layout.IsComplete()))
        m_readPast.emit(n > 0 ? +1 : -1);
}

void TextBodyView::ScrollByLines(int n)
{
    ScrollBySteps(n, LineStep(), true);
}

void TextBodyView::ScrollByPages(int n)
{
    ScrollBySteps(n, PageStep(), true);
}

void TextBodyView::ScrollToEnd()
{
    const bool vertical = m_settings.Vertical != 0;
    ScrollPoint p = ScrollPosition();
    if (Paged() && m_entry) {
        m_hasPendingScroll = false;
        m_endPending = !m_layout.IsComplete();
        if (!m_endPending && m_pages.Count() > 0)
            ShowPage(m_pages.Count() - 1);
        return;
    }
    // The end of a page still being laid out is reached once it is.
    if (!m_layout.IsComplete() && m_entry) {
        SetPendingScroll({vertical ? 0 : p.x, vertical ? p.y : INT_MAX});
        return;
    }
    m_hasPendingScroll = false;
    if (IsWide())
        p.x = 0;
    if (IsTall())
        p.y = vertical ? 0 : ContentSize().height;
    ScrollTo(p);
}

void TextBodyView::ScrollToPoint(int x, int y)
{
    if (m_entry && !m_layout.IsComplete() && (m_settings.Vertical || m_layout.TotalExtent() < y + ViewSize().height)) {
        SetPendingScroll({x, y});
        return;
    }
    m_hasPendingScroll = false;
    ScrollPoint p = ScrollPosition();
    if (IsWide())
        p.x = x;
    if (IsTall())
        p.y = y;
    ScrollTo(p);
    if (Paged())
        SnapToPage();
}

int TextBodyView::PageRoom() const
{
    const ScrollSize view = ViewSize();
    return m_settings.Vertical ? view.width - m_settings.Left - m_settings.Right
                               : view.height - m_settings.Top - m_settings.Bottom;
}

void TextBodyView::BeginPages(PageBreaks::Line anchor)
{
    m_pageWalk.disconnect();
    m_pages.Begin(m_layout, m_settings.Vertical != 0, PageRoom(), anchor);
    m_page = 0;  // the anchor's
    if (m_pages.Count() == 0) {
        TellReadout();
        return;
    }
    WalkPagesBack(kPageWalkLines);
    ShowPage(m_page);
    Redraw();
}

void TextBodyView::WalkPagesBack(std::size_t lines)
{
    m_page += m_pages.WalkBack(lines);
    if (m_pages.IsBackComplete()) {
        m_pageWalk.disconnect();
        return;
    }
    if (!m_pageWalk.connected())
        m_pageWalk = Glib::signal_idle().connect(
            [this] {
                WalkPagesBack(kPageWalkLines);
                TellReadout();  // the page's number is known once every page before it is
                return !m_pages.IsBackComplete();
            },
            Glib::PRIORITY_DEFAULT_IDLE);
}

int TextBodyView::PageHolding(const LayoutLine& line)
{
    if (!m_pages.IsBackComplete() && m_pages.Near(line) < m_pages.Near(*m_pages.First(0)))
        WalkPagesBack(SIZE_MAX);
    return m_pages.PageOf(line);
}

void TextBodyView::ShowPage(int page)
{
    if (m_pages.Count() == 0)
        return;
    page = std::clamp(page, 0, m_pages.Count() - 1);
    const bool turned = page != m_page;
    m_page = page;
    const LayoutLine& first = *m_pages.First(page);
    ScrollPoint p = ScrollPosition();
    if (m_settings.Vertical) {
        const long long right = static_cast<long long>(first.Position) +
            PageShift(m_layout, m_settings, ViewSize().width) + m_layout.PositionShift();
        p.x = static_cast<int>(std::clamp<long long>(right - ViewSize().width + m_settings.Right, INT_MIN, INT_MAX));
        p.y = 0;
    } else {
        p.x = 0;
        p.y = first.Position - m_settings.Top;
    }
    ScrollTo(p);
    if (turned)
        Redraw();
    TellReadout();
}

void TextBodyView::TurnPages(int n, bool readOn)
{
    m_hasPendingScroll = false;
    m_endPending = false;
    if (!m_entry || n == 0 || m_pages.Count() == 0)
        return;
    while (m_page + n < 0 && !m_pages.IsBackComplete())
        WalkPagesBack(1);
    const int wanted = m_page + n;
    if (wanted < 0) {
        if (readOn)
            m_readPast.emit(-1);
        return;
    }
    // The next page is known once a line past it is laid out.
    while (wanted >= m_pages.Count() - (m_pages.IsForwardComplete() ? 0 : 1) && !m_layout.IsComplete() &&
           GrowLayout(LayoutScheduler::kSliceMicroseconds)) {}
    // The pages before the anchor need not be known to read on past the last.
    if (wanted < m_pages.Count())
        ShowPage(wanted);
    else if (readOn && m_pages.IsForwardComplete())
        m_readPast.emit(+1);
}

void TextBodyView::SnapToPage()
{
    if (!m_entry || m_pages.Count() == 0)
        return;
    const ScrollPoint p = ScrollPosition();
    const ScrollSize view = ViewSize();
    // The first line whose near side lies within the page's room.
    const long long edge = m_settings.Vertical
        ? static_cast<long long>(p.x) + view.width - m_settings.Right - PageShift(m_layout, m_settings, view.width)
        : static_cast<long long>(p.y) + m_settings.Top;
    auto line = m_layout.FirstLineReaching(m_settings.Vertical ? edge : edge - 1);
    auto inView = [&](const LayoutLine& l) {
        return m_settings.Vertical ? l.Position + m_layout.PositionShift() <= edge : l.Position >= edge;
    };
    while (line != m_layout.Lines().end() && !inView(*line))
        ++line;
    if (line == m_layout.Lines().end()) {
        ShowPage(m_pages.Count() - 1);
        return;
    }
    const int page = PageHolding(*line);
    if (m_pages.First(page) == line)
        ShowPage(page);
    else
        BeginPages(line);
}

void TextBodyView::ShowPageAt(int x, int y)
{
    if (!m_entry || m_pages.Count() == 0)
        return;
    const ScrollSize view = ViewSize();
    const long long edge = m_settings.Vertical ? static_cast<long long>(x) - PageShift(m_layout, m_settings, view.width)
                                               : y;
    auto line = m_layout.FirstLineReaching(edge);
    if (line == m_layout.Lines().end())
        ShowPage(m_pages.Count() - 1);
    else
        ShowPage(PageHolding(*line));
}

PageBox TextBodyView::PageClip() const
{
    const ScrollPoint p = ScrollPosition();
    const ScrollSize view = ViewSize();
    const auto [from, to] = m_pages.Span(m_page);
    if (!m_settings.Vertical) {
        const long long top = std::max<long long>(from, p.y);
        return {p.x, static_cast<int>(top), view.width, static_cast<int>(std::max<long long>(0, to - top))};
    }
    // Along a vertical page is leftward: x = shift - along.
    const long long shift = static_cast<long long>(PageShift(m_layout, m_settings, view.width)) +
        m_layout.PositionShift();
    const long long left = shift - to;
    const long long right = std::min<long long>(shift - from, static_cast<long long>(p.x) + view.width);
    return {static_cast<int>(left), p.y, static_cast<int>(std::max<long long>(0, right - left)), view.height};
}

void TextBodyView::TellReadout()
{
    PageReadout now;
    if (Paged() && m_entry && m_pages.Count() > 0) {
        now.page = m_pages.IsBackComplete() ? m_page + 1 : 0;
        now.count = m_pages.IsComplete() ? m_pages.Count() : 0;
        now.offset = FirstVisibleOffset();
    }
    if (now == m_readout)
        return;
    m_readout = now;
    m_pageChanged.emit(m_readout);
}

void TextBodyView::SetReadingMode(Reading reading)
{
    if (reading == m_reading)
        return;
    const long long anchor = FirstVisibleOffset();
    m_reading = reading;
    const Gtk::PolicyType bars = Paged() ? Gtk::POLICY_EXTERNAL : Gtk::POLICY_AUTOMATIC;
    m_scroller.set_policy(bars, bars);
    m_pages.Clear();
    m_page = 0;
    if (!m_entry) {
        TellReadout();
        return;
    }
    m_anchor = anchor;
    m_anchorInset = 0;
    Relayout();
    TellReadout();
}

LinkHitGeometry TextBodyView::HitGeometry() const
{
    const ScrollPoint p = ScrollPosition();
    return HitGeometryOf(m_layout, m_settings, p.x, p.y, ViewSize().width);
}

const LinkSpan* TextBodyView::LinkAt(int x, int y) const
{
    return LinkUnder(m_layout, m_settings, HitGeometry(), x, y);
}

TextHit TextBodyView::HitText(int x, int y) const
{
    if (!m_entry)
        return {};
    const LinkHitGeometry view = HitGeometry();
    return TextAt(m_layout.Lines(), HitSearchEnd(m_layout, m_settings, view, x, y), view, m_layout.Rules(),
                  *m_measuringDevice, m_settings, *m_entry, x, y);
}

void TextBodyView::Select(long long from, long long to)
{
    if (!m_entry) {
        from = to = 0;
    } else {
        from = std::clamp(from, EntryBegin(*m_entry), EntryEnd(*m_entry));
        to = std::clamp(to, from, EntryEnd(*m_entry));
    }
    if (from == m_selectionFrom && to == m_selectionTo)
        return;
    m_selectionFrom = from;
    m_selectionTo = to;
    ForgetText();
    SelectionChanged();
}

void TextBodyView::SelectAll()
{
    if (!m_entry)
        return;
    Select(EntryBegin(*m_entry), EntryEnd(*m_entry));
    OfferPrimary();
}

void TextBodyView::ClearSelection()
{
    m_selecting = false;
    if (!HasSelection())
        return;
    m_selectionFrom = m_selectionTo = 0;
    // Nothing selected, nothing offered: a middle click elsewhere pastes
    // nothing stale.
    ForgetText();
    SelectionChanged();
}

void TextBodyView::ForgetText()
{
    m_offer.Forget();
}

void TextBodyView::SelectionChanged()
{
    Redraw();
    m_caret.SelectionChanged();
    m_selectionChanged.emit();
}

std::string TextBodyView::SelectedText() const
{
    if (!m_entry || !HasSelection())
        return {};
    return CopiedText(*m_entry, m_selectionFrom, m_selectionTo, m_layout.TwoByteMarkers());
}

bool TextBodyView::CopySelection()
{
    if (!m_entry || !HasSelection())
        return false;
    OfferText(true, false);
    return true;
}

void TextBodyView::OfferPrimary()
{
    if (HasSelection())
        OfferText(false, true);
}

void TextBodyView::OfferText(bool clipboard, bool primary)
{
    m_offer.Offer(*m_entry, m_selectionFrom, m_selectionTo, m_layout.TwoByteMarkers(), clipboard, primary);
}

void TextBodyView::DragSelection(int x, int y)
{
    const TextHit hit = HitText(x, y);
    if (hit.place == kNoOffset)
        return;
    Select(std::min(m_anchorFrom, hit.place), std::max(m_anchorTo, hit.place));
}

void TextBodyView::PopUpContextMenu(const GdkEvent* event)
{
    if (!m_contextMenu) {
        m_contextMenu = std::make_unique<Gtk::Menu>(BuildTextContextMenu());
        m_contextMenu->attach_to_widget(Area());
    }
    if (event && event->type == GDK_BUTTON_PRESS)
        m_contextMenu->popup_at_pointer(event);
    else
        m_contextMenu->popup_at_widget(&Area(), Gdk::GRAVITY_NORTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
}

std::vector<PageBox> TextBodyView::SelectionInView() const
{
    if (!m_entry || !HasSelection())
        return {};
    const ScrollPoint scroll = ScrollPosition();
    const ScrollSize client = ViewSize();
    const int pageShift = PageShift(m_layout, m_settings, client.width);
    const int shift = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(pageShift) + m_layout.PositionShift(), INT_MIN, INT_MAX));
    // A shifted page does not scroll along x (as PaintPage draws it).
    const PageBox visible{m_settings.Vertical && pageShift > 0 ? 0 : scroll.x, scroll.y, client.width, client.height};
    return SelectionBoxes(m_layout, *m_measuringDevice, m_settings, *m_entry, m_selectionFrom, m_selectionTo, visible,
                          shift);
}

void TextBodyView::PaintSelection(const Cairo::RefPtr<Cairo::Context>& cr, const std::vector<PageBox>& boxes, bool over)
{
    if (boxes.empty())
        return;
    const Rgb colour = ColoursOf(m_settings.Theme).selection;
    cr->save();
    // Over the text, only where it is lighter than the colour: the white
    // cells the classic rules draw text on take it, the text keeps its own.
    if (over)
        cairo_set_operator(cr->cobj(), CAIRO_OPERATOR_DARKEN);
    cr->set_source_rgb(colour.Red(), colour.Green(), colour.Blue());
    for (const PageBox& box : boxes)
        cr->rectangle(box.x, box.y, box.width, box.height);
    cr->fill();
    cr->restore();
}

void TextBodyView::Paint(const Cairo::RefPtr<Cairo::Context>& cr)
{
    const gint64 started = g_get_monotonic_time();
    PangoDevice device(cr->cobj());
    FillPageColour(device, m_settings);
    // A page shows whole lines only: the next one's edge stays hidden.
    if (Paged() && m_entry && m_pages.Count() > 0) {
        const PageBox clip = PageClip();
        cr->rectangle(clip.x, clip.y, clip.width, clip.height);
        cr->clip();
    }
    const std::vector<PageBox> selection = SelectionInView();
    PaintSelection(cr, selection, false);
    m_selectionBoxesInLastPaint = static_cast<int>(selection.size());
    const ScrollPoint scroll = ScrollPosition();
    const ScrollSize client = ViewSize();
    m_findMark.Paint(device, cr->cobj(), m_layout, m_settings, {scroll.x, scroll.y, client.width, client.height});
    if (m_layout.Rules().FillsTextCells())
        PaintSelection(cr, selection, true);
    m_caret.Paint(cr, Area().has_focus());
    m_lastPaintMicroseconds = g_get_monotonic_time() - started;
    if (m_entry)
        ++m_paints;
}

bool TextBodyView::OnKeyPress(GdkEventKey* event)
{
    if (m_caret.OnKey(event))
        return true;
    const bool vertical = m_settings.Vertical != 0;
    const ScrollSize total = ContentSize();
    const ScrollSize line = LineStep();
    ScrollPoint p = ScrollPosition();
    if (Paged()) {
        // The arrows turn pages in the reading direction: leftward and down
        // in vertical writing, down and rightward in horizontal writing.
        int turn = 0;
        switch (event->keyval) {
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left:
            turn = vertical ? +1 : -1;
            break;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right:
            turn = vertical ? -1 : +1;
            break;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            turn = -1;
            break;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            turn = +1;
            break;
        default:
            break;
        }
        if (turn != 0) {
            TurnPages(turn, true);
            return true;
        }
    }
    switch (event->keyval) {
    case GDK_KEY_Escape:
        if (!HasSelection())
            return false;
        ClearSelection();
        return true;
    case GDK_KEY_Menu:
        PopUpContextMenu(reinterpret_cast<GdkEvent*>(event));
        return true;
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
        if (Paged()) {
            m_hasPendingScroll = false;
            BeginPages(m_layout.Lines().begin());  // no walk back over a long entry
            return true;
        }
        if (IsWide())
            p.x = vertical ? total.width : 0;
        if (IsTall())
            p.y = 0;
        break;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        ScrollToEnd();
        return true;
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
    m_hasPendingScroll = false;
    ScrollTo(p);
    // Handled: the arrows must not move the focus out of the pane.
    return true;
}

bool TextBodyView::OnButtonPress(GdkEventButton* event)
{
    if (event->type == GDK_BUTTON_PRESS && event->button == 3) {
        Area().grab_focus();
        PopUpContextMenu(reinterpret_cast<GdkEvent*>(event));
        return true;
    }
    if (event->button != 1 || (event->type != GDK_BUTTON_PRESS && event->type != GDK_2BUTTON_PRESS))
        return false;
    Area().grab_focus();
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    if (event->type == GDK_2BUTTON_PRESS) {
        // The word under the pointer; a drag from here selects on from it.
        m_dragging = false;
        const TextHit hit = HitText(x, y);
        if (hit.place == kNoOffset)
            return true;
        const auto [from, to] = WordAt(m_layout.Lines(), hit, *m_entry);
        m_anchorFrom = from;
        m_anchorTo = to;
        m_selecting = true;
        Select(from, to);
        return true;
    }
    const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
    if (shift) {
        const TextHit hit = HitText(x, y);
        ClearSelection();
        if (hit.place != kNoOffset) {
            m_anchorFrom = m_anchorTo = hit.place;
            m_selecting = true;
        }
        return true;
    }
    ClearSelection();  // a plain click lets go of the selection
    if (!m_followLink.empty()) {
        if (const LinkSpan* span = LinkAt(x, y)) {
            const LinkSpan link = *span;  // following may lay the page out anew
            m_followLink.emit(link);
            return true;
        }
    }
    if (Paged()) {
        // A click on the page's outer edge turns it: the edge the reading
        // goes toward turns forward, the other one back.
        const ScrollSize view = ViewSize();
        const int band = std::max(24, m_settings.Styles[StyleKind::Normal].Metrics().height);
        int turn = 0;
        if (m_settings.Vertical) {
            if (x < std::max(band, m_settings.Left))
                turn = +1;
            else if (x >= view.width - std::max(band, m_settings.Right))
                turn = -1;
        } else if (y >= view.height - std::max(band, m_settings.Bottom)) {
            turn = +1;
        } else if (y < std::max(band, m_settings.Top)) {
            turn = -1;
        }
        if (turn != 0)
            TurnPages(turn, true);
        return true;
    }
    m_dragStart = {x, y};
    m_scrollAtDragStart = ScrollPosition();
    m_dragging = true;
    return true;
}

bool TextBodyView::OnMotion(GdkEventMotion* event)
{
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    Glib::RefPtr<Gdk::Window> window = Area().get_window();
    if (m_selecting && (event->state & GDK_BUTTON1_MASK)) {
        // Past the pane's edge along the reading order the page scrolls on.
        const ScrollSize client = ViewSize();
        ScrollPoint p = ScrollPosition();
        if (Paged())
            ;  // a page does not scroll; the selection stops at its edge
        else if (m_settings.Vertical && IsWide() && (x < 0 || x >= client.width))
            p.x += x < 0 ? x : x - client.width + 1;
        else if (!m_settings.Vertical && IsTall() && (y < 0 || y >= client.height))
            p.y += y < 0 ? y : y - client.height + 1;
        if (p.x != ScrollPosition().x || p.y != ScrollPosition().y) {
            m_hasPendingScroll = false;
            ScrollTo(p);
        }
        DragSelection(x, y);
        return true;
    }
    if (m_dragging) {
        if (window && Cursors::Drag())
            window->set_cursor(Cursors::Drag());
        ScrollPoint p = ScrollPosition();
        if (IsWide())
            p.x = m_scrollAtDragStart.x + m_dragStart.x - x;
        if (IsTall())
            p.y = m_scrollAtDragStart.y + m_dragStart.y - y;
        m_hasPendingScroll = false;
        ScrollTo(p);
        return true;
    }
    const LinkSpan* link = LinkAt(x, y);
    if (window && Cursors::Arrow())
        window->set_cursor(link ? Cursors::Link() : Cursors::Arrow());
    m_linkHover.PointerOver(link);
    return false;
}

bool TextBodyView::OnButtonRelease(GdkEventButton* event)
{
    if (event->button != 1)
        return false;
    m_dragging = false;
    if (m_selecting) {
        m_selecting = false;
        OfferPrimary();
    }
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
    if ((event->state & GDK_CONTROL_MASK) && !m_zoomStep.empty() &&
        (event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_DOWN)) {
        m_zoomStep.emit(event->direction == GDK_SCROLL_UP ? +1 : -1);
        return true;
    }
    if (Paged()) {
        // A notch turns a page: down, and leftward in vertical writing,
        // forward. Every scroll is taken here, so that the scrolled window
        // never moves the page by a part of a line.
        int turn = 0;
        if (event->direction == GDK_SCROLL_DOWN || event->direction == GDK_SCROLL_UP)
            turn = event->direction == GDK_SCROLL_DOWN ? +1 : -1;
        else if (m_settings.Vertical && (event->direction == GDK_SCROLL_LEFT || event->direction == GDK_SCROLL_RIGHT))
            turn = event->direction == GDK_SCROLL_LEFT ? +1 : -1;
        if (turn != 0)
            TurnPages(turn, false);
        return true;
    }
    if (event->direction == GDK_SCROLL_DOWN) {
        for (int i = 0; i < kWheelLines; ++i)
            ScrollBySteps(+1, LineStep(), false);
    } else if (event->direction == GDK_SCROLL_UP) {
        for (int i = 0; i < kWheelLines; ++i)
            ScrollBySteps(-1, LineStep(), false);
    } else {
        return false;
    }
    return true;
}

}  // namespace orvex
