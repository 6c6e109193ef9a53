/*
 * Turns a line of Shift-JIS e-text into setext markup by splitting it into character codes, acting
 * on the notes and ruby among them, and building the result in two parallel forms. m_line holds
 * the output bytes, while m_pieces records where each character or mark starts in it, so that a
 * later note can reach back and mark text already written. TranslateLine drives this, and EndLine
 * decides whether the result is a heading, an aligned or indented line, or plain text. Open
 * styles, block indentation and the header count carry over between lines, so one object must be
 * given the lines of one text in order.
 */
#include "document/NotationTranslator.h"

#include "document/InternalMarkup.h"
#include "document/UnicodeToCp932.h"

#include <algorithm>
#include <cstring>

namespace orvex {

namespace {

using Code = std::uint16_t;
using Codes = std::vector<Code>;

// Works in whole characters, so that a trail byte with the value of an ASCII mark is never taken
// for that mark. The bytes 82 A0 become the one code 0x82A0. A lead byte at the very end has no
// partner and is kept as a one-byte code.
Codes ToCodes(const Byte* p, std::size_t n)
{
    Codes codes;
    codes.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (IsLeadByte(p[i]) && i + 1 < n) {
            codes.push_back(static_cast<Code>(p[i] << 8 | p[i + 1]));
            ++i;
        } else {
            codes.push_back(p[i]);
        }
    }
    return codes;
}

Codes FromUtf8(const char* utf8)
{
    const std::string sjis = Utf8ToCp932(utf8);
    return ToCodes(reinterpret_cast<const Byte*>(sjis.data()), sjis.size());
}

// The inverse of ToCodes: a code above 0xFF gives its lead byte first and then its trail byte, and
// a smaller one gives a single byte.
void AppendCode(std::string& out, Code code)
{
    if (code > 0xFF)
        out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

// The words of the notation, in Shift-JIS, made once.
struct Words {
    Codes bar = FromUtf8("｜"), rubyOpen = FromUtf8("《"), rubyClose = FromUtf8("》");
    Codes noteOpen = FromUtf8("［"), sharp = FromUtf8("＃"), noteClose = FromUtf8("］");
    Codes quoteOpen = FromUtf8("「"), quoteClose = FromUtf8("」"), mark = FromUtf8("※");
    Codes ni = FromUtf8("に"), ha = FromUtf8("は"), no = FromUtf8("の"), comma = FromUtf8("、");
    Codes bouten = FromUtf8("傍点"), line = FromUtf8("線"), bold = FromUtf8("太字"), italic = FromUtf8("斜体");
    Codes heading = FromUtf8("見出し"), large = FromUtf8("大"), small = FromUtf8("小");
    Codes end = FromUtf8("終わり"), ruby = FromUtf8("のルビ");
    Codes indent = FromUtf8("字下げ"), from = FromUtf8("ここから"), here = FromUtf8("ここで");
    Codes wrap = FromUtf8("折り返して"), flush = FromUtf8("地付き"), ground = FromUtf8("地から"),
          raise = FromUtf8("字上げ");
    Codes page = FromUtf8("改ページ"), leaf = FromUtf8("改丁"), column = FromUtf8("改段"),
          spread = FromUtf8("改見開き");
    Codes level = FromUtf8("水準"), plus = FromUtf8("＋"), wideMinus = FromUtf8("－"), wideU = FromUtf8("Ｕ");
    Codes header = FromUtf8("【テキスト中に現れる記号について】");
    // The order matters, because Digit returns a character's position here as its value: 三 stands
    // at index 3.
    Codes kanjiDigits = FromUtf8("〇一二三四五六七八九"), ten = FromUtf8("十");
    Codes wideSpace = FromUtf8("　");
};

// The words are built on the first call and then shared by every translator. Keep the reference
// const, since nothing guards the words against later changes.
const Words& W()
{
    static const Words words;
    return words;
}

Code One(const Codes& c) { return c.empty() ? 0 : c[0]; }

// An empty word counts as not found. std::search would report it at the start of every text, and
// each test for that word would then succeed.
bool Contains(const Codes& s, const Codes& word)
{
    return !word.empty() && std::search(s.begin(), s.end(), word.begin(), word.end()) != s.end();
}

bool StartsWith(const Codes& s, const Codes& word)
{
    return s.size() >= word.size() && std::equal(word.begin(), word.end(), s.begin());
}

bool EndsWith(const Codes& s, const Codes& word)
{
    return s.size() >= word.size() && std::equal(word.begin(), word.end(), s.end() - word.size());
}

// Gives an index in characters, not bytes, or -1. The check on `from` comes first because an
// iterator past the end of `s` may not even be formed.
long Find(const Codes& s, const Codes& word, std::size_t from = 0)
{
    if (from > s.size())
        return -1;
    auto it = std::search(s.begin() + from, s.end(), word.begin(), word.end());
    return it == s.end() ? -1 : static_cast<long>(it - s.begin());
}

// A digit of any form: ASCII, full-width, or a kanji numeral; -1 otherwise.
int Digit(Code c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 0x824F && c <= 0x8258)
        return c - 0x824F;
    const Codes& kanji = W().kanjiDigits;
    for (std::size_t i = 0; i < kanji.size(); ++i)
        if (kanji[i] == c)
            return static_cast<int>(i);
    return -1;
}

// The number just before `at` in `s` ("３" in "３字下げ", "十二" too); 0 when none.
int NumberBefore(const Codes& s, long at)
{
    long start = at;
    while (start > 0 && (Digit(s[start - 1]) >= 0 || s[start - 1] == One(W().ten)))
        --start;
    // A ten closes the digits before it. For 二十五, value is 2, then tens becomes 20 and value 0,
    // then value is 5, which gives 25. For 十二 no digit comes before the ten, so it counts as one
    // ten and gives 12. Capping value at 1000 keeps a long row of digits from overflowing, and the
    // final limit matters because EndLine writes each count into a single marker byte.
    int value = 0, tens = 0;
    for (long i = start; i < at; ++i) {
        if (s[i] == One(W().ten)) {
            tens = (value == 0 ? 1 : value) * 10;
            value = 0;
        } else {
            value = value * 10 + Digit(s[i]);
            if (value > 1000)
                value = 1000;
        }
    }
    return std::min(tens + value, kMostCount);
}

enum class CharClass { Other, Kanji, Katakana, Latin };

// Used to find how far back a ruby base without a "｜" reaches. Hiragana, digits and punctuation
// fall under Other, which ends a run and can't be a base itself. The first test must stay ahead of
// the katakana range: 0x8396 lies in both, and counting it as kanji keeps a word such as 一ヶ月 in
// one run.
CharClass ClassOf(Code c)
{
    if (c == 0x8158 || c == 0x8159 || c == 0x815A || c == 0x8396)  // 々 〆 〇 ヶ
        return CharClass::Kanji;
    const int lead = c >> 8;
    if ((c >= 0x889F && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA) || lead == 0xED || lead == 0xEE ||
        (lead >= 0xFA && lead <= 0xFC))
        return CharClass::Kanji;
    if ((c >= 0x8340 && c <= 0x8396) || c == 0x815B)  // katakana and the long vowel mark
        return CharClass::Katakana;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x8260 && c <= 0x8279) ||
        (c >= 0x8281 && c <= 0x829A))
        return CharClass::Latin;
    return CharClass::Other;
}

