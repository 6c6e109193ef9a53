#include "document/NotationTranslator.h"

#include "document/InternalMarkup.h"
#include "document/GaijiCode.h"
#include "document/NotationScan.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <glib.h>

namespace orvex {

namespace {

using Code = char32_t;
using Codes = std::vector<Code>;

// A byte that starts no whole UTF-8 sequence reads as a code of its own,
// above every character, and is written back as that byte.
constexpr Code kRawByte = 0x110000;

// The character at `p` (before `end`) and its length.
Code CodeAt(const Byte* p, const Byte* end, int& length)
{
    const Code c = Utf8CharAt(p, end, length);
    return length == 1 && c >= 0x80 ? kRawByte + c : c;
}

Codes ToCodes(const Byte* p, std::size_t n)
{
    Codes codes;
    codes.reserve(n);
    for (std::size_t i = 0; i < n;) {
        int length = 1;
        codes.push_back(CodeAt(p + i, p + n, length));
        i += static_cast<std::size_t>(length);
    }
    return codes;
}

Codes FromUtf8(const char* utf8)
{
    return ToCodes(reinterpret_cast<const Byte*>(utf8), std::strlen(utf8));
}

void AppendCode(std::string& out, Code code)
{
    if (code >= kRawByte)
        out += static_cast<char>(code - kRawByte);
    else
        AppendUtf8(out, code);
}

// The words of the notation, made once.
struct Words {
    Codes bar = FromUtf8("｜"), rubyOpen = FromUtf8("《"), rubyClose = FromUtf8("》");
    Codes noteOpen = FromUtf8("［"), sharp = FromUtf8("＃"), noteClose = FromUtf8("］");
    Codes quoteOpen = FromUtf8("「"), quoteClose = FromUtf8("」"), mark = FromUtf8("※");
    Codes ni = FromUtf8("に"), ha = FromUtf8("は"), no = FromUtf8("の"), comma = FromUtf8("、");
    Codes bouten = FromUtf8("傍点"), line = FromUtf8("線"), bold = FromUtf8("太字"), italic = FromUtf8("斜体");
    Codes upright = FromUtf8("縦中横");
    Codes heading = FromUtf8("見出し"), large = FromUtf8("大"), small = FromUtf8("小");
    Codes runIn = FromUtf8("同行"), window = FromUtf8("窓");
    Codes end = FromUtf8("終わり"), ruby = FromUtf8("のルビ"), gloss = FromUtf8("の注記"), leftOf = FromUtf8("の左");
    Codes warichu = FromUtf8("割り注");
    Codes indent = FromUtf8("字下げ"), from = FromUtf8("ここから"), here = FromUtf8("ここで");
    Codes wrap = FromUtf8("折り返して"), flush = FromUtf8("地付き"), ground = FromUtf8("地から"),
          raise = FromUtf8("字上げ");
    Codes page = FromUtf8("改ページ"), leaf = FromUtf8("改丁"), column = FromUtf8("改段"),
          spread = FromUtf8("改見開き");
    Codes level = FromUtf8("水準"), plus = FromUtf8("＋"), wideMinus = FromUtf8("－"), wideU = FromUtf8("Ｕ");
    Codes header = FromUtf8("【テキスト中に現れる記号について】");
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

Code One(const Codes& c)
{
    return c.empty() ? 0 : c[0];
}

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
    if (c >= 0xFF10 && c <= 0xFF19)
        return static_cast<int>(c - 0xFF10);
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

// The classes of characters a ruby base without ｜ is a run of.
enum class CharClass { Other, Kanji, Katakana, Latin, Digit, Greek, Cyrillic };

CharClass ClassOf(Code c)
{
    if (c == 0x3005 || c == 0x3006 || c == 0x3007 || c == 0x30F6)  // 々 〆 〇 ヶ
        return CharClass::Kanji;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x20000 && c <= 0x3FFFF))
        return CharClass::Kanji;
    if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FC)  // katakana and the long vowel mark
        return CharClass::Katakana;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xFF21 && c <= 0xFF3A) ||
        (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7))
        return CharClass::Latin;
    if ((c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19))
        return CharClass::Digit;
    if (c >= 0x391 && c <= 0x3C9)
        return CharClass::Greek;
    if (c >= 0x400 && c <= 0x45F)
        return CharClass::Cyrillic;
    return CharClass::Other;
}

// Characters setext reads as markup anywhere in a line.
bool IsInlineMarker(Code c)
{
    switch (c) {
    case '*':
    case '~':
    case '_':
    case '`':
    case '$':
    case U'▽':
    case U'▼':
    case U'◆':
    case U'【':
    case U'】':
    case U'￣':
    case U'＿':
        return true;
    default:
        return false;
    }
}

// Characters that start line-level markup when they begin a line.
bool IsLineStartMarker(Code c)
{
    return c == '>' || c == '.' || c == '-' || c == '=' || c == U'▲' || c == U'△' || c == U'※';
}

const char kEmphasisMark[] = "￣";
const char kRubyBase[] = "◆";
const char kRubyOpen[] = "【";
const char kRubyClose[] = "】";
constexpr std::size_t kMarkLength = 3;  // bytes of each of these, and of ｜ 《 》 ［ ＃ ］ ※
const char kWideSpace[] = "\xE3\x80\x80";

// Where the three-byte `mark` first stands in data[from, to), or `to`. Reads
// only up to the hit: memmem may look at the whole range first (it does
// under AddressSanitizer), which makes repeated searches of a long line
// quadratic.
std::size_t FindMark(const Byte* data, std::size_t from, std::size_t to, const char* mark)
{
    const Byte last = static_cast<Byte>(mark[2]);
    for (std::size_t at = from + 2; at < to;) {
        const void* hit = std::memchr(data + at, last, to - at);
        if (!hit)
            break;
        const std::size_t p = static_cast<std::size_t>(static_cast<const Byte*>(hit) - data);
        if (data[p - 2] == static_cast<Byte>(mark[0]) && data[p - 1] == static_cast<Byte>(mark[1]))
            return p - 2;
        at = p + 1;
    }
    return to;
}

std::string InlineMarker(Byte kind, int value)
{
    return {static_cast<char>(kInlineMarker), static_cast<char>(kind), static_cast<char>(kCountBase + value)};
}

// The emphasis shape a note names, as the value of its marker (the
// shape's number plus one); 0 for the plain 傍点, drawn by the setext marker.
int DotsValue(const Codes& note)
{
    static const std::pair<const char*, int> kShapes[] = {{"白ゴマ傍点", 2}, {"白丸傍点", 4},   {"二重丸傍点", 7},
                                                          {"丸傍点", 3},     {"黒三角傍点", 5}, {"白三角傍点", 6},
                                                          {"蛇の目傍点", 8}, {"ばつ傍点", 9}};
    for (const auto& [word, value] : kShapes)
        if (EndsWith(note, FromUtf8(word)))
            return value;
    return 0;
}

// The side line a note names, as the value of its marker (plus 8 on the
// left); 0 when it names none.
int SideLineValue(const Codes& note)
{
    static const std::pair<const char*, int> kLines[] = {
        {"二重傍線", 2}, {"鎖線", 3}, {"破線", 4}, {"波線", 5}, {"線", 1}};
    for (const auto& [word, value] : kLines)
        if (EndsWith(note, FromUtf8(word)))
            return value + (Contains(note, FromUtf8("左に")) ? 8 : 0);
    return 0;
}

