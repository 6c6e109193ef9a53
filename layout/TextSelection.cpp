/*
 * Turns points on a laid-out page into places in an entry's text, and ranges of that text into
 * boxes on the page. LineCells measures where the characters stand along a line. TextAt searches
 * those cells for a point and fills a TextHit, WordAt widens the hit to a word by character kinds,
 * and SelectionBoxes joins the cells of a range into at most one box a line. Text that lies
 * outside the entry is passed over, because OffsetOf gives kNoOffset for it. LineSpan and
 * LineUnits read the runs without measuring, so they need no device.
 */
#include "layout/UprightRun.h"
#include "layout/TextSelection.h"

#include "layout/BodyRun.h"
#include "layout/CharClass.h"
#include "layout/CharWidth.h"
#include "layout/DisplaySettings.h"
#include "layout/TextPainter.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace orvex {

namespace {

using LineIterator = BodyLayout::LineList::const_iterator;

// The place of a cell's start and end; kNoOffset when it is not the entry's.
long long StartOf(const ContentsEntry& entry, const CharCell& cell)
{
    return OffsetOf(entry, cell.start);
}
long long EndOf(const ContentsEntry& entry, const CharCell& cell)
{
    return OffsetOf(entry, cell.end);
}

// The entry's cells of a line.
std::vector<CharCell> EntryCells(const LayoutLine& line, const TypesettingRules& rules, PaintDevice& device,
                                 const DisplaySettings& settings, const ContentsEntry& entry)
{
    // The cells are measured for the whole line before the foreign ones are dropped, since text
    // outside the entry still moves what follows it.
    std::vector<CharCell> cells = LineCells(line, rules, device, settings);
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [&](const CharCell& cell) { return StartOf(entry, cell) == kNoOffset; }),
                cells.end());
    return cells;
}

}  // namespace

// Takes first from the line's first run of the entry and last from its last one, so foreign runs
// between them do not matter. A ruby counts with its base text. When nothing is found it returns
// false and both stay kNoOffset.
bool LineSpan(const LayoutLine& line, const ContentsEntry& entry, long long& first, long long& last)
{
    first = kNoOffset;
    last = kNoOffset;
    for (const auto& run : line.Runs.Items()) {
        const Byte* start = nullptr;
        const Byte* end = nullptr;
        if (run->IsText()) {
            const auto& text = static_cast<const TextRun&>(*run);
            start = text.Start;
            end = text.End;
        } else if (const auto* ruby = dynamic_cast<const RubyRun*>(run.get())) {
            start = ruby->BaseStart;
            end = ruby->BaseEnd;
        }
        // For a run that is neither text nor ruby, start is still null, which OffsetOf answers
        // with kNoOffset.
        const long long a = OffsetOf(entry, start);
        if (a == kNoOffset || start == end)
            continue;
        if (first == kNoOffset)
            first = a;
        last = OffsetOf(entry, end);
    }
    return first != kNoOffset;
}

