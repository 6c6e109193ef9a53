// Sets one paragraph (one source line) by the refined Japanese rules:
// breaks it into lines where no line starts with a character that may not
// start one (unless it stands alone) and none ends with an opening bracket,
// lets one full stop or comma hang, keeps words of half-width letters and
// inseparable pairs together (an English word too long for its line breaks
// at a hyphenation point, with a hyphen), takes out the doubled blanks of
// adjacent punctuation, lets ruby overhang kana and punctuation, and
// justifies every line but the last to the measure: a line that overflows
// first shrinks the blanks of its punctuation, and one that falls short
// spreads the room evenly between its characters.
//
// The builder feeds it the paragraph's characters and rubies as they come;
// it decides a line as soon as the characters that decide it are known,
// fills it with runs and asks for the next line. It is the refined rules'
// paragraph breaker. A setter borrows the settings and the lines it fills.
#pragma once

#include "layout/CharClass.h"
#include "layout/ParagraphBreaker.h"
#include "layout/RunStyle.h"
#include "platform/CodePage.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex {

class DisplaySettings;
class LayoutLine;
class TextPainter;

// The hyphen at the end of a line that breaks a word: its run's bytes, one
// "-" of the program's own, lie here and in no document.
const Byte* BreakHyphen();

class ParagraphSetter final : public ParagraphBreaker {
public:
    ParagraphSetter(const DisplaySettings& settings, NewLine newLine);

    void Begin(LayoutLine& line, int indent) override;
    const Byte* AddText(const Byte* text, const Byte* end, RunStyle style, TextPainter& painter) override;
    void AddRuby(const Byte* base, int baseLength, int baseWidth, const Byte* ruby, int rubyLength, int rubyWidth,
                 int rubyCharWidth, RunStyle style) override;
    void SetUpright(bool on) override;
    void NarrowLines(int lines, int room) override
    {
        m_narrowLines = lines;
        m_narrowRoom = room;
    }
    void OpenLink(std::string target) override;
    void CloseLink() override;
    // Sets what is left as the paragraph's last line, which is not
    // justified. An unclosed link records no span on it.
    void End() override;
    bool Open() const override { return m_line != nullptr; }

private:
    // How vertical writing draws an item.
    enum class Form : std::uint8_t {
        Own,         // as its font draws it
        Across,      // upright across the line in one character's room
        Substitute,  // as another character, its vertical form
    };
    struct Item {
        const Byte* text = nullptr;    // a character, or a ruby's base
        int width = 0;                 // advance; a ruby's is the larger of base and ruby
        int gap = 0;                   // taken out between the item before and this one on one line
        int length = 0;                // bytes of the character or the base
        char32_t code = 0;             // the character; 0 for a ruby, or a byte that starts no character
        int ruby = -1;                 // index into m_rubies, or -1 for a character
        std::int16_t blankBefore = 0;  // a full-width punctuation mark's blanks, in pixels
        std::int16_t blankAfter = 0;
        RunStyle style = 0;
        CharClass cls = CharClass::Other;
        bool wide = false;        // takes the wide cell of a fixed-pitch face
        bool restorable = false;  // `gap` is punctuation blank taken out
        bool joins = false;       // inseparable from the character before: no break, no room between
        bool continues = false;   // same style and next in the text after the character before: one run
        Form form = Form::Own;

        bool IsRuby() const { return ruby >= 0; }
    };
    struct RubyText {
        const Byte* text;
        int length;
        int baseWidth;
        int width;              // of the ruby text itself
        int half;               // half a ruby character: the most it overhangs on a side
        int overhangStart = 0;  // over the items on each side
        int overhangEnd = 0;
    };
    struct LinkRange {
        std::int64_t begin;  // item numbers within the paragraph
        std::int64_t end;
        std::string target;
    };

    void Add(const Item& item);
    // Works out the gap before item `i` from its neighbours.
    void SetGap(std::size_t i);
    void SetRubyOverhangs(std::size_t i);
    // Decides and sets every line that can be decided; `end`: nothing more comes.
    void Pump(bool end);
    void Decide(std::size_t overflow);
    bool CanBreak(std::size_t before, std::size_t after) const;
    // The punctuation blank of item `i` that may shrink on a line, `first`
    // when it starts the line: none between two adjacent marks (they keep
    // the one blank left them), none beside a ruby's overhang, none before
    // the line's first item.
    int ShrinkableBefore(std::size_t i, bool first) const;
    int ShrinkableAfter(std::size_t i) const;
    bool IsWordLetter(std::size_t i) const;
    // Breaks the English word that item `k` overflows in at its last
    // hyphenation point that fits the line, with a hyphen; false if none does.
    bool BreakInWord(std::size_t k);
    // HyphenationPoints of m_word, from the cache; null when it has none.
    const std::vector<bool>* CachedHyphenationPoints();
    // Sets items [m_head, end) as a line and starts the next one at `end`;
    // `hyphen` >= 0 ends it with a hyphen of that width.
    void SetLine(std::size_t end, bool hangs, bool last, int hyphen = -1);
    void Compact();
    long long Measure() const;
    // Where the next continuation line's text starts.
    int ContinuationStart() const { return m_indent + (m_narrowLines > 0 ? m_narrowRoom : 0); }
    long long MaxMeasure() const;

    const DisplaySettings& m_settings;
    const CharClassTable& m_classes;
    // The stored kinsoku sets by character code (one byte, or lead << 8 |
    // trail), looked up once per break.
    NewLine m_newLine;
    LayoutLine* m_line = nullptr;  // the line the next decided items go on
    bool m_firstLine = true;
    int m_indent = 0;
    int m_firstUsed = 0;    // what the first line held at Begin
    int m_narrowLines = 0;  // continuation lines still beside a block
    int m_narrowRoom = 0;

    std::vector<Item> m_items;       // from the paragraph's item m_base on
    std::vector<RubyText> m_rubies;  // the paragraph's rubies
    std::int64_t m_base = 0;
    std::size_t m_head = 0;  // first item of the line being decided
    std::size_t m_scan = 0;  // first item not yet measured into m_width
    long long m_width = 0;   // natural width of [m_head, m_scan)
    long long m_shrink = 0;  // the blanks of [m_head, m_scan) that may shrink
    // The width of a hyphen in each style text came in.
    std::vector<std::pair<RunStyle, int>> m_hyphenWidths;
    // BreakInWord's scratch: which parts of the word fit, the word itself.
    std::vector<bool> m_fits;
    std::string m_word;
    // The hyphenation points of words looked up lately, by a hash of the
    // word: a text repeats its words, and the dictionary look-up costs more
    // than setting a line.
    struct HyphenatedWord {
        std::string word;
        std::vector<bool> points;
        bool hasPoints = false;
        bool known = false;
    };
    std::array<HyphenatedWord, 64> m_hyphenated;

    bool m_uprightOn = false;    // inside an explicit upright note
    bool m_uprightOpen = false;  // its group is the last item and takes the next character

    std::vector<LinkRange> m_links;  // closed links, in closing order
    bool m_linkOpen = false;
    std::int64_t m_linkStart = 0;
    std::string m_linkTarget;

    // Scratch of SetLine, kept for their room: the space before each item,
    // where each item's cell begins and ends, the blanks to give back.
    std::vector<int> m_leads;
    std::vector<int> m_begins;
    std::vector<int> m_ends;
    std::vector<std::pair<std::size_t, int>> m_shrinkAt;
};

}  // namespace orvex