// A kanbun note: return marks (一 二 三 四 上 中 下 甲 乙 丙 丁 天 地 人 レ,
// alone or as 一レ) or reading kana in （）. The text drawn for it, or empty.
Codes KanbunText(const Codes& note)
{
    static const Codes marks = FromUtf8("一二三四上中下甲乙丙丁天地人レ");
    static const Codes open = FromUtf8("（"), close = FromUtf8("）");
    if (note.size() > 2 && note.front() == One(open) && note.back() == One(close)) {
        Codes kana(note.begin() + 1, note.end() - 1);
        for (Code c : kana)
            if (!((c >= 0x3041 && c <= 0x309F) || (c >= 0x30A1 && c <= 0x30FF)))
                return {};
        return kana;
    }
    if (note.empty() || note.size() > 2)
        return {};
    for (Code c : note)
        if (std::find(marks.begin(), marks.end(), c) == marks.end())
            return {};
    return note;
}

}  // namespace

bool LooksLikeNotation(const Byte* data, std::size_t size)
{
    // Every mark of the notation is a character of three bytes: a sample of
    // ASCII alone holds none.
    const std::size_t sample = std::min<std::size_t>(size, 0x10000);
    if (std::none_of(data, data + sample, [](Byte b) { return b >= 0x80; }))
        return false;
    const Codes text = ToCodes(data, sample);
    const Words& w = W();
    if (Contains(text, w.header))
        return true;
    int notes = 0, rubies = 0;
    // The 》 after a 《 on its line, found once for all the 《 before it.
    std::size_t searchedTo = 0;
    bool closed = false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == One(w.noteOpen) && text[i + 1] == One(w.sharp)) {
            ++notes;
        } else if (text[i] == One(w.rubyOpen)) {
            if (i >= searchedTo) {
                std::size_t j = i + 1;
                while (j < text.size() && text[j] != '\n' && text[j] != '\r' && text[j] != One(w.rubyClose))
                    ++j;
                closed = j < text.size() && text[j] == One(w.rubyClose);
                searchedTo = j;
            }
            if (closed)
                ++rubies;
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

void NotationTranslator::Reset()
{
    m_line.clear();
    m_marks.clear();
    m_markBytes = 0;
    m_bar = npos;
    m_lastEscape = npos;
    m_baseFloor = 0;
    m_nonSpace = false;
    m_gaiji = m_gaijiEnd = npos;
    m_rubyEmptyFrom = npos;
    m_heading = 0;
    m_runInStart = npos;
    m_warichuStart = npos;
    m_lineIndent = Indent();
    m_lineIndented = false;
    m_lineAlign = -1;
    m_pageBreak = 0;
    m_closeFrom = m_close = npos;
    m_accentFrom = m_accentClose = npos;
    m_rubyFrom = m_rubyLastKept = m_rubyLastClose = npos;
    m_notesTo = 0;
    m_noteOpens.clear();
    m_noteCloses.clear();
    m_noteStack.clear();
    m_noteLookup = 0;
}

void NotationTranslator::PutMark(const char* bytes, std::size_t length, MarkKind kind)
{
    m_marks.push_back({m_line.size(), length, kind});
    m_markBytes += length;
    m_line.append(bytes, length);
}

void NotationTranslator::PutPlain(Code code)
{
    if (code < 0x20 && code != '\t')
        return;  // control bytes, the internal markers among them, show nothing
    const bool lineStart = m_line.empty();
    const bool textStart = m_lineNumber == 1 && lineStart;
    if (IsInlineMarker(code) || (lineStart && IsLineStartMarker(code)) || (textStart && code == 'T')) {
        const char escape = static_cast<char>(kEscapeMarker);
        m_lastEscape = m_line.size();
        PutMark(&escape, 1, MarkKind::Escape);
    }
    if (code != 0x3000)
        m_nonSpace = true;
    AppendCode(m_line, code);
}

void NotationTranslator::PutSpan(const Byte* bytes, std::size_t length)
{
    // Whole characters, none of them markup or a control byte.
    if (length == 0)
        return;
    if (!m_nonSpace) {
        std::size_t i = 0;
        while (i + 2 < length && std::memcmp(bytes + i, kWideSpace, 3) == 0)
            i += 3;
        if (i < length)
            m_nonSpace = true;
    }
    m_line.append(reinterpret_cast<const char*>(bytes), length);
}

void NotationTranslator::Insert(std::size_t at, const char* bytes, std::size_t length, MarkKind kind)
{
    m_line.insert(at, bytes, length);
    std::size_t index = m_marks.size();
    while (index > 0 && m_marks[index - 1].at >= at) {
        --index;
        m_marks[index].at += length;
    }
    m_marks.insert(m_marks.begin() + static_cast<long>(index), Mark{at, length, kind});
    m_markBytes += length;
    if (m_bar != npos && m_bar >= at)
        m_bar += length;
    if (m_lastEscape != npos && m_lastEscape >= at)
        m_lastEscape += length;
    if (m_baseFloor >= at)
        m_baseFloor += length;
    if (m_runInStart != npos && m_runInStart > at)  // what is put at its start is the heading's
        m_runInStart += length;
    if (m_warichuStart != npos && m_warichuStart > at)
        m_warichuStart += length;
    if (m_gaiji != npos && m_gaiji >= at) {
        m_gaiji += length;
        m_gaijiEnd += length;
    }
}

std::size_t NotationTranslator::MarkEndBefore(std::size_t mark) const
{
    return mark == 0 ? 0 : m_marks[mark - 1].at + m_marks[mark - 1].length;
}

std::size_t NotationTranslator::CharacterBefore(std::size_t end, std::size_t floor) const
{
    const Byte* base = reinterpret_cast<const Byte*>(m_line.data());
    return static_cast<std::size_t>(Utf8CharPrev(base + floor, base + end) - base);
}

NotationTranslator::Code NotationTranslator::CodeAt(std::size_t at, std::size_t end) const
{
    const Byte* base = reinterpret_cast<const Byte*>(m_line.data());
    int length = 1;
    return orvex::CodeAt(base + at, base + end, length);
}

std::size_t NotationTranslator::FindTail(const Codes& x)
{
    // Ruby marks passed in a row before giving up: more than any text
    // stacks on one base, and a bound on the work of each note.
    constexpr int kMostRubyMarks = 16;
    if (x.empty())
        return npos;
    std::size_t end = m_line.size();
    std::size_t mark = m_marks.size();
    std::size_t left = x.size();
    int passed = 0;
    while (left > 0) {
        if (mark > 0 && MarkEndBefore(mark) == end) {
            const Mark& m = m_marks[mark - 1];
            if (m.kind != MarkKind::RubyText && m.kind != MarkKind::RubyOpen)
                return npos;
            if (++passed > kMostRubyMarks)
                return npos;
            end = m.at;
            --mark;
            continue;
        }
        if (end == 0)
            return npos;
        const std::size_t start = CharacterBefore(end, MarkEndBefore(mark));
        if (CodeAt(start, end) != x[left - 1])
            return npos;
        --left;
        passed = 0;
        end = start;
        if (mark > 0 && m_marks[mark - 1].kind == MarkKind::Escape && MarkEndBefore(mark) == end) {
            end = m_marks[mark - 1].at;
            --mark;
        }
    }
    if (mark > 0 && m_marks[mark - 1].kind == MarkKind::RubyOpen && MarkEndBefore(mark) == end)
        return m_marks[mark - 1].at;
    return end;
}

std::size_t NotationTranslator::RubyBaseStart()
{
    if (m_bar != npos)
        return m_bar + kMarkLength < m_line.size() ? m_bar + kMarkLength : npos;
    const std::size_t floor = std::max(MarkEndBefore(m_marks.size()), m_baseFloor);
    if (m_gaiji != npos && m_gaiji >= floor && m_gaijiEnd == m_line.size()) {
        // A gaiji just before 《 is the base, with the kanji before it when it
        // is a kanji itself (described as 「…」), as a run of kanji is.
        std::size_t start = m_gaiji;
        while (m_gaijiKanji && start > floor) {
            const std::size_t before = CharacterBefore(start, floor);
            if (ClassOf(CodeAt(before, start)) != CharClass::Kanji)
                break;
            start = before;
        }
        m_baseFloor = m_line.size();
        return start;
    }
    if (m_line.size() <= floor) {
        m_baseFloor = m_line.size();
        return npos;
    }
    std::size_t start = CharacterBefore(m_line.size(), floor);
    const CharClass kind = ClassOf(CodeAt(start, m_line.size()));
    if (kind == CharClass::Other) {
        m_baseFloor = m_line.size();
        return npos;
    }
    while (start > floor) {
        const std::size_t before = CharacterBefore(start, floor);
        if (ClassOf(CodeAt(before, start)) != kind)
            break;
        start = before;
    }
    // A later base is a later run, or this one grown.
    m_baseFloor = start;
    // A character's escape is part of it ("T" at the text's start).
    if (!m_marks.empty() && m_marks.back().kind == MarkKind::Escape && MarkEndBefore(m_marks.size()) == start)
        return m_marks.back().at;
    return start;
}

bool NotationTranslator::PutRuby(std::size_t base, const std::string& ruby, RubyPlace place)
{
    // The base and ruby are read by the scanner up to "【" and "】" with no
    // markup in them: escape markers there would show, so such a base
    // or ruby keeps its characters without the ruby.
    if ((m_lastEscape != npos && m_lastEscape >= base) || ruby.empty() || ruby.find(kRubyClose) != std::string::npos)
        return false;
    // A base that holds a ruby already keeps that one alone.
    for (auto m = m_marks.rbegin(); m != m_marks.rend() && m->at >= base; ++m)
        if (m->kind == MarkKind::RubyOpen || m->kind == MarkKind::RubyText)
            return false;
    const bool bar = m_bar != npos && m_bar + kMarkLength == base;
    const std::size_t open = bar ? m_bar : base;
    if (bar) {
        // The "｜" becomes the "◆": both are three bytes.
        m_line.replace(m_bar, kMarkLength, kRubyBase);
        std::size_t index = m_marks.size();
        while (index > 0 && m_marks[index - 1].at > m_bar)
            --index;
        m_marks.insert(m_marks.begin() + static_cast<long>(index), Mark{m_bar, kMarkLength, MarkKind::RubyOpen});
        m_markBytes += kMarkLength;
    } else {
        Insert(base, kRubyBase, kMarkLength, MarkKind::RubyOpen);
    }
    if (place != RubyPlace::Over) {
        // The placement marker goes before the "◆".
        const std::string marker = InlineMarker(place == RubyPlace::Kanbun ? kKanbunKind : kOtherSideRubyKind, 0);
        Insert(open, marker.data(), marker.size(), MarkKind::RubyOpen);
    }
    m_bar = npos;
    m_gaiji = npos;
    m_marks.push_back({m_line.size(), ruby.size() + 2 * kMarkLength, MarkKind::RubyText});
    m_markBytes += ruby.size() + 2 * kMarkLength;
    m_line += kRubyOpen;
    m_line += ruby;
    m_line += kRubyClose;
    return true;
}

bool NotationTranslator::PutSecondRuby(std::size_t base, const std::string& ruby, RubyPlace place)
{
    // The marks from `base` on: its "◆" and the ruby's text, ending the line.
    std::size_t index = m_marks.size();
    while (index > 0 && m_marks[index - 1].at >= base)
        --index;
    if (m_marks.size() - index != 2 || m_marks[index].at != base || m_marks[index].kind != MarkKind::RubyOpen ||
        m_marks.back().kind != MarkKind::RubyText || m_marks.back().at + m_marks.back().length != m_line.size())
        return false;
    // A placement marker before the "◆" says where the first one stands.
    const Mark* placement = index > 0 ? &m_marks[index - 1] : nullptr;
    if (placement &&
        (placement->kind != MarkKind::RubyOpen || placement->at + placement->length != base ||
         m_line[placement->at] != static_cast<char>(kInlineMarker)))
        placement = nullptr;
    const bool firstOver = placement == nullptr;
    if ((placement && m_line[placement->at + 1] != static_cast<char>(kOtherSideRubyKind)) ||
        place == RubyPlace::Kanbun || firstOver == (place == RubyPlace::Over) || ruby.empty() ||
        ruby.find(kRubyClose) != std::string::npos)
        return true;  // the same side twice, or a mark that takes no second text: the first is kept
    const Mark text = m_marks.back();
    const std::string first = m_line.substr(text.at + kMarkLength, text.length - 2 * kMarkLength);
    m_line.resize(text.at);
    m_marks.pop_back();
    m_markBytes -= text.length;
    if (placement) {
        m_line[placement->at + 1] = static_cast<char>(kBothSidesRubyKind);
    } else {
        const std::string marker = InlineMarker(kBothSidesRubyKind, 0);
        Insert(base, marker.data(), marker.size(), MarkKind::RubyOpen);
    }
    const std::string both = std::string(kRubyOpen) + (firstOver ? first : ruby) +
        static_cast<char>(kRubySidesSeparator) + (firstOver ? ruby : first) + kRubyClose;
    m_marks.push_back({m_line.size(), both.size(), MarkKind::RubyText});
    m_markBytes += both.size();
    m_line += both;
    return true;
}

void NotationTranslator::PutKanbun(const Codes& text)
{
    std::string mark;
    for (const Code c : text)
        AppendCode(mark, c);
    // Its base is the character just put, when nothing but text stands
    // between it and the mark; otherwise (after a ruby, an escaped
    // character or at the line's start) it stands on no base.
    const std::size_t floor = MarkEndBefore(m_marks.size());
    if (m_line.size() > floor) {
        const std::size_t base = CharacterBefore(m_line.size(), floor);
        const bool escaped = !m_marks.empty() && m_marks.back().kind == MarkKind::Escape && floor == base;
        if (!escaped && PutRuby(base, mark, RubyPlace::Kanbun))
            return;
    }
    const std::string open = InlineMarker(kKanbunKind, 0) + kRubyBase;
    PutMark(open.data(), open.size(), MarkKind::RubyOpen);
    const std::string ruby = std::string(kRubyOpen) + mark + kRubyClose;
    PutMark(ruby.data(), ruby.size(), MarkKind::RubyText);
}

bool NotationTranslator::PutWarichu(std::size_t start)
{
    // Set as ruby texts on no base, which hold no markup and no "】": a
    // style that changes inside keeps the text as it is.
    for (const Mark& m : m_marks)
        if (m.at >= start && m.kind == MarkKind::Markup)
            return false;
    const std::string text = PlainText(start, m_line.size());
    if (text.empty() || text.find(kRubyClose) != std::string::npos)
        return false;
    m_line.resize(start);
    while (!m_marks.empty() && m_marks.back().at >= start) {
        m_markBytes -= m_marks.back().length;
        m_marks.pop_back();
    }
    if (m_bar != npos && m_bar >= start)
        m_bar = npos;
    if (m_lastEscape != npos && m_lastEscape >= start)
        m_lastEscape = npos;
    m_gaiji = m_gaijiEnd = npos;
    // Pieces of a few characters, so that a long one breaks across lines
    // between them.
    constexpr int kPieceChars = 12;
    const Byte* t = reinterpret_cast<const Byte*>(text.data());
    const std::string open = InlineMarker(kWarichuKind, 0) + kRubyBase;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = from;
        for (int n = 0; n < kPieceChars && to < text.size(); ++n)
            to += static_cast<std::size_t>(Utf8CharLength(t + to, t + text.size()));
        PutMark(open.data(), open.size(), MarkKind::RubyOpen);
        const std::string piece = std::string(kRubyOpen) + text.substr(from, to - from) + kRubyClose;
        PutMark(piece.data(), piece.size(), MarkKind::RubyText);
        m_markBytes -= to - from;  // the text is the line's own: a line of warichu alone is not empty
        from = to;
    }
    m_baseFloor = m_line.size();
    m_nonSpace = true;
    return true;
}

