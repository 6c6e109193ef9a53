// Selecting text on a laid-out page: where each character of a line stands,
// which place of the entry's text (TextOffsets.h) a point of the view hits,
// the word around a character, and the boxes that mark a selected range.
// Everything is measured as the page painter draws it, so a point hits the
// character drawn under it, in both writing directions.
#pragma once

#include "layout/BodyLayout.h"
#include "layout/LinkHitTest.h"
#include "layout/TextOffsets.h"

#include <utility>
#include <vector>

namespace orvex {

class DisplaySettings;
class PaintDevice;

// One character of a line as drawn (a ruby run is one, base and ruby text
// together): its bytes and the stretch along the line it takes, measured
// from the margin like the line's Offset. The cells of a line follow each
// other without gaps or overlaps: the room after a character belongs to
// it, and where a ruby reaches over its neighbours, the neighbours keep
// their own cells.
struct CharCell {
    const Byte* start = nullptr;
    const Byte* end = nullptr;
    int begin = 0;
    int finish = 0;
    bool ruby = false;
};

// The cells of `line`'s runs in drawing order (marker runs included; a
// picture line has none), measured on `device` in the settings' fonts, as
// `rules` (the layout's) draw them.
std::vector<CharCell> LineCells(const LayoutLine& line, const TypesettingRules& rules, PaintDevice& device,
                                const DisplaySettings& settings);

// The entry's first place on `line` and the place after its last, without
// measuring; false when the line has none (a picture, an empty line).
bool LineSpan(const LayoutLine& line, const ContentsEntry& entry, long long& first, long long& last);

// What a point of the view hits.
struct TextHit {
    // The place between two characters nearest the point along its line:
    // where a drag selects from or to. kNoOffset when the page has no text
    // of the entry.
    long long place = kNoOffset;
    // The character under the point (or the nearest one of its line).
    long long charStart = kNoOffset;
    long long charEnd = kNoOffset;
    BodyLayout::LineList::const_iterator line;  // the line it lies on
};

// The place at client point (x, y). The line is chosen across as LinkAt
// does; a line without text of the entry (a picture, an empty line) gives
// the start of the next line with text, or the end of the last one.
// `searchEnd` may cut off the lines past the point (see LinkAt's walk).
TextHit TextAt(const BodyLayout::LineList& lines, BodyLayout::LineList::const_iterator searchEnd,
               const LinkHitGeometry& view, const TypesettingRules& rules, PaintDevice& device,
               const DisplaySettings& settings, const ContentsEntry& entry, int x, int y);

// The word around the character `hit` names: the run of characters of one
// kind (kanji, hiragana, katakana, Latin letters and digits, full-width
// letters and digits, blanks) through it, across the lines its paragraph
// wraps onto. A ruby counts as its base's first character; the prolonged
// sound mark and iteration marks join any word. Any other character is a
// word of its own. [start, end) as places.
std::pair<long long, long long> WordAt(const BodyLayout::LineList& lines, const TextHit& hit,
                                       const ContentsEntry& entry);

// A rectangle in page coordinates.
struct PageBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The boxes that mark the characters of [from, to) on the lines that lie
// in the page rectangle `visible`, one a line: across the line's extent,
// along from the first marked character to the last. `shift` moves
// vertical columns right as painting does (PageShift plus the layout's
// PositionShift).
std::vector<PageBox> SelectionBoxes(const BodyLayout& layout, PaintDevice& device, const DisplaySettings& settings,
                                    const ContentsEntry& entry, long long from, long long to, const PageBox& visible,
                                    int shift);

}  // namespace orvex
