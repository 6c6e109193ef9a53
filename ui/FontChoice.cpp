#include "ui/FontChoice.h"

#include "platform/CodePage.h"

#include <cmath>
#include <cstdlib>
#include <pango/pango.h>
#include <string>

namespace orvex {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;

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
    if (font.pixelSize != 0) {
        double points = std::abs(font.pixelSize) / kPixelsPerPoint;
        pango_font_description_set_size(desc, static_cast<int>(std::lround(points * PANGO_SCALE)));
    }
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
        double size = pango_font_description_get_size(chosen) / double(PANGO_SCALE);
        double pixels = pango_font_description_get_size_is_absolute(chosen) ? size : size * kPixelsPerPoint;
        int height = static_cast<int>(std::lround(pixels));
        if (height > 0)
            font.pixelSize = -height;
    }
    if (set & PANGO_FONT_MASK_WEIGHT)
        font.weight = pango_font_description_get_weight(chosen);
    if (set & PANGO_FONT_MASK_STYLE)
        font.italic = pango_font_description_get_style(chosen) != PANGO_STYLE_NORMAL;
    return font;
}

}  // namespace orvex