namespace {

// The kinds of characters a word is made of.
enum WordKind { kJoins = -1, kAlone = 0, kKanji, kHiragana, kKatakana, kLatin, kWide, kBlank };

int WordKindOf(const Byte* p, const Byte* end)
{
    // An empty ruby base ends up here.
    if (p >= end)
        return kAlone;
    switch (ClassOf(p, end)) {
    case CharClass::Ideograph:
        return kKanji;
    case CharClass::Hiragana:
        return kHiragana;
    case CharClass::Katakana:
        return kKatakana;
    case CharClass::SmallKana: {
        int length = 0;
        const char32_t c = Utf8CharAt(p, end, length);
        // Small kana share one class, so the code point decides: U+3063 joins a hiragana word,
        // U+30C3 a katakana one.
        return c >= 0x3041 && c <= 0x309F ? kHiragana : kKatakana;
    }
    case CharClass::Iteration:
    case CharClass::Prolonged:
        // These marks belong to whatever word they touch; WordAt settles which.
        return kJoins;
    case CharClass::Latin:
        return kLatin;
    case CharClass::Digit:
        // Digits share a kind with the full-width letters below, so a mixture of the two is
        // selected as one word.
        return kWide;
    case CharClass::Space:
    case CharClass::IdeographicSpace:
        return kBlank;
    default:
        // Full-width letters: Ａ-Ｚ and ａ-ｚ.
        int length = 0;
        const char32_t c = Utf8CharAt(p, end, length);
        if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
            return kWide;
        return kAlone;
    }
}

struct WordUnit {
    long long start;
    long long end;
    int kind;
};

// The entry's characters of a line, each with its kind, without measuring.
std::vector<WordUnit> LineUnits(const LayoutLine& line, const ContentsEntry& entry)
{
    std::vector<WordUnit> units;
    for (const auto& run : line.Runs.Items()) {
        if (run->IsText()) {
            const auto& text = static_cast<const TextRun&>(*run);
            const long long start = OffsetOf(entry, text.Start);
            if (start == kNoOffset)
                continue;
            for (const Byte* p = text.Start; p < text.End; p += CharLength(p, text.End))
                units.push_back({start + (p - text.Start), start + (p - text.Start) + CharLength(p, text.End),
                                 WordKindOf(p, text.End)});
        } else if (const auto* ruby = dynamic_cast<const RubyRun*>(run.get())) {
            const long long start = OffsetOf(entry, ruby->BaseStart);
            // A ruby's base is one unit that cannot be split, and its first character gives the
            // kind for the whole.
            if (start != kNoOffset)
                units.push_back({start, OffsetOf(entry, ruby->BaseEnd), WordKindOf(ruby->BaseStart, ruby->BaseEnd)});
        }
    }
    return units;
}

bool InWord(int kind, int word)
{
    // Characters of kind kAlone never join one another, not even through a joining mark.
    return word != kAlone && (kind == word || kind == kJoins);
}

}  // namespace

std::vector<CharCell> LineCells(const LayoutLine& line, const TypesettingRules& rules, PaintDevice& device,
                                const DisplaySettings& settings)
{
    std::vector<CharCell> cells;
    if (line.Image())
        return cells;
    TextPainter painter;
    painter.Begin(&device);
    painter.SetBaseFont(settings.Styles[StyleKind::Normal].Font, settings, rules);
    // Positions run along the line from its own start, without the page margin; SelectionBoxes
    // adds Left or Top.
    int pen = line.Offset;
    for (const auto& run : line.Runs.Items()) {
        // Tested before IsText, so that an upright run gets its single cell whatever IsText
        // answers for it.
        if (const auto* upright = dynamic_cast<const UprightRun*>(run.get())) {
            // One cell for the characters set together.
            cells.push_back(
                {upright->Start, upright->End, pen + upright->Lead, pen + upright->Lead + upright->Width, true});
            pen += upright->Lead + upright->Width;
        } else if (run->IsText()) {
            // TextCells appends the run's cells and returns how far the pen moves.
            pen += rules.TextCells(static_cast<const TextRun&>(*run), painter, settings, pen, cells);
        } else if (const auto* ruby = dynamic_cast<const RubyRun*>(run.get())) {
            const int lead = rules.RubyLead(*ruby);
            // The wider of base and ruby sets the cell: a base of 32 under a ruby of 40 takes 40.
            const int width = std::max(ruby->BaseWidth, ruby->RubyWidth);
            cells.push_back({ruby->BaseStart, ruby->BaseEnd, pen + lead, pen + lead + width, true});
            pen += lead + width;
        }
    }
    painter.End();
    // Where two cells overlap (a ruby over its neighbours, a blank taken
    // out between two marks), the text drawn there keeps it.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        // Text at 0 to 16 before a ruby at 12 to 40 makes the ruby begin at 16; a ruby at 0 to 40
        // before text at 36 to 52 is cut to end at 36. Upright cells carry the same flag and are
        // treated like rubies. The min and max keep a cell from turning inside out when the
        // overlap swallows it whole.
        CharCell& before = cells[i - 1];
        CharCell& cell = cells[i];
        if (cell.begin >= before.finish)
            continue;
        if (cell.ruby && !before.ruby)
            cell.begin = std::min(before.finish, cell.finish);
        else
            before.finish = std::max(before.begin, cell.begin);
    }
    return cells;
}

