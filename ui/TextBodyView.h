// The text pane: shows the body of one contents entry, laid out when the
// entry is selected, painted line by line, scrolled by keys, commands and by
// dragging the page with the mouse. A long entry is laid out in slices on
// the main loop after the part the pane shows first, so showing it never
// holds up the window; the page and its scroll range grow as they go. Horizontal pages scroll downward;
// vertical pages start at the right edge and scroll leftward. Text is
// selected with Shift+drag or a double-click, and copied as the reader sees
// it (layout/CopiedText.h).
//
// Owns its display settings (loaded from the application profile when the
// view is made, saved when it is destroyed), the settings the page is laid
// out with, derived from them (zoomed, fitted to the pane), and the layout of the shown
// entry. The entry belongs to the document's contents list, which the view
// observes: it clears the view (ClearBody) before it frees the entries. A
// placeholder is shown as a copy worded in the user's language.
#pragma once

#include "document/ContentsEntry.h"
#include "document/ContentsObserver.h"
#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "layout/PageBreaks.h"
#include "render/PangoDevice.h"
#include "ui/FindMark.h"
#include "ui/FocusStrip.h"
#include "ui/LayoutScheduler.h"
#include "ui/LinkHover.h"
#include "ui/PictureFaultNotice.h"
#include "layout/LinkSpan.h"
#include "layout/TextSelection.h"
#include "render/PictureCache.h"
#include "ui/DesktopLook.h"
#include "ui/ScrollableArea.h"
#include "ui/SelectionOffer.h"
#include "ui/TextCaret.h"

#include <gtkmm/menu.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex {

class Profile;

class Document;
class PangoDevice;
struct ContentsEntry;
struct TitleNode;

// The pane is an overlay: the page's drawing area (a Gtk::Scrollable) in a
// Gtk::ScrolledWindow, with the focus mark over its top edge.
class TextBodyView : public Gtk::Overlay, private ContentsObserver {
public:
    // Loads its display settings from `profile`, which outlives the view and
    // receives them again when the view goes.
    explicit TextBodyView(Profile& profile);
    ~TextBodyView() override;

    // The document whose entries the view shows (not owned); the view
    // observes its contents list from now on.
    void AttachDocument(Document* document);

    // Lays out and shows `entry`; null lays out the shown entry again (after
    // a settings change). False when there is nothing to show or no
    // measuring device; while the document's tree is being cleared it does
    // nothing and returns true. What the pane shows is laid out at once,
    // the rest in slices from the main loop.
    bool ShowEntry(ContentsEntry* entry);
    // Whether `entry` (in the list) is the one shown, itself or worded.
    bool IsShown(const ContentsEntry* entry) const;
    // The shown entry is laid out to its end.
    bool IsLaidOut() const { return m_layout.IsComplete(); }
    // Lays out the rest of the shown entry at once, for work that needs
    // the whole page.
    void FinishLayout();
    // Forgets the shown entry and its lines, scrolls to the origin, repaints.
    void ClearBody();
    // Recomputes the content size and the page and line steps from the
    // layout and the view's size.
    void UpdateScrollSizes();

    // How the pane reads on: a page at a time (whole lines, or whole
    // columns in vertical writing, between the margins; the default) or by
    // scrolling. Both move over the same view; the mode is stored.
    enum class Reading { Pages, Scroll };
    Reading ReadingMode() const { return m_reading; }
    // Keeps the first character in view first.
    void SetReadingMode(Reading reading);
    // Where the reader is in page mode.
    struct PageReadout {
        int page = 0;           // in the entry, from 1; 0 in scroll mode, without an entry or while not yet known
        int count = 0;          // the entry's pages; 0 until it is laid out to its end
        long long offset = -1;  // the body offset of the page's first character, as FirstVisibleOffset
        bool operator==(const PageReadout&) const = default;
    };
    const PageReadout& Readout() const { return m_readout; }
    // Emitted when the readout changes.
    sigc::signal<void(const PageReadout&)>& signal_page_changed() { return m_pageChanged; }

