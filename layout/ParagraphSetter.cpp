#include "layout/ParagraphSetter.h"

#include "layout/BodyRun.h"
#include "layout/CharWidth.h"
#include "layout/DisplaySettings.h"
#include "layout/Hyphenation.h"
#include "layout/LayoutLine.h"
#include "layout/TextPainter.h"
#include "layout/UprightRun.h"

#include <algorithm>
#include <memory>

namespace orvex {

namespace {

constexpr Byte kHyphen[] = {'-'};
constexpr Byte kWideSpace[] = {0xE3, 0x80, 0x80};  // "　": the room of one character

constexpr bool IsLatinWord(CharClass c)
{
    return c == CharClass::Latin || c == CharClass::LatinSign || c == CharClass::LatinHyphen;
}

// BlankOf by class, looked up once per character.
struct ClassBlanks {
    PunctuationBlank of[kCharClassCount] = {};
    constexpr ClassBlanks()
    {
        for (int c = 0; c < kCharClassCount; ++c)
            of[c] = BlankOf(static_cast<CharClass>(c));
    }
    constexpr const PunctuationBlank& operator[](int c) const { return of[c]; }
};
inline constexpr ClassBlanks kBlanks;

constexpr bool IsExclamation(char32_t c)
{
    return c == U'！' || c == U'？';
}

// The bytes at `pos` (character `c` of `n` bytes) that vertical writing
// sets upright across the line by themselves, or 0: a number of up to
// `digits` half-width digits standing alone, a pair of ！ and ？, the
// double marks ‼ ⁉ ⁈ ⁇, a half-width katakana with its sound mark, 〓.
int UprightLength(const Byte* pos, const Byte* end, char32_t c, int n, int digits, bool afterWord, char32_t before,
                  const CharClassTable& classes)
{
    if (c >= '0' && c <= '9') {
        if (afterWord)
            return 0;
        int d = 0;
        while (pos + d < end && pos[d] >= '0' && pos[d] <= '9' && d <= digits)
            ++d;
        if (d > digits || (pos + d < end && pos[d] < 0x80 && IsLatinWord(classes.Of(pos[d]))))
            return 0;
        return d;
    }
    if (IsExclamation(c) && !IsExclamation(before)) {
        int m = 0;
        const char32_t next = pos + n < end ? Utf8CharAt(pos + n, end, m) : 0;
        if (!IsExclamation(next))
            return 0;
        int k = 0;
        const char32_t third = pos + n + m < end ? Utf8CharAt(pos + n + m, end, k) : 0;
        return IsExclamation(third) ? 0 : n + m;
    }
    if (c == U'‼' || c == U'⁉' || c == U'⁈' || c == U'⁇' || c == U'〓')
        return n;
    // The half-width prolonged sound mark ｰ turns with the line, as ー does.
    if (c >= 0xFF66 && c <= 0xFF9F && c != 0xFF70) {
        int m = 0;
        const char32_t next = pos + n < end ? Utf8CharAt(pos + n, end, m) : 0;
        return c < 0xFF9E && (next == 0xFF9E || next == 0xFF9F) ? n + m : n;
    }
    return 0;
}

// What an item set apart in vertical writing draws: a pair of ！？ as
// half-width marks side by side, “” as 〝〟, anything else as it is.
std::string ShownForm(const Byte* text, int length)
{
    std::string shown;
    const Byte* end = text + length;
    for (const Byte* p = text; p < end;) {
        int n = 1;
        const char32_t c = *p < 0x80 ? *p : Utf8CharAt(p, end, n);
        if (c == U'！')
            shown += '!';
        else if (c == U'？')
            shown += '?';
        else if (c == U'“')
            shown += "\u301D";
        else if (c == U'”')
            shown += "\u301F";
        else
            shown.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
        p += n;
    }
    return shown == std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)) ? std::string()
                                                                                                       : shown;
}

// Takes `amount` out of the places in `at` (indexes into `leads`), each at
// most its `room`, in equal shares; returns what is left.
long long TakeOut(long long amount, std::vector<int>& leads, std::vector<std::pair<std::size_t, int>>& at)
{
    while (amount > 0) {
        long long open = 0;
        for (const auto& a : at)
            open += a.second > 0;
        if (open == 0)
            break;
        const long long share = std::max(1LL, amount / open);
        for (auto& a : at) {
            if (amount == 0)
                break;
            const long long give = std::min({static_cast<long long>(a.second), share, amount});
            if (give <= 0)
                continue;
            leads[a.first] -= static_cast<int>(give);
            a.second -= static_cast<int>(give);
            amount -= give;
        }
    }
    return amount;
}

}  // namespace