// Characters setext reads as markup anywhere in a line.
bool IsInlineMarker(Code c)
{
    switch (c) {
    case '*': case '~': case '_': case '`': case '$':
    case 0x81A4: case 0x81A5: case 0x819F: case 0x8179: case 0x817A: case 0x8150: case 0x8151:
        return true;
    default:
        return false;
    }
}

// Characters that start line-level markup when they begin a line.
bool IsLineStartMarker(Code c)
{
    return c == '>' || c == '.' || c == '-' || c == '=' || c == 0x81A3 || c == 0x81A2 || c == 0x81A6;
}

// Only ASCII hyphens count, and there must be at least ten of them: nine hyphens, or ten with a
// trailing space, are an ordinary line.
bool IsHyphenRow(const Codes& line)
{
    return line.size() >= 10 && std::all_of(line.begin(), line.end(), [](Code c) { return c == '-'; });
}

const char kEmphasisMark[] = "\x81\x50";   // "￣"
const char kUnderlineMark[] = "\x81\x51";  // "＿"
const char kRubyBase[] = "\x81\x9F";       // "◆"
const char kRubyOpen[] = "\x81\x79";       // "【"
const char kRubyClose[] = "\x81\x7A";      // "】"

// The cases follow the order of the Style enum, so a new style needs its place in both. The same
// marker opens and closes a style, which is why ToggleStyle and Wrap never need to tell the two
// apart.
const char* StyleMarker(int style)
{
    switch (style) {
    case 0:
        return kEmphasisMark;
    case 1:
        return kUnderlineMark;
    case 2:
        return "**";
    default:
        return "~";
    }
}

}  // namespace