    // The page's drawing area, and where it is scrolled to.
    TextArea& Area() { return m_area; }
    ScrollPoint ScrollPosition() const { return m_area.Position(); }
    // Scrolls so that page point `p` is at the view's top left (clamped).
    void ScrollTo(ScrollPoint p) { m_area.ScrollTo(p); }
    ScrollSize ViewSize() const { return m_area.ViewSize(); }
    ScrollSize ContentSize() const { return m_area.Content(); }
    ScrollSize PageStep() const { return m_area.PageStep(); }
    ScrollSize LineStep() const { return m_area.LineStep(); }
    // Repaints the whole view.
    void Redraw() { m_area.queue_draw(); }
    // Derives the shown settings from the stored ones again (after they
    // changed) and lays the shown entry out anew, keeping the reading
    // position: the first character in view stays first.
    void ApplySettings();
    // Takes the desktop's text scale and high-contrast theme (DesktopLook)
    // and lays out again when they changed.
    void FollowDesktop();
    // Sets the stored zoom (clamped to its bounds) and lays out again.
    void SetZoom(int percent);
    // Sets the stored page colours (a PageTheme) and repaints.
    void SetTheme(int theme);
    // Another entry is shown (its text is read as the layout reads it).
    sigc::signal<void(const ContentsEntry&)>& signal_entry_shown() { return m_entryShown; }
    // +1 / -1 for the wheel turned with Ctrl held: zoom steps.
    sigc::signal<void(int direction)>& signal_zoom_step() { return m_zoomStep; }
    // Lays the shown entry out anew with the shown settings, keeping the
    // first character in view first.
    void Relayout();

    // n = +1 or -1 steps toward the end / the start of the text.
    // At the end of an entry laid out to its end (at its start), a step
    // forward (back) emits signal_read_past instead.
    void ScrollByLines(int n);
    void ScrollByPages(int n);
    // Scrolls to the end of the entry, at once or once it is laid out.
    void ScrollToEnd();
    // Scrolls to page point (x, y), each coordinate only in a direction the
    // page can scroll in. A point past the part laid out so far (in
    // vertical writing, any point: x counts from the left end of the whole
    // page) is reached once the layout gets there, unless the reader
    // scrolls first.
    void ScrollToPoint(int x, int y);

    // Scrolls the line holding body offset `offset` to the start of the
    // view, at once or once the layout has got past it.
    void ScrollToOffset(long long offset);
    // The body offset of the first character in view, or -1 at the page's
    // start or when no body text is in view.
    long long FirstVisibleOffset() const;
    // Marks the shown entry's bytes [start, end) (a find match) and scrolls
    // its first line into view, once the layout has reached it; null clears
    // the mark. Showing another entry clears it too.
    void ShowMatch(const Byte* start, const Byte* end);
    bool HasMatch() const { return m_findMark.IsSet(); }
    // Emitted when the body is cleared, before the document frees its
    // entries (a search holding one lets go).
    sigc::signal<void()>& signal_cleared() { return m_cleared; }
    // Pieces of text the last paint marked.
    int MarkedInLastPaint() const { return m_findMark.MarkedInLastPaint(); }

