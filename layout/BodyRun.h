// The runs a laid-out line is made of: stretches of document text in one
// style, and ruby bases with their ruby text. Each run draws itself through
// the painter, by the typesetting rules its line was set by, with its
// reference point at (x, y) and returns its advance, its length along the
// writing direction.
#pragma once

#include "layout/RunStyle.h"
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex {

class DisplaySettings;
class TextPainter;
class TypesettingRules;

// The room before each character of a spaced text run, then the room after
// its last, in one block of memory: a byte a value when every value fits in
// one (nearly always), four bytes otherwise. A long page holds one for most
// of its lines, so it is kept small. Empty: the run is not spaced.
class RunLeads {
public:
    // Replaces the values with `count` leads and then `after`.
    void Assign(const int* leads, std::size_t count, int after);
    bool empty() const { return !m_block; }
    std::size_t size() const;
    int operator[](std::size_t i) const;

private:
    // The block: up to 127 one-byte values follow their count in one byte;
    // otherwise kLong or kLongWide, a 32-bit count, then the values (four
    // bytes each after kLongWide).
    static constexpr unsigned kLong = 0x80, kLongWide = 0x81;
    struct Shape {
        std::size_t count = 0;
        std::size_t offset = 0;  // of the first value
        bool wide = false;
    };
    Shape Describe() const;
    std::unique_ptr<std::byte[]> m_block;
};

class BodyRun {
public:
    explicit BodyRun(RunStyle style) : Style(style) {}
    virtual ~BodyRun() = default;
    BodyRun(const BodyRun&) = delete;
    BodyRun& operator=(const BodyRun&) = delete;

    virtual int Draw(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
                     int y) const = 0;
    // True only for a TextRun: the kinsoku rules may split or move it.
    virtual bool IsText() const { return false; }

    RunStyle Style;
    // The advance the run was added to its line with (RunList::AddRun).
    int Advance = 0;
};

// A stretch of text in one style. The bytes are not owned: they lie in the
// document's text, the entry's title or a constant of the program, and must
// outlive the run.
class TextRun : public BodyRun {
public:
    TextRun(RunStyle style, const Byte* start, const Byte* end) : BodyRun(style), Start(start), End(end) {}

    // Draws the text, with the emphasis flag a mark of its shape beside
    // every character (above it in horizontal writing, right of it in
    // vertical writing), and its side line; returns the advance of the
    // whole text.
    int Draw(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
             int y) const override;
    bool IsText() const override { return true; }

    const Byte* Start;
    const Byte* End;
    // Set by the refined rules when the run is spaced: the room before each
    // character (negative where a punctuation blank is taken out), then the
    // room after the last. Empty: every character at its own advance.
    RunLeads Leads;
};

// A ruby base with its ruby text, both copied. The widths are the advances
// measured when the run was made (the base in its own style, the ruby text
// in the Ruby style); drawing spreads the narrower one to cover the wider.
class RubyRun : public BodyRun {
public:
    RubyRun(const Byte* base, int baseLength, int baseWidth, const Byte* ruby, int rubyLength, int rubyWidth,
            RunStyle style);

    // Draws the base, then the ruby text above it (right of it in vertical
    // writing) starting at the base's start; returns the larger width. An
    // empty base draws nothing under its ruby text. The placement flags of
    // the style put the text on the other side, at the base's lower corner
    // (a kanbun mark) or in two small lines (warichu, on no base), the same
    // by either rule set.
    int Draw(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
             int y) const override;

    std::string Base;  // Shift-JIS bytes
    std::string Ruby;  // Shift-JIS bytes
    // Where the base lies in the text the run was made from (not owned,
    // like a TextRun's bytes): selecting and copying go by these.
    const Byte* BaseStart;
    const Byte* BaseEnd;
    int BaseWidth;
    int RubyWidth;
    // The refined rules: room before the run, and how far a ruby longer
    // than its base reaches over the items before and after it. The rest of
    // the excess spaces the base 1:2:1.
    int Lead = 0;
    int OverhangStart = 0;
    int OverhangEnd = 0;

private:
    int DrawPlaced(TextPainter& painter, const DisplaySettings& settings, int x, int y) const;
    // A text on each side: the one over the base as a ruby alone, the other
    // as a ruby on the other side of no base, spread over the same room.
    int DrawBothSides(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
                      int y) const;
};

// The two texts of a ruby with kRubyBothSides: the one over the base, and
// the one on its other side (empty when `ruby` holds no separator).
std::pair<std::string_view, std::string_view> RubySides(const std::string& ruby);

// The two lines warichu text is set in: the first takes the larger half of
// the characters. Returns the byte length of the first line.
int WarichuSplit(const Byte* text, int length);

}  // namespace orvex
