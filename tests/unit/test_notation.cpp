// The e-text notation: translated line by line into setext markup and the
// internal markers, detected, streamed, and drawn; the bundled sample
// checked through the program's headless modes.
#include "ChunkSource.h"
#include "DocumentTestSupport.h"
#include "ProgramRun.h"
#include "document/InternalMarkup.h"
#include "document/NotationScan.h"
#include "document/NotationSource.h"
#include "document/NotationTranslator.h"
#include "platform/WakeEvent.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <time.h>

namespace orvex {
namespace {

const Byte* Bytes(const std::string& s)
{
    return reinterpret_cast<const Byte*>(s.data());
}

// Translates `text` (UTF-8, lines split at LF) after a first line that
// becomes the title, and returns the rest in UTF-8.
std::string Translate(const std::string& text, std::size_t* unshown = nullptr)
{
    NotationTranslator translator;
    std::string out;
    const std::string title = std::string("題");
    translator.TranslateLine(Bytes(title), title.size(), "\n", out);
    out.clear();
    const std::string& sjis = text;
    std::size_t at = 0;
    for (;;) {
        const std::size_t lf = sjis.find('\n', at);
        const std::size_t end = lf == std::string::npos ? sjis.size() : lf;
        translator.TranslateLine(Bytes(sjis) + at, end - at, lf == std::string::npos ? "" : "\n", out);
        if (lf == std::string::npos)
            break;
        at = lf + 1;
    }
    if (unshown)
        *unshown = translator.Unshown();
    return out;
}

TEST(NotationTranslator, TranslatesEachConstruct)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        // Ruby: the base is the run of one kind before 《, or starts at ｜.
        {"吾輩《わがはい》は猫", "◆吾輩【わがはい】は猫"},
        {"古い灯台《とうだい》", "古い◆灯台【とうだい】"},
        {"人々《ひとびと》とミケ《みけ》とUFO《ゆーふぉー》", "◆人々【ひとびと】と◆ミケ【みけ】と◆UFO【ゆーふぉー】"},
        {"岬の｜白い塔《しろいとう》", "岬の◆白い塔【しろいとう】"},
        {"a｜b", "a｜b"},
        {"「《あ》」、灯台《とう", "「《あ》」、灯台《とう"},
        {"｜《あ》", "｜《あ》"},
        {"猫［＃「猫」に「ねこ」のルビ］", "◆猫【ねこ】"},
        // A base without ｜ of each class: digits, Greek, Cyrillic and Latin in either width.
        {"８《エイト》とγ《ガンマ》とｅ《イー》とДа《ダー》と12《じゅうに》",
         "◆８【エイト】と◆γ【ガンマ】と◆ｅ【イー】と◆Да【ダー】と◆12【じゅうに】"},
        // A gaiji is a base: a kanji one (described as 「…」) with the kanji run before it, any
        // other alone; gaiji inside ruby become characters, other notes there are hidden.
        {"を※［＃「てへん＋掌」、第4水準2-13-47］《ささ》えて", "を◆撑【ささ】えて"},
        {"水※［＃「てへん＋掌」、第4水準2-13-47］《ささ》", "◆水撑【ささ】"},
        {"ア※［＃濁点付き片仮名ヱ、1-7-84］《ゑ》", "ア◆ヹ【ゑ】"},
        {"水※［＃濁点付き片仮名ヱ、1-7-84］《ゑ》", "水◆ヹ【ゑ】"},
        {"美神《ヱ※［＃濁点付き片仮名ヱ、1-7-84］ニユス［＃「ス」は小書き］》", "◆美神【ヱヹニユス】"},
        {"灯《［＃注］》", "灯《》"},
        // Emphasis and the other styles on the text just before the note.
        {"じっと見た［＃「見た」に傍点］。", "じっと￣見た￣。"},
        {"灯台《とうだい》［＃「灯台」に丸傍点］",
         "\x1D"
         "d3◆灯台【とうだい】\x1D"
         "d0"},
        {"見た。［＃「見た」に傍点］", "見た。"},
        {"［＃傍点］あ\nい［＃傍点終わり］う", "￣あ￣\n￣い￣う"},
        {"強い［＃「強い」は太字］と細い［＃「細い」に傍線］", "**強い**と\x1Dl1細い\x1Dl0"},
        // Block forms of each, across lines; a forward form inside a block returns to the block's shape.
        {"［＃白丸傍点］あ\nい［＃白丸傍点終わり］う",
         "\x1D"
         "d4あ\x1D"
         "d0\n\x1D"
         "d4い\x1D"
         "d0う"},
        {"［＃傍線］あい［＃「い」に波線］う［＃傍線終わり］", "\x1Dl1あ\x1Dl5い\x1Dl1う\x1Dl0"},
        {"［＃左に二重傍線］あ［＃左に二重傍線終わり］", "\x1Dl:あ\x1Dl0"},
        {"［＃太字］あ［＃太字終わり］い［＃斜体］う［＃斜体終わり］", "**あ**い~う~"},
        {"［＃ここから太字］\nあ\n［＃ここで太字終わり］\nい", "**あ**\nい"},
        {"あ［＃「あ」は斜体］", "~あ~"},
        // Ruby on the left and glosses go on the other side; a base with a ruby keeps that one alone.
        {"灯台［＃「灯台」の左に「とうだい」のルビ］と海［＃「海」に「うみ」の注記］",
         "\x1Du0◆灯台【とうだい】と\x1Du0◆海【うみ】"},
        {"古い｜白い塔［＃「白い塔」の左に「しろいとう」のルビ］", "古い\x1Du0◆白い塔【しろいとう】"},
        // A ruby on each side of one base, in either order; the same side twice keeps the first.
        {"岬《みさき》［＃「岬」の左に「こう」のルビ］",
         "\x1D"
         "b0◆岬【みさき\x1Cこう】"},
        {"｜白い塔［＃「白い塔」の左に「しろいとう」のルビ］［＃「白い塔」に「はくとう」のルビ］",
         "\x1D"
         "b0◆白い塔【はくとう\x1Cしろいとう】"},
        {"船［＃「船」に「ふね」の注記］［＃「船」の左に「シップ」のルビ］", "\x1Du0◆船【ふね】"},
        {"岬《みさき》［＃「岬」に「こう」のルビ］", "◆岬【みさき】"},
        {"岬《みさき》［＃「岬」の左に「こう」のルビ］［＃「岬」の左に「さき」のルビ］",
         "\x1D"
         "b0◆岬【みさき\x1Cこう】"},
        {"学［＃二］［＃「学」の左に「まなぶ」のルビ］", "\x1Dk0◆学【二】"},
        // A ruby on part of the note's text keeps it alone.
        {"灯台《とうだい》守［＃「灯台守」の左に「もり」のルビ］", "◆灯台【とうだい】守"},
        // Kanbun marks: on the character before them, or on no base after a ruby or at the line's start.
        {"学［＃二］而時習［＃レ］之［＃一］。不［＃（ル）］亦読［＃一レ］",
         "\x1Dk0◆学【二】而時\x1Dk0◆習【レ】\x1Dk0◆之【一】。\x1Dk0◆不【ル】亦\x1Dk0◆読【一レ】"},
        {"岬《みさき》［＃レ］と［＃上］", "◆岬【みさき】\x1Dk0◆【レ】\x1Dk0◆と【上】"},
        {"［＃レ］あ［＃（ルビ１）］", "\x1Dk0◆【レ】あ"},
        // Warichu: its text as small text in pieces; unclosed, or holding markup or "】", it stays as it is.
        {"本文［＃割り注］これは注［＃割り注終わり］続き", "本文\x1Dw0◆【これは注】続き"},
        {"［＃割り注］一二三四五六七八九十一二三［＃割り注終わり］",
         "\x1Dw0◆【一二三四五六七八九十一二】\x1Dw0◆【三】"},
        {"本文［＃割り注］注のまま\n次", "本文注のまま\n次"},
        {"［＃割り注］あ［＃「あ」に傍点］い［＃割り注終わり］", "￣あ￣い"},
        {"［＃割り注］【注】［＃割り注終わり］", "\x1F【注\x1F】"},
        // Horizontal blocks: the notes go, the text stays as ordinary lines.
        {"［＃ここから横組み］\nABC\n［＃ここで横組み終わり］\nい", "ABC\nい"},
        // Headings: 大 a title, 中 and 小 subheads. The title is the plain text; a heading line
        // with indentation, ruby or emphasis opens the body with that line as the page shows it.
        {"［＃３字下げ］第一章［＃「第一章」は大見出し］\n", "第一章\n======\n\x1Eh33第一章\n"},
        {"一［＃「一」は中見出し］\n", "一\n--\n"},
        {"［＃小見出し］霧笛《むてき》［＃小見出し終わり］", "霧笛\r\n----\r\n\x1Eh00◆霧笛【むてき】"},
        {"［＃ここから２字下げ、折り返して３字下げ］\n猫の［＃「猫の」に傍点］話［＃「猫の話」は中見出し］\n",
         "猫の話\n------\n\x1Eh23￣猫の￣話\n"},
        // The block form of a heading; run-in and window headings are X alone, the rest is body.
        {"［＃ここから中見出し］\n第一章\n［＃ここで中見出し終わり］\n本文", "第一章\n------\n本文"},
        {"［＃ここから大見出し］\n序\n［＃ここで大見出し終わり］", "序\n==\n"},
        // The lines of a block heading make one heading, their text joined; the end may close a line.
        {"［＃ここから２字下げ］\n［＃ここから中見出し］\n春の歌\n　　（朝の部）\n［＃ここで中見出し終わり］\n［＃ここ"
         "で字下げ終わり］\n本文",
         "春の歌　（朝の部）\n------------------\n\x1Eh22春の歌　　　（朝の部）\n本文"},
        {"［＃ここから小見出し］\n序［＃ここで小見出し終わり］\n本文", "序\n--\n本文"},
        {"［＃ここから窓中見出し］\n港の朝\n［＃ここで窓中見出し終わり］\n本文", "港の朝\n------\n\x1EW20港の朝\n本文"},
        {"一月一日［＃「一月一日」は同行小見出し］晴れ。富士《ふじ》を見た。\n",
         "一月一日\n--------\n晴れ。◆富士【ふじ】を見た。\n"},
        // A window heading's line always follows its title: the page sets it as a block 1 to 12 characters wide.
        {"朝［＃「朝」は同行小見出し］雨。夜［＃「夜」は窓小見出し］雪。\n", "朝\n--\n雨。\n夜\n--\n\x1EW10夜\n雪。\n"},
        {"元日《がんじつ》［＃「元日」は同行小見出し］晴れ。\n", "元日\n----\n\x1Eh00◆元日【がんじつ】\n晴れ。\n"},
        {"［＃窓中見出し］序［＃窓中見出し終わり］本文\n", "序\n--\n\x1EW10序\n本文\n"},
        // A heading keeps the placement of its base's ruby.
        {"岬《みさき》［＃「岬」の左に「こう」のルビ］［＃「岬」は窓小見出し］本文\n",
         "岬\n--\n\x1EW10\x1D"
         "b0◆岬【みさき\x1Cこう】\n本文\n"},
        {"灯台［＃「灯台」の左に「とうだい」のルビ］［＃「灯台」は同行小見出し］本文\n",
         "灯台\n----\n\x1Eh00\x1Du0◆灯台【とうだい】\n本文\n"},
        {"［＃窓小見出し］七日《なのか》［＃窓小見出し終わり］粥を炊く。\n",
         "七日\n----\n\x1EW10◆七日【なのか】\n粥を炊く。\n"},
        {"［＃窓中見出し］港の一日の始まり［＃「一日」に傍点］［＃窓中見出し終わり］本文\n",
         "港の一日の始まり\n----------------\n\x1EW30港の一日の始まり\n本文\n"},
        {"［＃窓中見出し］一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十［＃窓中見出"
         "し終わり］",
         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十\r\n"
         "--------------------------------------------------------------------------------\r\n"
         "\x1EW<0一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十\r\n"},
        {"［＃同行大見出し］-序［＃同行大見出し終わり］-本文\n", "　-序\n=====\n\x1F-本文\n"},
        // Accent notation: the brackets go; other text in 〔〕 stays as written.
        {"〔E'tude〕と〔Tannha:user〕、〔Franc,ois〕〔ae&on〕〔Mo/ller〕", "ÉtudeとTannhäuser、FrançoisæonMøller"},
        {"〔普通の括弧〕〔plain〕〔E'", "〔普通の括弧〕〔plain〕〔E'"},
        // Indentation and alignment become line markers.
        {"［＃２字下げ］あ", "\x1Ei22あ"},
        {"［＃ここから２字下げ、折り返して３字下げ］\nあ\n\nい\n［＃ここで字下げ終わり］\nう",
         "\x1Ei23あ\n\n\x1Ei23い\nう"},
        {"［＃ここから改行天付き、折り返して十二字下げ］\nあ\n［＃ここで字下げ終わり］", "\x1Ei0<あ\n"},
        {"［＃地付き］（了）\n［＃地から２字上げ］x",
         "\x1E"
         "e00（了）\n\x1E"
         "e20x"},
        {"［＃ここから地から１字上げ］\nあ\n［＃ここで字上げ終わり］\nい",
         "\x1E"
         "e10あ\nい"},
        {"［＃ここから地付き］\nあ\n［＃ここで地付き終わり］\nい",
         "\x1E"
         "e00あ\nい"},
        {"［＃天から３字下げ］あ", "\x1Ei33あ"},
        // A block opened inside another replaces it, and one end closes it (as real texts write them).
        {"［＃ここから５字下げ］\nあ\n［＃ここから２字下げ］\nい\n［＃ここで字下げ終わり］\nう",
         "\x1Ei55あ\n\x1Ei22い\nう"},
        // In mid-line only the text after the note goes to the foot (the layout
        // decides on which line); at the line's start all of it.
        {"本文［＃地付き］（了）\nx",
         "本文\x1D"
         "a0（了）\nx"},
        {"［＃２字下げ］歌［＃「歌」に傍点］［＃地から１字上げ］作者\n",
         "\x1Ei22￣歌￣\x1D"
         "a1作者\n"},
        {"［＃傍点］歌［＃地付き］作者［＃傍点終わり］\n",
         "￣歌\x1D"
         "a0作者￣\n"},
        // No ruby base or note's text reaches back over it.
        {"｜本文［＃地付き］作者《さくしゃ》［＃「文作」に傍点］",
         "｜本文\x1D"
         "a0作者《さくしゃ》"},
        {"　［＃地付き］（了）\n",
         "\x1E"
         "e00　（了）\n"},
        // Page breaks end the section with blank lines; no entry.
        {"あ\n［＃改ページ］\nい\n［＃改段］\nう", "あ\n\n\nい\n\nう"},
        // Gaiji: the character the note names, whether Shift-JIS has it or not.
        {"山※［＃「山＋奇」、第3水準1-47-82］と草※［＃「弓＋前＋刀」、U+5F45、15-7］", "山﨑と草彅"},
        {"※［＃「口＋七」、第3水準1-47-52］る、※［＃ローマ数字1、1-13-21］、※［＃「にんべん＋具」、1-14-1］、"
         "※［＃「魚＋發」、U+29E3D］、※［＃「てへん＋掌」、第4水準2-13-47］",
         "𠮟る、Ⅰ、俱、𩸽、撑"},
        // Characters Shift-JIS lacks are kept as they are, in ruby bases and notes too.
        {"𠮷野家《よしのや》で𩸽、Dvořák［＃「Dvořák」に傍点］", "◆𠮷野家【よしのや】で𩸽、￣Dvořák￣"},
        // Other notes are hidden; a line of notes alone writes nothing.
        {"あ［＃「あ」は罫囲み］い\n［＃ここから罫囲み］\nう［＃］", "あい\nう"},
        // Characters set upright across a vertical line, between two markers;
        // the block form closes at the line's end.
        {"12［＃「12」は縦中横］月",
         "\x1Dt1"
         "12\x1Dt0月"},
        {"［＃縦中横］!?［＃縦中横終わり］と［＃縦中横］ab\nc",
         "\x1Dt1!?\x1Dt0と\x1Dt1"
         "ab\x1Dt0\n\x1Dt1"
         "c\x1Dt0"},
        // Setext markup in the text stays text.
        {"**太字** ◆宝【たから】￣＿ `x` ▽y▼ $$",
         "\x1F*\x1F*太字\x1F*\x1F* \x1F◆宝\x1F【たから\x1F】\x1F￣\x1F＿ \x1F`x\x1F` "
         "\x1F▽y\x1F▼ \x1F$\x1F$"},
        {"> 引用\n.. 定義\n----\n==\n▲注\n△隠\n※ファイル参照 a.bmp\n* 箇条",
         "\x1F> 引用\n\x1F.. 定義\n\x1F----\n\x1F==\n\x1F▲注\n\x1F△隠\n\x1F※ファイル参照 a.bmp\n\x1F* 箇条"},
        {"a\x1F"
         "b\x1E"
         "c\x1D"
         "d",
         "abcd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translate(c.in), c.out) << c.in;
}

TEST(NotationTranslator, EachEmphasisAndSideLineHasItsOwnMarker)
{
    // The marker's value: the shape's number plus one, 0 ending it; the
    // plain 傍点 is the setext marker. Lines: their kind, plus 8 on the left.
    struct Case {
        const char* name;
        char value;  // after kCountBase
        Byte kind;
    } cases[] = {
        {"白ゴマ傍点", 2, kDotsKind},   {"丸傍点", 3, kDotsKind},     {"白丸傍点", 4, kDotsKind},
        {"黒三角傍点", 5, kDotsKind},   {"白三角傍点", 6, kDotsKind}, {"二重丸傍点", 7, kDotsKind},
        {"蛇の目傍点", 8, kDotsKind},   {"ばつ傍点", 9, kDotsKind},   {"傍線", 1, kSideLineKind},
        {"二重傍線", 2, kSideLineKind}, {"鎖線", 3, kSideLineKind},   {"破線", 4, kSideLineKind},
        {"波線", 5, kSideLineKind},
    };
    for (const Case& c : cases) {
        for (const bool left : {false, true}) {
            if (left && c.kind == kDotsKind)
                continue;
            const std::string open{static_cast<char>(kInlineMarker), static_cast<char>(c.kind),
                                   static_cast<char>(kCountBase + c.value + (left ? 8 : 0))};
            const std::string close{static_cast<char>(kInlineMarker), static_cast<char>(c.kind),
                                    static_cast<char>(kCountBase)};
            const std::string in = std::string("見た［＃「見た」") + (left ? "の左に" : "に") + c.name + "］";
            EXPECT_EQ(Translate(in), open + "見た" + close) << in;
        }
    }
}

TEST(NotationTranslator, CountsGaijiThatNameNoCharacter)
{
    std::size_t unshown = 0;
    EXPECT_EQ(Translate("※［＃「口＋七」、第3水準1-47-52］る※［＃「x」、12-3］※［＃「y」］", &unshown), "𠮟る〓〓");
    EXPECT_EQ(unshown, 2u);
}

TEST(NotationTranslator, FirstLineIsTheTitleAndTheHeaderBlockStaysAsWritten)
{
    NotationTranslator translator;
    std::string out;
    const std::string text = std::string(
        "Title: 題名\n著者\n-------------------------\n"
        "《》：ルビ\n（例）灯台《とうだい》\n-------------------------\n本文《ほんぶん》");
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t lf = text.find('\n', at);
        if (lf == std::string::npos)
            lf = text.size();
        translator.TranslateLine(Bytes(text) + at, lf - at, lf < text.size() ? "\n" : "", out);
        at = lf + 1;
    }
    // The title is not read as the start of a contents file.
    EXPECT_EQ(out,
              "　Title: 題名\n=============\n著者\n\x1F-------------------------\n"
              "《》：ルビ\n（例）灯台《とうだい》\n\x1F-------------------------\n◆本文【ほんぶん】");
}

// The text's name is the plain text of its first lines, up to a blank
// line or a row of hyphens, three lines at most; lines of notes alone are
// passed over.
TEST(NotationTranslator, TheFirstLinesNameTheText)
{
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"猫の記\n作者\n\n本文", "猫の記　作者"},
        {"　猫の記\n副題\n作者\n訳者\n\n本文", "猫の記　副題　作者"},
        {"｜灯台《とうだい》の［＃「の」に傍点］猫\n［＃改ページ］\n作者\n-------------------------\n",
         "灯台の猫　作者"},
        {"猫の記\n-------------------------\n【テキスト中に現れる記号について】\n", "猫の記"},
        {"\n猫の記\n作者", ""},
        {"［＃ここから２字下げ］\n猫の記\n作者\n\n", "猫の記　作者"},
        {"猫の記\n作者\n［＃ここから中見出し］\n一\n", "猫の記　作者"},
        {"猫の記\n作者\n一［＃「一」は中見出し］\n", "猫の記　作者"},
    };
    for (const auto& c : cases) {
        NotationTranslator translator;
        std::string out;
        const std::string text = c.text;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t lf = std::min(text.find('\n', at), text.size());
            translator.TranslateLine(Bytes(text) + at, lf - at, "\n", out);
            at = lf + 1;
        }
        EXPECT_EQ(translator.TextName(), c.name) << c.text;
    }
    // A first line of prose is no name.
    NotationTranslator translator;
    std::string out;
    std::string prose;
    for (int i = 0; i < 30; ++i)
        prose += "吾輩は猫である。";
    translator.TranslateLine(Bytes(prose), prose.size(), "\n", out);
    EXPECT_EQ(translator.TextName(), "");
}