    // The selection: a range of places of the shown entry's text (see
    // layout/TextOffsets.h), so it stays on the same characters across a
    // new layout. Shift+drag or a drag from a double-click selects (the
    // double-click alone selects a word); a plain click, Esc and showing
    // another entry clear it.
    bool HasSelection() const { return m_selectionFrom < m_selectionTo; }
    long long SelectionFrom() const { return m_selectionFrom; }
    long long SelectionTo() const { return m_selectionTo; }
    // Selects [from, to) of the shown entry (clamped to it); the primary
    // selection offers it.
    void Select(long long from, long long to);
    void SelectAll();
    void ClearSelection();
    // The selected text as UTF-8, ruby as base《ruby》; "" without one.
    std::string SelectedText() const;
    // Puts the selected text on the clipboard; false without a selection.
    bool CopySelection();
    // The selection's text is still being built for the clipboard or the
    // primary selection, which take it once it is ready.
    bool IsBuildingText() const { return m_offer.IsBuilding(); }
    // Emitted when the selection comes, changes or goes.
    sigc::signal<void()>& signal_selection_changed() { return m_selectionChanged; }
    // The pane's context menu (Copy, Select All), once it has been opened.
    Gtk::Menu* ContextMenu() const { return m_contextMenu.get(); }
    // Opens the context menu at the pointer of `event`, or at the pane
    // for a key.
    void PopUpContextMenu(const GdkEvent* event);
    // Boxes of the selection the last paint drew.
    int SelectionBoxesInLastPaint() const { return m_selectionBoxesInLastPaint; }

    // The caret (F7) and what a screen reader reads of the pane.
    TextCaret& Caret() { return m_caret; }

    // The link hot zone under client point (x, y), or null.
    const LinkSpan* LinkAt(int x, int y) const;
    // Emitted when the left button goes down on a link, for the link
    // feature. Without a handler a press on a link starts a drag like
    // elsewhere.
    sigc::signal<void(const LinkSpan& span)>& signal_follow_link() { return m_followLink; }
    // Emitted when the pointer comes onto a link (its span) or leaves the
    // last one (null), so the window can say where the link goes.
    sigc::signal<void(const LinkSpan* span)>& signal_hover_link() { return m_hoverLink; }
    // Emitted with +1 when a step forward cannot move because the entry's
    // end is in view, with -1 for a step back at its start: the window
    // reads on into the next or the previous entry with text.
    sigc::signal<void(int direction)>& signal_read_past() { return m_readPast; }

    // The shown entry (in the list, or its worded copy), or null.
    ContentsEntry* ShownEntry() const { return m_entry; }
    // The shown entry's lines, laid out so far.
    const BodyLayout& Layout() const { return m_layout; }
    // The shown document's pictures, as drawn.
    const PictureCache& Pictures() const { return m_pictures; }
    // Measures the shown settings' fonts.
    PangoDevice& MeasuringDevice() const { return *m_measuringDevice; }
    // As stored and edited in the preferences; saved with the profile. A
    // change shows once ApplySettings derives the shown ones again.
    DisplaySettings& StoredSettings() { return m_stored; }
    const DisplaySettings& StoredSettings() const { return m_stored; }
    // What the page is laid out and painted with: the stored settings
    // zoomed and fitted to the pane. A change holds until they are derived
    // again, and shows at the next layout (ShowEntry(nullptr)).
    DisplaySettings& ShownSettings() { return m_settings; }
    const DisplaySettings& ShownSettings() const { return m_settings; }
    // A drag with the mouse is scrolling the page.
    bool IsDragging() const { return m_dragging; }
    // The mark over the pane's top edge that shows it has the focus.
    const FocusStrip& FocusMark() const { return m_focusStrip; }

    // How long the last paint took, in microseconds, and the paints of a
    // shown entry since the view was made or the count reset (for the
    // benchmarks and the speed tests).
    long long LastPaintMicroseconds() const { return m_lastPaintMicroseconds; }
    int Paints() const { return m_paints; }
    void ResetPaintCount() { m_paints = 0; }

private:
    friend class TextCaret;

    ContentsEntry* m_entry = nullptr;  // the shown entry, in the list or m_worded; not owned
    Document* m_doc = nullptr;         // not owned
    BodyLayout m_layout;
    PictureCache m_pictures;  // the shown document's, cleared with its body
    std::unique_ptr<PangoDevice> m_measuringDevice = CreateMeasuringDevice();  // measures m_settings' fonts
    // As stored and edited in the preferences; saved with the profile.
    DisplaySettings m_stored{*m_measuringDevice};
    // What the page is laid out and painted with: m_stored zoomed and
    // fitted to the pane (DeriveShownSettings).
    DisplaySettings m_settings{*m_measuringDevice};
    Profile& m_profile;  // the application's
    DesktopLook m_desktop{[this] { FollowDesktop(); }};
    ScrollPoint m_dragStart;
    ScrollPoint m_scrollAtDragStart;
    bool m_dragging = false;  // a drag scrolls the page
    FocusStrip m_focusStrip;

