#include "ui/FontChoice.h"

#include <cstring>
#include <gtest/gtest.h>
#include <pango/pango.h>
#include <string>

namespace orvex {
namespace {

FontSpec Font(int size, int weight, bool italic, const char* family)
{
    FontSpec f;
    f.pixelSize = size;
    f.weight = weight;
    f.italic = italic;
    f.family = family;
    return f;
}

std::string Describe(const FontSpec& font)
{
    PangoFontDescription* desc = NewFontDescription(font);
    char* text = pango_font_description_to_string(desc);
    std::string result = text;
    g_free(text);
    pango_font_description_free(desc);
    return result;
}

FontSpec Choose(const char* description, const FontSpec& base)
{
    PangoFontDescription* desc = pango_font_description_from_string(description);
    FontSpec font = FontSpecFromDescription(desc, base);
    pango_font_description_free(desc);
    return font;
}

TEST(FontChoice, StyleFontBecomesTheChoosersStartingFont)
{
    EXPECT_EQ(Describe(Font(16, 400, false, "IPAMincho")), "IPAMincho 16");
    EXPECT_EQ(Describe(Font(-22, 700, true, "IPAGothic")), "IPAGothic Bold Italic 22");
    // The stored faces are Shift-JIS: "ＭＳ 明朝".
    EXPECT_EQ(Describe(Font(20, 0, false, "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9")),
              "\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d 20");
}

TEST(FontChoice, ChosenFontReplacesFaceSizeWeightAndItalicOnly)
{
    FontSpec base = Font(16, 400, false, "IPAMincho");
    base.vertical = true;
    FontSpec f = Choose("IPAPGothic Bold Italic 20", base);
    EXPECT_EQ(f.family, "IPAPGothic");
    EXPECT_EQ(f.pixelSize, 20);  // the chosen number, as the stored size was meant
    EXPECT_EQ(f.weight, 700);
    EXPECT_TRUE(f.italic);
    EXPECT_TRUE(f.vertical);

    base.pixelSize = -16;  // a character height stays one
    FontSpec g = Choose("IPAGothic Light 22.4", base);
    EXPECT_EQ(g.pixelSize, -22);
    EXPECT_EQ(g.weight, 300);
    EXPECT_FALSE(g.italic);
    EXPECT_EQ(Describe(g), "IPAGothic Light 22");  // shown again as stored

    // A long name is cut to 31 bytes between characters: 15 two-byte
    // characters (30 bytes), the sixteenth does not fit.
    std::string longName;
    for (int i = 0; i < 16; ++i)
        longName += "\xe6\x98\x8e";  // 明, 96 BE in Shift-JIS
    FontSpec h = Choose((longName + " 12").c_str(), base);
    EXPECT_EQ(h.family.size(), 30u);
}

}  // namespace
}  // namespace orvex