std::string NotationTranslator::StyleMarker(Style style, bool open) const
{
    switch (style) {
    case Style::Emphasis:
        return kEmphasisMark;
    case Style::Bold:
        return "**";
    case Style::Italic:
        return "~";
    case Style::Dots:
        return InlineMarker(kDotsKind, open ? m_styleValue[style] : 0);
    case Style::Upright:
        return InlineMarker(kUprightKind, open ? 1 : 0);
    default:
        return InlineMarker(kSideLineKind, open ? m_styleValue[style] : 0);
    }
}

void NotationTranslator::PutStyleMarker(Style style, bool open)
{
    const std::string marker = StyleMarker(style, open);
    if (marker[0] == static_cast<char>(kInlineMarker))
        m_lastEscape = m_line.size();  // no ruby base reaches over it
    PutMark(marker.data(), marker.size(), MarkKind::Markup);
}

void NotationTranslator::ToggleStyle(Style style, bool on, int value)
{
    if (m_open[style] == on && (!on || m_styleValue[style] == value))
        return;
    m_open[style] = on;
    m_styleValue[style] = on ? value : 0;
    PutStyleMarker(style, on);
}

void NotationTranslator::Wrap(std::size_t at, Style style, int value)
{
    // The span's own marker, then back to what a block around it has.
    const int outer = m_styleValue[style];
    m_styleValue[style] = value;
    const std::string open = StyleMarker(style, true);
    m_styleValue[style] = outer;
    const bool valued = open[0] == static_cast<char>(kInlineMarker);
    const std::string close = StyleMarker(style, valued && m_open[style]);
    Insert(at, open.data(), open.size(), MarkKind::Markup);
    if (valued)
        m_lastEscape = m_line.size();  // no ruby base reaches over either marker
    PutMark(close.data(), close.size(), MarkKind::Markup);
}