bool LooksLikeNotation(const Byte* data, std::size_t size)
{
    // Every mark of the notation is a two-byte character: a sample of
    // one-byte characters alone holds none, and its test needs no words
    // (whose making loads a converter).
    const std::size_t sample = std::min<std::size_t>(size, 0x10000);
    if (std::none_of(data, data + sample, [](Byte b) { return b >= 0x80; }))
        return false;
    const Codes text = ToCodes(data, sample);
    const Words& w = W();
    if (Contains(text, w.header))
        return true;
    // Without the header block the marks are weighed together: two notes are enough, or one note
    // with one ruby, or five rubies alone. A 《 counts only when its 》 follows on the same line, so
    // brackets left open add nothing.
    int notes = 0, rubies = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == One(w.noteOpen) && text[i + 1] == One(w.sharp))
            ++notes;
        else if (text[i] == One(w.rubyOpen)) {
            for (std::size_t j = i + 1; j < text.size() && text[j] != '\n' && text[j] != '\r'; ++j)
                if (text[j] == One(w.rubyClose)) {
                    ++rubies;
                    break;
                }
        }
    }
    return notes >= 2 || (notes >= 1 && rubies >= 1) || rubies >= 5;
}

// Builds the shared words up front, so the cost of making them falls here and not on the first
// line translated.
NotationTranslator::NotationTranslator()
{
    W();
}

// Clears the state of the line only. Open styles, block indentation and alignment, the title flag
// and the counters must outlive it, as they apply to the lines that follow.
void NotationTranslator::Reset()
{
    m_line.clear();
    m_pieces.clear();
    m_barPiece = -1;
    m_heading = 0;
    m_lineIndent = Indent();
    m_lineIndented = false;
    m_lineAlign = -1;
    m_pageBreak = 0;
}

void NotationTranslator::PutPlain(Code code)
{
    if (code < 0x20 && code != '\t')
        return;  // control bytes, the internal markers among them, show nothing
    const bool lineStart = m_line.empty();
    const bool textStart = m_lineNumber == 1 && lineStart;
    // The offset is taken before any escape marker is written. Markup that Insert later puts in
    // front of this piece therefore lands before the escape, and the escape stays next to the
    // character it protects.
    m_pieces.push_back({m_line.size(), PieceKind::Plain, code});
    // A line-start marker is escaped only while m_line is empty: once a style marker has been
    // written, the character no longer begins the line. The "T" is escaped on the first line
    // alone, where "Title:" would be read as a marker.
    if (IsInlineMarker(code) || (lineStart && IsLineStartMarker(code)) || (textStart && code == 'T'))
        m_line += static_cast<char>(kEscapeMarker);
    AppendCode(m_line, code);
}

void NotationTranslator::PutMarkup(const char* bytes, std::size_t length, PieceKind kind)
{
    m_pieces.push_back({m_line.size(), kind, 0});
    m_line.append(bytes, length);
}

// Puts markup in front of a piece already written. With "ab" in pieces at offsets 0 and 1,
// inserting "**" at piece 1 gives "a**b" and offsets 0, 1 and 3. The new piece takes the index
// `piece`, and the later ones move up by one, m_barPiece included. Any other index a caller holds
// from before the call is out of date if it is at or beyond `piece`.
void NotationTranslator::Insert(std::size_t piece, const std::string& bytes)
{
    const std::size_t at = piece < m_pieces.size() ? m_pieces[piece].at : m_line.size();
    m_line.insert(at, bytes);
    for (std::size_t i = piece; i < m_pieces.size(); ++i)
        m_pieces[i].at += bytes.size();
    m_pieces.insert(m_pieces.begin() + static_cast<long>(piece), Piece{at, PieceKind::Markup, 0});
    if (m_barPiece >= static_cast<long>(piece))
        ++m_barPiece;
}

