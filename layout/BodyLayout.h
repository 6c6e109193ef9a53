// The text view's layout object: the laid-out page of the shown entry.
// LayOutEntry runs the markup scanner and the line builder over one contents
// entry and then places the lines; the view paints and hit-tests the result
// by walking Lines() forward (painting) and backward (hit-testing). A long
// entry is laid out in steps instead (BeginEntry, then LayOutMore until
// IsComplete), each placing the lines it adds, so the page grows while the
// part already laid out is shown.
//
// Each layout takes its typesetting rules from the settings when it begins
// (RulesFor); its lines are drawn and selected by those rules.
//
// Ownership: the layout owns its lines (and through them their runs,
// pictures and link spans). Runs point into the entry's text and title, so
// the lines must be cleared before the document's text goes away. The
// settings are the view's and are only borrowed.
#pragma once

#include "layout/LayoutLine.h"
#include "layout/LineBuilder.h"
#include "layout/LineStore.h"
#include "layout/MarkupScanner.h"
#include "layout/TypesettingRules.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace orvex {

struct ContentsEntry;
class DisplaySettings;
class PaintDevice;

class BodyLayout {
public:
    using LineList = LineStore;

    BodyLayout() { ResetWalk(); }
    BodyLayout(const BodyLayout&) = delete;
    BodyLayout& operator=(const BodyLayout&) = delete;

    // The settings used by the next layouts; not owned, may be null. Their
    // typesetting rules are taken now, and again whenever an entry is begun.
    void AttachSettings(const DisplaySettings* settings);
    const DisplaySettings* Settings() const { return m_settings; }
    // The rules the lines were set by (the refined ones before any settings).
    const TypesettingRules& Rules() const { return *m_rules; }
    // Whether the two-byte Shift-JIS markers are recognised (they are at first).
    void SetTwoByteMarkers(bool recognised) { m_scanner.m_twoByteMarkers = recognised; }
    bool TwoByteMarkers() const { return m_scanner.m_twoByteMarkers; }
    // Told the file name when a file reference's picture cannot be attached,
    // each time the entry is laid out: the window shows a message box, the
    // headless modes print the message. May be empty.
    void SetPictureFailureHook(PictureFailureHook hook) { m_pictureFailed = std::move(hook); }
    // Where the pictures come from; not owned, may be null (no pictures).
    void SetPictureSource(PictureSource* pictures) { m_pictures = pictures; }

    // Lays out the body of `entry` measured on `device`: scans it, builds
    // its lines (replacing the old ones) and places them. False without
    // settings; a failed pass leaves the lines built so far, unplaced.
    bool LayOutEntry(const ContentsEntry& entry, PaintDevice& device);
    // Starts laying out `entry` in steps: forgets the old lines. False
    // without settings. The entry must outlive the steps (or ClearLines).
    bool BeginEntry(const ContentsEntry& entry);
    // Lays out at least `bytes` more of the body (whole source lines; the
    // first time also the title) measured on `device`, and goes on by as
    // much again until `until` has passed or the body is done; then places
    // the new lines. False when no entry is begun.
    bool LayOutMore(PaintDevice& device, std::size_t bytes,
                    std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point());
    // The begun entry is laid out to its end (also after LayOutEntry).
    bool IsComplete() const { return m_complete; }
    // A vertical page laid out in steps grows leftward, moving its columns
    // right; rather than moving every line each time, a line stands at
    // Position + PositionShift(), also once the page is complete. 0 after
    // LayOutEntry and AssignPositions, and in horizontal writing.
    int PositionShift() const;
    // Gives every line its Position, first line at the page's start
    // (the top in horizontal writing, the right end in vertical writing),
    // PositionShift() 0.
    void AssignPositions();
    // The page's extent across the lines: both margins plus every line's
    // pitch. 0 without settings.
    int TotalExtent() const;
    // Destroys every line and forgets the entry being laid out; also clears
    // the scanner's end-of-text flag.
    void ClearLines();

    const LineList& Lines() const { return m_lines; }
    LineList& Lines() { return m_lines; }
    // Every kWalkStride-th placed line, in page order: where a walk that
    // looks for a place on a long page may start instead of the first line
    // (positions grow along the page unless LineSpace is negative).
    static constexpr std::size_t kWalkStride = 64;
    const std::vector<LineList::const_iterator>& WalkStarts() const { return m_walkStarts; }
    // The first placed line that reaches past the page coordinate `edge`
    // along the page: in horizontal writing the first whose bottom
    // (Position + Extent) lies below y = `edge`; in vertical writing the
    // first whose left side (Position + PositionShift() - Extent) lies left
    // of x = `edge`. Lines() end when none does. Logarithmic in the number
    // of lines (plus one stride of them), for any line spacing.
    LineList::const_iterator FirstLineReaching(long long edge) const;

private:
    MarkupScanner m_scanner;
    const DisplaySettings* m_settings = nullptr;  // not owned
    const TypesettingRules* m_rules = &RefinedTypesetting();
    PictureFailureHook m_pictureFailed;
    PictureSource* m_pictures = nullptr;  // not owned
    LineList m_lines;

    // Where placing stopped: the next line's distance from the page's
    // starting edge, the free space before it and the pitches summed so far
    // (the page's extent without its margins). m_placed lines are placed.
    struct Walk {
        std::int64_t next = 0;
        int gap = 0;
        std::int64_t pitches = 0;
    };
    // Starts the walk at the first line; then places the lines after the
    // last one placed; then moves every line by the shift, leaving it 0.
    void ResetWalk();
    void PlaceNewLines();
    void MoveByShift();

    Walk m_walk;
    std::int64_t m_shift = 0;  // see PositionShift
    std::size_t m_placed = 0;  // lines placed since the walk began
    std::vector<LineList::const_iterator> m_walkStarts;
    // For the stride of lines from each walk start: the farthest any line
    // up to the stride's end reaches from the page's starting edge (its
    // distance plus its extent). Never falls along the page, so it can be
    // searched in halves whatever the line spacing.
    std::vector<std::int64_t> m_reachedBy;
    const ContentsEntry* m_entry = nullptr;  // being laid out in steps; not owned
    bool m_titleDone = false;
    bool m_complete = false;
    std::vector<MarkupToken> m_tokens;  // one step's, kept for its capacity
};

}  // namespace orvex
