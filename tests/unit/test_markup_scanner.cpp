// The line scanner and the entry scanner, checked as (input, tokens) tables.
// Inputs are written in UTF-8, the form the scanner reads; an entry's title
// and body are stored in Shift-JIS, as a Shift-JIS file holds them, and reach
// the scanner decoded. Tokens print in UTF-8 so a failure reads like the
// source; a byte that starts no character prints as U+FFFD.
#include "document/ContentsEntry.h"
#include "document/EntryText.h"
#include "layout/MarkupScanner.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

std::string Escaped(const Byte* p1, const Byte* p2)
{
    std::string out;
    for (const Byte* p = p1; p < p2;) {
        const int length = Utf8CharLength(p, p2);
        if (*p == '\r')
            out += "\\r";
        else if (*p == '\n')
            out += "\\n";
        else if (length == 1 && *p >= 0x80)
            out += "\xEF\xBF\xBD";
        else
            out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
        p += length;
    }
    return out;
}

// One token as the tables write it: line kinds and toggles by name, text in
// quotes, the constants as Space and LF.
std::string Print(const MarkupToken& t)
{
    static const char* const names[] = {"?",    "Normal", "Quote", "Bullet", "Title", "Sub",  "File",  "Text",
                                        "Ruby", "Link",   "Bold",  "Italic", "Under", "Emph", "Layout"};
    const int kind = static_cast<int>(t.kind);
    const char* name = kind >= 1 && kind <= 14 ? names[kind] : names[0];
    if (t.kind == TokenKind::Inline)
        return "Inline(" + std::string(reinterpret_cast<const char*>(t.p1) + 1, 2) + ")";
    switch (t.kind) {
    case TokenKind::Text:
        if (t.p1 == kSingleSpace && t.p2 == kSingleSpace + 1)
            return "Space";
        if (t.p1 == kSingleLineFeed && t.p2 == kSingleLineFeed + 1)
            return "LF";
        return "\"" + Escaped(t.p1, t.p2) + "\"";
    case TokenKind::FileRef:
        return "File(" + Escaped(t.p1, t.p2) + ")";
    case TokenKind::Ruby:
        return "Ruby(" + Escaped(t.p1, t.p2) + "|" +
            (t.p3 == kSingleSpace ? std::string("Space") : Escaped(t.p3, t.p4)) + ")";
    default:
        return name;
    }
}

std::string Print(const std::vector<MarkupToken>& tokens, std::size_t from = 0)
{
    std::string out;
    for (std::size_t i = from; i < tokens.size(); ++i)
        out += (out.empty() ? "" : " ") + Print(tokens[i]);
    return out;
}

struct Case {
    const char* input;  // UTF-8
    const char* expected;
};

// Scans `line` as one line with ScanLine; returns the printed tokens and
// where the position stopped.
std::string ScanOneLine(const std::string& line, bool markupOn = true, bool twoByteMarkers = true,
                        std::size_t* stop = nullptr, bool* endOfText = nullptr, bool internalMarkup = false)
{
    std::vector<MarkupToken> tokens;
    MarkupScanner scanner(&tokens);
    scanner.m_twoByteMarkers = twoByteMarkers;
    scanner.m_internalMarkup = internalMarkup;
    const Byte* text = reinterpret_cast<const Byte*>(line.data());
    scanner.m_scanStart = scanner.m_pos = text;
    scanner.m_scanEnd = text + line.size();
    EXPECT_TRUE(scanner.ScanLine(TokenKind::LineNormal, markupOn));
    if (stop)
        *stop = static_cast<std::size_t>(scanner.m_pos - text);
    if (endOfText)
        *endOfText = scanner.m_endOfText;
    return Print(tokens);
}