// Compares `x` with the line from the end backwards. After 漢字《かんじ》 the pieces are the ruby mark,
// 漢, 字 and the ruby text. Looking for 漢字 passes over the ruby text, matches 字 and 漢, and then
// steps back to the ruby mark at index 0, so that markup goes around the whole ruby and not
// between its mark and its base. Other markup in the way ends the search with -1, as does an empty
// `x`.
long NotationTranslator::FindTail(const Codes& x) const
{
    long index = static_cast<long>(m_pieces.size());
    std::size_t left = x.size();
    if (left == 0)
        return -1;
    while (left > 0) {
        if (--index < 0)
            return -1;
        const Piece& piece = m_pieces[index];
        if (piece.kind == PieceKind::RubyText || piece.kind == PieceKind::RubyOpen)
            continue;
        if (piece.kind == PieceKind::Markup || piece.code != x[left - 1])
            return -1;
        --left;
    }
    if (index > 0 && m_pieces[index - 1].kind == PieceKind::RubyOpen)
        --index;
    return index;
}

// A "｜" settles the base: it is everything after the mark, or nothing if no piece follows.
// Otherwise the base is the run of characters of one class that ends the line. In 私は漢字《 the run is
// 漢字, because は is of class Other, and the result is index 2. After hiragana there is no base, and
// the 《 is shown as written.
long NotationTranslator::RubyBaseStart() const
{
    if (m_barPiece >= 0)
        return m_barPiece + 1 < static_cast<long>(m_pieces.size()) ? m_barPiece + 1 : -1;
    if (m_pieces.empty() || m_pieces.back().kind != PieceKind::Plain)
        return -1;
    const CharClass kind = ClassOf(m_pieces.back().code);
    if (kind == CharClass::Other)
        return -1;
    long start = static_cast<long>(m_pieces.size()) - 1;
    while (start > 0 && m_pieces[start - 1].kind == PieceKind::Plain && ClassOf(m_pieces[start - 1].code) == kind)
        --start;
    return start;
}

void NotationTranslator::PutRuby(std::size_t basePiece, const Codes& ruby)
{
    // The base and ruby are read by the scanner up to "【" and "】" with no
    // markup in them: escape markers there would show, so such a base
    // or ruby keeps its characters without the ruby.
    std::string rubyBytes;
    for (Code c : ruby)
        if (c >= 0x20 || c == '\t')
            AppendCode(rubyBytes, c);
    // The base is read from the output bytes and not from the pieces, since escape markers exist
    // only there. Each way out below leaves m_pieces untouched, and TranslateLine relies on that:
    // an unchanged count tells it that no ruby was written.
    const std::string base = m_line.substr(m_pieces[basePiece].at);
    if (base.find(static_cast<char>(kEscapeMarker)) != std::string::npos || rubyBytes.empty() ||
        rubyBytes.find(kRubyClose) != std::string::npos)
        return;
    if (m_barPiece >= 0 && static_cast<std::size_t>(m_barPiece) + 1 == basePiece) {
        // The "｜" becomes the "◆": both are two bytes.
        m_line.replace(m_pieces[m_barPiece].at, 2, kRubyBase);
        m_pieces[m_barPiece].kind = PieceKind::RubyOpen;
    } else {
        Insert(basePiece, kRubyBase);
        // Insert records what it adds as Markup. The kind must be changed to RubyOpen, or FindTail
        // would stop at this mark instead of passing over it.
        m_pieces[basePiece].kind = PieceKind::RubyOpen;
    }
    m_barPiece = -1;
    std::string text = kRubyOpen + rubyBytes + kRubyClose;
    PutMarkup(text.data(), text.size(), PieceKind::RubyText);
}