void NotationTranslator::Gaiji(std::string_view note)
{
    const std::string c = GaijiCharacter(note);
    const std::size_t at = m_line.size();
    if (c.empty()) {
        ++m_unshown;
        PutPlain(0x3013);  // the geta mark
    } else {
        // Written as text: a gaiji names no markup.
        m_nonSpace = true;
        m_line += c;
    }
    m_gaiji = at;
    m_gaijiEnd = m_line.size();
    m_gaijiKanji = note.starts_with("「");
}

std::string NotationTranslator::RubyText(std::size_t from, std::size_t to)
{
    // Gaiji notes inside become their characters; other notes are hidden,
    // and control bytes drop.
    std::string ruby;
    for (std::size_t p = from; p < to;) {
        const bool gaiji = to - p > 9 && std::memcmp(m_in + p, "※［＃", 9) == 0;
        if (gaiji || (to - p > 6 && std::memcmp(m_in + p, "［＃", 6) == 0)) {
            const std::size_t open = gaiji ? p + kMarkLength : p;
            const std::size_t end = FindMark(m_in, open, to, "］");
            if (end < to) {
                if (gaiji) {
                    const std::string c = GaijiCharacter(
                        std::string_view(reinterpret_cast<const char*>(m_in + open + 6), end - open - 6));
                    if (c.empty()) {
                        ++m_unshown;
                        ruby += "\xE3\x80\x93";
                    } else {
                        ruby += c;
                    }
                }
                p = end + kMarkLength;
                continue;
            }
        }
        if (m_in[p] >= 0x20 || m_in[p] == '\t')
            ruby += static_cast<char>(m_in[p]);
        ++p;
    }
    return ruby;
}