// Rows of hyphens are the legend block only about the legend; other rows
// of hyphens are text, and the text between them is read.
TEST(NotationTranslator, OnlyTheLegendIsShownAsWritten)
{
    EXPECT_EQ(Translate("------------\n本文《ほんぶん》\n------------\n続き"),
              "\x1F------------\n◆本文【ほんぶん】\n\x1F------------\n続き");
    EXPECT_EQ(
        Translate("------------\n\n【テキスト中に現れる記号について】\n《》：ルビ《るび》\n------------\n続《つづ》き"),
        "\x1F------------\n\n\x1F【テキスト中に現れる記号について\x1F】\n《》：ルビ《るび》\n\x1F------------\n"
        "◆続【つづ】き");
}

TEST(NotationTranslator, TextsInTheNotationAreRecognised)
{
    struct Case {
        const char* text;
        bool notation;
    } cases[] = {
        {"題\n-----\n【テキスト中に現れる記号について】\n", true},
        {"本文［＃改ページ］\nまた［＃「また」に傍点］", true},
        {"灯台《とうだい》の［＃「の」に傍点］", true},
        {"Title\n=====\n◆漢字【かんじ】と《引用》\n", false},
        {"plain text\n", false},
    };
    for (const Case& c : cases) {
        const std::string sjis = std::string(c.text);
        EXPECT_EQ(LooksLikeNotation(Bytes(sjis), sjis.size()), c.notation) << c.text;
    }
}

