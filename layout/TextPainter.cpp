/*
 * Sets the font, underline and colours that runs are measured and drawn with on one borrowed
 * device. Begin saves the device's font and End puts it back; between them SetBaseFont records the
 * plain font, and ApplyRunStyle installs it or a styled one and keeps the public Current fields in
 * step. m_baseCurrent tells whether the device holds the base font, so consecutive plain runs skip
 * setting it again.
 */
#include "layout/TextPainter.h"

#include "layout/DisplaySettings.h"
#include "layout/PageTheme.h"
#include "layout/TypesettingRules.h"

namespace orvex {

namespace {

// A rotated bitmap face reports its extents turned: the advance is the height.
int AdvanceFromHeight(bool rotated, const FontMetrics& metrics)
{
    return rotated && !metrics.scalable;
}

}  // namespace

TextPainter::~TextPainter()
{
    if (Device)
        End();
}

void TextPainter::Begin(PaintDevice* device)
{
    Device = device;
    m_savedFont = Device->Font();
    m_baseCurrent = false;
    Device->SetFont(FontSpec{});
}

void TextPainter::SetBaseFont(const FontSpec& font, const DisplaySettings& settings, const TypesettingRules& rules)
{
    // Kept as a pointer, so the rules must outlive the runs styled with them.
    m_rules = &rules;
    BaseFont = font;
    BaseFont.vertical = settings.Vertical;
    BaseRotated = BaseFont.vertical;
    m_baseCurrent = false;
    // A new base font may have other metrics, so the cached ones are dropped until the next plain
    // run.
    m_baseMeasured = false;
}

void TextPainter::ApplyRunStyle(RunStyle style, const DisplaySettings& settings)
{
    if (style == kPlainStyle) {
        if (!m_baseCurrent) {
            Device->SetFont(BaseFont);
            Device->SetUnderline(false);
            m_baseCurrent = true;
            // Measured at its first plain run: an entry of titles alone
            // never needs the face.
            if (!m_baseMeasured) {
                m_baseMetrics = Device->CurrentMetrics();
                m_baseFixedPitch = m_baseMetrics.fixedPitch;
                m_baseAdvanceFromHeight = AdvanceFromHeight(BaseRotated, m_baseMetrics);
                m_baseMeasured = true;
            }
            CurrentFont = BaseFont;
            CurrentMetrics = m_baseMetrics;
            CurrentFixedPitch = m_baseFixedPitch;
            CurrentRotated = BaseRotated;
            CurrentAdvanceFromHeight = m_baseAdvanceFromHeight;
        }
        Device->SetTextColor(ColoursOf(settings.Theme).text);
        Device->SetPageColor(ColoursOf(settings.Theme).page);
        return;
    }
    // Bits 0-3 may name a kind beyond the eight styles only in a corrupt
    // word; such a run takes the Normal style rather than reading past the table.
    StyleKind kind = StyleKindOf(style);
    if (!IsKnown(kind))
        kind = StyleKind::Normal;
    FontSpec font = settings.Styles[kind].Font;
    // Until SetBaseFont has been called there are no rules, and a heading keeps its stored size.
    if ((kind == StyleKind::Title || kind == StyleKind::Sub) && m_rules)
        font.pixelSize = m_rules->HeadingPixelSize(settings, kind);
    font.weight = (style & kBold) ? 700 : 400;
    font.italic = (style & kItalic) != 0;
    font.vertical = settings.Vertical;
    Device->SetFont(font);
    Device->SetUnderline((style & (kUnderline | kLink)) != 0);
    // The device now holds another font; without this the next plain run would keep it.
    m_baseCurrent = false;
    CurrentFont = font;
    CurrentRotated = font.vertical;
    CurrentMetrics = Device->CurrentMetrics();
    CurrentFixedPitch = CurrentMetrics.fixedPitch;
    CurrentAdvanceFromHeight = AdvanceFromHeight(CurrentRotated, CurrentMetrics);
    const ThemeColours colours = ColoursOf(settings.Theme);
    Device->SetTextColor((style & kLink) ? colours.link : colours.text);
    Device->SetPageColor(colours.page);
}

TextExtent TextPainter::MeasureText(const Byte* bytes, int count)
{
    return Device->MeasureText(bytes, count);
}

void TextPainter::End()
{
    if (!Device)
        return;
    Device->SetFont(m_savedFont);
    // The underline is switched off rather than restored, and the colours stay as last set.
    Device->SetUnderline(false);
    m_baseCurrent = false;
    Device = nullptr;
}

}  // namespace orvex