    // How long the last paint took, in microseconds (measured for the
    // benchmarks and the speed tests).
    long long m_lastPaintMicroseconds = 0;
    // Paints of a shown entry since the view was made.
    int m_paints = 0;

    bool Paged() const { return m_reading == Reading::Pages; }
    // The pixels across the lines of a page: the view less both margins.
    int PageRoom() const;
    // Breaks the shown lines into pages anew, `anchor` beginning one (the
    // first line when it is the lines' end), and shows that page.
    void BeginPages(PageBreaks::Line anchor);
    // Scrolls so that page `page` stands between the margins.
    void ShowPage(int page);
    // The page holding `line`, the pages before the anchor found first when
    // it lies before them.
    int PageHolding(const LayoutLine& line);
    // Finds pages before the anchor, `lines` lines' worth; the shown page's
    // index follows. The rest is found from the main loop.
    void WalkPagesBack(std::size_t lines);
    // Turns `n` pages; past the entry's end or start reads on when
    // `readOn`. More of the entry is laid out when the next page is not yet.
    void TurnPages(int n, bool readOn);
    // Shows the page of the first line wholly in view (after a jump to a
    // point); that line begins the page.
    void SnapToPage();
    // The page holding page point (x, y) comes into view (the caret's).
    void ShowPageAt(int x, int y);
    // The page's lines as the view shows them: a clip in page coordinates.
    PageBox PageClip() const;
    // Updates the readout and emits the signal when it changed.
    void TellReadout();

    Gtk::ScrolledWindow m_scroller;
    TextArea m_area;  // in m_scroller

    // Paints the page in page coordinates.
    void Paint(const Cairo::RefPtr<Cairo::Context>& cr);
    // The view got a new size; the reader saw the page at `scrollBefore`
    // in a view of `viewBefore` until now.
    void Resized(ScrollPoint scrollBefore, ScrollSize viewBefore);

    bool OnKeyPress(GdkEventKey* event);
    bool OnButtonPress(GdkEventButton* event);
    bool OnButtonRelease(GdkEventButton* event);
    bool OnMotion(GdkEventMotion* event);
    bool OnScroll(GdkEventScroll* event);
    // What a point hits: the view's geometry.
    LinkHitGeometry HitGeometry() const;
    TextHit HitText(int x, int y) const;
    // A selecting drag moved to client point (x, y): the selection runs
    // from the anchor to there.
    void DragSelection(int x, int y);
    void SelectionChanged();
    // Offers the selection as the primary selection of the display.
    void OfferPrimary();
    // The boxes of the selection in view, and painting them under the text
    // or, darkening, over it.
    std::vector<PageBox> SelectionInView() const;
    void PaintSelection(const Cairo::RefPtr<Cairo::Context>& cr, const std::vector<PageBox>& boxes, bool over);
    // `readOn`: a step that cannot move emits signal_read_past (keys and
    // commands; the wheel stops at the ends).
    void ScrollBySteps(int n, ScrollSize step, bool readOn);
    bool IsWide() const;
    bool IsTall() const;
    bool TreeIsClearing() const;
    // ContentsObserver: the list is about to free its entries.
    void EntriesAdded(const ContentsList&, int, int) override {}
    void Clearing() override { ClearBody(); }