void NotationTranslator::Note(const Codes& note, bool atLineStart)
{
    const Words& w = W();
    if (StartsWith(note, w.quoteOpen)) {
        // 「X」に傍点, 「X」は大見出し, 「X」に「Y」のルビ, 「X」の左に「Y」のルビ:
        // the last 」 before に, は or の左に.
        long close = -1;
        for (long i = static_cast<long>(note.size()) - 2; i > 0; --i)
            if (note[i] == One(w.quoteClose) &&
                (note[i + 1] == One(w.ni) || note[i + 1] == One(w.ha) ||
                 std::equal(
                     w.leftOf.begin(), w.leftOf.end(), note.begin() + i + 1,
                     note.begin() +
                         std::min<long>(i + 1 + static_cast<long>(w.leftOf.size()), static_cast<long>(note.size()))))) {
                close = i;
                break;
            }
        if (close < 0)
            return;
        const Codes x(note.begin() + 1, note.begin() + close);
        Codes rest(note.begin() + close + 1, note.end());
        // On the left: "の左" goes, and the rest reads as on the right.
        const bool left = StartsWith(rest, w.leftOf);
        if (left)
            rest.erase(rest.begin(), rest.begin() + 2);
        if (Contains(rest, w.heading)) {
            const int level = Contains(rest, w.large) ? 1 : 2;
            if (Contains(rest, w.runIn) || Contains(rest, w.window)) {
                // Its title is X alone; the rest of the line is its body.
                const std::size_t start = FindTail(x);
                if (start != npos)
                    CutRunInHeading(start, level, Contains(rest, w.window));
            } else {
                m_heading = level;
            }
            return;
        }
        const std::size_t start = FindTail(x);
        if (start == npos)
            return;
        const bool gloss = EndsWith(rest, w.gloss);
        if ((EndsWith(rest, w.ruby) || gloss) && rest.size() > 1 && rest[1] == One(w.quoteOpen)) {
            // A ruby on the left and a gloss (注記) go on the other side.
            const long rubyEnd = static_cast<long>(rest.size() - w.ruby.size());
            if (rubyEnd > 2 && rest[rubyEnd - 1] == One(w.quoteClose)) {
                std::string ruby;
                for (auto c = rest.begin() + 2; c != rest.begin() + rubyEnd - 1; ++c)
                    if (*c >= 0x20 || *c == '\t')
                        AppendCode(ruby, *c);
                m_gaiji = npos;
                const RubyPlace place = left || gloss ? RubyPlace::OtherSide : RubyPlace::Over;
                if (!PutSecondRuby(start, ruby, place))
                    PutRuby(start, ruby, place);
            }
        } else if (EndsWith(rest, w.bouten)) {
            if (const int shape = DotsValue(rest))
                Wrap(start, Style::Dots, shape);
            else
                Wrap(start, Style::Emphasis);
        } else if (const int line = SideLineValue(rest)) {
            Wrap(start, Style::SideLine, line + (left ? 8 : 0));
        } else if (EndsWith(rest, w.bold)) {
            Wrap(start, Style::Bold);
        } else if (EndsWith(rest, w.italic)) {
            Wrap(start, Style::Italic);
        } else if (EndsWith(rest, w.upright)) {
            Wrap(start, Style::Upright);
        }
        return;
    }
    const bool ends = EndsWith(note, w.end);
    const Codes body = ends ? Codes(note.begin(), note.end() - w.end.size()) : note;
    if (EndsWith(body, w.heading)) {
        const int level = Contains(body, w.large) ? 1 : 2;
        if (StartsWith(body, w.from)) {
            // ここから中見出し: the lines up to ここで…終わり are one heading.
            if (m_out)
                FlushHeading(*m_out);
            m_blockHeading = level;
            m_blockWindow = Contains(body, w.window);
            m_blockHeadingEnds = false;
        } else if (StartsWith(body, w.here)) {
            m_blockHeadingEnds = true;  // the text before it on its line is the heading's too
        } else if (Contains(body, w.runIn) || Contains(body, w.window)) {
            if (!ends) {
                m_runInStart = m_line.size();
                m_baseFloor = m_line.size();
            } else if (m_runInStart != npos) {
                CutRunInHeading(m_runInStart, level, Contains(body, w.window));
                m_runInStart = npos;
            }
        } else if (!ends) {
            m_heading = level;
        }
        return;
    }
    if (EndsWith(body, w.bouten)) {
        // ［＃丸傍点］…［＃丸傍点終わり］; ends close whatever shape is open.
        const int shape = DotsValue(body);
        if (ends) {
            ToggleStyle(Style::Dots, false);
            ToggleStyle(Style::Emphasis, false);
        } else {
            ToggleStyle(shape ? Style::Dots : Style::Emphasis, true, shape);
        }
        return;
    }
    if (const int line = SideLineValue(body)) {
        ToggleStyle(Style::SideLine, !ends, line);
        return;
    }
    const std::pair<const Codes*, Style> styles[] = {
        {&w.bold, Style::Bold}, {&w.italic, Style::Italic}, {&w.upright, Style::Upright}};
    for (const auto& [word, style] : styles)
        if (EndsWith(body, *word)) {
            ToggleStyle(style, !ends);
            return;
        }
    if (Contains(note, w.warichu)) {
        if (!ends) {
            m_warichuStart = m_line.size();
            m_baseFloor = m_line.size();
        } else if (m_warichuStart != npos) {
            PutWarichu(m_warichuStart);
            m_warichuStart = npos;
        }
        return;
    }
    if (const Codes kanbun = KanbunText(note); !kanbun.empty()) {
        PutKanbun(kanbun);
        return;
    }
    if (Contains(note, w.page) || Contains(note, w.leaf) || Contains(note, w.spread)) {
        m_pageBreak = 2;
        return;
    }
    if (Contains(note, w.column)) {
        m_pageBreak = std::max(m_pageBreak, 1);
        return;
    }
    const bool block = StartsWith(note, w.from);
    if (StartsWith(note, w.here)) {
        // ここで字下げ終わり, ここで地付き終わり, ここで字上げ終わり. Blocks
        // do not nest: texts open a block inside another (２字下げ inside
        // ５字下げ) and close both with one end, so a block replaces the one
        // before it and one end closes it.
        if (Contains(note, w.indent))
            m_blockIndent = Indent();
        else
            m_blockAlign = -1;
        return;
    }
    const long indentAt = Find(note, w.indent);
    if (indentAt >= 0) {
        Indent indent;
        indent.first = indent.rest = NumberBefore(note, indentAt);
        const long wrapAt = Find(note, w.wrap);
        if (wrapAt >= 0) {
            const long second = Find(note, w.indent, static_cast<std::size_t>(wrapAt));
            if (second >= 0)
                indent.rest = NumberBefore(note, second);
            if (indentAt > wrapAt)
                indent.first = 0;  // ここから改行天付き、折り返してN字下げ
        }
        if (block) {
            m_blockIndent = indent;
        } else if (atLineStart) {
            m_lineIndent = indent;
            m_lineIndented = true;
        }
        return;
    }
    int align = -1;
    if (Contains(note, w.flush))
        align = 0;
    const long raiseAt = Find(note, w.raise);
    if (raiseAt >= 0 && Contains(note, w.ground))
        align = NumberBefore(note, raiseAt);
    if (align >= 0) {
        if (block) {
            m_blockAlign = align;
        } else if (!atLineStart && m_titleWritten && m_heading == 0 && m_blockHeading == 0) {
            // In mid-line only the text after the note is aligned: the text
            // before stays where the line starts, and the layout decides if
            // the rest fits at the foot of the same line.
            const std::string marker = InlineMarker(kAlignRestKind, align);
            m_lastEscape = m_line.size();  // no ruby base reaches over it
            PutMark(marker.data(), marker.size(), MarkKind::Markup);
            m_baseFloor = m_line.size();
        } else {
            m_lineAlign = align;
        }
    }
    // Any other note is dropped.
}

