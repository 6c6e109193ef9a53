#include "ui/FontChoice.h"

#include "platform/CodePage.h"

#include <cmath>
#include <cstdlib>
#include <pango/pango.h>
#include <string>

namespace orvex {

namespace {

// The face name cut to the bytes a stored face holds, never inside a
// two-byte character.
std::string FitFaceName(const std::string& face)
{
    std::size_t end = 0;
    while (end < face.size()) {
        std::size_t next = end + (IsLeadByte(static_cast<Byte>(face[end])) ? 2 : 1);
        if (next > kMaxFamilyBytes)
            break;
        end = next;
    }
    return face.substr(0, end);
}

}  // namespace

PangoFontDescription* NewFontDescription(const FontSpec& font)
{
    PangoFontDescription* desc = pango_font_description_new();
    if (!font.family.empty())
        pango_font_description_set_family(desc, Cp932ToUtf8(font.family).c_str());
    // The chooser shows the size as the number the page shows and stores:
    // pixels, one to one.
    if (font.pixelSize != 0)
        pango_font_description_set_size(desc, std::abs(font.pixelSize) * PANGO_SCALE);
    // 0 is "don't care": the normal weight.
    int weight = font.weight <= 0 ? PANGO_WEIGHT_NORMAL : font.weight;
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

FontSpec FontSpecFromDescription(const PangoFontDescription* chosen, const FontSpec& base)
{
    FontSpec font = base;
    PangoFontMask set = pango_font_description_get_set_fields(chosen);
    if (const char* family = pango_font_description_get_family(chosen); family && *family)
        font.family = FitFaceName(Utf8ToCp932(family));
    if (set & PANGO_FONT_MASK_SIZE) {
        int pixels = static_cast<int>(std::lround(pango_font_description_get_size(chosen) / double(PANGO_SCALE)));
        // Stored as chosen, in the base's sense of the number (a positive
        // size is the cell height, a negative one the character height).
        if (pixels > 0)
            font.pixelSize = base.pixelSize > 0 ? pixels : -pixels;
    }
    if (set & PANGO_FONT_MASK_WEIGHT)
        font.weight = pango_font_description_get_weight(chosen);
    if (set & PANGO_FONT_MASK_STYLE)
        font.italic = pango_font_description_get_style(chosen) != PANGO_STYLE_NORMAL;
    return font;
}

}  // namespace orvex
