#include "ui/FontChoice.h"

#include <cstring>
#include <gtest/gtest.h>
#include <pango/pango.h>
#include <string>

namespace orvex {
namespace {

LogFont Font(int height, int weight, int italic, const char* face)
{
    LogFont f;
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfItalic = static_cast<std::uint8_t>(italic);
    SetFaceName(f, face);
    return f;
}

std::string Describe(const LogFont& font)
{
    PangoFontDescription* desc = NewFontDescription(font);
    char* text = pango_font_description_to_string(desc);
    std::string result = text;
    g_free(text);
    pango_font_description_free(desc);
    return result;
}

LogFont Choose(const char* description, const LogFont& base)
{
    PangoFontDescription* desc = pango_font_description_from_string(description);
    LogFont font = LogFontFromDescription(desc, base);
    pango_font_description_free(desc);
    return font;
}

TEST(FontChoice, LogFontBecomesTheChoosersStartingFont)
{
    EXPECT_EQ(Describe(Font(16, 400, 0, "IPAMincho")), "IPAMincho 12");
    EXPECT_EQ(Describe(Font(-22, 700, 1, "IPAGothic")), "IPAGothic Bold Italic 16.5");
    // The stored faces are Shift-JIS: "ＭＳ 明朝".
    EXPECT_EQ(Describe(Font(20, 0, 0, "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9")),
              "\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d 15");
}

TEST(FontChoice, ChosenFontReplacesFaceSizeWeightAndItalicOnly)
{
    LogFont base = Font(16, 400, 0, "IPAMincho");
    base.lfCharSet = 128;
    base.lfEscapement = 2700;
    base.lfUnderline = 1;
    LogFont f = Choose("IPAPGothic Bold Italic 12", base);
    EXPECT_STREQ(f.lfFaceName, "IPAPGothic");
    EXPECT_EQ(f.lfHeight, -16);  // 12 points at 96 dpi, as a character height
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfCharSet, 128);
    EXPECT_EQ(f.lfEscapement, 2700);
    EXPECT_EQ(f.lfUnderline, 1);

    LogFont g = Choose("IPAGothic Light 16.5", f);
    EXPECT_EQ(g.lfHeight, -22);
    EXPECT_EQ(g.lfWeight, 300);
    EXPECT_EQ(g.lfItalic, 0);

    // A long name is cut to 31 bytes between characters: 15 two-byte
    // characters (30 bytes), the sixteenth does not fit.
    std::string longName;
    for (int i = 0; i < 16; ++i)
        longName += "\xe6\x98\x8e";  // 明, 96 BE in Shift-JIS
    LogFont h = Choose((longName + " 12").c_str(), base);
    EXPECT_EQ(std::strlen(h.lfFaceName), 30u);
}

}  // namespace
}  // namespace orvex