TEST(ScanLine, InlineMarkup)
{
    const Case cases[] = {
        // Hot text: the word is read again as link text.
        {"see hot_text_ now\r\n", "Normal \"see \" Link \"hot\" Space \"text\" Link \" now\\r\\n\""},
        {"hot_", "Normal Link \"hot\" Link"},
        {"_under_line_", "Normal Under \"under\" Space \"line\" Under"},
        {"_two words_", "Normal Under \"two words\" Under"},
        {"snake_case", "Normal \"snake_case\""},
        {"a _ b", "Normal \"a \" Under \" b\""},
        // Toggles stand anywhere, also inside words.
        {"a**b**c~d~", "Normal \"a\" Bold \"b\" Bold \"c\" Italic \"d\" Italic"},
        {"＿下線＿￣強調￣", "Normal Under \"下線\" Under Emph \"強調\" Emph"},
        {"x▽リンク▼y", "Normal \"x\" Link \"リンク\" Link \"y\""},
        {"▽a b_c▽", "Normal Link \"a b\" Space \"c\" Link"},
        // Literal passages keep their backquotes and hide markup.
        {"`**x_ y`**z**", "Normal \"`**x_ y`\" Bold \"z\" Bold"},
        {"a `b **c\n", "Normal \"a `b **c\\n\""},
        // A sequence cut off at the end is plain text.
        {"a\xE3", "Normal \"a\xef\xbf\xbd\""},
        {"", "Normal"},
        {"\r\n", "Normal \"\\r\\n\""},
        {"\n", "Normal \"\\n\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScanOneLine(c.input), c.expected) << "input: " << c.input;
    }
}

TEST(ScanLine, InternalMarkersOnlyInTranslatedTexts)
{
    // A translated text: the escaped characters are text, the line marker a
    // token of its own. Any other text shows the bytes as it shows any.
    const std::string line = "\x1Ei23\x1F*\x1F*強\x1F◆x\x1F【y\x1F】\n";
    EXPECT_EQ(ScanOneLine(line, true, true, nullptr, nullptr, true),
              "Normal Layout \"*\" \"*強\" \"◆x\" \"【y\" \"】\\n\"");
    EXPECT_EQ(ScanOneLine(line), "Normal \"\x1Ei23\x1F*\x1F*強\x1F\" Ruby(x\x1F|y\x1F) \"\\n\"");
}

TEST(ScanLine, InlineMarkersAreTokensBeforeWhatTheyMark)
{
    // Three bytes each, the rest of the line read as ever; a marker cut by
    // the line's end or a line break is dropped and the break kept.
    const Case cases[] = {
        {"あ\x1D"
         "d3見た\x1D"
         "d0い",
         "Normal \"あ\" Inline(d3) \"見た\" Inline(d0) \"い\""},
        {"\x1Dl9細い\x1Dl0", "Normal Inline(l9) \"細い\" Inline(l0)"},
        {"\x1Du0◆灯台【とうだい】と\x1Dk0◆学【二】",
         "Normal Inline(u0) Ruby(灯台|とうだい) \"と\" Inline(k0) Ruby(学|二)"},
        {"本文\x1Dw0◆【注の文】", "Normal \"本文\" Inline(w0) Ruby(|注の文)"},
        {"あ\x1D"
         "d",
         "Normal \"あ\" \"d\""},
        {"あ\x1D\nい", "Normal \"あ\" \"\\n\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanOneLine(c.input, true, true, nullptr, nullptr, true), c.expected) << c.input;
}

TEST(ScanLine, Ruby)
{
    const Case cases[] = {
        {"◆漢字【かんじ】です", "Normal Ruby(漢字|かんじ) \"です\""},
        {"漢字【かんじ】", "Normal Ruby(漢字|かんじ)"},
        {"a 漢字【かんじ】", "Normal \"a \" Ruby(漢字|かんじ)"},
        {"x\t漢字【かんじ】", "Normal \"x\t\" Ruby(漢字|かんじ)"},
        // A full-width space does not end the base.
        {"あい　漢字【かんじ】", "Normal Ruby(あい　漢字|かんじ)"},
        {"【注】", "Normal \"【注】\""},
        {"a 【注】", "Normal \"a 【注】\""},
        {"◆漢字【】", "Normal Ruby(漢字|Space)"},
        {"◆【かんじ】", "Normal Ruby(|かんじ)"},
        // Unclosed: plain text without the "◆".
        {"◆漢字\n", "Normal \"漢字\\n\""},
        {"◆漢字【かん\n", "Normal \"漢字【かん\\n\""},
        // Two rubies in a row; the second base starts after the first "】".
        {"漢【かん】字【じ】", "Normal Ruby(漢|かん) Ruby(字|じ)"},
        // Toggles inside a base that is read again are dropped with the
        // stretch; the markup characters become part of the base.
        {"**漢字【かんじ】**", "Normal Ruby(**漢字|かんじ) Bold"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanOneLine(c.input), c.expected) << "input: " << c.input;
}

TEST(ScanLine, MarkersBesideCharactersOfTheSameLeadByte)
{
    // A marker right after kana, punctuation or full-width forms that begin
    // with the marker's first byte (、… ！) is found in plain, ruby and
    // literal text, and a space or tab still starts the word that a ruby or
    // hot text reads again.
    const Case cases[] = {
        {"あ、【注】い", "Normal Ruby(あ、|注) \"い\""},
        {"かな、漢字【かんじ】", "Normal Ruby(かな、漢字|かんじ)"},
        {"…▽リ▼！￣強￣＿下＿", "Normal \"…\" Link \"リ\" Link \"！\" Emph \"強\" Emph Under \"下\" Under"},
        {"◆あ…▽【い▼】う", "Normal Ruby(あ…▽|い▼) \"う\""},
        {"`あ【い】▽`う▽", "Normal \"`あ【い】▽`う\" Link"},
        {"いろ\tは　に_ ほ", "Normal \"いろ\t\" Link \"は　に\" Link \" ほ\""},
        {"あい うえ_ お", "Normal \"あい \" Link \"うえ\" Link \" お\""},
        // Bytes that start no character, before a marker and at the end.
        {"a\xE3\x80【b】", "Normal Ruby(a\uFFFD\uFFFD|b)"},
        {"\xE2\x96▽x▽", "Normal \"\uFFFD\uFFFD\" Link \"x\" Link"},
        {"あ\xEF", "Normal \"あ\uFFFD\""},
        {"漢字*x**y**$$z", "Normal \"漢字*x\" Bold \"y\" Bold \"$$z\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanOneLine(c.input), c.expected) << "input: " << c.input;
}

TEST(ScanLine, EndOfTextAndCharacterSet)
{
    std::size_t stop = 0;
    bool end = false;
    EXPECT_EQ(ScanOneLine("ab$$\nmore", true, true, &stop, &end), "Normal \"ab\"");
    EXPECT_TRUE(end);
    EXPECT_EQ(stop, 2u);  // the "$$" is not consumed
    EXPECT_EQ(ScanOneLine("a$$b\n", true, true, &stop, &end), "Normal \"a$$b\\n\"");
    EXPECT_FALSE(end);
    EXPECT_EQ(ScanOneLine("$$", true, true, &stop, &end), "Normal \"$$\"");
    EXPECT_FALSE(end);
    EXPECT_EQ(ScanOneLine("$$\r\n", false, true, &stop, &end), "Normal \"$$\\r\\n\"");
    EXPECT_FALSE(end);

    // The line ends after its line break; the rest waits for the next scan.
    EXPECT_EQ(ScanOneLine("a\r\nb", true, true, &stop), "Normal \"a\\r\\n\"");
    EXPECT_EQ(stop, 3u);
    EXPECT_EQ(ScanOneLine("a\rb", true, true, &stop), "Normal \"a\\r\"");
    EXPECT_EQ(stop, 2u);

    // Without the two-byte markers they are plain text; the ASCII ones work.
    EXPECT_EQ(ScanOneLine("◆漢【か】▽x▽**b** ~i~ _u_ `l`", true, false),
              "Normal \"" + std::string("◆漢【か】▽x▽") +
                  "\" Bold \"b\" Bold \" \" Italic \"i\" Italic \" \" Under "
                  "\"u\" Under \" `l`\"");
    // Markup off: everything is text.
    EXPECT_EQ(ScanOneLine("**a_ ◆b【c】", false), "Normal \"**a_ ◆b【c】\"");
}

TEST(ScanLine, ReadingAWordAgainAlwaysEnds)
{
    // A hot-text word whose re-reading turns the link off again before its
    // "_" would otherwise be read again forever.
    const Case cases[] = {
        {"▽a b▽c_ d", "Normal Link \"a \" Link \"b\" Link \"c_ d\""},
        {"a_\x01"
         "b_ ",
         "Normal Link \"a\" Link \"\x01"
         "b_ \""},
        {"＿x y＿z_ ", "Normal Under \"x \" Link \"y\" Under \"z\" Link \" \""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanOneLine(c.input), c.expected) << "input: " << c.input;
}

// The entry scanner: title line first, then the body lines.
struct EntryScan {
    std::string title;
    std::string body;
    std::vector<MarkupToken> tokens;
};

std::string ScanBody(const char* utf8Body, EntryKind kind = EntryKind::Subhead, const char* utf8Title = "T")
{
    static EntryScan scan;   // keeps the bytes alive while the tokens are printed
    scan.title = utf8Title;  // titles are kept in UTF-8
    scan.body = Utf8ToCp932(utf8Body);
    ContentsEntry entry;
    entry.m_title = scan.title;
    entry.m_kind = kind;
    entry.m_text = reinterpret_cast<const Byte*>(scan.body.data());
    entry.m_length = static_cast<int>(scan.body.size());
    MarkupScanner scanner(&scan.tokens);
    scan.tokens.push_back(MarkupToken{TokenKind::Bold});  // ScanEntry empties the array first
    EXPECT_TRUE(scanner.ScanEntry(entry));
    return Print(scan.tokens);
}

TEST(ScanEntry, LineLevelMarkup)
{
    const Case cases[] = {
        {"..\n.. comment\n△hidden\nshown", "Sub \"T\" LF Normal \"shown\""},
        {". .\n", "Sub \"T\" LF Normal \". .\\n\""},
        {">quote\n > quote\n", "Sub \"T\" LF Normal \">quote\\n\" Normal \" > quote\\n\""},
        {"> **a** b_\n", "Sub \"T\" LF Quote \"**a** b_\\n\""},
        {"* item\n*item\n**bold**\n",
         "Sub \"T\" LF Bullet \"item\\n\" Normal \"*item\\n\" Normal Bold \"bold\" Bold \"\\n\""},
        {"※ファイル参照 picture.bmp  \nnext", "Sub \"T\" LF File(picture.bmp  ) Normal \"next\""},
        {"※ファイル参照\t　\r\n  picture.bmp\r\nnext", "Sub \"T\" LF File(  picture.bmp) Normal \"next\""},
        {"※ファイル参照   ", "Sub \"T\" LF"},
        {"※ファイル参照", "Sub \"T\" LF"},
        // Fewer than three bytes left: never a prefix.
        {"a\n..", "Sub \"T\" LF Normal \"a\\n\" Normal \"..\""},
        {"a\n> ", "Sub \"T\" LF Normal \"a\\n\" Normal \"> \""},
        {"a\n$$\nhidden\n", "Sub \"T\" LF Normal \"a\\n\" Normal"},
        {"> $$\nshown", "Sub \"T\" LF Quote \"$$\\n\" Normal \"shown\""},
        {"", "Sub \"T\" LF"},
        {"\n\n", "Sub \"T\" LF Normal \"\\n\" Normal \"\\n\""},
        {"abc\n\nd", "Sub \"T\" LF Normal \"abc\\n\" Normal \"\\n\" Normal \"d\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanBody(c.input), c.expected) << "body: " << c.input;
}

TEST(ScanEntry, TitleLineAndKinds)
{
    EXPECT_EQ(ScanBody("", EntryKind::Title, "**Big** title"), "Title Bold \"Big\" Bold \" title\" LF");
    for (EntryKind kind : {EntryKind::Top, EntryKind::Subhead, EntryKind::Notes, EntryKind::NoteSection})
        EXPECT_EQ(ScanBody("x", kind, "t"), "Sub \"t\" LF Normal \"x\"") << "kind " << static_cast<int>(kind);
    // A note text is shown verbatim, without any markup.
    EXPECT_EQ(ScanBody("see **this**_\n.. x\n", EntryKind::NoteText, "n"), "Sub \"n\" LF \"see **this**_\\n.. x\\n\"");
    EXPECT_EQ(ScanBody("", EntryKind::NoteText, "n"), "Sub \"n\" LF");
}

TEST(ScanEntry, BoundedByTheEntryLength)
{
    // The entry covers only the first bytes of a longer buffer: nothing
    // beyond them may show up, not even a prefix that would need them.
    const std::string buffer = Utf8ToCp932("ab※ファイル参照 x.bmp");
    const std::string title("t\0hidden", 9);  // the title ends at its NUL
    for (int length : {0, 1, 2, 3, 10, 15}) {
        ContentsEntry entry;
        entry.m_title = std::string_view(title.data(), 8);
        entry.m_text = reinterpret_cast<const Byte*>(buffer.data());
        entry.m_length = length;
        std::vector<MarkupToken> tokens;
        MarkupScanner scanner(&tokens);
        ASSERT_TRUE(scanner.ScanEntry(entry));
        EXPECT_EQ(Print(tokens[1]), "\"t\"");
        // The scanner reads the decoded body: within it, and no further than
        // the stored bytes reach ("ab" and a cut lead byte read as a mark).
        const std::string_view body = TextOf(entry).body;
        const Byte* begin = reinterpret_cast<const Byte*>(body.data());
        for (const MarkupToken& t : tokens) {
            if (t.kind == TokenKind::Text && begin && t.p1 >= begin && t.p1 <= begin + body.size()) {
                EXPECT_LE(t.p2, begin + body.size()) << "length " << length;
            }
        }
        if (length == 3) {
            EXPECT_EQ(Print(tokens), "Sub \"t\" LF Normal \"ab〓\"");
        }
    }
}

}  // namespace
}  // namespace orvex