    ContentsEntry m_worded;     // the shown placeholder as the window words it
    std::string m_wordedTitle;  // its title
    // Lays out more of the entry (LayoutScheduler::LayOutFor), then grows the scroll
    // range, keeps the columns in view in vertical writing and takes a
    // pending scroll point that is now laid out. False once the entry is
    // laid out: the slices stop.
    bool GrowLayout(gint64 microseconds);
    void StopLayout();
    // Lets go of the lines of the entry shown until now, and of what
    // points into them; the scheduler frees them from the main loop.
    void DiscardLines();
    void SetPendingScroll(ScrollPoint p);
    // Scrolls to the marked match once its line is laid out.
    void TakePendingMatch();
    void TakePendingScroll();
    // Scrolls the line holding m_anchor to the start of the view once the
    // layout has got past it; then forgets the anchor.
    void TakeAnchor();
    // FirstVisibleOffset for the view at `scroll` with a client of `client`.
    long long FirstVisibleOffset(ScrollPoint scroll, ScrollSize client) const;
    // The first line reaching into the view at `scroll` in `client`.
    BodyLayout::LineList::const_iterator FirstLineInView(ScrollPoint scroll, ScrollSize client) const;
    // How far the view's starting edge lies past the near side of the first
    // line in view, when that line starts at `anchor` (scrolling only); else 0.
    int AnchorInset(long long anchor, ScrollPoint scroll, ScrollSize client) const;
    // Relayout for a reader who saw the page at `scroll` in `client`.
    void Relayout(ScrollPoint scroll, ScrollSize client);

    LayoutScheduler m_scheduler{m_layout, [this] { return GrowLayout(LayoutScheduler::kSliceMicroseconds); }};
    ScrollPoint m_pendingScroll;  // where to scroll once laid out that far
    LinkHover m_linkHover{[this](const LinkSpan* span) { m_hoverLink.emit(span); }};
    bool m_hasPendingScroll = false;
    long long m_anchor = -1;  // body offset to keep first in view across a new layout; -1 none
    int m_anchorInset = 0;    // how deep into the anchor's line the view starts, in pixels
    // The last anchor scrolled to and the offset of the line it put first:
    // while that line is still first, the next layout keeps the anchor
    // itself rather than the line's start, so resizes do not creep back.
    long long m_keptAnchor = -1;
    long long m_keptLineStart = -1;
    FindMark m_findMark;

    // The selection [m_selectionFrom, m_selectionTo), and where a selecting
    // drag began: a place, or the word of a double-click.
    long long m_selectionFrom = 0;
    long long m_selectionTo = 0;
    long long m_anchorFrom = 0;
    long long m_anchorTo = 0;
    bool m_selecting = false;  // a selecting drag is under way
    // The selection's text for the clipboard and the primary selection:
    // built once per selection, off the main loop when long.
    SelectionOffer m_offer;
    // Offers the selection to the clipboard and/or the primary selection.
    void OfferText(bool clipboard, bool primary);
    // The selection changed or went: its text is built anew when wanted.
    void ForgetText();
    int m_selectionBoxesInLastPaint = 0;
    std::unique_ptr<Gtk::Menu> m_contextMenu;  // made when first opened

    PictureFaultNotice m_pictureFaults;  // of the layout under way
    sigc::connection m_focusIn;
    sigc::connection m_focusOut;
    TextCaret m_caret{*this};

    Reading m_reading = Reading::Pages;
    PageBreaks m_pages;           // over m_layout's lines, in page mode
    int m_page = 0;               // the shown page of m_pages
    bool m_endPending = false;    // the last page is shown once the entry is laid out
    sigc::connection m_pageWalk;  // the idle source that finds the pages before the anchor
    PageReadout m_readout;
    sigc::signal<void(const PageReadout&)> m_pageChanged;
    sigc::signal<void(const ContentsEntry&)> m_entryShown;
    sigc::signal<void(int)> m_zoomStep;
    sigc::signal<void()> m_cleared;
    sigc::signal<void()> m_selectionChanged;
    sigc::signal<void(const LinkSpan&)> m_followLink;
    sigc::signal<void(const LinkSpan*)> m_hoverLink;
    sigc::signal<void(int)> m_readPast;
};

}  // namespace orvex
