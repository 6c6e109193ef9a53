// The text pane's caret and what a screen reader reads of the pane. F7
// turns caret browsing on and off: then the arrows move a caret through the
// shown entry's text in its reading order (horizontal: Right the next
// character, Down the next line; vertical: Down the next character, Left
// the next column), Page Up and Page Down by a page; with Shift they extend
// the selection from where the caret was; Enter on a link follows it. The
// page follows the caret.
// Answers the pane accessible's questions (ui/BodyAccessible.h) in Unicode
// characters of the entry's reader text (layout/ReaderText.h), made when a
// reader or the caret first needs it.
//
// Belongs to the pane, which tells it when another entry is shown and when
// the selection changed.
#pragma once

#include "layout/ReaderText.h"
#include "layout/TextSelection.h"
#include "ui/BodyAccessible.h"
#include "ui/WorkerBuild.h"

#include <cairomm/context.h>
#include <gdk/gdk.h>

#include <functional>
#include <memory>

namespace orvex {

class TextBodyView;

class TextCaret : public ReadableBody {
public:
    explicit TextCaret(TextBodyView& view);
    ~TextCaret();

    bool IsBrowsing() const { return m_browsing; }
    // Turns caret browsing on (the caret at the first character in view) or
    // off. The text of an entry of kWorkerFrom places or more is made on a
    // worker first: until it is there, the keys scroll and no caret shows.
    void SetBrowsing(bool on);
    bool IsMakingText() const { return m_textBuild.IsBuilding(); }
    static constexpr long long kWorkerFrom = 256 * 1024;
    // A key of the pane; true when the caret took it.
    bool OnKey(const GdkEventKey* event);
    // While browsing with the caret on a link: follows it, true.
    bool FollowLinkAtCaret();
    // Draws the caret while browsing and the pane has the focus.
    void Paint(const Cairo::RefPtr<Cairo::Context>& cr, bool focused);
    // Another entry (or none) is shown: the caret goes to its start.
    void EntryChanged();
    // The selection came, changed or went.
    void SelectionChanged();

    // ReadableBody
    const ReaderText& Text() override;
    int CaretOffset() override { return m_offset; }
    bool PutCaret(int offset) override;
    std::pair<int, int> SelectedOffsets() override;
    bool SelectOffsets(int from, int to) override;
    bool CharacterBox(int offset, GdkRectangle& box) override;
    int OffsetAtPoint(int x, int y) override;
    RunStyle StyleAt(int offset, int& from, int& to) override;
    bool LineAt(int offset, int& from, int& to) override;
    std::vector<ReadableLink> Links() override;
    bool FollowLink(const ReadableLink& link) override;
    std::vector<ReadablePicture> Pictures() override;

private:
    // The laid-out line holding character `offset`, or the lines' end.
    BodyLayout::LineList::const_iterator LineOf(int offset) const;
    // The caret moves to `offset`; with `extend` the selection runs from
    // where it was (or from the selection's far end) to there.
    void MoveTo(int offset, bool extend);
    // The offset one line (column) after (n = +1) or before (-1) the caret,
    // at the same place along; the caret's own when there is none.
    int LineStep(int n);
    // The offset a page on, at the same point of the pane.
    int PageStep(int n);
    // The box of the caret's character, or of the one before it (`after`)
    // where it has none; false while not laid out.
    bool CaretBox(GdkRectangle& box, bool& after);
    // The caret's box as CaretBox finds it, moved to the far edge of the
    // character before it when it stands after one: where a step to another
    // line keeps its place along.
    bool CaretPoint(GdkRectangle& box);
    // What is added to a page position to draw it (PageShift and the
    // layout's PositionShift).
    int DrawShift() const;
    // Whether the shown entry is long enough to make its text on a worker.
    bool IsLong() const;
    // Makes m_text of the shown entry on the worker, then calls `then`.
    void MakeTextOnWorker(std::function<void()> then);
    // Tells a waiting reader of the text made.
    void TellReader();
    // Puts the caret at the first character in view.
    void PlaceCaretInView();
    // Scrolls the caret's character into view.
    void ShowCaret();

    TextBodyView& m_view;
    std::shared_ptr<const ReaderText> m_text;  // of the shown entry; made when first asked for
    WorkerBuild<ReaderText> m_textBuild;       // m_text of a long entry
    bool m_tellReader = false;                 // a reader waits to hear of the text being made
    int m_offset = 0;                          // the caret, in characters of m_text
    int m_anchor = -1;                         // where Shift+arrows select from; -1 not set
    bool m_selecting = false;                  // the caret is changing the selection
    bool m_browsing = false;
};

}  // namespace orvex
