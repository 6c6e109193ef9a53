// Arbitrary bytes as a contents entry through the layout engine's passes.
//
// Input as FuzzedEntry.h reads it; besides, bits 4-5 of byte 0 pick the line
// lengths and bit 6 today's typesetting instead of the refined one.
//
// Checks after the scan: every token's kind is known, its ranges are empty
// (null) or lie inside the title, the body or the program's constants, and
// the ranges over each text come in source order without overlapping.
//
// Then the entry is laid out on the deterministic device in both writing
// directions. Checks: the lines show exactly the text of the tokens (text
// and ruby bases, line breaks left out), in order; every text run lies in
// the title, the body or a constant; continuation lines are indented alike;
// every link span lies within its line. A word broken at a line's end gets
// the program's own hyphen, which is no text of the entry.
#include "layout/BodyLayout.h"
#include "render/PangoDevice.h"
#include "layout/DisplaySettings.h"
#include "render/FixedMetricsDevice.h"
#include "document/ContentsEntry.h"
#include "document/EntryText.h"
#include "layout/BodyRun.h"
#include "layout/MarkupScanner.h"
#include "layout/ParagraphSetter.h"

#include "FuzzedEntry.h"
#include "MeasuredSettings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvex;

[[noreturn]] void Fail()
{
    std::abort();
}

struct Text {
    const Byte* begin;
    const Byte* end;
    const Byte* last = nullptr;  // end of the last range seen in it

    bool Holds(const Byte* p1, const Byte* p2) const { return p1 >= begin && p2 <= end && p1 <= p2; }
};

bool IsConstant(const Byte* p1, const Byte* p2)
{
    return (p1 == kSingleSpace && p2 == kSingleSpace + 1) || (p1 == kSingleLineFeed && p2 == kSingleLineFeed + 1);
}

// A range of a token: inside one of the texts, in order, or a constant.
void CheckRange(const Byte* p1, const Byte* p2, Text* texts, std::size_t count)
{
    if (IsConstant(p1, p2))
        return;
    for (std::size_t i = 0; i < count; ++i) {
        Text& t = texts[i];
        if (t.begin != nullptr && p1 != nullptr && t.Holds(p1, p2)) {
            if (t.last != nullptr && p1 < t.last)
                Fail();  // overlaps or goes back
            t.last = p2;
            return;
        }
    }
    Fail();
}

void CheckTokens(const std::vector<MarkupToken>& tokens, Text* texts, std::size_t count)
{
    for (const MarkupToken& t : tokens) {
        switch (t.kind) {
        case TokenKind::Text:
        case TokenKind::FileRef:
            if (t.p1 == t.p2 || t.p3 != nullptr || t.p4 != nullptr)
                Fail();  // text tokens are never empty
            CheckRange(t.p1, t.p2, texts, count);
            break;
        case TokenKind::Ruby:
            if (t.p3 == t.p4)
                Fail();  // an empty ruby text becomes a space
            if (t.p1 != t.p2)
                CheckRange(t.p1, t.p2, texts, count);
            CheckRange(t.p3, t.p4, texts, count);
            break;
        case TokenKind::LineNormal:
        case TokenKind::LineQuote:
        case TokenKind::LineBullet:
        case TokenKind::LineTitle:
        case TokenKind::LineSub:
        case TokenKind::Link:
        case TokenKind::Bold:
        case TokenKind::Italic:
        case TokenKind::Underline:
        case TokenKind::Emphasis:
            if (t.p1 != nullptr || t.p2 != nullptr || t.p3 != nullptr || t.p4 != nullptr)
                Fail();
            break;
        default:
            Fail();
        }
    }
}

bool IsLineBreak(Byte b)
{
    return b == '\n' || b == '\r';
}

void AppendShown(std::string& out, const Byte* p1, const Byte* p2)
{
    for (const Byte* p = p1; p < p2; ++p)
        if (!IsLineBreak(*p))
            out += static_cast<char>(*p);
}

// What the lines must show: the text tokens and ruby bases, without the
// line breaks, and without the text of picture lines.
std::string TokenText(const std::vector<MarkupToken>& tokens)
{
    std::string out;
    for (const MarkupToken& t : tokens)
        if (t.kind == TokenKind::Text || t.kind == TokenKind::Ruby)
            AppendShown(out, t.p1, t.p2);
    return out;
}

