#include "ui/TextCaret.h"

#include "layout/BodyRun.h"
#include "layout/LinkHitTest.h"
#include "layout/PageTheme.h"
#include "layout/TextOffsets.h"
#include "render/PagePainter.h"
#include "ui/TextBodyView.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace orvex {

TextCaret::TextCaret(TextBodyView& view) : m_view(view)
{
}

TextCaret::~TextCaret() = default;

const ReaderText& TextCaret::Text()
{
    if (!m_text) {
        // Asked now (by a reader): a build on the worker gives way.
        m_textBuild.Cancel();
        m_text = m_view.m_entry ? std::make_shared<const ReaderText>(*m_view.m_entry, m_view.m_layout.TwoByteMarkers())
                                : std::make_shared<const ReaderText>();
        TellReader();
    }
    return *m_text;
}

bool TextCaret::IsLong() const
{
    return m_view.m_entry && EntryEnd(*m_view.m_entry) - EntryBegin(*m_view.m_entry) >= kWorkerFrom;
}

void TextCaret::MakeTextOnWorker(std::function<void()> then)
{
    const ContentsEntry& entry = *m_view.m_entry;
    const bool twoByteMarkers = m_view.m_layout.TwoByteMarkers();
    m_textBuild.Start(
        [&entry, twoByteMarkers](std::stop_token stop) {
            return std::make_shared<const ReaderText>(entry, twoByteMarkers, stop);
        },
        [this, then = std::move(then)](const std::shared_ptr<const ReaderText>& text) {
            m_text = text;
            TellReader();
            if (then)
                then();
        });
}

void TextCaret::TellReader()
{
    if (!m_tellReader)
        return;
    m_tellReader = false;
    m_view.Area().TextReplaced(0, m_text->CharacterCount());
    m_view.Area().CaretMoved(m_offset);
}

void TextCaret::EntryChanged()
{
    m_textBuild.Cancel();
    // A reader still waiting for the text being made has read the one before.
    const bool read = m_text != nullptr || m_tellReader;
    m_tellReader = false;
    const int removed = m_text ? m_text->CharacterCount() : 0;
    m_text.reset();
    m_offset = 0;
    m_anchor = -1;
    // A reader names the pane after the shown title.
    m_view.Area().SetName(m_view.m_entry ? std::string(m_view.m_entry->m_title) : std::string());
    // Only a reader that has read the old text is told of the new one: the
    // bridge makes the accessible whether or not a screen reader listens,
    // and the text of a long entry takes a while to make. That of a long
    // one is made on a worker: the reader hears of the old text's going
    // now, of the new one when it is there.
    if (!read || !m_view.Area().HasReader())
        return;
    if (IsLong()) {
        m_view.Area().TextReplaced(removed, 0);
        m_tellReader = true;
        MakeTextOnWorker(nullptr);
        return;
    }
    m_view.Area().TextReplaced(removed, Text().CharacterCount());
    m_view.Area().CaretMoved(0);
}

void TextCaret::SelectionChanged()
{
    if (!m_selecting)
        m_anchor = -1;  // made by the pointer or a command: Shift+arrow starts from its far end
    m_view.Area().SelectionChanged();
}

void TextCaret::SetBrowsing(bool on)
{
    m_browsing = on;
    if (!on) {
        if (!m_tellReader)
            m_textBuild.Cancel();
    } else if (!m_text && IsLong()) {
        // The caret comes when the text is there.
        MakeTextOnWorker([this] {
            if (m_browsing)
                PlaceCaretInView();
        });
        return;
    } else {
        PlaceCaretInView();
    }
    m_view.Redraw();
}

void TextCaret::PlaceCaretInView()
{
    // The caret starts at the first character in view.
    const long long first = m_view.FirstVisibleOffset();
    const ReaderText& text = Text();
    const int offset = first >= 0 ? text.OffsetOf(first) : 0;
    if (offset != m_offset)
        PutCaret(offset);
    m_view.Redraw();
}

bool TextCaret::PutCaret(int offset)
{
    m_offset = std::clamp(offset, 0, Text().CharacterCount());
    ShowCaret();
    m_view.Redraw();
    m_view.Area().CaretMoved(m_offset);
    return true;
}