void NotationTranslator::EndLine(const std::string& lineEnd, bool hadNotes, std::string& out)
{
    const bool empty = m_line.size() == m_markBytes;
    const std::size_t textEnd = m_line.size();
    for (auto style = kInlineStyles.rbegin(); style != kInlineStyles.rend(); ++style)
        if (m_open[*style])
            m_line += StyleMarker(*style, false);
    if (m_heading == 0 && !m_titleWritten && !empty && m_headerRows == 0)
        m_heading = 1;  // the text's first line is its title
    if (m_nameLines > 0 && (m_heading != 0 || m_blockHeading != 0))
        m_nameLines = -1;  // a heading after the title starts the text
    if (m_nameLines >= 0 && !(empty && hadNotes))
        TakeNameLine(PlainText(0, textEnd), empty);
    const Indent indent = m_lineIndented ? m_lineIndent : m_blockIndent;
    const bool marked = std::any_of(m_marks.begin(), m_marks.end(),
                                    [](const Mark& mark) { return mark.kind != MarkKind::Escape; });
    if (m_heading == 0 && m_blockHeading != 0) {
        if (!empty) {
            // A line of a block heading: kept until the block ends, a few
            // lines at most (a block never closed must not grow without bound).
            constexpr int kMostHeadingLines = 4;
            if (m_pending.level != 0 && (m_pending.lines == kMostHeadingLines || m_pending.level != m_blockHeading))
                FlushHeading(out);
            std::string plain = PlainText(0, textEnd);
            std::size_t start = 0;
            while (start < plain.size() && (plain[start] == ' ' || plain.compare(start, 3, kWideSpace) == 0))
                start += plain[start] == ' ' ? 1 : 3;
            if (m_pending.level == 0) {
                m_pending.level = m_blockHeading;
                m_pending.indent = indent;
                m_pending.window = m_blockWindow;
            } else if (start < plain.size()) {
                m_pending.plain += kWideSpace;
                m_pending.shown += kWideSpace;
            }
            m_pending.plain.append(plain, start, std::string::npos);
            m_pending.shown += m_line;
            m_pending.marked = m_pending.marked || marked;
            m_pending.lineEnd = lineEnd;
            ++m_pending.lines;
        } else if (!hadNotes) {
            FlushHeading(out);
            out += lineEnd;
        }
        if (m_blockHeadingEnds) {
            FlushHeading(out);
            m_blockHeading = 0;
            m_blockHeadingEnds = false;
        }
    } else if (m_heading != 0 && !empty) {
        FlushHeading(out);
        WriteHeading(PlainText(0, textEnd), m_line, marked, indent, m_heading, lineEnd, out);
    } else if (!(empty && hadNotes)) {
        FlushHeading(out);
        if (!empty)
            out += LineMarker(m_lineAlign >= 0 ? m_lineAlign : m_blockAlign,
                              m_lineIndented ? m_lineIndent : m_blockIndent);
        out += m_line;
        out += lineEnd;
    }
    for (int i = 0; i < m_pageBreak; ++i)
        out += lineEnd.empty() ? "\r\n" : lineEnd;
    Reset();
}

void NotationTranslator::TakeNameLine(std::string plain, bool empty)
{
    // Lines longer than this are the story's text, not its name.
    constexpr std::size_t kLongestNameLine = 200;
    constexpr int kMostNameLines = 3;
    std::size_t start = 0;
    while (start < plain.size() && (plain[start] == ' ' || plain.compare(start, 3, kWideSpace) == 0))
        start += plain[start] == ' ' ? 1 : 3;
    plain.erase(0, start);
    if (empty || plain.empty() || plain.size() > kLongestNameLine) {
        // A text whose first line is blank has no name of its own.
        m_nameLines = -1;
        return;
    }
    if (!m_name.empty())
        m_name += kWideSpace;
    m_name += plain;
    if (++m_nameLines == kMostNameLines)
        m_nameLines = -1;
}

void NotationTranslator::WriteHeading(const std::string& plain, const std::string& shown, bool marked, Indent indent,
                                      int level, const std::string& lineEnd, std::string& out, bool window)
{
    // A heading's title is its plain text; no markup, no indentation. What
    // the page shows of it besides (ruby, emphasis, indentation, its lines
    // joined) follows as the first line of its body.
    if (!WriteTitle(plain, level, lineEnd, out) || !(window || marked || indent.first > 0 || indent.rest > 0))
        return;
    if (window) {
        // A window two lines high for a short title, three for a longer
        // one, as wide as that takes (a long title makes more lines).
        constexpr int kWidestWindow = 12;
        std::size_t start = 0;
        while (start < plain.size() && (plain[start] == ' ' || plain.compare(start, 3, kWideSpace) == 0))
            start += plain[start] == ' ' ? 1 : 3;
        const long characters = g_utf8_strlen(plain.data() + start, static_cast<gssize>(plain.size() - start));
        const long width = characters <= 4 ? (characters + 1) / 2 : (characters + 2) / 3;
        indent.first = static_cast<int>(std::clamp<long>(width, 1, kWidestWindow));
        indent.rest = 0;
    }
    const char marker[] = {static_cast<char>(kLineMarker),
                           static_cast<char>(window ? kWindowHeadingKind : kHeadingKind),
                           static_cast<char>(kCountBase + indent.first), static_cast<char>(kCountBase + indent.rest)};
    // A title at the text's end has no line end after its underline.
    if (lineEnd.empty())
        out += "\r\n";
    out.append(marker, sizeof marker);
    out += shown;
    out += lineEnd;
}

void NotationTranslator::FlushHeading(std::string& out)
{
    if (m_pending.level == 0)
        return;
    PendingHeading heading = std::move(m_pending);
    m_pending = PendingHeading();
    WriteHeading(heading.plain, heading.shown, heading.marked, heading.indent, heading.level, heading.lineEnd, out,
                 heading.window);
}

std::string NotationTranslator::LineMarker(int align, Indent indent)
{
    if (align >= 0)
        return {static_cast<char>(kLineMarker), static_cast<char>(kAlignEndKind), static_cast<char>(kCountBase + align),
                static_cast<char>(kCountBase)};
    if (indent.first > 0 || indent.rest > 0)
        return {static_cast<char>(kLineMarker), static_cast<char>(kIndentKind),
                static_cast<char>(kCountBase + indent.first), static_cast<char>(kCountBase + indent.rest)};
    return {};
}

void NotationTranslator::RestartLine()
{
    m_line.clear();
    m_marks.clear();
    m_markBytes = 0;
    m_bar = m_lastEscape = m_gaiji = m_gaijiEnd = m_warichuStart = npos;
    m_baseFloor = 0;
    m_nonSpace = false;
    for (const Style style : kInlineStyles)
        if (m_open[style])
            PutStyleMarker(style, true);
}

std::string NotationTranslator::PlainText(std::size_t from, std::size_t to) const
{
    std::string plain;
    for (const Mark& mark : m_marks) {
        if (mark.at + mark.length <= from || mark.at >= to)
            continue;
        if (mark.at > from)
            plain.append(m_line, from, mark.at - from);
        from = std::max(from, mark.at + mark.length);
    }
    if (to > from)
        plain.append(m_line, from, to - from);
    return plain;
}

bool NotationTranslator::WriteTitle(std::string plain, int level, const std::string& lineEnd, std::string& out)
{
    std::size_t start = 0;
    while (start < plain.size() && (plain[start] == ' ' || plain.compare(start, 3, kWideSpace) == 0))
        start += plain[start] == ' ' ? 1 : 3;
    std::string title = plain.substr(start);
    if (title.empty())
        return false;
    int length = 1;
    const Byte* t = reinterpret_cast<const Byte*>(title.data());
    const Code first = orvex::CodeAt(t, t + title.size(), length);
    if (IsLineStartMarker(first) || title.compare(0, 6, "Title:") == 0)  // untranslated: the contents file marker
        title.insert(0, kWideSpace);
    // The underline is as long as the title is wide in Shift-JIS bytes, and
    // must be a line of its own even at the text's end.
    std::size_t width = 0;
    t = reinterpret_cast<const Byte*>(title.data());
    for (std::size_t i = 0; i < title.size(); i += static_cast<std::size_t>(length)) {
        const Code c = orvex::CodeAt(t + i, t + title.size(), length);
        width += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) || c >= kRawByte ? 1 : 2;
    }
    out += title + (lineEnd.empty() ? std::string("\r\n") : lineEnd) + std::string(width, level == 1 ? '=' : '-') +
        lineEnd;
    m_titleWritten = true;
    return true;
}