std::string TranslatedBy(NotationSource& source)
{
    while (source.ReadMore()) {}
    return std::string(reinterpret_cast<const char*>(source.Data()), source.Size());
}

TEST(NotationSource, AStreamCutAnywhereTranslatesAsTheWholeText)
{
    const std::string text = std::string(
        "題\r\n作者\r\n\r\n［＃「一」は大見出し］\r\n古い灯台《とうだい》\r\r\n※［＃「口＋七」、第3水準1-47-52］\r");
    std::string whole;
    for (std::size_t step : {text.size(), std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        NotationSource source(std::make_unique<test::ChunkSource>(text, step));
        while (source.ReadMore()) {}
        const std::string out(reinterpret_cast<const char*>(source.Data()), source.Size());
        if (whole.empty())
            whole = out;
        EXPECT_EQ(out, whole) << step;
        EXPECT_EQ(source.Unshown(), 0u);
    }
    EXPECT_NE(whole.find(std::string("◆灯台【とうだい】\r\r\n")), std::string::npos) << whole;
    // The same text in Shift-JIS is decoded a line at a time and translated
    // the same; a code Shift-JIS does not define is one counted geta mark.
    for (std::size_t step : {text.size(), std::size_t{1}, std::size_t{3}}) {
        NotationSource source(std::make_unique<test::ChunkSource>(Utf8ToCp932(text), step), nullptr,
                              [] { return true; });
        EXPECT_EQ(TranslatedBy(source), whole) << step;
        EXPECT_EQ(source.Unshown(), 0u);
    }
    NotationSource undefined(std::make_unique<test::ChunkSource>(std::string("\x85\x40x\n"), 2), nullptr,
                             [] { return true; });
    EXPECT_EQ(TranslatedBy(undefined), "〓x\n===\n");
    EXPECT_EQ(undefined.Unshown(), 1u);
}

// The listing gives a translated entry's length in Shift-JIS bytes, at
// every place of the eight-byte steps.
TEST(NotationSource, LengthsAreCountedInShiftJisBytes)
{
    const std::string unit = "aｶ漢𠮷\x1E、ﾟé";  // 1 1 2 2 1 2 1 2
    for (std::size_t lead = 0; lead < 9; ++lead) {
        const std::string text = std::string(lead, 'x') + unit + unit;
        EXPECT_EQ(ShiftJisLength(Bytes(text), text.size()), lead + 24) << lead;
    }
}

// A listing that keeps only the bytes the parser may still read tells the
// same entries, with the same Shift-JIS lengths, as a load that keeps the
// whole translation: over many pieces, a long first body, a line longer
// than many pieces and sections longer than many slides, sections of every size and half-width katakana at
// every place, read from Shift-JIS and from UTF-8.
TEST(NotationSource, AListingThatKeepsOnlyUnreadBytesTellsTheSameEntries)
{
    struct Rows : test::RecordingObserver {
        void Added(const ContentsEntry& entry) override
        {
            const auto length = static_cast<std::size_t>(entry.m_length);
            const std::size_t stored = !entry.m_text ? 0
                : keepsWhole                         ? ShiftJisLength(entry.m_text, length)
                                                     : entry.m_parser->Text()->TranslatedLength(entry.m_text, length);
            rows.push_back(std::to_string(entry.m_serial) + " " + std::to_string(entry.m_parent) + " " +
                           std::to_string(stored) + " " + std::string(entry.m_title));
        }
        bool keepsWhole = true;
        std::vector<std::string> rows;
    };
    std::string text = "灯台の記\n作者\n\n";
    for (int line = 0; line < 3000; ++line)  // the body of the text's top
        text += "ｱ" + std::string(static_cast<std::size_t>(line % 7), 'x') + "灯台《とうだい》ｶﾟ\n";
    for (int section = 0; section < 400; ++section) {
        const std::string title = "第" + std::to_string(section) + "章ｲ";
        text += title + "［＃「" + title + "」は中見出し］\n";
        // Some sections outlast several slides of the buffer.
        const int lines = section % 100 == 7 ? 150000 : section % 5;
        for (int line = 0; line < lines; ++line)
            text += std::string(static_cast<std::size_t>((line + section) % 5), 'y') + "ｳ港《みなと》ｴ\n";
        if (section == 200)
            for (int i = 0; i < 400000; ++i)
                text += "波ﾊﾟ";
        text += "\n";
    }
    test::TempDir dir;
    for (const std::string& bytes : {Utf8ToCp932(text), text}) {
        const std::string path = dir.Write("long.txt", bytes);
        std::vector<std::string> listed[2];
        for (const bool keepsWhole : {true, false}) {
            Rows rows;
            rows.keepsWhole = keepsWhole;
            Document document;
            document.m_contents.AddObserver(rows);
            document.m_loader.m_options.keepWholeText = keepsWhole;
            ParseResult result = ParseResult::Failed;
            ASSERT_TRUE(document.Read(path, result));
            EXPECT_EQ(result, ParseResult::Done);
            listed[keepsWhole] = rows.rows;
        }
        ASSERT_GT(listed[0].size(), 400u);
        EXPECT_EQ(listed[0], listed[1]);
    }
}

// The vector scans find what the byte-at-a-time scan finds, from every
// start, with each kind of byte at each place of a block, also in the last
// bytes of a line; characters that share two bytes with those looked for
// (、 。 「 」 “ and the full-width space) are passed.
TEST(NotationScan, EveryWidthFindsTheSameByte)
{
    const std::string found[] = {"\x01",
                                 "\x1F",
                                 "*",
                                 "$",
                                 "~",
                                 "_",
                                 "`",
                                 "〔",
                                 std::string("｜"),
                                 std::string("《"),
                                 std::string("［"),
                                 std::string("※"),
                                 std::string("▼"),
                                 std::string("▽"),
                                 std::string("◆"),
                                 std::string("【"),
                                 std::string("】"),
                                 std::string("￣"),
                                 std::string("＿")};
    const std::string passed[] = {"\t", "a",    " ",  "、", "》", "］", "漢", "ａ",
                                  "…",  "\xE3", "。", "「", "」", "　", "“"};
    for (const std::string& hit : found) {
        // A long tail puts the hit at every place of a whole block, not only the last.
        for (const std::string after : {"あいx", "", "x", "あいうえおかきくけこさしすせそ、。「」"}) {
            for (std::size_t place = 0; place < 70; place += 3) {
                std::string line;
                for (std::size_t i = 0; line.size() < place; ++i)
                    line += passed[i % std::size(passed)];
                line.resize(place);
                line += hit + after;
                const Byte* bytes = Bytes(line);
                for (std::size_t from = 0; from <= line.size(); ++from) {
                    const std::size_t scalar = FindNotationByte(bytes, from, line.size(), 1);
                    EXPECT_EQ(FindNotationByte(bytes, from, line.size(), 16), scalar) << place << " " << from;
                    EXPECT_EQ(FindNotationByte(bytes, from, line.size(), 32), scalar) << place << " " << from;
                    if (from <= place) {
                        EXPECT_EQ(scalar, place) << place << " " << from << " " << after;
                    }
                }
            }
        }
    }
}

TEST(NotationScan, EveryWidthFindsTheSameLineEnd)
{
    for (const char* end : {"\r", "\n"})
        for (std::size_t place = 0; place < 70; ++place) {
            const std::string line = std::string(place, 'a') + end + "b\rc";
            for (std::size_t from = 0; from <= place; ++from)
                for (int width : {1, 16, 32})
                    EXPECT_EQ(FindLineEnd(Bytes(line), from, line.size(), width), place) << place << " " << width;
            EXPECT_EQ(FindLineEnd(Bytes(line), 0, place, 32), place);
        }
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string Repeated(const std::string& utf8, std::size_t bytes)
{
    const std::string& unit = utf8;
    std::string text;
    while (text.size() < bytes)
        text += unit;
    return text;
}

// Each of these took time that grew with the square of the line (1 MB of
// unclosed 《 took half a minute). The limit is processor time, generous:
// a linear translation takes a few milliseconds.
TEST(NotationSource, HostileLinesTranslateInLinearTime)
{
    struct Case {
        const char* what;
        std::string line;
        std::string shows;  // found in the translation
    } cases[] = {
        {"unclosed ruby", Repeated("灯台《", 1 << 20), std::string("灯台《灯台《")},
        {"unclosed notes", Repeated("［＃", 1 << 20), std::string("［＃［＃")},
        {"unclosed gaiji", Repeated("※［＃", 1 << 20), std::string("※［＃※［＃")},
        {"nested notes, unclosed", Repeated("［＃「［＃」］", 1 << 20) + std::string("［＃［＃"), ""},
        {"dense notes", Repeated("あいうえお灯台［＃「灯台」に傍点］", 4 << 20), std::string("あいうえお￣灯台￣")},
        {"rubies the bar cannot take", std::string("｜") + Repeated("灯台《\x01》", 1 << 20), std::string("灯台《》")},
        {"rubies that hold 】", Repeated("灯台《", 1 << 20) + std::string("】》"), std::string("灯台《灯台《")},
        {"unclosed accent notation", Repeated("〔E'", 1 << 20), "〔E'〔E'"},
        {"accent notation closed far away", Repeated("〔E'", 1 << 20) + "〕", "〔E'〔E'"},
        {"rubies stacked on one base", std::string("灯") + Repeated("［＃「灯」に「ひ」のルビ］", 1 << 20),
         std::string("灯【ひ】")},
        {"long run before failing notes", Repeated("＝", 1 << 20) + Repeated("台［＃「Ｙ台」に傍点］", 1 << 19),
         std::string("＝台台")},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("題\n") + c.line;
        const double start = ThreadSeconds();
        NotationSource source(std::make_unique<MemorySource>(text));
        const std::string out = TranslatedBy(source);
        EXPECT_LT(ThreadSeconds() - start, 2.0) << c.what;
        EXPECT_FALSE(source.IsTruncated()) << c.what;
        EXPECT_NE(out.find(c.shows), std::string::npos) << c.what;
    }
}

// Four styles left open make every blank line after them 18 bytes: the
// text grows far past any fixed multiple of its source, and none of it is
// refused.
TEST(NotationSource, TheTranslationGrowsAsFarAsItNeeds)
{
    const std::string text = std::string("題\n本文［＃傍点］［＃傍線］［＃太字］［＃斜体］\n") +
        std::string(10000, '\n') + std::string("終わり\n");
    NotationSource source(std::make_unique<MemorySource>(text));
    const std::string out = TranslatedBy(source);
    EXPECT_FALSE(source.IsTruncated());
    EXPECT_GT(out.size(), text.size() * 10);
    EXPECT_NE(out.find(std::string("￣\x1Dl1**~終わり~**\x1Dl0￣\n")), std::string::npos);
}

TEST(NotationSource, AStopEndsTheTranslationInsideALongLine)
{
    // 32 MB in one line, dense with notes.
    const std::string text = std::string("題\n") + Repeated("あいうえお灯台［＃「灯台」に傍点］", 32 << 20);
    WakeEvent stop;
    stop.Signal();
    const double start = ThreadSeconds();
    NotationSource stopped(std::make_unique<MemorySource>(text), &stop);
    const std::string out = TranslatedBy(stopped);
    EXPECT_LT(ThreadSeconds() - start, 0.5);
    EXPECT_EQ(out, "題\n==\n");
    EXPECT_FALSE(stopped.HasWaitingBytes());
    // A Shift-JIS line is decoded in pieces, each followed by a look.
    const std::string shiftJis = Utf8ToCp932(text);
    const double decodeStart = ThreadSeconds();
    NotationSource decoded(std::make_unique<MemorySource>(shiftJis), &stop, [] { return true; });
    EXPECT_EQ(TranslatedBy(decoded), "題\n==\n");
    EXPECT_LT(ThreadSeconds() - decodeStart, 0.5);

    stop.Reset();
    NotationSource whole(std::make_unique<MemorySource>(text), &stop);
    const std::string wholeText = TranslatedBy(whole);
    EXPECT_GT(wholeText.size(), text.size() / 2);
    // Decoded in pieces, the Shift-JIS line reads as its UTF-8 form.
    NotationSource wholeShiftJis(std::make_unique<MemorySource>(shiftJis), &stop, [] { return true; });
    EXPECT_TRUE(TranslatedBy(wholeShiftJis) == wholeText);
    EXPECT_EQ(wholeShiftJis.Unshown(), 0u);
}

// The program run on the bundled sample.
std::string RunOrvex(const std::string& args, std::string* err = nullptr)
{
    test::TempDir dir;
    const std::string out = dir.Path() + "/out", errors = dir.Path() + "/err";
    const std::string command = "ORVEX_PROFILE='" + dir.Path() + "/p.ini' " ORVEX_BINARY " " + args + " >'" + out +
        "' 2>'" + errors + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << args;
    std::ifstream o(out), e(errors);
    std::stringstream so, se;
    so << o.rdbuf();
    se << e.rdbuf();
    if (err)
        *err = se.str();
    return so.str();
}

const std::string kSample = std::string(ORVEX_SOURCE_DIR) + "/samples/lighthouse.etx";

// The offsets of the rows of --lines output (POSITION EXTENT OFFSET ADVANCE
// BEGAN TEXT) of the source line whose text starts with `start`: its first
// row and the wrapped rows after it.
std::string Offsets(const std::string& rows, const std::string& start)
{
    std::istringstream in(rows);
    std::string row, offsets;
    bool inLine = false;
    while (std::getline(in, row)) {
        std::vector<std::string> fields;
        std::istringstream cells(row);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        if (fields.size() < 6)
            fields.resize(6);
        if (fields[4] == "line")
            inLine = fields[5].rfind(start, 0) == 0;
        if (inLine)
            offsets += (offsets.empty() ? "" : " ") + fields[2];
    }
    return offsets;
}

TEST(NotationSample, HeadingsEnterTheTreeUnderTheTitleLine)
{
    std::string err;
    EXPECT_EQ(RunOrvex("--toc '" + kSample + "'", &err),
              "0\t0\t-1\t0\t灯台の猫　織部　湊\n"
              "1\t1\t0\t388\t灯台の猫\n"
              "2\t1\t0\t24\t第一章　岬の灯台\n"
              "3\t2\t2\t602\t一\n"
              "4\t2\t2\t548\t二\n"
              "5\t1\t0\t2\t第二章　霧の朝\n"
              "6\t2\t5\t322\t霧笛\n");
    EXPECT_EQ(err, "");
    // Read as setext, the same file has no headings.
    EXPECT_EQ(RunOrvex("--toc --format setext '" + kSample + "'"),
              "0\t0\t-1\t7\t(No Contents)\n1\t1\t0\t2456\t(Top)\n");
}

// The diary sample: a block heading, run-in headings (two on one line) and a
// window heading, each a plain title in the tree.
TEST(NotationSample, TheDiaryHasEveryHeadingForm)
{
    std::string err;
    EXPECT_EQ(RunOrvex("--toc '" + std::string(ORVEX_SOURCE_DIR) + "/samples/harbour.etx'", &err),
              "0\t0\t-1\t0\t港町の暦　織部　湊\n"
              "1\t1\t0\t442\t港町の暦\n"
              "2\t1\t0\t34\t一月の帳面\n"
              "3\t2\t2\t76\t一日\n"
              "4\t2\t2\t10\t二日\n"
              "5\t2\t2\t8\t三日\n"
              "6\t2\t2\t184\t七日\n"
              "7\t2\t2\t842\t第一話　霧笛の聞こえる窓\n"  // "30" upright: two markers of three bytes
              "8\t2\t2\t358\t印のいろいろ\n"
              "9\t1\t0\t2\t二月の帳面\n"
              "10\t2\t9\t590\t第二話　娘の手紙\n");
    EXPECT_EQ(err, "");
}

TEST(NotationSample, BodiesShowRubyIndentsAndGaijiAndNoNotes)
{
    for (const char* direction : {"--horizontal", "--vertical"}) {
        std::string all;
        for (int entry = 1; entry <= 6; ++entry)
            all += RunOrvex("--lines " + std::string(direction) + " --entry " + std::to_string(entry) + " '" + kSample +
                            "'");
        SCOPED_TRACE(direction);
        // Notes are hidden everywhere but in the header block that explains them.
        const std::size_t headerEnd = all.rfind("-------\n");
        ASSERT_NE(headerEnd, std::string::npos);
        EXPECT_EQ(all.find("［＃", headerEnd), std::string::npos);
        // Ruby: the base in the text, the ruby in a field of its own.
        EXPECT_NE(all.find("北の岬に、古い灯台がひとつ"), std::string::npos);
        EXPECT_NE(all.find(" みさき\truby "), std::string::npos);
        EXPECT_NE(all.find(" よごと\n"), std::string::npos);        // ruby after ｜
        EXPECT_NE(all.find(" white-sesame\n"), std::string::npos);  // emphasis in its shape
        EXPECT_NE(all.find(" black-circle\n"), std::string::npos);
        EXPECT_NE(all.find("山﨑という"), std::string::npos);                  // gaiji Shift-JIS has
        EXPECT_NE(all.find("は、𠮟る"), std::string::npos);                    // and one it lacks
        EXPECT_NE(all.find("**太字**でも ◆宝【たから】"), std::string::npos);  // setext markup as text
        EXPECT_NE(all.find("\tline\t.. これは定義の行ではない\n"), std::string::npos);
        // Block indent: 2 then 3 characters of 16 pixels; aligned lines end
        // where the line's room ends (600), the second 2 characters before.
        EXPECT_EQ(Offsets(all, "　灯台の火を"), "32 48 48");
        EXPECT_EQ(Offsets(all, "――港の娘より"), "488");
        EXPECT_EQ(Offsets(all, "昭和のある冬に"), "456");
    }
}

// A heading keeps on the page what its line has besides its text: its
// indentation (three characters of the 20-pixel heading type) and its ruby
// (its emphasis is checked in the translation above). The tree has the plain text, and the body does not show the
// heading again.
TEST(NotationHeadings, ThePageShowsAHeadingAsItsLineIsWritten)
{
    test::TempDir dir;
    const std::string path = dir.Write("heading.etx",
                                       "題名\n作者\n\n"
                                       "［＃３字下げ］第一章　｜猫《ねこ》の話［＃「の話」に傍点］"
                                       "［＃「第一章　猫の話」は中見出し］\n本文です。\n"
                                       "二［＃「二」は中見出し］\n二の本文。\n");
    EXPECT_EQ(RunOrvex("--toc '" + path + "'"),
              "0\t0\t-1\t0\t題名　作者\n1\t1\t0\t6\t題名\n"
              "2\t2\t1\t44\t第一章　猫の話\n3\t2\t1\t11\t二\n");
    for (const char* direction : {"--horizontal", "--vertical"}) {
        SCOPED_TRACE(direction);
        const std::string first = RunOrvex("--lines " + std::string(direction) + " --entry 2 '" + path + "'");
        EXPECT_EQ(Offsets(first, "第一章　猫"), "60");
        EXPECT_EQ(Offsets(first, "本文です。"), "0");
        EXPECT_NE(first.find("第一章　猫の話\t"), std::string::npos);
        EXPECT_NE(first.find(" ねこ\t"), std::string::npos);  // the ruby, in its field
        EXPECT_EQ(first.find("第一章", first.find("本文")), std::string::npos);
        // A heading line with nothing but its text is drawn from its title: "二", then "二の本文。".
        EXPECT_EQ(Offsets(RunOrvex("--lines " + std::string(direction) + " --entry 3 '" + path + "'"), "二"), "0 0");
    }
}

// The tab-separated fields of one row of --lines output.
std::vector<std::string> FieldsOf(const std::string& row)
{
    std::vector<std::string> fields;
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, '\t');)
        fields.push_back(cell);
    return fields;
}