// The line lengths of bits 4-5 of byte 0: normal ones, narrow ones, and
// the odd profile values zero and negative.
void SetWidths(DisplaySettings& settings, int choice)
{
    static const int kWidths[][2] = {{600, 624}, {40, 60}, {0, 0}, {-7, -100}};
    settings.WidthNormal = kWidths[choice][0];
    settings.WidthMax = kWidths[choice][1];
}

// The advance of a line's marker run (bullet or quote), or 0.
int MarkerAdvance(const LayoutLine& line)
{
    if (line.Runs.Empty() || !line.Runs.Items().front()->IsText())
        return 0;
    const auto& run = static_cast<const TextRun&>(*line.Runs.Items().front());
    if (StyleKindOf(run.Style) != StyleKind::BulletSymbol && StyleKindOf(run.Style) != StyleKind::MonoSymbol)
        return 0;
    return FixedMetricsDevice::FixedWidth(run.Start, static_cast<int>(run.End - run.Start));
}

void CheckLayout(const ContentsEntry& entry, const std::vector<MarkupToken>& tokens, Text* texts, std::size_t count,
                 bool twoByteMarkers, int vertical, int widths, int classic)
{
    DisplaySettings& settings = fuzz::MeasuredSettings();
    settings.Vertical = vertical;
    settings.Classic = classic;
    SetWidths(settings, widths);
    FixedMetricsDevice device;
    BodyLayout layout;
    layout.AttachSettings(&settings);
    layout.SetTwoByteMarkers(twoByteMarkers);
    if (!layout.LayOutEntry(entry, device))
        Fail();

    std::string shown;
    int indent = 0;
    for (const LayoutLine& line : layout.Lines()) {
        if (line.Began == LineBegan::Line)
            indent = MarkerAdvance(line);
        else if (line.Began == LineBegan::Wrap && line.Offset != indent)
            Fail();
        if (line.Began == LineBegan::Image && !line.Runs.Empty())
            Fail();
        for (const LinkSpan& span : line.Links())
            if (span.Begin < line.Offset || span.End > line.Length() || span.Begin > span.End)
                Fail();
        for (const auto& run : line.Runs.Items()) {
            if (const auto* ruby = dynamic_cast<const RubyRun*>(run.get())) {
                const Byte* base = reinterpret_cast<const Byte*>(ruby->Base.data());
                AppendShown(shown, base, base + ruby->Base.size());
                continue;
            }
            const auto& text = static_cast<const TextRun&>(*run);
            if (StyleKindOf(text.Style) == StyleKind::BulletSymbol || StyleKindOf(text.Style) == StyleKind::MonoSymbol)
                continue;  // a marker
            if (text.Start >= text.End)
                Fail();
            bool inside = false;
            for (std::size_t i = 0; i < count; ++i)
                inside = inside || (texts[i].begin && texts[i].Holds(text.Start, text.End));
            if (text.Start == BreakHyphen() && text.End == BreakHyphen() + 1)
                continue;  // the hyphen a word broken at the line's end gets: no text of the entry
            if (!inside && !IsConstant(text.Start, text.End))
                Fail();
            AppendShown(shown, text.Start, text.End);
        }
    }
    if (shown != TokenText(tokens))
        Fail();
    if (!(device.Font() == FontSpec{}) || device.Underline())  // the painter gave the device back
        Fail();
    (void)layout.TotalExtent();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzedEntry input(data, size);
    if (!input.IsValid())
        return 0;
    ContentsEntry& entry = input.Entry();

    std::vector<MarkupToken> tokens;
    MarkupScanner scanner(&tokens);
    scanner.m_twoByteMarkers = input.TwoByteMarkers();
    if (!scanner.ScanEntry(entry))
        Fail();

    // The scanner reads the entry's UTF-8 text: the body decoded from its
    // Shift-JIS bytes.
    const EntryText text = TextOf(entry);
    const Byte* title = reinterpret_cast<const Byte*>(text.title.data());
    const Byte* body = reinterpret_cast<const Byte*>(text.body.data());
    Text texts[] = {
        {title, title + text.title.size()},
        {body, body ? body + text.body.size() : nullptr},
    };
    CheckTokens(tokens, texts, 2);
    const int widths = (data[0] >> 4) & 3;
    const int classic = (data[0] >> 6) & 1;
    CheckLayout(entry, tokens, texts, 2, scanner.m_twoByteMarkers, 0, widths, classic);
    CheckLayout(entry, tokens, texts, 2, scanner.m_twoByteMarkers, 1, widths, classic);
    return 0;
}