// Does nothing when the style is already in the wanted state, so a repeated start or a stray end
// note writes no marker. With one marker for both ends, an extra one would turn the style around
// for the text after it.
void NotationTranslator::ToggleStyle(Style style, bool on)
{
    if (m_open[style] == on)
        return;
    m_open[style] = on;
    PutMarkup(StyleMarker(style), std::strlen(StyleMarker(style)), PieceKind::Markup);
}

// The closing marker can simply be appended, because the text found by FindTail always reaches the
// end of the line. `piece` must come from the line as it stands now, with nothing inserted since.
void NotationTranslator::Wrap(std::size_t piece, Style style)
{
    const char* marker = StyleMarker(style);
    Insert(piece, marker);
    PutMarkup(marker, std::strlen(marker), PieceKind::Markup);
}

void NotationTranslator::Gaiji(const Codes& note)
{
    const Words& w = W();
    char32_t c = 0;
    const long level = Find(note, w.level);
    if (level >= 0) {
        // "第3水準1-85-54": plane, row and cell after the word.
        int numbers[3] = {0, 0, 0};
        int count = 0;
        bool inNumber = false;
        // For 1-85-54 the digits fill 1, then 85, then 54, and each hyphen moves on to the next
        // number. Any other character after a number ends the reading, so 1-85 followed by a comma
        // leaves count at 2 and no lookup is made. Kanji numerals are not taken as digits here,
        // unlike in NumberBefore.
        for (std::size_t i = static_cast<std::size_t>(level) + w.level.size(); i < note.size() && count < 3; ++i) {
            const int d = note[i] < 0x80 || (note[i] >= 0x824F && note[i] <= 0x8258) ? Digit(note[i]) : -1;
            if (d >= 0) {
                numbers[count] = std::min(numbers[count] * 10 + d, 1000);
                inNumber = true;
            } else if (inNumber) {
                ++count;
                inNumber = false;
                if (note[i] != '-' && note[i] != One(w.wideMinus))
                    break;
            }
        }
        if (inNumber)
            ++count;
        if (count == 3)
            c = Jisx0213ToUnicode(numbers[0], numbers[1], numbers[2]);
    }
    // Tried only when the plane, row and cell gave no character. "U+5F45" is read digit by digit
    // up to 0x5F45. The loop stops once the value passes 0x10FFFF, which keeps a long row of
    // digits from overflowing, and a "U+" without a digit after it is skipped.
    for (std::size_t i = 0; c == 0 && i + 1 < note.size(); ++i) {
        // "U+5F45".
        if ((note[i] == 'U' || note[i] == One(w.wideU)) && (note[i + 1] == '+' || note[i + 1] == One(w.plus))) {
            char32_t value = 0;
            std::size_t j = i + 2;
            for (; j < note.size() && value <= 0x10FFFF; ++j) {
                Code d = note[j];
                if (d >= 0x824F && d <= 0x8258)
                    d = static_cast<Code>('0' + d - 0x824F);
                else if (d >= 0x8260 && d <= 0x8265)
                    d = static_cast<Code>('A' + d - 0x8260);
                int v = d >= '0' && d <= '9' ? d - '0' : d >= 'A' && d <= 'F' ? d - 'A' + 10 : d >= 'a' && d <= 'f' ? d - 'a' + 10 : -1;
                if (v < 0)
                    break;
                value = value * 16 + static_cast<char32_t>(v);
            }
            if (j > i + 2)
                c = value;
        }
    }
    const std::uint16_t code = c == 0 ? 0 : UnicodeToCp932(c);
    if (code == 0) {
        ++m_unshown;
        // The substitute goes through PutPlain like any character, so it holds a place in the line
        // and in m_pieces.
        PutPlain(static_cast<Code>(kGetaLead << 8 | kGetaTrail));
    } else {
        PutPlain(code);
    }
}