// The rows of --lines output whose TEXT is `text`, from OFFSET on, without
// the POSITION that differs by direction.
std::string RowsOf(const std::string& rows, const std::string& text)
{
    std::istringstream in(rows);
    std::string row, found;
    while (std::getline(in, row)) {
        const std::vector<std::string> fields = FieldsOf(row);
        if (fields.size() < 6 || fields[5] != text)
            continue;
        std::string kept;
        for (std::size_t i = 2; i < fields.size(); ++i)
            kept += (i == 2 ? "" : "\t") + fields[i];
        found += (found.empty() ? "" : "\n") + kept;
    }
    return found;
}

// The given columns of every row of --lines output, tab-joined, a row a line.
std::string Cells(const std::string& rows, std::initializer_list<std::size_t> columns)
{
    std::istringstream in(rows);
    std::string row, found;
    while (std::getline(in, row)) {
        const std::vector<std::string> fields = FieldsOf(row);
        std::string kept;
        for (std::size_t i : columns)
            if (i < fields.size())
                kept += (kept.empty() ? "" : "\t") + fields[i];
        found += kept + "\n";
    }
    return found;
}

// A mid-line 地付き or 地からN字上げ sets only the text after it at the foot
// (600 pixels of room, 16-pixel characters): on the same line when it fits
// there with a character's room between, as a book sets it, else on a line
// of its own. The text before keeps the line's start and its indentation;
// the rest keeps its ruby and emphasis. The classic rules draw no room
// inside a line, so there the rest always takes a line of its own.
TEST(NotationLayout, AMidLineFlushSetsTheRestAtTheFoot)
{
    test::TempDir dir;
    const std::string path = dir.Write("flush.etx",
                                       "題名\n作者\n\n一［＃「一」は中見出し］\n"
                                       "［＃１字下げ］短い歌［＃地付き］（了）\n"
                                       "本文［＃地から２字上げ］作者名\n"
                                       "長い長い長い長い長い長い長い長い長い長い長い長い長い長い長い長い長い長い"
                                       "［＃地付き］（了）\n"
                                       "［＃傍点］歌［＃地付き］作者［＃傍点終わり］\n"
                                       "結び［＃地付き］\n"
                                       "歌［＃地から１字上げ］｜作者《さくしゃ》\n");
    struct Case {
        const char* text;
        const char* refined;  // OFFSET ADVANCE BEGAN TEXT fields
        const char* classic;
    } cases[] = {
        {"短い歌（了）", "16\t584\tline\t短い歌（了）", ""},
        {"短い歌", "", "16\t48\tline\t短い歌"},
        {"本文作者名", "0\t568\tline\t本文作者名", ""},
        {"作者名", "", "520\t48\tline\t作者名"},
        // 36 characters and 3 leave no room between: a line of its own.
        {"（了）", "552\t48\tline\t（了）", "552\t48\tline\t（了）\n552\t48\tline\t（了）"},
        {"歌作者",
         "0\t600\tline\t歌作者\temphasis 0 16 sesame\temphasis 568 600 sesame\n"
         "0\t584\tline\t歌作者\truby 552 584 さくしゃ",
         ""},
        {"作者", "", "568\t32\tline\t作者\temphasis 568 600 sesame\n536\t48\tline\t作者\truby 536 584 さくしゃ"},
        {"結び", "0\t32\tline\t結び", "0\t32\tline\t結び"},  // nothing after the note: no line of its own
    };
    std::ofstream(dir.Path() + "/orvex.ini") << "[Stl]\nClassic=1\n";
    for (const char* direction : {"--horizontal", "--vertical"}) {
        SCOPED_TRACE(direction);
        const std::string refined = RunOrvex("--lines " + std::string(direction) + " --entry 2 '" + path + "'");
        const std::string classic =
            test::RunProgram(dir, "ORVEX --lines " + std::string(direction) + " --entry 2 '" + path + "'").out;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(RowsOf(refined, c.text), c.refined);
            EXPECT_EQ(RowsOf(classic, c.text), c.classic);
        }
    }
}