// Defined first: the loops below call them for every item.
inline int ParagraphSetter::ShrinkableBefore(std::size_t i, bool first) const
{
    const Item& b = m_items[i];
    if (first || b.blankBefore == 0 || i == 0)
        return 0;
    const Item& a = m_items[i - 1];
    if (a.IsRuby() || b.gap > 0 || (a.blankBefore | a.blankAfter) != 0)
        return 0;
    return b.blankBefore;
}

inline int ParagraphSetter::ShrinkableAfter(std::size_t i) const
{
    const Item& a = m_items[i];
    if (a.blankAfter == 0 || i + 1 >= m_items.size())
        return a.blankAfter;
    const Item& b = m_items[i + 1];
    if (b.IsRuby() || b.gap > 0 || (b.blankBefore | b.blankAfter) != 0)
        return 0;
    return a.blankAfter;
}

inline bool ParagraphSetter::IsWordLetter(std::size_t i) const
{
    const char32_t c = m_items[i].code;
    return !m_items[i].IsRuby() && m_items[i].form == Form::Own && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

const Byte* BreakHyphen()
{
    return kHyphen;
}

ParagraphSetter::ParagraphSetter(const DisplaySettings& settings, NewLine newLine)
    : m_settings(settings), m_classes(CharClassTable::Get()), m_newLine(std::move(newLine))
{
}

void ParagraphSetter::Begin(LayoutLine& line, int indent)
{
    m_uprightOn = m_uprightOpen = false;
    m_line = &line;
    m_firstLine = true;
    m_indent = indent;
    m_firstUsed = line.Length();
    m_narrowLines = 0;
    m_items.clear();
    m_rubies.clear();
    m_base = 0;
    m_head = 0;
    m_scan = 0;
    m_width = 0;
    m_links.clear();
    m_linkOpen = false;
}

long long ParagraphSetter::Measure() const
{
    return static_cast<long long>(m_settings.WidthNormal) - (m_firstLine ? m_firstUsed : ContinuationStart());
}

long long ParagraphSetter::MaxMeasure() const
{
    return static_cast<long long>(m_settings.WidthMax) - (m_firstLine ? m_firstUsed : ContinuationStart());
}

const Byte* ParagraphSetter::AddText(const Byte* pos, const Byte* end, RunStyle style, TextPainter& painter)
{
    const long long height = painter.CurrentMetrics.height;
    // A fixed-pitch font's widths come from its metrics, as CharWidth has them.
    const bool fixed = painter.CurrentFixedPitch != 0;
    const int singleWidth = painter.CurrentMetrics.averageCharWidth;
    const int doubleWidth = painter.CurrentMetrics.maxCharWidth;
    // What the loop needs of the item before, kept at hand.
    bool havePrev = !m_items.empty();
    bool prevChar = havePrev && !m_items.back().IsRuby();
    CharClass prevCls = havePrev ? m_items.back().cls : CharClass::Other;
    const Byte* prevEnd = prevChar ? m_items.back().text + m_items.back().length : nullptr;
    bool prevStyleSame = prevChar && m_items.back().style == style;
    bool prevBlank = havePrev && (m_items.back().blankBefore | m_items.back().blankAfter) != 0;
    if (std::none_of(m_hyphenWidths.begin(), m_hyphenWidths.end(), [&](const auto& h) { return h.first == style; }))
        m_hyphenWidths.emplace_back(style, fixed ? singleWidth : CharWidth(painter, kHyphen, kHyphen + 1));
    const bool vertical = m_settings.Vertical != 0;
    const int em = !vertical ? 0 : fixed ? doubleWidth : CharWidth(painter, kWideSpace, kWideSpace + sizeof kWideSpace);
    int sincePump = 0;
    while (pos != end && *pos != '\n' && *pos != '\r') {
        int n = 1;
        const char32_t c = *pos < 0x80 ? *pos : Utf8CharAt(pos, end, n);
        // Vertical writing sets some characters apart: upright across the
        // line in one character's room, or in their vertical form.
        Form form = Form::Own;
        if (vertical && m_uprightOn) {
            // An explicit note's characters make one group.
            if (m_uprightOpen && prevChar && prevStyleSame && prevEnd == pos && m_items.back().form == Form::Across) {
                m_items.back().length += n;
                pos += n;
                prevEnd = pos;
                continue;
            }
            form = Form::Across;
            m_uprightOpen = true;
        } else if (vertical) {
            const bool afterWord = prevChar && prevEnd == pos && IsLatinWord(prevCls);
            const char32_t before = prevChar && prevEnd == pos ? m_items.back().code : 0;
            if (const int group = UprightLength(pos, end, c, n, m_settings.UprightDigits, afterWord, before,
                                                m_classes)) {
                n = group;
                form = Form::Across;
            } else if (c == U'“' || c == U'”') {
                form = Form::Substitute;
            }
        }
        // A byte that starts no character is narrow and in no class.
        const bool wide = form == Form::Across || (n > 1 && !IsNarrowCell(c));
        int w = 0;
        if (form == Form::Across) {
            w = em;
        } else if (form == Form::Substitute) {
            const std::string shown = ShownForm(pos, n);
            const Byte* s = reinterpret_cast<const Byte*>(shown.data());
            w = fixed ? doubleWidth : CharWidth(painter, s, s + shown.size());
        } else {
            w = fixed ? (wide ? doubleWidth : singleWidth) : CharWidth(painter, pos, end);
        }
        const CharClass cls = n > 1 || c < 0x80 ? m_classes.Of(c) : CharClass::Other;
        Item& item = m_items.emplace_back();
        item.text = pos;
        item.length = n;
        item.code = n > 1 || c < 0x80 ? c : 0;
        item.wide = wide;
        item.width = w;
        item.style = style;
        item.cls = cls;
        item.form = form;
        // A mark filling a full-width cell carries its blank half.
        bool blank = false;
        if (const PunctuationBlank b = kBlanks[static_cast<int>(cls)];
            (b.before | b.after) != 0 && wide && form != Form::Across && 4LL * w >= 3 * height) {
            item.blankBefore = static_cast<std::int16_t>(std::clamp(w * b.before / 4, 0, 0x7FFF));
            item.blankAfter = static_cast<std::int16_t>(std::clamp(w * b.after / 4, 0, 0x7FFF));
            blank = (item.blankBefore | item.blankAfter) != 0;
        }
        if (havePrev) {
            const std::size_t i = m_items.size() - 1;
            if (!prevChar) {
                SetRubyOverhangs(i - 1);
            } else {
                item.joins = kInseparable(prevCls, cls);
                item.continues = prevStyleSame && prevEnd == pos;
            }
            if (prevBlank || blank)
                SetGap(i);
        }
        havePrev = prevChar = prevStyleSame = true;
        prevCls = cls;
        prevBlank = blank;
        pos += n;
        prevEnd = pos;
        // Lines are decided every few characters, while they are still in cache.
        if (++sincePump == 32) {
            Pump(false);
            sincePump = 0;
        }
    }
    Pump(false);
    return pos;
}

void ParagraphSetter::AddRuby(const Byte* base, int baseLength, int baseWidth, const Byte* ruby, int rubyLength,
                              int rubyWidth, int rubyCharWidth, RunStyle style)
{
    Item item;
    item.text = base;
    item.length = baseLength;
    item.width = std::max(baseWidth, rubyWidth);
    item.style = style;
    item.cls = CharClass::Ideograph;
    item.ruby = static_cast<int>(m_rubies.size());
    m_rubies.push_back({ruby, std::max(0, rubyLength), baseWidth, rubyWidth, std::max(0, rubyCharWidth / 2)});
    Add(item);
}

void ParagraphSetter::SetUpright(bool on)
{
    m_uprightOn = on;
    m_uprightOpen = false;
}

void ParagraphSetter::OpenLink(std::string target)
{
    m_linkOpen = true;
    m_linkStart = m_base + static_cast<std::int64_t>(m_items.size());
    m_linkTarget = std::move(target);
}

void ParagraphSetter::CloseLink()
{
    if (!m_linkOpen)
        return;
    m_linkOpen = false;
    m_links.push_back({m_linkStart, m_base + static_cast<std::int64_t>(m_items.size()), std::move(m_linkTarget)});
}

void ParagraphSetter::Add(const Item& item)
{
    m_items.push_back(item);
    const std::size_t i = m_items.size() - 1;
    SetGap(i);
    // A ruby's overhangs are known once the item after it is.
    if (i >= 1 && m_items[i - 1].IsRuby())
        SetRubyOverhangs(i - 1);
    Pump(false);
}

void ParagraphSetter::SetGap(std::size_t i)
{
    Item& b = m_items[i];
    b.gap = 0;
    b.restorable = false;
    if (i == 0 || b.IsRuby() || m_items[i - 1].IsRuby())
        return;
    const Item& a = m_items[i - 1];
    // Adjacent punctuation: the blank between them is taken out once, as
    // the blank of the first when the second is punctuation, or the leading
    // blank of the second after an opening bracket.
    const bool bPunct = b.blankBefore > 0 || b.blankAfter > 0;
    if (a.blankAfter > 0 && bPunct)
        b.gap = a.blankAfter;
    else if (a.cls == CharClass::Opening && a.blankBefore > 0 && b.blankBefore > 0)
        b.gap = b.blankBefore;
    b.restorable = b.gap > 0;
}

void ParagraphSetter::SetRubyOverhangs(std::size_t i)
{
    Item& item = m_items[i];
    RubyText& r = m_rubies[static_cast<std::size_t>(item.ruby)];
    r.overhangStart = r.overhangEnd = 0;
    const int excess = item.width - r.baseWidth;
    // Over a kana, or over the blank side of a punctuation mark; never over
    // an ideograph, a letter or another ruby.
    auto over = [](const Item* n, bool before) {
        if (n == nullptr || n->IsRuby())
            return false;
        return IsKana(n->cls) || (before ? n->blankAfter > 0 : n->blankBefore > 0);
    };
    const bool start = over(i > 0 ? &m_items[i - 1] : nullptr, true);
    const bool end = over(i + 1 < m_items.size() ? &m_items[i + 1] : nullptr, false);
    if (excess > 0 && (start || end)) {
        if (start && end) {
            r.overhangStart = std::min(r.half, excess / 2);
            r.overhangEnd = std::min(r.half, excess - r.overhangStart);
        } else if (start) {
            r.overhangStart = std::min(r.half, excess);
        } else {
            r.overhangEnd = std::min(r.half, excess);
        }
    }
    item.gap = r.overhangStart;
    if (i + 1 < m_items.size())
        m_items[i + 1].gap = r.overhangEnd;
}

void ParagraphSetter::End()
{
    if (!m_line)
        return;
    if (!m_items.empty() && m_items.back().IsRuby())
        SetRubyOverhangs(m_items.size() - 1);
    Pump(true);
    m_line = nullptr;
    m_items.clear();
    m_rubies.clear();
    m_links.clear();
    m_linkOpen = false;
}

void ParagraphSetter::Pump(bool end)
{
    for (;;) {
        const std::size_t n = m_items.size();
        // An item's gap is final once the item after it is there.
        const std::size_t ready = end ? n : (n > 0 ? n - 1 : 0);
        const long long measure = Measure();
        if (m_scan == m_head && m_scan < ready) {
            m_width = m_items[m_scan].width;  // a line's first item always stays on it
            m_shrink = ShrinkableAfter(m_scan);
            ++m_scan;
        }
        long long width = m_width;
        long long shrink = m_shrink;
        std::size_t scan = m_scan;
        while (scan < ready) {
            const Item& it = m_items[scan];
            const long long w = width + it.width - it.gap;
            // The item after the last may have its blank before shrink too
            // only once it is known: ShrinkableAfter looks at it.
            const long long s = (it.blankBefore | it.blankAfter) == 0
                ? shrink
                : shrink + ShrinkableBefore(scan, false) + ShrinkableAfter(scan);
            // An item stays on the line while the line's punctuation can
            // shrink to make room for it.
            if (w > measure && w - s > measure)
                break;
            width = w;
            shrink = s;
            ++scan;
        }
        m_width = width;
        m_shrink = shrink;
        m_scan = scan;
        if (scan >= ready) {
            if (end && m_head < n)
                SetLine(n, false, true);
            return;
        }
        // The break depends on the item after the one that overflows.
        if (!end && scan + 2 >= n)
            return;
        // An English word breaks by its hyphenation points: wait for its end.
        if (!end && IsWordLetter(scan)) {
            std::size_t first = scan;
            while (first > 0 && IsWordLetter(first - 1) && scan - first <= kMaxHyphenatedWord)
                --first;
            std::size_t past = scan;
            while (past < n && IsWordLetter(past) && past - first <= kMaxHyphenatedWord)
                ++past;
            if (past == n)
                return;
        }
        Decide(scan);
    }
}

bool ParagraphSetter::CanBreak(std::size_t before, std::size_t after) const
{
    const Item& a = m_items[before];
    const Item& b = m_items[after];
    if (!b.IsRuby() && (NeverStartsLine(b.cls) || m_settings.IsBurasage(b.code)))
        return false;
    if (!a.IsRuby() && (NeverEndsLine(a.cls) || m_settings.IsOidashi(a.code)))
        return false;
    return !b.joins;
}

bool ParagraphSetter::BreakInWord(std::size_t k)
{
    if (!IsWordLetter(k))
        return false;
    std::size_t first = k;
    while (first > 0 && IsWordLetter(first - 1))
        --first;
    std::size_t past = k;
    while (past < m_items.size() && IsWordLetter(past))
        ++past;
    if (past - first > kMaxHyphenatedWord)
        return false;
    int hyphen = 0;
    for (const auto& [style, width] : m_hyphenWidths)
        if (style == m_items[k].style)
            hyphen = width;
    // Where the word's part up to each letter fits with its hyphen; the
    // dictionary is asked only when one part does.
    const long long measure = Measure();
    long long width = m_items[m_head].width;
    long long shrink = ShrinkableAfter(m_head);
    m_fits.assign(past - first, false);
    bool anyFits = false;
    for (std::size_t i = m_head + 1; i < k; ++i) {
        width += m_items[i].width - m_items[i].gap;
        shrink += ShrinkableBefore(i, false) + ShrinkableAfter(i);
        if (i >= first && width + hyphen - shrink <= measure)
            anyFits = m_fits[i - first] = true;
    }
    if (!anyFits)
        return false;
    m_word.clear();
    for (std::size_t i = first; i < past; ++i)
        m_word += static_cast<char>(m_items[i].code);
    const std::vector<bool>* points = CachedHyphenationPoints();
    if (points == nullptr)
        return false;
    // The latest point whose part of the word fits with its hyphen.
    std::size_t best = 0;
    for (std::size_t i = std::max(first, m_head + 1); i < k; ++i)
        if (m_fits[i - first] && (*points)[i - first])
            best = i + 1;
    if (best == 0)
        return false;
    SetLine(best, false, false, hyphen);
    return true;
}

const std::vector<bool>* ParagraphSetter::CachedHyphenationPoints()
{
    HyphenatedWord& slot = m_hyphenated[std::hash<std::string>()(m_word) % m_hyphenated.size()];
    if (!slot.known || slot.word != m_word) {
        slot.word = m_word;
        slot.hasPoints = HyphenationPoints(m_word, slot.points);
        slot.known = true;
    }
    return slot.hasPoints ? &slot.points : nullptr;
}

void ParagraphSetter::Decide(std::size_t k)
{
    const Item& over = m_items[k];
    const bool hasNext = k + 1 < m_items.size();
    // One full stop or comma hangs, when the line can end after it.
    if (!over.IsRuby() && MayHang(over.cls) && over.code != 0 && Measure() + over.width - over.gap <= MaxMeasure() &&
        (!hasNext || CanBreak(k, k + 1))) {
        SetLine(k + 1, true, false);
        return;
    }
    // An English word breaks at a hyphenation point rather than leave its
    // line to be spaced out.
    if (BreakInWord(k))
        return;
    // Otherwise the characters after the last allowed break move along,
    // unless that leaves one character alone before a word.
    const bool word = !over.IsRuby() &&
        (over.cls == CharClass::Latin || over.cls == CharClass::LatinSign || over.cls == CharClass::LatinHyphen);
    for (std::size_t e = k; e > m_head; --e) {
        if (CanBreak(e - 1, e)) {
            if (e > m_head + 1 || !word) {
                SetLine(e, false, false);
                return;
            }
            break;
        }
    }
    // No allowed break on the whole line: it breaks where it is full, but
    // never just before a hyphen, which stays with the line it ends.
    std::size_t at = k;
    while (at > m_head + 1 && !m_items[at].IsRuby() && m_items[at].cls == CharClass::LatinHyphen)
        --at;
    SetLine(at, false, false);
}

void ParagraphSetter::SetLine(std::size_t end, bool hangs, bool last, int hyphen)
{
    const std::size_t h = m_head;
    const std::size_t count = end - h;

    // The measured part: without a hanging character, and without a space
    // that ends a broken line (it takes no room there).
    std::size_t measured = hangs ? end - 1 : end;
    const bool spaceAtEnd = !last && !hangs && count >= 2 && m_items[end - 1].cls == CharClass::Space;
    if (spaceAtEnd)
        measured = end - 1;

    m_leads.resize(count + 1);
    m_leads[0] = 0;
    m_leads[count] = 0;
    long long natural = m_items[h].width + std::max(hyphen, 0);
    long long places = 0;  // places between characters that may take room
    for (std::size_t i = h + 1; i < measured; ++i) {
        const Item& b = m_items[i];
        m_leads[i - h] = -b.gap;
        natural += b.width - b.gap;
        places += !b.joins;
    }
    for (std::size_t i = std::max(h + 1, measured); i < end; ++i)
        m_leads[i - h] = -m_items[i].gap;
    int tail = 0;
    const long long left = Measure() - natural;
    // Too long (the last line too): the punctuation blanks shrink, evenly.
    if (left < 0) {
        // Where the blanks of the measured part may shrink: before an item
        // its lead, after one the next lead (the last's goes after the line).
        m_shrinkAt.clear();
        for (std::size_t i = h; i < measured; ++i) {
            if ((m_items[i].blankBefore | m_items[i].blankAfter) == 0)
                continue;  // most characters: nothing to shrink
            if (const int before = ShrinkableBefore(i, i == h); before > 0)
                m_shrinkAt.emplace_back(i - h, before);
            if (const int after = ShrinkableAfter(i); after > 0 && !(i + 1 == measured && spaceAtEnd))
                m_shrinkAt.emplace_back(i + 1 - h, after);
        }
        TakeOut(-left, m_leads, m_shrinkAt);
    }
    if (!last) {
        if (left > 0) {
            // Too short: the room goes evenly between the characters, the
            // blanks taken out of adjacent punctuation staying out.
            // A line of one word or one pair only: room between its characters.
            const bool any = places == 0;
            if (any)
                places = static_cast<long long>(measured - h) - 1;
            if (places > 0 && left > 0) {
                const long long q = left / places;
                const long long r = left % places;
                long long p = 0;
                for (std::size_t i = h + 1; i < measured; ++i)
                    if (any || !m_items[i].joins)
                        m_leads[i - h] += static_cast<int>(q + (p++ < r ? 1 : 0));
            }
        }
        if (spaceAtEnd)
            tail = -(m_leads[count - 1] + m_items[end - 1].width);
    }
    if (!spaceAtEnd && hyphen < 0)
        tail = m_leads[count];

    LayoutLine& line = m_firstLine ? *m_line : m_newLine(m_items[h].style);
    m_line = &line;
    const int start = line.Length();
    // Where each item's cell begins and ends along the line, for the links.
    const bool links = m_linkOpen || !m_links.empty();
    std::vector<int>& begins = m_begins;
    std::vector<int>& ends = m_ends;
    begins.resize(links ? count : 0);
    ends.resize(links ? count : 0);
    long long pen = start;
    for (std::size_t i = h; i < end;) {
        const Item& it = m_items[i];
        if (it.IsRuby()) {
            const RubyText& r = m_rubies[static_cast<std::size_t>(it.ruby)];
            auto run = std::make_unique<RubyRun>(it.text, it.length, r.baseWidth, r.text, r.length, r.width, it.style);
            run->Lead = m_leads[i - h];
            run->OverhangStart = i > h ? r.overhangStart : 0;
            run->OverhangEnd = i + 1 < end ? r.overhangEnd : 0;
            if (links) {
                begins[i - h] = static_cast<int>(pen + run->Lead);
                ends[i - h] = static_cast<int>(pen + run->Lead + it.width);
            }
            pen += run->Lead + it.width;
            line.Runs.AddRun(std::move(run), m_leads[i - h] + it.width);
            ++i;
            continue;
        }
        if (it.form != Form::Own) {
            const int lead = m_leads[i - h];
            const int width = it.width + (i + 1 == end ? tail : 0);
            if (links) {
                begins[i - h] = static_cast<int>(pen + lead);
                ends[i - h] = static_cast<int>(pen + lead + width);
            }
            line.Runs.AddRun(std::make_unique<UprightRun>(it.style, it.text, it.text + it.length,
                                                          ShownForm(it.text, it.length), it.form == Form::Across, width,
                                                          lead),
                             lead + width);
            pen += lead + width;
            ++i;
            continue;
        }
        // Characters of one style that lie next to each other make one run.
        std::size_t j = i + 1;
        while (j < end && m_items[j].continues && m_items[j].form == Form::Own)
            ++j;
        auto run = std::make_unique<TextRun>(it.style, it.text, m_items[j - 1].text + m_items[j - 1].length);
        bool adjusted = j == end && tail != 0;
        long long advance = 0;
        if (links) {
            for (std::size_t k = i; k < j; ++k) {
                adjusted = adjusted || m_leads[k - h] != 0;
                begins[k - h] = static_cast<int>(pen + advance + m_leads[k - h]);
                advance += m_leads[k - h] + m_items[k].width;
                ends[k - h] = static_cast<int>(pen + advance);
            }
        } else {
            int anyLead = 0;
            for (std::size_t k = i; k < j; ++k) {
                anyLead |= m_leads[k - h];
                advance += m_leads[k - h] + m_items[k].width;
            }
            adjusted = adjusted || anyLead != 0;
        }
        if (j == end)
            advance += tail;
        if (adjusted) {
            run->Leads.Assign(m_leads.data() + (i - h), j - i, j == end ? tail : 0);
        }
        pen += advance;
        line.Runs.AddRun(std::move(run), static_cast<int>(advance));
        i = j;
    }
    if (hyphen >= 0) {
        // The hyphen of a broken word, from the program's constants: it
        // draws but copies as nothing.
        line.Runs.AddRun(std::make_unique<TextRun>(m_items[end - 1].style, kHyphen, kHyphen + 1), hyphen);
        pen += hyphen;
    }

    // Link spans over the items of this line.
    const std::int64_t first = m_base + static_cast<std::int64_t>(h);
    const std::int64_t past = m_base + static_cast<std::int64_t>(end);
    // A space that ends the line takes no room there: no span reaches past it.
    const int lineEnd = line.Length();
    auto span = [&](std::int64_t b, std::int64_t e, const std::string& target) {
        b = std::max(b, first);
        e = std::min(e, past);
        if (b < e) {
            const int end = std::min(ends[static_cast<std::size_t>(e - 1 - first)], lineEnd);
            line.EditLinks().push_back({std::min(begins[static_cast<std::size_t>(b - first)], end), end, target});
        } else if (b == e && b < past) {
            const int at = std::min(begins[static_cast<std::size_t>(b - first)], lineEnd);
            line.EditLinks().push_back({at, at, target});
        }
    };
    for (const LinkRange& range : m_links)
        if (range.end > first && range.begin < past)
            span(range.begin, range.end, range.target);
        else if (range.begin == range.end && range.begin >= first && range.begin < past)
            span(range.begin, range.end, range.target);
    m_links.erase(std::remove_if(m_links.begin(), m_links.end(),
                                 [&](const LinkRange& r) { return r.end < past || (r.end == past && r.begin < past); }),
                  m_links.end());
    if (m_linkOpen && !last && m_linkStart < past)
        span(m_linkStart, past, m_linkTarget);

    if (!m_firstLine && m_narrowLines > 0)
        --m_narrowLines;
    m_firstLine = false;
    m_head = end;
    m_scan = end;
    m_width = 0;
    Compact();
}

void ParagraphSetter::Compact()
{
    // Often, so the items being decided stay in the nearest cache.
    if (m_head < 128 || m_head * 2 < m_items.size())
        return;
    m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
    m_base += static_cast<std::int64_t>(m_head);
    m_scan -= m_head;
    m_head = 0;
}

}  // namespace orvex