void TextCaret::MoveTo(int offset, bool extend)
{
    const ReaderText& text = Text();
    offset = std::clamp(offset, 0, text.CharacterCount());
    if (extend) {
        if (m_anchor < 0 || !m_view.HasSelection()) {
            const auto [from, to] = SelectedOffsets();
            m_anchor = from < to ? (std::abs(m_offset - from) < std::abs(m_offset - to) ? to : from) : m_offset;
        }
        const int anchor = m_anchor;
        m_selecting = true;
        m_view.Select(text.PlaceOf(std::min(anchor, offset)), text.PlaceOf(std::max(anchor, offset)));
        m_view.OfferPrimary();
        m_selecting = false;
        m_anchor = anchor;
    } else {
        m_view.ClearSelection();
    }
    PutCaret(offset);
}

bool TextCaret::OnKey(const GdkEventKey* event)
{
    const guint modifiers = event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
    if (event->keyval == GDK_KEY_F7 && modifiers == 0) {
        SetBrowsing(!m_browsing);
        return true;
    }
    // While the text is made the keys scroll as without the caret.
    if (!m_browsing || !m_view.m_entry || (modifiers & GDK_MOD1_MASK) || IsMakingText())
        return false;
    const bool vertical = m_view.m_settings.Vertical != 0;
    const bool extend = (modifiers & GDK_SHIFT_MASK) != 0;
    const bool control = (modifiers & GDK_CONTROL_MASK) != 0;
    int target = m_offset;
    switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        // Enter on a link follows it, as a click does; elsewhere it pages.
        return modifiers == 0 && FollowLinkAtCaret();
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        target = vertical ? LineStep(-1) : m_offset + 1;
        break;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        target = vertical ? LineStep(+1) : m_offset - 1;
        break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        target = vertical ? m_offset + 1 : LineStep(+1);
        break;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        target = vertical ? m_offset - 1 : LineStep(-1);
        break;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        target = PageStep(+1);
        break;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        target = PageStep(-1);
        break;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
    case GDK_KEY_End:
    case GDK_KEY_KP_End: {
        const bool home = event->keyval == GDK_KEY_Home || event->keyval == GDK_KEY_KP_Home;
        int from = 0;
        int to = Text().CharacterCount();
        if (!control)
            LineAt(m_offset, from, to);
        // The end of a line is before its line break.
        target = home ? from : (to > from && Text().CharacterAt(to - 1) == '\n' ? to - 1 : to);
        break;
    }
    default:
        return false;
    }
    MoveTo(target, extend);
    return true;
}

// The place of the cell that draws character `offset`: a ruby's text and
// brackets (characters that take no bytes of their own) are drawn by the
// ruby's cell, that of its base's last character.
static long long CellPlace(const ReaderText& text, int offset)
{
    const long long place = text.PlaceOf(offset);
    if (!text.IsAnnotation(offset))
        return place;
    const int first = text.OffsetOf(place);
    return first > 0 ? text.PlaceOf(first - 1) : place;
}

BodyLayout::LineList::const_iterator TextCaret::LineOf(int offset) const
{
    const auto& lines = m_view.m_layout.Lines();
    if (!m_view.m_entry || !m_text)
        return lines.end();
    const long long place = CellPlace(*m_text, offset);
    auto found = lines.end();
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        long long first = 0;
        long long last = 0;
        if (!LineSpan(*line, *m_view.m_entry, first, last))
            continue;
        if (place < first)
            break;
        found = line;  // the last line starting at or before it; the end of the text is on the last line
        if (place < last)
            break;
    }
    return found;
}