// A ruby on each side of one word: both in fields of their own. The text on
// the other side takes the room before the next line, which moves on by
// the ruby's height (9) more than a line after a plain one (pitch 25, one
// more for a line's own ruby).
TEST(NotationLayout, ARubyOnBothSidesKeepsBothAndItsRoom)
{
    test::TempDir dir;
    const std::string path = dir.Write("both.etx",
                                       "題名\n作者\n\n一［＃「一」は中見出し］\n"
                                       "灯台《とうだい》［＃「灯台」の左に「ライトハウス」のルビ］と海\n"
                                       "岬《みさき》の先\n港の朝\n錨［＃「錨」の左に「いかり」のルビ］\n港の夜\n");
    for (const char* direction : {"--horizontal", "--vertical"}) {
        SCOPED_TRACE(direction);
        const std::string lines = RunOrvex("--lines " + std::string(direction) + " --entry 2 '" + path + "'");
        EXPECT_EQ(RowsOf(lines, "灯台と海"), "0\t80\tline\t灯台と海\truby 0 48 とうだい\tleft-ruby 0 48 ライトハウス");
        EXPECT_EQ(RowsOf(lines, "錨"), "0\t24\tline\t錨\tleft-ruby 0 24 いかり");
        std::istringstream rows(lines);
        std::vector<int> positions;
        for (std::string row; std::getline(rows, row);)
            positions.push_back(std::stoi(row));
        ASSERT_EQ(positions.size(), 6u);
        std::string pitches;
        for (std::size_t i = 2; i < positions.size(); ++i)
            pitches += (i == 2 ? "" : " ") + std::to_string(std::abs(positions[i] - positions[i - 1]));
        EXPECT_EQ(pitches, "35 25 26 26");
    }
}

