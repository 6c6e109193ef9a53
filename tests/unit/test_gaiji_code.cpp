// Gaiji notes of the e-text notation turned into the characters their codes
// name, over the whole of JIS X 0213 and Unicode.
#include "document/GaijiCode.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(GaijiCode, NotesNameTheirCharacters)
{
    struct Case {
        const char* note;
        const char* character;  // empty: the note names none
    } cases[] = {
        // With the level: plane 1 (level 3) and plane 2 (level 4).
        {"「木＋内」、第3水準1-85-54", "枘"},
        {"「山＋奇」、第3水準1-47-82", "﨑"},
        {"「口＋七」、第3水準1-47-52", "𠮟"},
        {"「てへん＋掌」、第4水準2-13-47", "撑"},
        {"「一／（ノ＋一）」、第4水準2-1-2", "丂"},
        {"「亀＋おおざと」、第4水準2-94-86", "𪚲"},
        // Full-width digits and signs.
        {"「木＋内」、第３水準１－８５－５４", "枘"},
        // Codes without the level, the 2004 additions among them.
        {"ローマ数字1、1-13-21", "Ⅰ"},
        {"丸数字1、1-13-1", "①"},
        {"「にんべん＋倶のつくり」、1-14-1", "俱"},
        {"「口＋虚」、1-84-7", "噓"},
        // A letter and a combining mark.
        {"半濁点付き平仮名か、1-4-87", "か\u309A"},
        {"アキュートアクセント付きæ、1-11-36", "æ\u0300"},
        // Unicode scalar values.
        {"「魚＋花」、U+29E3D", "𩸽"},
        {"「弓＋前＋刀」、U+5F45、15-7", "彅"},
        {"「弓＋前＋刀」、Ｕ＋５Ｆ４５", "彅"},
        // A page reference of two numbers is not a code; the U+ code after it is read.
        {"「弓＋前＋刀」、15-7、U+5F45", "彅"},
        // Nothing named: no code, a code out of range or without a character.
        {"「x」、12-3", ""},
        {"「x」", ""},
        {"「x」、第3水準1-95-1", ""},
        {"「x」、3-1-1", ""},
        {"「x」、1-2-3-4", ""},
        {"「x」、2-2-1", ""},
        {"「x」、U+D800", ""},
        {"「x」、U+110000", ""},
        {"「x」、U+12", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GaijiCharacter(c.note), c.character) << c.note;
}

// Every code of both planes converts to at most two code points, and the
// planes hold the 11,233 characters JIS X 0213:2004 assigns: 8,797 in
// plane 1 (the ten of 2004 among them) and 2,436 in plane 2.
TEST(GaijiCode, BothPlanesConvertWhole)
{
    int characters[3] = {0, 0, 0};
    for (int plane = 1; plane <= 2; ++plane)
        for (int row = 1; row <= 94; ++row)
            for (int cell = 1; cell <= 94; ++cell) {
                const std::string c = Jisx0213Character(plane, row, cell);
                if (c.empty())
                    continue;
                ++characters[plane];
                EXPECT_LE(c.size(), 8u) << plane << "-" << row << "-" << cell;
            }
    EXPECT_EQ(characters[1], 8797);
    EXPECT_EQ(characters[2], 2436);
    EXPECT_EQ(Jisx0213Character(0, 1, 1), "");
    EXPECT_EQ(Jisx0213Character(1, 0, 1), "");
    EXPECT_EQ(Jisx0213Character(1, 1, 95), "");
}

}  // namespace
}  // namespace orvex
