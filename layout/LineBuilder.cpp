#include "layout/LineBuilder.h"

#include "layout/DisplaySettings.h"
#include "layout/TextPainter.h"
#include "layout/TypesettingRules.h"
#include "layout/BodyRun.h"
#include "layout/CharWidth.h"

#include "document/EntryText.h"
#include "document/InternalMarkup.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>

namespace orvex {

namespace {

// The marker runs of quoted and bullet lines: in the symbol styles these
// bytes show a symbol followed by a space.
const Byte kQuoteMarker[] = {0xD8, 0x20};
const Byte kBulletMarker[] = {0x6C, 0x20};

// Steps over the one line break (CR LF, lone CR or lone LF) at `p`.
const Byte* SkipLineBreak(const Byte* p, const Byte* end)
{
    if (*p == '\r' && p + 1 < end && p[1] == '\n')
        return p + 2;
    return p + 1;
}

// The opening style of a source line by the kind of its first token.
RunStyle OpeningStyle(TokenKind kind)
{
    switch (kind) {
    case TokenKind::LineQuote:
        return RunStyleOf(StyleKind::Mono);
    case TokenKind::LineBullet:
        return RunStyleOf(StyleKind::Bullet);
    case TokenKind::LineTitle:
        return RunStyleOf(StyleKind::Title);
    case TokenKind::LineSub:
        return RunStyleOf(StyleKind::Sub);
    default:
        return kPlainStyle;
    }
}

}  // namespace

LineBuilder::LineBuilder(LineStore& lines, TextPainter& painter, const DisplaySettings& settings,
                         const TypesettingRules& rules, const std::vector<MarkupToken>& tokens, PictureSource* pictures,
                         const PictureFailureHook& onPictureFailure, std::string folder, const ContentsEntry* entry)
    : m_lines(lines), m_painter(painter), m_settings(settings), m_tokens(tokens), m_pictures(pictures),
      m_folder(std::move(folder)), m_entry(entry), m_onPictureFailure(onPictureFailure), m_rules(rules),
      m_breaker(
          rules.MakeBreaker(settings, painter, [this](RunStyle style) -> LayoutLine& { return AppendWrapLine(style); }))
{
}

int LineBuilder::ExtentOf(RunStyle style)
{
    auto cached = std::find_if(m_extents.begin(), m_extents.end(), [style](const auto& e) { return e.first == style; });
    if (cached != m_extents.end())
        return cached->second;
    m_painter.ApplyRunStyle(style, m_settings);
    const int extent = TextLineExtent();
    m_extents.emplace_back(style, extent);
    m_painter.ApplyRunStyle(m_placing, m_settings);
    return extent;
}

LayoutLine& LineBuilder::AppendWrapLine(RunStyle style)
{
    const int extent = ExtentOf(style);
    AppendLine(LineBegan::Wrap, m_indent);
    m_line->Extent = extent;
    PutWindowPiece();
    return *m_line;
}

void LineBuilder::FinishParagraph()
{
    if (m_breaker->Open())
        m_breaker->End();
}

int LineBuilder::TextLineExtent()
{
    static const Byte kA[] = {'A'};
    TextExtent extent = m_painter.MeasureText(kA, 1);
    return m_painter.CurrentAdvanceFromHeight ? extent.width : extent.height;
}

void LineBuilder::AppendLine(LineBegan began, int offset)
{
    m_lines.emplace_back();
    m_line = &m_lines.back();
    m_line->Began = began;
    m_line->Offset = offset;
}

void LineBuilder::AddMarkerRun(RunStyle style, const Byte* text, int length)
{
    m_painter.ApplyRunStyle(style, m_settings);
    m_line->Runs.AddRun(std::make_unique<TextRun>(style, text, text + length), TextAdvance(m_painter, text, length));
}

std::size_t LineBuilder::OpenLine(std::size_t index, RunStyle& style)
{
    FinishParagraph();
    TakeWindowHeading();
    // Consecutive file references each make a complete picture line.
    while (index < m_tokens.size() && m_tokens[index].kind == TokenKind::FileRef) {
        const MarkupToken& t = m_tokens[index];
        AppendLine(LineBegan::Image, 0);
        // The name as the text stores it, as every name in a document is looked up.
        const std::string name = StoredForm(
            m_entry, std::string_view(reinterpret_cast<const char*>(t.p1), static_cast<std::size_t>(t.p2 - t.p1)));
        m_line->SetImageName(std::string(reinterpret_cast<const char*>(t.p1), static_cast<std::size_t>(t.p2 - t.p1)));
        const PictureFault fault = m_line->AttachImage(name, m_pictures, m_folder);
        if (fault == PictureFault::None)
            m_line->SetImageExtent(m_settings);
        else if (m_onPictureFailure)
            m_onPictureFailure(name, fault);
        ++index;
    }
    if (index == m_tokens.size())
        return index;

    // A translated text's line marker follows the line's first token.
    const bool marked = index + 1 < m_tokens.size() && m_tokens[index + 1].kind == TokenKind::LineLayout;
    OpenTextLine(m_tokens[index].kind, style, marked ? m_tokens[index + 1].p1 : nullptr);
    return index;
}

void LineBuilder::OpenTextLine(TokenKind kind, RunStyle& style, const Byte* marker)
{
    FinishParagraph();
    // A window heading is set in the body's type, bold, for its block;
    // rules that draw no room inside a line set it as a heading line.
    const bool window = marker && marker[1] == kWindowHeadingKind && m_rules.DrawsLeads();
    style = window ? kPlainStyle | kBold | kWindowHeading : OpeningStyle(kind);
    m_openingStyle = style;
    AppendLine(LineBegan::Line, 0);
    m_painter.ApplyRunStyle(style, m_settings);
    m_line->Extent = TextLineExtent();
    if (kind == TokenKind::LineQuote)
        AddMarkerRun(RunStyleOf(StyleKind::MonoSymbol), kQuoteMarker, sizeof kQuoteMarker);
    else if (kind == TokenKind::LineBullet)
        AddMarkerRun(RunStyleOf(StyleKind::BulletSymbol), kBulletMarker, sizeof kBulletMarker);
    m_indent = m_line->Length();
    m_newLinePending = false;
    m_rubyPlacement = 0;
    if (marker)
        ApplyLineMarker(marker);
    m_headingSpace = 0;
    // A window heading's block stands in its paragraph's lines: no room about it.
    if ((kind == TokenKind::LineTitle || kind == TokenKind::LineSub) && !window) {
        const HeadingRoom room = m_rules.RoomAroundHeading(kind == TokenKind::LineTitle);
        if (room.before > 0 || room.after > 0) {
            const int pitch = m_settings.LinePitch(ExtentOf(kPlainStyle));
            m_line->SetSpace(pitch * room.before / 4, m_line->SpaceAfter());
            m_headingSpace = pitch * room.after / 4;
            m_painter.ApplyRunStyle(style, m_settings);
        }
    }
    PutWindowPiece();
    BeginParagraph();
}

void LineBuilder::BeginParagraph()
{
    m_breaker->Begin(*m_line, m_indent);
    if (m_nextPiece < m_windowPieces.size())
        m_breaker->NarrowLines(static_cast<int>(m_windowPieces.size() - m_nextPiece), m_windowRoom);
}

std::unique_ptr<TextRun> LineBuilder::Space(RunStyle style, int room)
{
    auto space = std::make_unique<TextRun>(RunStyleOf(StyleKindOf(style)), nullptr, nullptr);
    space->Leads.Assign(nullptr, 0, room);
    return space;
}

void LineBuilder::TakeWindowHeading()
{
    if (!m_windowFirst)
        return;
    auto first = m_lines.end();
    while (first != m_lines.begin() && &*std::prev(first) != m_windowFirst)
        --first;
    m_windowFirst = nullptr;
    if (first == m_lines.begin())
        return;
    --first;
    m_windowPieces.clear();
    m_nextPiece = 0;
    for (auto it = first; it != m_lines.end(); ++it)
        m_windowPieces.push_back(std::move(it->Runs));
    m_lines.DropBack(static_cast<std::size_t>(m_lines.end() - first));
    m_line = m_lines.empty() ? nullptr : &m_lines.back();
}

void LineBuilder::PutWindowPiece()
{
    if (m_nextPiece >= m_windowPieces.size() || !m_line || m_line->Began == LineBegan::Image)
        return;
    RunList runs = std::move(m_windowPieces[m_nextPiece++]);
    const int room = std::max(0, m_windowRoom - runs.Advance);
    runs.AddRun(Space(kPlainStyle, room), room);
    runs.Append(std::move(m_line->Runs));
    m_line->Runs = std::move(runs);
    if (m_nextPiece == m_windowPieces.size()) {
        m_windowPieces.clear();
        m_nextPiece = 0;
    }
}

void LineBuilder::FinishWindow()
{
    while (m_nextPiece < m_windowPieces.size())
        AppendWrapLine(kPlainStyle);
}

bool LineBuilder::BuildLines()
{
    m_lines.clear();
    return AppendLines();
}

bool LineBuilder::AppendLines()
{
    m_line = nullptr;
    m_indent = 0;
    m_linkTarget.clear();
    m_extents.clear();

    RunStyle style = kPlainStyle;
    std::size_t i = 0;
    m_alignEnd = -1;
    m_beforeRest = nullptr;
    while (i < m_tokens.size()) {
        FinishSourceLine();
        i = OpenLine(i, style);
        for (; i < m_tokens.size(); ++i) {
            const MarkupToken& t = m_tokens[i];
            if (m_newLinePending || (t.kind == TokenKind::FileRef))
                break;
            switch (t.kind) {
            case TokenKind::LineNormal:
            case TokenKind::LineQuote:
            case TokenKind::LineBullet:
            case TokenKind::LineTitle:
            case TokenKind::LineSub:
                style = m_openingStyle;  // the line just opened
                break;
            case TokenKind::Bold:
                style ^= kBold;
                break;
            case TokenKind::Italic:
                style ^= kItalic;
                break;
            case TokenKind::Underline:
                style ^= kUnderline;
                break;
            case TokenKind::Emphasis:
                style ^= kEmphasis;
                break;
            case TokenKind::Link:
                ToggleLink(i, style);
                break;
            case TokenKind::Ruby:
                PlaceRuby(t, style);
                continue;
            case TokenKind::LineLayout:  // taken when the line opened
                break;
            case TokenKind::Inline:
                ApplyInlineMarker(t.p1, style);
                break;
            default:
                break;
            }
            m_painter.ApplyRunStyle(style, m_settings);
            if (t.kind != TokenKind::Text)
                continue;
            // Only the verbatim text of a note holds line breaks before its
            // end: each one ends a line as a source line end does, and the
            // text goes on on a new normal line.
            const Byte* rest = PlaceText(t.p1, t.p2, style);
            while (rest != t.p2) {
                OpenTextLine(TokenKind::LineNormal, style);
                rest = PlaceText(rest, t.p2, style);
            }
        }
    }
    FinishParagraph();
    FinishSourceLine();
    // A window heading that ends the entry: its block alone.
    TakeWindowHeading();
    FinishWindow();
    return true;
}

int LineBuilder::WideSpaceAdvance()
{
    static const Byte kWideSpace[] = {0xE3, 0x80, 0x80};  // "　"
    return TextAdvance(m_painter, kWideSpace, sizeof kWideSpace);
}

void LineBuilder::ApplyLineMarker(const Byte* marker)
{
    const int wide = WideSpaceAdvance();
    const int first = std::clamp(marker[2] - kCountBase, 0, kMostCount) * wide;
    const int rest = std::clamp(marker[3] - kCountBase, 0, kMostCount) * wide;
    if ((marker[1] == kIndentKind || marker[1] == kHeadingKind) && m_line->Runs.Advance == 0) {
        m_line->Offset = first;
        m_indent = rest;
    } else if (marker[1] == kAlignEndKind) {
        m_alignEnd = first;
    } else if (marker[1] == kWindowHeadingKind && m_rules.DrawsLeads() && m_line->Runs.Advance == 0) {
        // Set in a measure `first` wide at the end of the line's room; its
        // lines are taken as a block when the next line opens.
        const int width = std::min(first, m_settings.WidthNormal / 2);
        if (width > 0) {
            m_line->Offset = m_indent = m_settings.WidthNormal - width;
            m_windowFirst = m_line;
            m_windowRoom = width + wide;
        }
    }
}

void LineBuilder::FinishSourceLine()
{
    FinishParagraph();  // its lines are all made
    if (!JoinAlignedRest())
        AlignLastLine();
    m_beforeRest = nullptr;
    m_alignEnd = -1;
    FinishWindow();
    if (m_headingSpace > 0 && m_line)
        m_line->SetSpace(m_line->SpaceBefore(), m_headingSpace);  // after the heading's last line
    m_headingSpace = 0;
}

void LineBuilder::AlignLastLine()
{
    if (m_alignEnd >= 0 && m_line && m_line->Began != LineBegan::Image) {
        // The source line's last line moves to its end, the rest being full.
        const int offset = m_settings.WidthNormal - m_line->Runs.Advance - m_alignEnd;
        const int shift = offset - m_line->Offset;
        if (shift > 0) {
            m_line->Offset = offset;
            if (!m_line->Links().empty()) {
                for (LinkSpan& span : m_line->EditLinks()) {
                    span.Begin += shift;
                    span.End += shift;
                }
            }
        }
    }
}

void LineBuilder::StartAlignedRest(int room, RunStyle style)
{
    FinishParagraph();
    // A second one on the line: the rest so far is settled first.
    if (m_beforeRest && !JoinAlignedRest())
        AlignLastLine();
    m_alignEnd = std::clamp(room, 0, kMostCount) * WideSpaceAdvance();
    m_beforeRest = m_line;
    AppendWrapLine(style).Began = LineBegan::Line;  // starts a line of its own, as a source line does
    BeginParagraph();
}

bool LineBuilder::JoinAlignedRest()
{
    LayoutLine* before = std::exchange(m_beforeRest, nullptr);
    if (!before || m_lines.size() < 2 || &*std::prev(m_lines.end(), 2) != before)
        return false;  // the rest took more than one line
    LayoutLine& rest = m_lines.back();
    if (rest.Runs.Empty() && rest.Links().empty()) {
        // Nothing after the note: the line before ends the source line.
        m_lines.pop_back();
        m_line = before;
        return true;
    }
    // Rules that draw no room before a run keep the rest on its own line,
    // and so does a line beside a window heading's block.
    const int gap = m_settings.WidthNormal - m_alignEnd - before->Length() - rest.Runs.Advance;
    if (!m_rules.DrawsLeads() || gap < WideSpaceAdvance() || rest.Runs.Empty() ||
        (rest.Runs.Items().front()->Style & kWindowHeading))
        return false;
    // The room before the rest is a run of no text, so that every run
    // keeps its place along the line.
    const int shift = before->Length() + gap - rest.Offset;
    before->Runs.AddRun(Space(rest.Runs.Items().front()->Style, gap), gap);
    before->Runs.Append(std::move(rest.Runs));
    before->Extent = std::max(before->Extent, rest.Extent);
    for (LinkSpan span : rest.Links()) {
        span.Begin += shift;
        span.End += shift;
        before->EditLinks().push_back(std::move(span));
    }
    m_lines.pop_back();
    m_line = before;
    return true;
}

void LineBuilder::ToggleLink(std::size_t index, RunStyle& style)
{
    if (style & kLink) {
        style &= ~kLink;
        if (m_breaker->Open())
            m_breaker->CloseLink();
        return;
    }
    m_linkTarget.clear();
    for (std::size_t j = index + 1; j < m_tokens.size() && m_tokens[j].kind != TokenKind::Link; ++j) {
        const MarkupToken& t = m_tokens[j];
        if (t.kind == TokenKind::Text || t.kind == TokenKind::Ruby)
            m_linkTarget.append(reinterpret_cast<const char*>(t.p1), t.p2 - t.p1);
    }
    if (m_breaker->Open())
        m_breaker->OpenLink(m_linkTarget);
    style |= kLink;
}

void LineBuilder::ApplyInlineMarker(const Byte* marker, RunStyle& style)
{
    const int value = marker[2] - kCountBase;
    switch (marker[1]) {
    case kDotsKind:
        if (value > 0 && value <= kEmphasisShapeCount)
            style = WithEmphasisShape(style | kEmphasis, static_cast<EmphasisShape>(value - 1));
        else
            style = WithEmphasisShape(style & ~kEmphasis, EmphasisShape::Sesame);
        break;
    case kSideLineKind:
        if (value >= 0 && (value & 7) < kSideLineCount)
            style = WithSideLine(style, static_cast<SideLine>(value & 7), (value & 8) != 0);
        break;
    case kOtherSideRubyKind:
        m_rubyPlacement = kRubyOtherSide;
        break;
    case kBothSidesRubyKind:
        m_rubyPlacement = kRubyBothSides;
        break;
    case kKanbunKind:
        m_rubyPlacement = kKanbunMark;
        break;
    case kWarichuKind:
        m_rubyPlacement = kWarichu;
        break;
    case kAlignRestKind:
        StartAlignedRest(value, style);
        break;
    case kUprightKind:
        m_breaker->SetUpright(value == 1);
        break;
    default:
        break;
    }
}

void LineBuilder::PlaceRuby(const MarkupToken& t, RunStyle style)
{
    // A placement marker before the ruby says where its text goes.
    style |= std::exchange(m_rubyPlacement, 0);
    const int baseLength = static_cast<int>(t.p2 - t.p1);
    const int rubyLength = static_cast<int>(t.p4 - t.p3);
    const int baseWidth = TextAdvance(m_painter, t.p1, baseLength);
    m_painter.ApplyRunStyle(kRubyStyle, m_settings);
    int rubyWidth = TextAdvance(m_painter, t.p3, rubyLength);
    int rubyCharWidth = rubyLength > 0 ? CharWidth(m_painter, t.p3, t.p4) : 0;
    if (style & kKanbunMark) {
        // Small beside its base, in the base's room.
        rubyWidth = 0;
        rubyCharWidth = 0;
    } else if (style & kRubyBothSides) {
        // As wide as the wider of its texts; it overhangs nothing, which
        // would put the other side's text beside its neighbours.
        const Byte* separator = std::find(t.p3, t.p4, kRubySidesSeparator);
        if (separator == t.p4) {
            style &= ~kRubyBothSides;
        } else {
            const int over = static_cast<int>(separator - t.p3);
            rubyWidth = std::max(TextAdvance(m_painter, t.p3, over),
                                 TextAdvance(m_painter, separator + 1, static_cast<int>(t.p4 - separator - 1)));
            rubyCharWidth = 0;
        }
    } else if (style & kWarichu) {
        // As wide as the longer of its two lines; nothing to overhang.
        const int first = WarichuSplit(t.p3, rubyLength);
        rubyWidth = std::max(TextAdvance(m_painter, t.p3, first),
                             TextAdvance(m_painter, t.p3 + first, rubyLength - first));
        rubyCharWidth = 0;
    }
    m_painter.ApplyRunStyle(style, m_settings);
    m_placing = style;
    m_breaker->AddRuby(t.p1, baseLength, baseWidth, t.p3, rubyLength, rubyWidth, rubyCharWidth, style);
}

const Byte* LineBuilder::PlaceText(const Byte* pos, const Byte* end, RunStyle style)
{
    m_placing = style;
    pos = m_breaker->AddText(pos, end, style, m_painter);
    if (pos == end)
        return end;
    m_newLinePending = true;
    return SkipLineBreak(pos, end);
}

}  // namespace orvex