TextHit TextAt(const BodyLayout::LineList& lines, LineIterator searchEnd, const LinkHitGeometry& view,
               const TypesettingRules& rules, PaintDevice& device, const DisplaySettings& settings,
               const ContentsEntry& entry, int x, int y)
{
    TextHit hit;
    if (lines.empty())
        return hit;
    struct Range {
        LineIterator begin, end;
        auto rbegin() const { return std::make_reverse_iterator(end); }
        auto rend() const { return std::make_reverse_iterator(begin); }
    } range{lines.begin(), searchEnd};
    // The range stops at searchEnd, so lines from there on cannot be chosen by the point, though
    // the fallbacks below may still reach them. The result is a reverse iterator whose base() lies
    // one past its line, hence the std::prev.
    const auto chosen = LineAt(range, view, x, y);
    // No line before the point: the page's first line.
    LineIterator line = chosen == range.rend() ? lines.begin() : std::prev(chosen.base());
    int along = AlongLine(view, x, y);

    // A line without the entry's text: the next line with text from its
    // start, or else the last one before it from its end.
    std::vector<CharCell> cells = EntryCells(*line, rules, device, settings, entry);
    // INT_MIN lies before the middle of any cell, so the hit lands on the start of the line found.
    // INT_MAX in the loop after this one does the reverse and gives the end of the last cell.
    for (LineIterator next = line; cells.empty() && ++next != lines.end();) {
        cells = EntryCells(*next, rules, device, settings, entry);
        if (!cells.empty()) {
            line = next;
            along = INT_MIN;
        }
    }
    for (LineIterator before = line; cells.empty() && before != lines.begin();) {
        cells = EntryCells(*--before, rules, device, settings, entry);
        if (!cells.empty()) {
            line = before;
            along = INT_MAX;
        }
    }
    if (cells.empty())
        return hit;
    hit.line = line;
    // The nearest place: before the first character whose middle lies
    // beyond the point.
    auto past = std::find_if(cells.begin(), cells.end(),
                             [&](const CharCell& cell) { return along < cell.begin + (cell.finish - cell.begin) / 2; });
    // For a cell at 16 to 32 the middle is 24: a point at 23 gives the place before the character,
    // one at 24 the place after it.
    hit.place = past == cells.end() ? EndOf(entry, cells.back()) : StartOf(entry, *past);
    // The character under the point is found separately from the place. At 28 in that same cell
    // the place is already past the character, yet the character is still this one. Beyond the
    // line's end the last character is taken.
    auto under = std::find_if(cells.begin(), cells.end(), [&](const CharCell& cell) { return along < cell.finish; });
    if (under == cells.end())
        under = std::prev(cells.end());
    hit.charStart = StartOf(entry, *under);
    hit.charEnd = EndOf(entry, *under);
    return hit;
}