void NotationTranslator::Note(const Codes& note, bool atLineStart)
{
    const Words& w = W();
    if (StartsWith(note, w.quoteOpen)) {
        // 「X」に傍点, 「X」は大見出し, 「X」に「Y」のルビ: the last 」 before に or は.
        long close = -1;
        // Searching from the end lets X contain brackets of its own. In 「日本」に「にほん」のルビ the last 」
        // stands before の and is passed over, so X is 日本. A note shorter than two characters never
        // enters the loop.
        for (long i = static_cast<long>(note.size()) - 2; i > 0; --i)
            if (note[i] == One(w.quoteClose) && (note[i + 1] == One(w.ni) || note[i + 1] == One(w.ha))) {
                close = i;
                break;
            }
        if (close < 0)
            return;
        const Codes x(note.begin() + 1, note.begin() + close);
        const Codes rest(note.begin() + close + 1, note.end());
        // Handled before FindTail because a heading takes in the whole line, so X needn't match
        // the text written. 大見出し gives 1, and 中見出し or 小見出し gives 2.
        if (Contains(rest, w.heading)) {
            m_heading = Contains(rest, w.large) ? 1 : 2;
            return;
        }
        const long start = FindTail(x);
        if (start < 0)
            return;
        // In に「ほん」のルビ there are eight characters and rubyEnd is 5. The character at 4 is the
        // closing bracket, so the ruby is characters 2 and 3. An empty pair of brackets gives an
        // empty ruby, which PutRuby turns down.
        if (EndsWith(rest, w.ruby) && rest.size() > 1 && rest[1] == One(w.quoteOpen)) {
            const long rubyEnd = static_cast<long>(rest.size() - w.ruby.size());
            if (rubyEnd > 2 && rest[rubyEnd - 1] == One(w.quoteClose))
                PutRuby(static_cast<std::size_t>(start), Codes(rest.begin() + 2, rest.begin() + rubyEnd - 1));
        } else if (EndsWith(rest, w.bouten)) {
            // Only the end of the note is compared, so kinds such as 白ゴマ傍点 or 二重傍線 fall under the
            // general style.
            Wrap(static_cast<std::size_t>(start), styleEmphasis);
        } else if (EndsWith(rest, w.line)) {
            Wrap(static_cast<std::size_t>(start), styleUnderline);
        } else if (EndsWith(rest, w.bold)) {
            Wrap(static_cast<std::size_t>(start), styleBold);
        } else if (EndsWith(rest, w.italic)) {
            Wrap(static_cast<std::size_t>(start), styleItalic);
        }
        return;
    }
    const bool ends = EndsWith(note, w.end);
    const Codes body = ends ? Codes(note.begin(), note.end() - w.end.size()) : note;
    if (EndsWith(body, w.heading)) {
        if (!ends)
            m_heading = Contains(body, w.large) ? 1 : 2;
        return;
    }
    const std::pair<const Codes*, Style> styles[] = {
        {&w.bouten, styleEmphasis}, {&w.line, styleUnderline}, {&w.bold, styleBold}, {&w.italic, styleItalic}};
    // Must run before the ここで test below. ここで太字終わり ends in 太字 once 終わり is cut off, so it closes
    // the style here, and the later test is left with indentation and alignment. ここから太字 opens the
    // style here in the same way.
    for (const auto& [word, style] : styles)
        if (EndsWith(body, *word)) {
            ToggleStyle(style, !ends);
            return;
        }
    if (Contains(note, w.page) || Contains(note, w.leaf) || Contains(note, w.spread)) {
        m_pageBreak = 2;
        return;
    }
    if (Contains(note, w.column)) {
        // Taking the larger value keeps a column break from weakening a page break noted on the
        // same line.
        m_pageBreak = std::max(m_pageBreak, 1);
        return;
    }
    const bool block = StartsWith(note, w.from);
    if (StartsWith(note, w.here)) {
        // ここで字下げ終わり, ここで地付き終わり, ここで字上げ終わり.
        if (Contains(note, w.indent))
            m_blockIndent = Indent();
        else
            m_blockAlign = -1;
        return;
    }
    const long indentAt = Find(note, w.indent);
    if (indentAt >= 0) {
        Indent indent;
        // ２字下げ gives 2 for both values. ２字下げ、折り返して３字下げ keeps 2 for the first and finds 3 after the
        // wrap word for the rest. When the only indentation word stands after the wrap word, its
        // number belongs to the continuation lines alone and the first becomes 0.
        indent.first = indent.rest = NumberBefore(note, indentAt);
        const long wrapAt = Find(note, w.wrap);
        if (wrapAt >= 0) {
            const long second = Find(note, w.indent, static_cast<std::size_t>(wrapAt));
            if (second >= 0)
                indent.rest = NumberBefore(note, second);
            if (indentAt > wrapAt)
                indent.first = 0;  // ここから改行天付き、折り返してN字下げ
        }
        // A block indentation holds until its ここで note, while a single one holds for this line and
        // counts only before any text. Elsewhere in a line the note has no effect.
        if (block) {
            m_blockIndent = indent;
        } else if (atLineStart) {
            m_lineIndent = indent;
            m_lineIndented = true;
        }
        return;
    }
    // -1 means that no alignment was named, as 0 is a real value: 地付き sets the text against the
    // line's end, and 地から３字上げ leaves 3 characters free.
    int align = -1;
    if (Contains(note, w.flush))
        align = 0;
    const long raiseAt = Find(note, w.raise);
    if (raiseAt >= 0 && Contains(note, w.ground))
        align = NumberBefore(note, raiseAt);
    if (align >= 0) {
        if (block)
            m_blockAlign = align;
        else
            m_lineAlign = align;
    }
    // Any other note is dropped.
}