// A window heading is a block at the start of its paragraph, bold in the
// body's type (16-pixel characters, 600 of room): two lines of one
// character for "七日", three of three for the longer title, with a
// character's room after it. The paragraph's first lines flow beside it,
// the rest take the whole measure; a block taller than its paragraph
// keeps lines of its own. The classic rules set it as a heading line.
TEST(NotationLayout, AWindowHeadingIsABlockBesideItsParagraph)
{
    test::TempDir dir;
    const std::string path = dir.Write(
        "window.etx",
        "題名\n作者\n\n"
        "［＃窓小見出し］七日［＃窓小見出し終わり］　七草粥を炊く。\n次の段落。\n"
        "［＃窓小見出し］港の一日の始まり［＃窓小見出し終わり］"
        "朝の港では漁から戻った船が次々と桟橋に着き、箱に詰められた魚が競りにかけられる。威勢のよい声が飛び交い、"
        "猫たちはおこぼれを待って岸壁に並んでいる。やがて日が高くなると、市場は静けさを取り戻し、網を繕う漁師の姿"
        "だけが残る。\n");
    EXPECT_EQ(RunOrvex("--toc '" + path + "'"),
              "0\t0\t-1\t0\t題名　作者\n1\t1\t0\t6\t題名\n2\t2\t1\t37\t七日\n3\t2\t1\t242\t港の一日の始まり\n");
    std::ofstream(dir.Path() + "/orvex.ini") << "[Stl]\nClassic=1\n";
    for (const char* direction : {"--horizontal", "--vertical"}) {
        SCOPED_TRACE(direction);
        const std::string first = RunOrvex("--lines " + std::string(direction) + " --entry 2 '" + path + "'");
        EXPECT_EQ(Cells(first, {2, 3, 4, 5, 6}),
                  "0\t160\tline\t七　七草粥を炊く。\twindow 0 16 七\n"
                  "0\t32\twrap\t日\twindow 0 16 日\n"
                  "0\t80\tline\t次の段落。\n");
        const std::string second = RunOrvex("--lines " + std::string(direction) + " --entry 3 '" + path + "'");
        EXPECT_EQ(Cells(second, {2, 3, 4, 5, 6}),
                  "0\t600\tline\t港の一朝の港では漁から戻った船が次々と桟橋に着き、箱に詰められた魚が競りに\twindow 0 "
                  "48 港の一\n"
                  "0\t600\twrap\t日の始かけられる。威勢のよい声が飛び交い、猫たちはおこぼれを待って岸壁に並\twindow 0 "
                  "48 日の始\n"
                  "0\t600\twrap\tまりんでいる。やがて日が高くなると、市場は静けさを取り戻し、網を繕う漁師の\twindow 0 "
                  "32 まり\n"
                  "0\t112\twrap\t姿だけが残る。\n");
        const std::string classic =
            test::RunProgram(dir, "ORVEX --lines " + std::string(direction) + " --entry 2 '" + path + "'").out;
        EXPECT_EQ(Cells(classic, {2, 3, 4, 5}),
                  "0\t40\tline\t七日\n0\t128\tline\t　七草粥を炊く。\n0\t80\tline\t次の段落。\n");
    }
}