void NotationTranslator::CutRunInHeading(std::size_t start, int level, bool window)
{
    if (!m_out || m_heading != 0)
        return;
    FlushHeading(*m_out);
    // A ruby's placement marker before the "◆" it starts at is the heading's.
    for (std::size_t i = 1; i < m_marks.size(); ++i)
        if (m_marks[i].at == start && m_marks[i].kind == MarkKind::RubyOpen &&
            m_marks[i - 1].kind == MarkKind::RubyOpen && m_marks[i - 1].at + m_marks[i - 1].length == start &&
            m_line[m_marks[i - 1].at] == static_cast<char>(kInlineMarker)) {
            start = m_marks[i - 1].at;
            break;
        }
    const std::string& lineEnd = m_lineEnd->empty() ? std::string("\r\n") : *m_lineEnd;
    const std::string title = PlainText(start, m_line.size());
    // What stands before the heading on the line is a line of its own.
    if (PlainText(0, start).find_first_not_of(" ") != std::string::npos) {
        std::string before = m_line.substr(0, start);
        for (auto style = kInlineStyles.rbegin(); style != kInlineStyles.rend(); ++style)
            if (m_open[*style])
                before += StyleMarker(*style, false);
        *m_out += before + lineEnd;
    }
    // The heading keeps its ruby on the page; a style open across its start
    // would not close in it, so a heading with style marks shows its text.
    bool ruby = false, styled = false;
    for (const Mark& mark : m_marks)
        if (mark.at >= start) {
            ruby = ruby || mark.kind == MarkKind::RubyOpen;
            styled = styled || mark.kind == MarkKind::Markup;
        }
    if (window) {
        // The page always sets it from its shown line, without the style
        // marks that would not close in it.
        std::string shown;
        std::size_t from = start;
        for (const Mark& mark : m_marks)
            if (mark.at >= start && mark.kind == MarkKind::Markup) {
                shown.append(m_line, from, mark.at - from);
                from = mark.at + mark.length;
            }
        shown.append(m_line, from, std::string::npos);
        WriteHeading(title, shown, true, Indent(), level, lineEnd, *m_out, true);
    } else {
        WriteHeading(title, m_line.substr(start), ruby && !styled, Indent(), level, lineEnd, *m_out);
    }
    // The rest of the line starts afresh, its styles open again.
    RestartLine();
}

std::size_t NotationTranslator::AccentAt(std::size_t at)
{
    // 〔 and 〕 are E3 80 94 and E3 80 95. Inside, a Latin letter followed by
    // ' ` ^ : ~ _ takes that accent, c , a cedilla, a & a ring, ae& oe& AE&
    // OE& s& are ligatures, o/ O/ d/ D/ l/ L/ have a stroke.
    const std::size_t from = at + kMarkLength;
    // The first 〕 after a 〔 is found once for every 〔 before it.
    if (m_accentFrom == npos || from < m_accentFrom || (m_accentClose != npos && from > m_accentClose)) {
        m_accentFrom = from;
        const std::size_t found = from < m_length ? FindMark(m_in, from, m_length, "〕") : m_length;
        m_accentClose = found < m_length ? found : npos;
    }
    const std::size_t close = m_accentClose;
    if (close == npos || close == from || close - from > 256)
        return npos;
    const auto letter = [](Byte b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); };
    std::string text;
    int accents = 0;
    for (std::size_t p = from; p < close; ++p) {
        const Byte b = m_in[p];
        if (b < 0x20 || b >= 0x80)
            return npos;  // not Latin text: ordinary brackets
        const Byte next = p + 1 < close ? m_in[p + 1] : 0;
        const Byte after = p + 2 < close ? m_in[p + 2] : 0;
        static const struct {
            const char* from;
            const char* to;
        } kWhole[] = {{"ae&", "æ"}, {"AE&", "Æ"}, {"oe&", "œ"}, {"OE&", "Œ"}, {"s&", "ß"}, {"o/", "ø"},
                      {"O/", "Ø"},  {"d/", "đ"},  {"D/", "Đ"},  {"l/", "ł"},  {"L/", "Ł"}};
        bool whole = false;
        for (const auto& w : kWhole) {
            const std::size_t n = std::strlen(w.from);
            if (close - p >= n && std::memcmp(m_in + p, w.from, n) == 0) {
                text += w.to;
                p += n - 1;
                ++accents;
                whole = true;
                break;
            }
        }
        if (whole)
            continue;
        const char* mark = nullptr;
        if (letter(b)) {
            switch (next) {
            case '\'':
                mark = "\xCC\x81";
                break;
            case '`':
                mark = "\xCC\x80";
                break;
            case '^':
                mark = "\xCC\x82";
                break;
            case ':':
                mark = "\xCC\x88";
                break;
            case '~':
                mark = "\xCC\x83";
                break;
            case '_':
                mark = "\xCC\x84";
                break;
            case '&':
                mark = b == 'a' || b == 'A' || b == 'u' || b == 'U' ? "\xCC\x8A" : nullptr;
                break;
            case ',':
                mark = (b == 'c' || b == 'C') && !(after == ' ') ? "\xCC\xA7" : nullptr;
                break;
            default:
                break;
            }
        }
        text += static_cast<char>(b);
        if (mark) {
            text += mark;
            ++p;
            ++accents;
        }
    }
    if (accents == 0)
        return npos;
    gchar* composed = g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), G_NORMALIZE_NFC);
    if (!composed)
        return npos;
    for (const Code c : FromUtf8(composed))
        PutPlain(c);
    g_free(composed);
    return close + kMarkLength;
}

std::size_t NotationTranslator::RubyClose(std::size_t from)
{
    if (m_closeFrom != npos && from >= m_closeFrom && (m_close == npos || from <= m_close))
        return m_close;
    m_closeFrom = from;
    m_close = npos;
    if (from < m_length) {
        const std::size_t hit = FindMark(m_in, from, m_length, "》");
        m_close = hit < m_length ? hit : npos;
    }
    return m_close;
}

