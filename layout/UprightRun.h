// A character or a few that vertical writing sets apart by the refined
// rules: numbers and "!?" set upright side by side across the line in one
// character's room (tate-chu-yoko), half-width katakana and 〓 upright, and
// characters drawn in their vertical form (〝 for “). The text stays the
// document's, so selecting and copying take it as it is written.
#pragma once

#include "layout/BodyRun.h"

#include <string>

namespace orvex {

class UprightRun : public TextRun {
public:
    // `shown`: what is drawn instead of the text (empty: the text itself);
    // `across`: drawn upright across the line, in the horizontal form of
    // the run's font, squeezed to `width` when wider.
    UprightRun(RunStyle style, const Byte* start, const Byte* end, std::string shown, bool across, int width, int lead)
        : TextRun(style, start, end), Shown(std::move(shown)), Across(across), Width(width), Lead(lead)
    {
    }

    // Draws the characters centred across the line and in their room
    // along it; returns Lead + Width. Only the refined rules make one.
    int Draw(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
             int y) const override;

    std::string Shown;
    bool Across;
    int Width;  // the room along the line
    int Lead;   // the room before it (negative where a blank is taken out)
};

}  // namespace orvex
