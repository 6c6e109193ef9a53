/*
 * Turns a laid-out line into UTF-8, either as its text or as tab-led fields that place its marks
 * along the line. Both walk the runs in order and tell text runs from ruby runs; a run of neither
 * kind adds no text, though its width still moves the positions of the fields. Text runs point at
 * raw bytes that are converted here, while a ruby run's base is appended as it stands. The line is
 * only read, and nothing is kept between calls.
 */
#include "layout/LineText.h"

#include "layout/BodyRun.h"
#include "layout/DrawnText.h"
#include "layout/FontTypes.h"
#include "layout/LayoutLine.h"
#include "layout/SideMarks.h"

namespace orvex {

namespace {

// Converts the pieces between line breaks one by one, so no break reaches DrawnTextUtf8:
// "ab\r\ncd" becomes "ab", an empty piece and "cd".
void AppendText(std::string& out, const Byte* p, const Byte* end)
{
    const Byte* start = p;
    for (; p < end; ++p) {
        if (*p == '\n' || *p == '\r') {
            out += DrawnTextUtf8(start, p - start);
            start = p + 1;
        }
    }
    out += DrawnTextUtf8(start, end - start);
}

}  // namespace

std::string ShownTextUtf8(const std::string& text)
{
    std::string out;
    const Byte* p = reinterpret_cast<const Byte*>(text.data());
    AppendText(out, p, p + text.size());
    return out;
}

namespace {

// The text goes last and unescaped, so spaces in it cannot be taken for the gaps between the name
// and the numbers.
void AppendField(std::string& out, const char* name, int begin, int end, const std::string& text)
{
    out += '\t';
    out += name;
    out += ' ' + std::to_string(begin) + ' ' + std::to_string(end) + ' ' + text;
}

// The order matters: warichu and kanbun win over the side flag. Ruby on both sides is handled by
// the caller before this is asked.
const char* RubyFieldName(RunStyle style)
{
    if (style & kWarichu)
        return "warichu";
    if (style & kKanbunMark)
        return "kanbun";
    return (style & kRubyOtherSide) ? "left-ruby" : "ruby";
}

}  // namespace

std::string LineMarkFieldsUtf8(const LayoutLine& line)
{
    std::string out;
    // The open stretches: emphasis marks and a side line, with where they began.
    const char* dots = nullptr;
    const char* side = nullptr;
    int dotsBegin = 0, sideBegin = 0;
    int pos = line.Offset;
    // Does nothing when no stretch is open, and clears the name it is given. Side lines are
    // written under "emphasis" too.
    const auto close = [&](const char*& open, int begin, int end) {
        if (open)
            AppendField(out, "emphasis", begin, end, open);
        open = nullptr;
    };
    // A window heading's block at the line's start: where it stands, and its text.
    int windowEnd = line.Offset;
    std::string window;
    for (const auto& run : line.Runs.Items()) {
        // Only the unbroken row of heading runs at the line's start counts; the first other run
        // ends the block.
        if (!(run->Style & kWindowHeading))
            break;
        if (run->IsText()) {
            const auto& text = static_cast<const TextRun&>(*run);
            AppendText(window, text.Start, text.End);
        } else if (const auto* ruby = dynamic_cast<const RubyRun*>(run.get())) {
            window += ruby->Base;
        }
        windowEnd += run->Advance;
    }
    if (!window.empty())
        AppendField(out, "window", line.Offset, windowEnd, window);
    for (const auto& run : line.Runs.Items()) {
        const RunStyle style = run->Style;
        const char* runDots = (style & kEmphasis) ? EmphasisShapeName(EmphasisShapeOf(style)) : nullptr;
        const char* runSide = SideLineName(SideLineOf(style), (style & kSideLineLeft) != 0);
        // Names are compared by address, so a stretch goes on only while the same pointer comes
        // back. From offset 20, a plain run of 10, two dotted runs of 10 and a plain one give
        // "emphasis 30 50".
        if (runDots != dots) {
            close(dots, dotsBegin, pos);
            dots = runDots;
            dotsBegin = pos;
        }
        if (runSide != side) {
            close(side, sideBegin, pos);
            side = runSide;
            sideBegin = pos;
        }
        // A ruby is written at its own run but a stretch only when it ends, so a ruby inside a
        // stretch comes out before it. Lead is part of Advance: at 40, with Lead 5 and Advance 30,
        // the field spans 45 to 70.
        if (const auto* ruby = dynamic_cast<const RubyRun*>(run.get())) {
            if (style & kRubyBothSides) {
                const auto [over, other] = RubySides(ruby->Ruby);
                AppendField(out, "ruby", pos + ruby->Lead, pos + run->Advance, ShownTextUtf8(std::string(over)));
                AppendField(out, "left-ruby", pos + ruby->Lead, pos + run->Advance, ShownTextUtf8(std::string(other)));
            } else {
                AppendField(out, RubyFieldName(style), pos + ruby->Lead, pos + run->Advance, ShownTextUtf8(ruby->Ruby));
            }
        }
        pos += run->Advance;
    }
    // Stretches that reach the line's last run have no later change to close them.
    close(dots, dotsBegin, pos);
    close(side, sideBegin, pos);
    return out;
}

namespace {

// The line's text; a ruby run as its base, with its ruby text in 《》 when `rubies`.
std::string TextOf(const LayoutLine& line, bool rubies)
{
    std::string out;
    if (line.Image()) {
        int width = 0;
        int height = 0;
        line.Image()->Size(width, height);
        out += "[image " + std::to_string(width) + "x" + std::to_string(height) + "]";
    }
    for (const auto& run : line.Runs.Items()) {
        if (run->IsText()) {
            const auto& text = static_cast<const TextRun&>(*run);
            const StyleKind kind = StyleKindOf(text.Style);
            // Symbol runs hold codes of a symbol font, which the ordinary text conversion would
            // turn into other characters.
            if (kind == StyleKind::BulletSymbol || kind == StyleKind::MonoSymbol)
                out += SymbolTextUtf8(text.Start, static_cast<int>(text.End - text.Start));
            else
                AppendText(out, text.Start, text.End);
        } else if (const auto* ruby = dynamic_cast<const RubyRun*>(run.get())) {
            out += ruby->Base;
            if (rubies) {
                // A ruby on each side of its base: both, the one over it first.
                const auto [over, other] = RubySides(ruby->Ruby);
                // The first pair of brackets is written even around an empty ruby, the second only
                // when there is text for it.
                out += "\u300A" + std::string(over) + "\u300B";  // 《…》
                if (!other.empty())
                    out += "\u300A" + std::string(other) + "\u300B";
            } else if (ruby->Style & kWarichu) {
                out += ShownTextUtf8(ruby->Ruby);  // text of the line, set small
            }
        }
    }
    return out;
}

}  // namespace

std::string LineTextUtf8(const LayoutLine& line)
{
    return TextOf(line, true);
}

std::string LineBaseTextUtf8(const LayoutLine& line)
{
    return TextOf(line, false);
}

}  // namespace orvex
