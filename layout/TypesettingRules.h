// A typesetting rule set: how a paragraph is broken into lines, how text and
// ruby runs are drawn, and where their characters stand for selecting. A
// layout pass takes one for all its lines (RulesFor), and the page is drawn
// and selected by the layout's rules, so lines are always shown by the
// rules that set them. The two rule sets are constants of the program.
#pragma once

#include "layout/FontTypes.h"
#include "layout/ParagraphBreaker.h"

#include <memory>
#include <vector>

namespace orvex {

struct CharCell;
class DisplaySettings;
class RubyRun;
class TextRun;

// The room a heading line keeps before and after it, in quarters of the
// body's line pitch.
struct HeadingRoom {
    int before = 0;
    int after = 0;
};

class TypesettingRules {
public:
    virtual ~TypesettingRules() = default;

    // A breaker for one layout pass; it borrows the settings and the painter.
    virtual std::unique_ptr<ParagraphBreaker> MakeBreaker(const DisplaySettings& settings, TextPainter& painter,
                                                          ParagraphBreaker::NewLine newLine) const = 0;

    // Draw a run with its reference point at (x, y) and return its advance.
    // The text with the emphasis flag has a mark of its shape beside every
    // character and its side line. The ruby run is one its style places on
    // its base's ruby side.
    virtual int DrawText(const TextRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                         int y) const = 0;
    virtual int DrawRuby(const RubyRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                         int y) const = 0;

    // Appends the cells of a text run's characters from `pen`, as DrawText
    // places them; returns the run's advance.
    virtual int TextCells(const TextRun& run, TextPainter& painter, const DisplaySettings& settings, int pen,
                          std::vector<CharCell>& cells) const = 0;
    // The room before a ruby run's cell.
    virtual int RubyLead(const RubyRun& run) const = 0;
    // A text run's Leads, the room before its characters, are drawn.
    virtual bool DrawsLeads() const = 0;
    // Text is drawn on filled cells, which hide a selection painted under
    // it: the selection is painted over the text as well.
    virtual bool FillsTextCells() const = 0;
    // Around a title line (`title`) or a subhead line.
    virtual HeadingRoom RoomAroundHeading(bool title) const = 0;
    // The width a measure fitted to the pane is a whole number of (0: any
    // width), measuring the body font when there is one.
    virtual int MeasureUnit(const DisplaySettings& settings) const = 0;
    // The pixel size a heading of style `kind` (Title or Sub) is set in.
    virtual int HeadingPixelSize(const DisplaySettings& settings, StyleKind kind) const = 0;
};

// The classic rules, rule for rule: a line breaks at the character that
// overflows it, by the kinsoku strings alone.
const TypesettingRules& ClassicTypesetting();
// The refined Japanese rules: line breaking, justification, punctuation
// spacing, ruby and emphasis placement, upright numbers and vertical forms.
const TypesettingRules& RefinedTypesetting();
// The rule set the settings ask for.
const TypesettingRules& RulesFor(const DisplaySettings& settings);

}  // namespace orvex