bool TextCaret::CharacterBox(int offset, GdkRectangle& box)
{
    const ReaderText& text = Text();
    if (!m_view.m_entry || offset < 0 || offset >= text.CharacterCount())
        return false;
    const long long place = CellPlace(text, offset);
    long long next = text.PlaceOf(text.OffsetOf(place) + 1);
    for (int i = text.OffsetOf(place) + 1; next <= place && i < text.CharacterCount(); ++i)
        next = text.PlaceOf(i);
    if (next <= place)
        next = place + 1;
    const int shift = DrawShift();
    const PageBox everywhere{-1000000000, -1000000000, 2000000000, 2000000000};
    const std::vector<PageBox> boxes = SelectionBoxes(m_view.m_layout, *m_view.m_measuringDevice, m_view.m_settings,
                                                      *m_view.m_entry, place, next, everywhere, shift);
    if (boxes.empty())
        return false;
    const ScrollPoint scroll = m_view.ScrollPosition();
    box = {boxes.front().x - scroll.x, boxes.front().y - scroll.y, boxes.front().width, boxes.front().height};
    return true;
}

int TextCaret::OffsetAtPoint(int x, int y)
{
    const TextHit hit = m_view.HitText(x, y);
    if (hit.charStart == kNoOffset)
        return -1;
    return Text().OffsetOf(hit.charStart);
}

bool TextCaret::LineAt(int offset, int& from, int& to)
{
    const ReaderText& text = Text();
    const auto line = LineOf(offset);
    long long first = 0;
    long long last = 0;
    if (line == m_view.m_layout.Lines().end() || !LineSpan(*line, *m_view.m_entry, first, last))
        return false;
    from = text.OffsetOf(first);
    to = text.OffsetOf(last);
    // With the ruby text of a ruby at the line's end, and its line break.
    while (text.IsAnnotation(to))
        ++to;
    if (to < text.CharacterCount() && text.CharacterAt(to) == '\n')
        ++to;
    if (offset >= to && offset < text.CharacterCount())
        to = offset + 1;  // a character the layout does not draw
    return true;
}

RunStyle TextCaret::StyleAt(int offset, int& from, int& to)
{
    const ReaderText& text = Text();
    from = offset;
    to = std::min(offset + 1, text.CharacterCount());
    const auto line = LineOf(offset);
    if (line == m_view.m_layout.Lines().end())
        return kPlainStyle;
    const long long place = CellPlace(text, offset);
    for (const auto& run : line->Runs.Items()) {
        const Byte* start = nullptr;
        const Byte* end = nullptr;
        if (run->IsText()) {
            start = static_cast<const TextRun&>(*run).Start;
            end = static_cast<const TextRun&>(*run).End;
        } else if (const auto* ruby = dynamic_cast<const RubyRun*>(run.get())) {
            start = ruby->BaseStart;
            end = ruby->BaseEnd;
        }
        const long long a = OffsetOf(*m_view.m_entry, start);
        const long long b = OffsetOf(*m_view.m_entry, end);
        if (a == kNoOffset || b == kNoOffset || place < a || place >= b)
            continue;
        from = text.OffsetOf(a);
        to = text.OffsetOf(b);
        while (!run->IsText() && text.IsAnnotation(to))
            ++to;  // a ruby's text has its base's style
        to = std::max(to, from + 1);
        return run->Style;
    }
    return kPlainStyle;
}

std::vector<ReadableLink> TextCaret::Links()
{
    std::vector<ReadableLink> links;
    if (!m_view.m_entry)
        return links;
    const ReaderText& text = Text();
    for (const LayoutLine& line : m_view.m_layout.Lines()) {
        if (line.Links().empty())
            continue;
        const std::vector<CharCell> cells = LineCells(line, m_view.m_layout.Rules(), *m_view.m_measuringDevice,
                                                      m_view.m_settings);
        for (const LinkSpan& span : line.Links()) {
            long long first = kNoOffset;
            long long last = kNoOffset;
            for (const CharCell& cell : cells) {
                const long long a = OffsetOf(*m_view.m_entry, cell.start);
                if (a == kNoOffset || cell.finish <= span.Begin || cell.begin >= span.End)
                    continue;
                if (first == kNoOffset)
                    first = a;
                last = OffsetOf(*m_view.m_entry, cell.end);
            }
            if (first == kNoOffset || last == kNoOffset)
                continue;
            const int from = text.OffsetOf(first);
            const int to = text.OffsetOf(last);
            // A link wrapped onto the next line is one link.
            if (!links.empty() && links.back().hotText == span.Target && links.back().to >= from - 1) {
                links.back().to = to;
                continue;
            }
            links.push_back({from, to, span.Target, span.Target});
        }
    }
    std::sort(links.begin(), links.end(), [](const ReadableLink& a, const ReadableLink& b) { return a.from < b.from; });
    return links;
}