// A real diary (tests/fixtures/etext/README.md): each day's date goes to the
// line's foot after the day's text, on its last line where it fits, a block opened inside another replaces
// it and one end closes both, and the root is named by the first lines.
TEST(NotationRealText, ADiarySetsItsDatesAtTheFoot)
{
    const std::string path = std::string(ORVEX_SOURCE_DIR) + "/tests/fixtures/etext/bokuju.etx";
    EXPECT_EQ(RunOrvex("--toc '" + path + "'"), "0\t0\t-1\t0\t墨汁一滴　正岡子規\n1\t1\t0\t606\t墨汁一滴\n");
    for (const char* direction : {"--horizontal", "--vertical"}) {
        SCOPED_TRACE(direction);
        const std::string lines = RunOrvex("--lines " + std::string(direction) + " --entry 1 '" + path + "'");
        EXPECT_EQ(Offsets(lines, "枕べの寒さ"), "32");
        EXPECT_EQ(Offsets(lines, "（一月十六日）"), "456");
        EXPECT_EQ(Offsets(lines, "　中にも鶯横町"), "0 0");  // the day's text and its wrapped line
        EXPECT_EQ(RowsOf(lines, "もあるべしかし。（一月十八日）"), "0\t568\twrap\tもあるべしかし。（一月十八日）");
        EXPECT_EQ(Offsets(lines, "高倉山のしだ"), "32");
        EXPECT_EQ(Offsets(lines, "いたつきの"), "64");
        EXPECT_EQ(Offsets(lines, "大内人匂玉"), "440");
        EXPECT_EQ(Offsets(lines, "　まじめなる"), "0");
        EXPECT_EQ(Offsets(lines, "（一月二十二日）"), "440");
    }
}

