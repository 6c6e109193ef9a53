// Conversion between a style's font and the Pango description a font
// chooser starts from and hands back. Sizes are pixels throughout: the
// chooser shows the stored size as its number, and a chosen number is stored
// as that many pixels, so the page, the chooser and the settings agree.
#pragma once

#include "layout/FontTypes.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace orvex {

// A new description (free it with pango_font_description_free): family
// from the Shift-JIS face name, size, weight and italic.
PangoFontDescription* NewFontDescription(const FontSpec& font);

// `base` with family, size, weight and italic taken from `chosen`; the
// writing direction stays as in base, and a description without a family or
// size keeps base's.
FontSpec FontSpecFromDescription(const PangoFontDescription* chosen, const FontSpec& base);

}  // namespace orvex