std::pair<long long, long long> WordAt(const BodyLayout::LineList& lines, const TextHit& hit,
                                       const ContentsEntry& entry)
{
    // No character was hit, so the answer is an empty range, and hit.line is not read.
    if (hit.charStart == kNoOffset)
        return {hit.place, hit.place};
    std::vector<WordUnit> units = LineUnits(*hit.line, entry);
    auto at = std::find_if(units.begin(), units.end(), [&](const WordUnit& u) { return u.start == hit.charStart; });
    if (at == units.end())
        return {hit.charStart, hit.charEnd};
    const std::size_t index = static_cast<std::size_t>(at - units.begin());
    // A joining mark takes the kind of the character before it, or after it.
    int word = units[index].kind;
    // The scan stops at the first unit that is not a joining mark. In a row of kKatakana, kJoins,
    // kKatakana a hit on the middle one becomes katakana and takes in all three. If that first
    // unit is kAlone, the mark stands alone as well; the units after the hit are tried when
    // joining marks reach back to the line's start.
    for (std::size_t i = index; word == kJoins && i-- > 0;)
        word = units[i].kind;
    for (std::size_t i = index + 1; word == kJoins && i < units.size(); ++i)
        word = units[i].kind;
    if (word == kJoins)
        word = kAlone;
    if (word == kAlone)
        return {hit.charStart, hit.charEnd};

    // Backward, onto the lines before while the paragraph wraps from them.
    long long start = units[index].start;
    {
        LineIterator line = hit.line;
        std::vector<WordUnit> those = units;
        std::size_t i = index;
        for (;;) {
            while (i > 0 && InWord(those[i - 1].kind, word))
                start = those[--i].start;
            // With i above 0 a character of another kind stopped the walk. At 0 the word may go on
            // in the line before, but not across a paragraph start. A line without units of the
            // entry leaves i at 0 and is stepped over.
            if (i > 0 || line->Began != LineBegan::Wrap || line == lines.begin())
                break;
            --line;
            those = LineUnits(*line, entry);
            i = those.size();
        }
    }
    long long end = units[index].end;
    {
        LineIterator line = hit.line;
        std::vector<WordUnit> those = units;
        std::size_t i = index + 1;
        for (;;) {
            while (i < those.size() && InWord(those[i].kind, word))
                end = those[i++].end;
            if (i < those.size())
                break;
            // Going forward it is the next line that must have begun by wrapping, so the iterator
            // is advanced and checked against the end before Began is read.
            if (++line == lines.end() || line->Began != LineBegan::Wrap)
                break;
            those = LineUnits(*line, entry);
            i = 0;
        }
    }
    return {start, end};
}

std::vector<PageBox> SelectionBoxes(const BodyLayout& layout, PaintDevice& device, const DisplaySettings& settings,
                                    const ContentsEntry& entry, long long from, long long to, const PageBox& visible,
                                    int shift)
{
    std::vector<PageBox> boxes;
    if (from >= to)
        return boxes;
    const bool vertical = settings.Vertical != 0;
    const int viewLow = vertical ? visible.x : visible.y;
    const int viewHigh = viewLow + (vertical ? visible.width : visible.height);
    // From the first line that reaches into the view; with lines that never
    // step back (LineSpace not negative), up to the first one past it.
    const long long pageShift = static_cast<long long>(shift) - layout.PositionShift();
    const auto inView = layout.FirstLineReaching(vertical ? viewHigh - pageShift : viewLow);
    for (auto it = inView; it != layout.Lines().end(); ++it) {
        const LayoutLine& line = *it;
        // Only the lines in view: across, the line overlaps the rectangle.
        const int low = vertical ? line.Position + shift - line.Extent : line.Position;
        const int high = low + line.Extent;
        const bool beyond = vertical ? high <= viewLow : low >= viewHigh;
        // With a negative LineSpace a later line may step back into view, so the loop goes on and
        // skips instead.
        if (beyond && settings.LineSpace >= 0)
            break;
        if (high <= viewLow || low >= viewHigh)
            continue;
        long long first = 0;
        long long last = 0;
        // This test needs no measuring and spares the costly EntryCells for lines outside the
        // selection.
        if (!LineSpan(line, entry, first, last) || last <= from || first >= to)
            continue;
        int begin = INT_MAX;
        int finish = INT_MIN;
        for (const CharCell& cell : EntryCells(line, layout.Rules(), device, settings, entry)) {
            const long long start = StartOf(entry, cell);
            // A cell counts by its start alone. A ruby base at offsets 6 to 12 is covered whole
            // for a range of 6 to 9, and not at all for 9 to 12.
            if (start >= from && start < to) {
                begin = std::min(begin, cell.begin);
                finish = std::max(finish, cell.finish);
            }
        }
        // Also true when no cell matched, as begin is then still INT_MAX and finish INT_MIN.
        if (begin >= finish)
            continue;
        if (vertical)
            boxes.push_back({line.Position + shift - line.Extent, settings.Top + begin, line.Extent, finish - begin});
        else
            boxes.push_back({settings.Left + begin, line.Position, finish - begin, line.Extent});
    }
    return boxes;
}

}  // namespace orvex