// A real poetry collection (tests/fixtures/etext/README.md): a heading of two
// lines in the block form is one entry, its lines joined; indented headings
// keep their indentation (two characters of 24 and 20 pixels: the body's 16
// half as large again and a quarter); the poet's name after the date goes
// to the foot of the same line.
TEST(NotationRealText, APoetryCollectionKeepsItsHeadings)
{
    const std::string path = std::string(ORVEX_SOURCE_DIR) + "/tests/fixtures/etext/haru.etx";
    EXPECT_EQ(RunOrvex("--toc '" + path + "'"),
              "0\t0\t-1\t0\t『春と修羅』　宮沢賢治\n1\t1\t0\t18\t『春と修羅』\n"
              "2\t1\t0\t131\t序\n3\t2\t2\t112\t屈折率\n"
              "4\t2\t2\t106\t春と修羅　（mental sketch modified）\n");
    for (const char* direction : {"--horizontal", "--vertical"}) {
        SCOPED_TRACE(direction);
        const std::string preface = RunOrvex("--lines " + std::string(direction) + " --entry 2 '" + path + "'");
        EXPECT_EQ(Offsets(preface, "序"), "48");
        EXPECT_EQ(RowsOf(preface, "　　　　　大正十三年一月廿日宮沢賢治"),
                  "0\t600\tline\t　　　　　大正十三年一月廿日宮沢賢治");
        const std::string poem = RunOrvex("--lines " + std::string(direction) + " --entry 4 '" + path + "'");
        EXPECT_EQ(Offsets(poem, "春と修羅　　　（mental sketch modified）"), "40");
        EXPECT_EQ(Offsets(poem, "心象の"), "0");
    }
}

}  // namespace
}  // namespace orvex
