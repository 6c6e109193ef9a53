#include "layout/TextPainter.h"

#include "layout/DisplaySettings.h"

#include <cstring>

namespace orvex {

namespace {

constexpr std::int32_t kVerticalEscapement = 2700;
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
constexpr std::uint32_t kLinkColor = Rgb(0, 128, 0);

}  // namespace

TextPainter::~TextPainter()
{
    if (Device)
        End();
}

void TextPainter::ApplyVerticalFaceRule(LogFont& font, int charSet)
{
    if (charSet == kShiftJisCharSet) {
        char face[sizeof font.lfFaceName];
        face[0] = '@';
        std::memcpy(face + 1, font.lfFaceName, sizeof face - 1);
        face[sizeof face - 1] = '\0';  // "@" plus the face, cut to the 31 bytes of the field
        SetFaceName(font, face);
    }
    font.lfEscapement = kVerticalEscapement;
    font.lfOrientation = kVerticalEscapement;
}

void TextPainter::Begin(PaintDevice* device)
{
    Device = device;
    CurrentFont = 0;
    BaseFont = 0;
    SavedFont = Device->SelectFont(Device->StockFont());
}

void TextPainter::SetBaseFont(const LogFont& font, const DisplaySettings& settings)
{
    BaseLogFont = font;
    if (settings.Vertical == 1)
        ApplyVerticalFaceRule(BaseLogFont, settings.Styles[Normal].Metrics.tmCharSet);
    BaseFont = Device->CreateFont(BaseLogFont);
    FontHandle previous = Device->SelectFont(BaseFont);
    BaseMetrics = Device->GetTextMetrics();
    BaseFixedPitch = (BaseMetrics.tmPitchAndFamily & kPitchVariable) == 0;
    BaseRotated = BaseLogFont.lfEscapement == kVerticalEscapement;
    BaseAdvanceFromHeight = BaseRotated && (BaseMetrics.tmPitchAndFamily & kPitchTrueType) == 0;
    Device->SelectFont(previous);
}

void TextPainter::ApplyRunStyle(RunStyle style, const DisplaySettings& settings)
{
    if (style == kPlainStyle) {
        if (CurrentFont != BaseFont) {
            Device->SelectFont(BaseFont);
            if (CurrentFont)
                Device->DeleteFont(CurrentFont);
            CurrentFont = BaseFont;
            CurrentMetrics = BaseMetrics;
            CurrentFixedPitch = BaseFixedPitch;
            CurrentRotated = BaseRotated;
            CurrentAdvanceFromHeight = BaseAdvanceFromHeight;
        }
        Device->SetTextColor(kBlack);
        return;
    }
    // Bits 0-3 may name a kind beyond the eight styles only in a corrupt
    // word; such a run takes the Normal style rather than reading past the table.
    int kind = StyleKindOf(style);
    if (kind >= kStyleCount)
        kind = Normal;
    const StyleFont& source = settings.Styles[kind];
    LogFont font = source.Font;
    font.lfWeight = (style & kBold) ? 700 : 400;
    font.lfItalic = (style & kItalic) ? 1 : 0;
    font.lfUnderline = (style & (kUnderline | kLink)) ? 1 : 0;
    if (settings.Vertical == 1)
        ApplyVerticalFaceRule(font, source.Metrics.tmCharSet);
    FontHandle realised = Device->CreateFont(font);
    Device->SelectFont(realised);
    if (CurrentFont && CurrentFont != BaseFont)
        Device->DeleteFont(CurrentFont);
    CurrentFont = realised;
    CurrentRotated = font.lfEscapement == kVerticalEscapement;
    CurrentMetrics = Device->GetTextMetrics();
    CurrentFixedPitch = (CurrentMetrics.tmPitchAndFamily & kPitchVariable) == 0;
    CurrentAdvanceFromHeight = CurrentRotated && (CurrentMetrics.tmPitchAndFamily & kPitchTrueType) == 0;
    Device->SetTextColor((style & kLink) ? kLinkColor : kBlack);
}

TextExtent TextPainter::MeasureText(const Byte* bytes, int count)
{
    return Device->MeasureText(bytes, count);
}

void TextPainter::End()
{
    if (!Device)
        return;
    Device->SelectFont(SavedFont);
    if (CurrentFont && CurrentFont != BaseFont)
        Device->DeleteFont(CurrentFont);
    if (BaseFont)
        Device->DeleteFont(BaseFont);
    CurrentFont = 0;
    BaseFont = 0;
    Device = nullptr;
}

}  // namespace orvex
