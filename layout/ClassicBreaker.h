// Breaks a paragraph by the classic rules, character by character: a line
// ends before the character that would make it longer than WidthNormal,
// except that a Burasage character may hang up to WidthMax; the Oidashi
// characters that would end a broken line move to the next. A ruby is
// never split and never hangs: it moves whole. A link records a span on
// every line it runs over. Characters are never set upright.
//
// A breaker borrows the settings, the painter and the lines it fills.
#pragma once

#include "layout/ParagraphBreaker.h"

namespace orvex {

class DisplaySettings;

class ClassicBreaker final : public ParagraphBreaker {
public:
    ClassicBreaker(const DisplaySettings& settings, TextPainter& painter, NewLine newLine);

    void Begin(LayoutLine& line, int indent) override;
    const Byte* AddText(const Byte* text, const Byte* end, RunStyle style, TextPainter& painter) override;
    void AddRuby(const Byte* base, int baseLength, int baseWidth, const Byte* ruby, int rubyLength, int rubyWidth,
                 int rubyCharWidth, RunStyle style) override;
    void SetUpright(bool) override {}
    // Each line is measured from what it holds already: nothing to keep.
    void NarrowLines(int, int) override {}
    void OpenLink(std::string target) override;
    void CloseLink() override;
    void End() override { m_line = nullptr; }
    bool Open() const override { return m_line != nullptr; }

private:
    // Ends the current line and goes on on a new one, moving the Oidashi
    // characters that end the old line; `style` is the painter's current
    // style and tells whether a link is open.
    void BreakLine(RunStyle style);

    const DisplaySettings& m_settings;
    TextPainter& m_painter;
    NewLine m_newLine;
    LayoutLine* m_line = nullptr;  // the line being filled
    int m_indent = 0;              // where continuation lines start
    int m_linkStart = 0;           // where the open link began on the current line
    std::string m_linkTarget;
};

}  // namespace orvex