std::size_t NotationTranslator::NoteClose(std::size_t open)
{
    const Words& w = W();
    if (open >= m_notesTo) {
        // Brackets are matched from here in one pass, for this note and
        // every note inside the stretch it passes over.
        m_noteOpens.clear();
        m_noteCloses.clear();
        m_noteStack.clear();
        m_noteLookup = 0;
        std::size_t at = open;
        while (at < m_length) {
            // ［ and ］ are EF BC BB and EF BC BD: only an EF byte may start one.
            const void* lead = std::memchr(m_in + at, 0xEF, m_length - at);
            if (!lead) {
                at = m_length;
                break;
            }
            at = static_cast<std::size_t>(static_cast<const Byte*>(lead) - m_in);
            int length = 1;
            const Code c = orvex::CodeAt(m_in + at, m_in + m_length, length);
            const std::size_t next = at + static_cast<std::size_t>(length);
            if (c == One(w.noteOpen)) {
                m_noteStack.push_back(m_noteOpens.size());
                m_noteOpens.push_back(at);
                m_noteCloses.push_back(npos);
            } else if (c == One(w.noteClose) && !m_noteStack.empty()) {
                m_noteCloses[m_noteStack.back()] = at;
                m_noteStack.pop_back();
                if (m_noteStack.empty()) {
                    at = next;
                    break;
                }
            }
            at = next;
        }
        m_notesTo = at;
    }
    while (m_noteLookup < m_noteOpens.size() && m_noteOpens[m_noteLookup] < open)
        ++m_noteLookup;
    return m_noteLookup < m_noteOpens.size() && m_noteOpens[m_noteLookup] == open ? m_noteCloses[m_noteLookup] : npos;
}

std::size_t NotationTranslator::RubyAt(std::size_t at)
{
    const std::size_t from = at + kMarkLength;
    const std::size_t close = RubyClose(from);
    if (close != npos && close > from) {
        const std::size_t base = RubyBaseStart();
        if (base != npos) {
            if (m_rubyFrom == npos || m_rubyTo != close || from < m_rubyFrom) {
                // What a ruby from any later 《 before this 》 would keep,
                // found once: its last character kept, and the last "】"
                // its kept bytes show.
                m_rubyFrom = from;
                m_rubyTo = close;
                m_rubyLastKept = m_rubyLastClose = npos;
                m_rubyEmptyFrom = npos;
                for (std::size_t p = from; p < close; ++p) {
                    if (m_in[p] >= 0x20 || m_in[p] == '\t')
                        m_rubyLastKept = p;
                    if (close - p >= kMarkLength && std::memcmp(m_in + p, kRubyClose, kMarkLength) == 0)
                        m_rubyLastClose = p;
                }
            }
            const bool escaped = m_lastEscape != npos && m_lastEscape >= base;
            const bool kept = m_rubyLastKept != npos && m_rubyLastKept >= from;
            const bool closes = m_rubyLastClose != npos && m_rubyLastClose >= from;
            // A ruby of hidden notes alone is empty, and so is every ruby
            // from a later 《 before the same 》.
            const bool empty = m_rubyEmptyFrom != npos && from >= m_rubyEmptyFrom;
            if (!escaped && kept && !closes && !empty) {
                const std::string ruby = RubyText(from, close);
                if (ruby.empty())
                    m_rubyEmptyFrom = from;
                else if (PutRuby(base, ruby))
                    return close + kMarkLength;
            }
        }
    }
    PutPlain(One(W().rubyOpen));
    return from;
}

std::size_t NotationTranslator::Step(std::size_t at)
{
    const Words& w = W();
    const auto codeAt = [this](std::size_t p) {
        int length = 1;
        return orvex::CodeAt(m_in + p, m_in + m_length, length);
    };
    int length = 1;
    const Code c = orvex::CodeAt(m_in + at, m_in + m_length, length);
    const std::size_t next = at + static_cast<std::size_t>(length);
    const bool noteHere = c == One(w.noteOpen) && next < m_length && codeAt(next) == One(w.sharp);
    const bool gaiji = c == One(w.mark) && next + kMarkLength < m_length && codeAt(next) == One(w.noteOpen) &&
        codeAt(next + kMarkLength) == One(w.sharp);
    if (c == 0xFEFF && m_lineNumber == 1 && at == 0)
        return next;  // a byte-order mark
    if (noteHere || gaiji) {
        // The note ends at its matching "］"; notes may hold brackets.
        const std::size_t open = gaiji ? next : at;
        const std::size_t close = NoteClose(open);
        if (close != npos) {
            const std::size_t inner = open + 2 * kMarkLength;
            if (gaiji)
                Gaiji(std::string_view(reinterpret_cast<const char*>(m_in + inner), close - inner));
            else
                Note(ToCodes(m_in + inner, close - inner), !m_nonSpace);
            m_hadNotes = true;
            return close + kMarkLength;
        }
    }
    if (c == One(w.bar)) {
        // Shown as written unless a ruby follows on the line.
        m_bar = m_line.size();
        PutPlain(c);
        return next;
    }
    if (c == One(w.rubyOpen))
        return RubyAt(at);
    if (c == U'〔')
        if (const std::size_t after = AccentAt(at); after != npos)
            return after;
    PutPlain(c);
    return next;
}

bool NotationTranslator::TranslateLine(const Byte* bytes, std::size_t length, const std::string& lineEnd,
                                       std::string& out)
{
    // Bytes of a line translated between two looks at a stop request.
    constexpr std::size_t kStopSpan = 0x40000;
    ++m_lineNumber;
    m_in = bytes;
    m_length = length;
    m_hadNotes = false;
    m_out = &out;
    m_lineEnd = &lineEnd;
    // The header block explains the symbols and shows them as written: the
    // rows of hyphens about it, when the first line after the first row is
    // the legend's heading or a symbol; other rows of hyphens are text.
    const bool hyphens = length >= 10 && std::all_of(bytes, bytes + length, [](Byte b) { return b == '-'; });
    if (hyphens)
        m_nameLines = -1;
    if (hyphens && m_headerRows < 2 && m_lineNumber < 80) {
        if (++m_headerRows == 1) {
            m_legendPending = true;
            m_titleBeforeLegend = m_titleWritten;
        }
        m_titleWritten = true;
    } else if (m_legendPending && length > 0) {
        m_legendPending = false;
        std::size_t start = 0;
        while (start < length &&
               (bytes[start] == ' ' || (length - start >= 3 && std::memcmp(bytes + start, kWideSpace, 3) == 0)))
            start += bytes[start] == ' ' ? 1 : 3;
        const std::string_view first(reinterpret_cast<const char*>(bytes + start), length - start);
        bool legend = false;
        for (const char* symbol : {"【テキスト中に現れる記号について】", "《", "｜", "［＃", "〔", "※"})
            legend = legend || first.rfind(symbol, 0) == 0;
        if (!legend) {
            m_headerRows = 0;
            m_titleWritten = m_titleBeforeLegend;
        }
    }
    if ((m_headerRows == 1 && m_lineNumber < 200) || hyphens) {
        for (Code c : ToCodes(bytes, length))
            PutPlain(c);
        EndLine(lineEnd, false, out);
        return true;
    }
    for (const Style style : kInlineStyles)
        if (m_open[style])
            PutStyleMarker(style, true);
    std::size_t at = 0, looked = 0;
    while (at < length) {
        if (at - looked >= kStopSpan) {
            looked = at;
            if (m_stopped && m_stopped()) {
                Reset();
                return false;
            }
        }
        if (m_line.empty()) {
            // What starts the line may be escaped: one character at a time.
            at = Step(at);
            continue;
        }
        // Text up to the next construct is copied as it is.
        const std::size_t next = FindNotationByte(bytes, at, length);
        PutSpan(bytes + at, next - at);
        at = next < length ? Step(next) : next;
    }
    EndLine(lineEnd, m_hadNotes, out);
    return true;
}

}  // namespace orvex