void NotationTranslator::EndLine(const std::string& lineEnd, bool hadNotes, std::string& out)
{
    // Styles still open are closed at the end of each line, and TranslateLine opens them again on
    // the next, so that every line stands alone. Closing in reverse order keeps the markers
    // nested.
    for (int style = styleCount - 1; style >= 0; --style)
        if (m_open[style]) {
            const char* marker = StyleMarker(style);
            m_line += marker;
        }
    // Collects the characters without ruby, style marks or escapes. It also tells whether the line
    // has text at all: a line holding only markup counts as empty.
    std::string plain;
    for (const Piece& piece : m_pieces)
        if (piece.kind == PieceKind::Plain)
            AppendCode(plain, piece.code);
    const bool empty = plain.empty();
    if (m_heading == 0 && !m_titleWritten && !empty && m_headerRows == 0)
        m_heading = 1;  // the text's first line is its title
    if (m_heading != 0 && !empty) {
        // A heading's title is its plain text; no markup, no indentation.
        std::size_t start = 0;
        while (start < plain.size() && (plain[start] == ' ' || plain.compare(start, 2, "\x81\x40") == 0))
            start += plain[start] == ' ' ? 1 : 2;
        std::string title = plain.substr(start);
        // A heading of nothing but spaces writes no line and leaves m_titleWritten as it was, so
        // the next line with text can still become the title.
        if (!title.empty()) {
            const Code first = ToCodes(reinterpret_cast<const Byte*>(title.data()), title.size())[0];
            // The title is built without escape markers, so a first character that would start
            // markup is pushed off the line's start by a full-width space instead.
            if (IsLineStartMarker(first) || title.compare(0, 6, "Title:") == 0)  // untranslated: the contents file marker
                title.insert(0, "\x81\x40");
            // The underline must be a line of its own even at the text's end.
            out += title + (lineEnd.empty() ? std::string("\r\n") : lineEnd) +
                   std::string(title.size(), m_heading == 1 ? '=' : '-') + lineEnd;
            m_titleWritten = true;
        }
    } else if (!(empty && hadNotes)) {
        // What a line says of itself goes before the block's setting, and alignment goes before
        // indentation. Only one marker is written, even when both are in force.
        const int align = m_lineAlign >= 0 ? m_lineAlign : m_blockAlign;
        const Indent indent = m_lineIndented ? m_lineIndent : m_blockIndent;
        if (!empty && align >= 0) {
            const char marker[] = {static_cast<char>(kLineMarker), static_cast<char>(kAlignEndKind),
                                   static_cast<char>(kCountBase + align), static_cast<char>(kCountBase)};
            out.append(marker, sizeof marker);
        } else if (!empty && (indent.first > 0 || indent.rest > 0)) {
            const char marker[] = {static_cast<char>(kLineMarker), static_cast<char>(kIndentKind),
                                   static_cast<char>(kCountBase + indent.first),
                                   static_cast<char>(kCountBase + indent.rest)};
            out.append(marker, sizeof marker);
        }
        out += m_line;
        out += lineEnd;
    }
    // Runs even when the line itself wrote nothing, so a page break note alone on its line still
    // leaves its two blank lines.
    for (int i = 0; i < m_pageBreak; ++i)
        out += lineEnd.empty() ? "\r\n" : lineEnd;
    Reset();
}

