// Arbitrary bytes as a contents entry through the layout engine's passes.
//
// Input: byte 0 picks the entry kind (low 3 bits, 0-5) and the character set
// (bit 3: not Shift-JIS), byte 1 the title length (0-31), then the title,
// then the body. The body lies in a heap block of exactly its size, so any
// read past its end is caught.
//
// Checks after the scan: every token's kind is known, its ranges are empty
// (null) or lie inside the title, the body or the program's constants, and
// the ranges over each text come in source order without overlapping.
#include "document/ContentsEntry.h"
#include "layout/MarkupScanner.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace orvex;

[[noreturn]] void Fail() { std::abort(); }

struct Text {
    const Byte* begin;
    const Byte* end;
    const Byte* last = nullptr;  // end of the last range seen in it

    bool Holds(const Byte* p1, const Byte* p2) const { return p1 >= begin && p2 <= end && p1 <= p2; }
};

bool IsConstant(const Byte* p1, const Byte* p2)
{
    return (p1 == kSingleSpace && p2 == kSingleSpace + 1) || (p1 == kSingleLineFeed && p2 == kSingleLineFeed + 1);
}

// A range of a token: inside one of the texts, in order, or a constant.
void CheckRange(const Byte* p1, const Byte* p2, Text* texts, std::size_t count)
{
    if (IsConstant(p1, p2))
        return;
    for (std::size_t i = 0; i < count; ++i) {
        Text& t = texts[i];
        if (t.begin != nullptr && p1 != nullptr && t.Holds(p1, p2)) {
            if (t.last != nullptr && p1 < t.last)
                Fail();  // overlaps or goes back
            t.last = p2;
            return;
        }
    }
    Fail();
}

void CheckTokens(const std::vector<MarkupToken>& tokens, Text* texts, std::size_t count)
{
    for (const MarkupToken& t : tokens) {
        switch (t.kind) {
        case tokText:
        case tokFileRef:
            if (t.p1 == t.p2 || t.p3 != nullptr || t.p4 != nullptr)
                Fail();  // text tokens are never empty
            CheckRange(t.p1, t.p2, texts, count);
            break;
        case tokRuby:
            if (t.p3 == t.p4)
                Fail();  // an empty ruby text becomes a space
            if (t.p1 != t.p2)
                CheckRange(t.p1, t.p2, texts, count);
            CheckRange(t.p3, t.p4, texts, count);
            break;
        case tokLineNormal: case tokLineQuote: case tokLineBullet: case tokLineTitle: case tokLineSub:
        case tokLink: case tokBold: case tokItalic: case tokUnderline: case tokEmphasis:
            if (t.p1 != nullptr || t.p2 != nullptr || t.p3 != nullptr || t.p4 != nullptr)
                Fail();
            break;
        default:
            Fail();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int kind = data[0] & 7;
    if (kind > kindNoteSection)
        return 0;
    const std::size_t titleLength = std::min<std::size_t>(data[1] & 31, size - 2);
    const std::size_t bodyLength = size - 2 - titleLength;

    ContentsEntry entry;
    entry.m_nKind = kind;
    entry.m_strTitle.assign(reinterpret_cast<const char*>(data + 2), titleLength);
    std::unique_ptr<Byte[]> body(new Byte[bodyLength ? bodyLength : 1]);
    std::memcpy(body.get(), data + 2 + titleLength, bodyLength);
    entry.m_pText = bodyLength ? body.get() : nullptr;
    entry.m_nLength = static_cast<int>(bodyLength);

    std::vector<MarkupToken> tokens;
    MarkupScanner scanner(&tokens);
    scanner.m_nCharSet = (data[0] & 8) ? 0 : 128;
    if (!scanner.ScanEntry(entry))
        Fail();

    const Byte* title = reinterpret_cast<const Byte*>(entry.m_strTitle.c_str());
    Text texts[] = {
        {title, title + std::strlen(entry.m_strTitle.c_str())},
        {entry.m_pText, entry.m_pText ? entry.m_pText + bodyLength : nullptr},
    };
    CheckTokens(tokens, texts, 2);
    return 0;
}
