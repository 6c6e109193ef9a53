// What the line builder hands a paragraph (one source line's text) to: its
// characters, rubies, links and upright notes in order. The breaker decides
// where its lines end, fills them with runs and asks the builder for each
// next line. A typesetting rule set makes one for each layout pass
// (TypesettingRules::MakeBreaker).
#pragma once

#include "layout/RunStyle.h"
#include "platform/CodePage.h"

#include <functional>
#include <string>

namespace orvex {

class LayoutLine;
class TextPainter;

class ParagraphBreaker {
public:
    // Appends and returns the paragraph's next line, a continuation line
    // whose first character is in `style`.
    using NewLine = std::function<LayoutLine&(RunStyle style)>;

    virtual ~ParagraphBreaker() = default;

    // Starts a paragraph on `line`: what it holds already (a marker) stays
    // before the text; continuation lines start at `indent`.
    virtual void Begin(LayoutLine& line, int indent) = 0;
    // Adds the characters from `text` up to `end` or the first line break,
    // measured in the painter's current font; returns where it stopped.
    virtual const Byte* AddText(const Byte* text, const Byte* end, RunStyle style, TextPainter& painter) = 0;
    // A ruby over its base; `rubyCharWidth` is the width of one ruby
    // character, half of which the ruby may overhang a kana on each side.
    virtual void AddRuby(const Byte* base, int baseLength, int baseWidth, const Byte* ruby, int rubyLength,
                         int rubyWidth, int rubyCharWidth, RunStyle style) = 0;
    // Characters from here stand upright across a vertical line in one
    // character's room (`on`), or no longer (an explicit note of the text).
    virtual void SetUpright(bool on) = 0;
    virtual void OpenLink(std::string target) = 0;
    virtual void CloseLink() = 0;
    // The next `lines` continuation lines start `room` further in, beside a
    // block at the paragraph's start (called after Begin).
    virtual void NarrowLines(int lines, int room) = 0;
    // Ends the paragraph: what is left is set as its last line.
    virtual void End() = 0;
    // Between Begin and End.
    virtual bool Open() const = 0;
};

}  // namespace orvex