void NotationTranslator::TranslateLine(const Byte* bytes, std::size_t length, const std::string& lineEnd,
                                       std::string& out)
{
    const Words& w = W();
    ++m_lineNumber;
    Reset();
    const Codes in = ToCodes(bytes, length);
    // The header block explains the symbols and shows them as written.
    if (IsHyphenRow(in) && m_headerRows < 2 && m_lineNumber < 80) {
        // The first row opens the header block and the second closes it. Setting the title flag
        // keeps the rows and the explanation from being underlined as the text's title.
        ++m_headerRows;
        m_titleWritten = true;
    }
    // The limit of 200 lines ends the block when no closing row was counted, so that the rest of
    // the text is translated after all. Other hyphen rows also go through PutPlain, which escapes
    // the first hyphen and so keeps the row from being read as a heading's underline.
    if ((m_headerRows == 1 && m_lineNumber < 200) || IsHyphenRow(in)) {
        for (Code c : in)
            PutPlain(c);
        EndLine(lineEnd, false, out);
        return;
    }
    for (int style = 0; style < styleCount; ++style)
        if (m_open[style])
            PutMarkup(StyleMarker(style), std::strlen(StyleMarker(style)), PieceKind::Markup);
    bool hadNotes = false;
    for (std::size_t i = 0; i < in.size();) {
        const Code c = in[i];
        const bool noteHere = i + 1 < in.size() && c == One(w.noteOpen) && in[i + 1] == One(w.sharp);
        const bool gaiji = c == One(w.mark) && i + 2 < in.size() && in[i + 1] == One(w.noteOpen) &&
                           in[i + 2] == One(w.sharp);
        if (noteHere || gaiji) {
            // The note ends at its matching "］"; notes may hold brackets.
            const std::size_t open = gaiji ? i + 1 : i;
            // In ［＃「［Ａ］」に傍点］ the depth goes 1, 2, 1, 0, so the inner bracket doesn't end the note.
            // If it never returns to 0, the note is not closed on this line, and its characters
            // are shown as written.
            int depth = 0;
            std::size_t close = open;
            for (; close < in.size(); ++close) {
                if (in[close] == One(w.noteOpen))
                    ++depth;
                else if (in[close] == One(w.noteClose) && --depth == 0)
                    break;
            }
            if (close < in.size()) {
                const Codes note(in.begin() + static_cast<long>(open) + 2, in.begin() + static_cast<long>(close));
                // Full-width spaces and markup don't count as text, so an indentation note after
                // them still applies to the line.
                bool atLineStart = true;
                for (const Piece& piece : m_pieces)
                    if (piece.kind == PieceKind::Plain && piece.code != One(w.wideSpace))
                        atLineStart = false;
                if (gaiji)
                    Gaiji(note);
                else
                    Note(note, atLineStart);
                hadNotes = true;
                i = close + 1;
                continue;
            }
        }
        if (c == One(w.bar)) {
            // Shown as written unless a ruby follows on the line.
            m_barPiece = static_cast<long>(m_pieces.size());
            PutPlain(c);
            ++i;
            continue;
        }
        if (c == One(w.rubyOpen)) {
            std::size_t close = i + 1;
            while (close < in.size() && in[close] != One(w.rubyClose))
                ++close;
            const long base = close < in.size() ? RubyBaseStart() : -1;
            if (base >= 0 && close > i + 1) {
                const std::size_t before = m_pieces.size();
                PutRuby(static_cast<std::size_t>(base), Codes(in.begin() + static_cast<long>(i) + 1,
                                                              in.begin() + static_cast<long>(close)));
                // When PutRuby declined, or when there was no base, no closing 》 or no text
                // between the brackets, the 《 falls through to PutPlain and the ruby is shown as
                // written.
                if (m_pieces.size() != before) {
                    i = close + 1;
                    continue;
                }
            }
        }
        PutPlain(c);
        ++i;
    }
    EndLine(lineEnd, hadNotes, out);
}

}  // namespace orvex