int TextCaret::DrawShift() const
{
    const int pageShift = PageShift(m_view.m_layout, m_view.m_settings, m_view.ViewSize().width);
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(pageShift) + m_view.m_layout.PositionShift(), INT_MIN, INT_MAX));
}

std::vector<ReadablePicture> TextCaret::Pictures()
{
    std::vector<ReadablePicture> pictures;
    if (!m_view.m_entry)
        return pictures;
    const int shift = DrawShift();
    const ScrollPoint scroll = m_view.ScrollPosition();
    for (const LayoutLine& line : m_view.m_layout.Lines()) {
        if (!line.Image())
            continue;
        ReadablePicture picture;
        // The notation gives a picture no caption: its file name says what it is.
        picture.description = line.ImageName();
        line.Image()->Size(picture.box.width, picture.box.height);
        PictureCorner(m_view.m_settings, line, shift, picture.box.x, picture.box.y);
        picture.box.x -= scroll.x;
        picture.box.y -= scroll.y;
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

bool TextCaret::FollowLinkAtCaret()
{
    if (!m_browsing || !m_view.m_entry || IsMakingText())
        return false;
    for (const ReadableLink& link : Links())
        if (link.from <= m_offset && m_offset < link.to)
            return FollowLink(link);
    return false;
}

bool TextCaret::FollowLink(const ReadableLink& link)
{
    if (m_view.signal_follow_link().empty())
        return false;
    LinkSpan span;
    span.Target = link.hotText;
    m_view.signal_follow_link().emit(span);
    return true;
}

std::pair<int, int> TextCaret::SelectedOffsets()
{
    if (!m_view.HasSelection())
        return {m_offset, m_offset};
    const ReaderText& text = Text();
    // A selection that ends with a ruby's base holds its ruby text too, as
    // it copies.
    int to = text.OffsetOf(m_view.SelectionTo());
    while (text.IsAnnotation(to))
        ++to;
    return {text.OffsetOf(m_view.SelectionFrom()), to};
}

bool TextCaret::SelectOffsets(int from, int to)
{
    if (!m_view.m_entry)
        return false;
    const ReaderText& text = Text();
    if (from >= to) {
        m_view.ClearSelection();
        return true;
    }
    m_view.Select(text.PlaceOf(from), text.PlaceOf(to));
    m_view.OfferPrimary();
    return true;
}

int TextCaret::LineStep(int n)
{
    const ReaderText& text = Text();
    const int at = std::min(m_offset, text.CharacterCount() - 1);
    GdkRectangle box{};
    if (at < 0 || !CaretPoint(box))
        return m_offset;
    auto line = LineOf(at);
    const auto& lines = m_view.m_layout.Lines();
    if (line == lines.end())
        return m_offset;
    // The next (previous) line with text of the entry; a line not laid out
    // yet is waited for.
    for (;;) {
        if (n > 0) {
            if (std::next(line) == lines.end()) {
                if (m_view.m_layout.IsComplete() || !m_view.GrowLayout(LayoutScheduler::kSliceMicroseconds))
                    return text.CharacterCount();
                continue;
            }
            ++line;
        } else {
            if (line == lines.begin())
                return 0;
            --line;
        }
        long long first = 0;
        long long last = 0;
        if (LineSpan(*line, *m_view.m_entry, first, last))
            break;
    }
    const LinkHitGeometry view = m_view.HitGeometry();
    int x = box.x;
    int y = box.y;
    if (view.Vertical) {
        const int total = std::max(0, view.TotalExtent);
        const int shift = view.ViewWidth >= total ? view.ViewWidth - total : 0;
        x = line->Position + shift - view.ScrollX - 1;
    } else {
        y = line->Position - view.ScrollY;
    }
    const TextHit hit = m_view.HitText(x, y);
    return hit.place == kNoOffset ? m_offset : text.OffsetOf(hit.place);
}

int TextCaret::PageStep(int n)
{
    const ReaderText& text = Text();
    GdkRectangle box{};
    if (text.CharacterCount() == 0 || !CaretPoint(box))
        return m_offset;
    const ScrollPoint before = m_view.ScrollPosition();
    m_view.ScrollBySteps(n, m_view.PageStep(), false);
    const ScrollPoint after = m_view.ScrollPosition();
    if (after.x == before.x && after.y == before.y)
        return n > 0 ? text.CharacterCount() : 0;
    const TextHit hit = m_view.HitText(box.x + box.width / 2, box.y + box.height / 2);
    return hit.place == kNoOffset ? m_offset : text.OffsetOf(hit.place);
}

bool TextCaret::CaretBox(GdkRectangle& box, bool& after)
{
    // A line break or the text's end has no box: the caret stands after
    // the character before it.
    const int count = Text().CharacterCount();
    after = false;
    for (int at = m_offset; at >= 0 && at > m_offset - 8; --at, after = true)
        if (at < count && CharacterBox(at, box))
            return true;
    return false;
}

bool TextCaret::CaretPoint(GdkRectangle& box)
{
    bool after = false;
    if (!CaretBox(box, after))
        return false;
    if (after) {
        // After the character before it: at that character's far edge.
        if (m_view.m_settings.Vertical)
            box.y += box.height - 1;
        else
            box.x += box.width - 1;
    }
    return true;
}

void TextCaret::ShowCaret()
{
    GdkRectangle box{};
    bool after = false;
    // A caret past the part laid out so far waits for its line.
    while (!CaretBox(box, after))
        if (m_view.m_layout.IsComplete() || !m_view.GrowLayout(LayoutScheduler::kSliceMicroseconds))
            return;
    const ScrollSize client = m_view.ViewSize();
    ScrollPoint p = m_view.ScrollPosition();
    if (m_view.Paged()) {
        // In view when the page shows it whole (its clip holds the box).
        const PageBox clip = m_view.PageClip();
        const int x = p.x + box.x;
        const int y = p.y + box.y;
        const bool shown = box.x >= 0 && box.x + box.width <= client.width && box.y >= 0 &&
            box.y + box.height <= client.height && x >= clip.x && x + box.width <= clip.x + clip.width && y >= clip.y &&
            y + box.height <= clip.y + clip.height;
        if (!shown)
            m_view.ShowPageAt(p.x + box.x + box.width / 2, p.y + box.y + box.height / 2);
        return;
    }
    if (m_view.m_settings.Vertical) {
        if (box.x < 0)
            p.x += box.x;
        else if (box.x + box.width > client.width)
            p.x += box.x + box.width - client.width;
    } else {
        if (box.y < 0)
            p.y += box.y;
        else if (box.y + box.height > client.height)
            p.y += box.y + box.height - client.height;
    }
    m_view.m_hasPendingScroll = false;
    m_view.ScrollTo(p);
}

void TextCaret::Paint(const Cairo::RefPtr<Cairo::Context>& cr, bool focused)
{
    if (!m_browsing || !focused || !m_view.m_entry || IsMakingText())
        return;
    GdkRectangle box{};
    bool atEnd = false;
    if (!CaretBox(box, atEnd))
        return;
    const ScrollPoint scroll = m_view.ScrollPosition();
    // A bar before the character (after the last one at the end), across its line.
    cr->save();
    const Rgb colour = ColoursOf(m_view.m_settings.Theme).text;
    cr->set_source_rgb(colour.Red(), colour.Green(), colour.Blue());
    if (m_view.m_settings.Vertical)
        cr->rectangle(box.x + scroll.x, box.y + scroll.y + (atEnd ? box.height : 0) - 1, box.width, 2);
    else
        cr->rectangle(box.x + scroll.x + (atEnd ? box.width : 0) - 1, box.y + scroll.y, 2, box.height);
    cr->fill();
    cr->restore();
}

}  // namespace orvex
