#include "document/DecodingSource.h"
#include "document/TextSource.h"
#include "document/TextDecoder.h"
#include "document/TextEncoding.h"
#include "document/UnicodeToCp932.h"
#include "platform/IconvCharacter.h"
#include "ChunkSource.h"
#include "RecodeSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>
#include <vector>

namespace orvex {
namespace {

// `text` (UTF-8 in this file, unless `from` says otherwise) in encoding `to`.
std::string Recode(const std::string& text, const char* to, const char* from = "UTF-8")
{
    return test::Recode(text, to, from);
}

std::string Decode(TextEncoding encoding, const std::string& in, DecodeResult* total = nullptr)
{
    std::string out(MaxUtf8DecodedSize(in.size()), '\0');
    const DecodeResult r = DecodeToUtf8(encoding, reinterpret_cast<const Byte*>(in.data()), in.size(), true,
                                        reinterpret_cast<Byte*>(out.data()));
    out.resize(r.written);
    if (total)
        *total = r;
    return out;
}

const Byte* Bytes(const std::string& s)
{
    return reinterpret_cast<const Byte*>(s.data());
}

// Japanese prose with kana, kanji of both levels, symbols, the wave dash,
// half-width katakana, an NEC row-13 sign and an IBM extension kanji.
const std::string kProse =
    "吾輩の猫は、縁側で「ひなたぼっこ」をしている。カタカナ、ｶﾀｶﾅ、全角ＡＢＣ、"
    "記号〜①㈱、髙橋さんと彌生さん。\r\n二行目にも、漢字と仮名が続く。\n";

struct Form {
    const char* name;
    TextEncoding encoding;
    std::string bytes;
    // Length of the mark already included at the front of `bytes`; a plain decode needs
    // `bytes.substr(bom)`.
    std::size_t bom;
};

std::vector<Form> Forms(const std::string& utf8)
{
    // The EUC-JP and UTF-16 forms are made from these bytes, not from `utf8`, so they carry the
    // characters as CP932 maps them and can be compared with one expected result.
    const std::string sjis = Recode(utf8, "CP932");
    return {
        {"cp932", TextEncoding::ShiftJis, sjis, 0},
        {"utf-8", TextEncoding::Utf8, utf8, 0},
        {"utf-8 bom", TextEncoding::Utf8, "\xEF\xBB\xBF" + utf8, 3},
        {"euc-jp", TextEncoding::EucJp, Recode(sjis, "EUC-JP-MS", "CP932"), 0},
        {"utf-16le bom", TextEncoding::Utf16Le, "\xFF\xFE" + Recode(sjis, "UTF-16LE", "CP932"), 2},
        {"utf-16be bom", TextEncoding::Utf16Be, "\xFE\xFF" + Recode(sjis, "UTF-16BE", "CP932"), 2},
    };
}

TEST(TextEncoding, EveryFormIsRecognisedAndReadsBackAsTheSameText)
{
    const std::string late = std::string(40000, 'a') + "\n" + kProse;  // Japanese after 40 KB of ASCII
    for (const std::string& written : {kProse, late, std::string("かな")}) {
        // The characters as code page 932 reads them (its wave dash among them).
        const std::string text = Recode(Recode(written, "CP932"), "UTF-8", "CP932");
        for (const Form& form : Forms(text)) {
            SCOPED_TRACE(form.name);
            const EncodingGuess guess = GuessEncoding(Bytes(form.bytes), form.bytes.size(), true);
            EXPECT_EQ(guess.encoding, form.encoding);
            EXPECT_EQ(guess.bomLength, form.bom);
            EXPECT_TRUE(guess.settled);
            DecodeResult r;
            EXPECT_EQ(Decode(form.encoding, form.bytes.substr(form.bom), &r), text);
            EXPECT_EQ(r.unshown, 0u);
        }
    }
}

TEST(TextEncoding, PlainAsciiAndShortTextsAreShiftJisUntilTheyShowOtherwise)
{
    const std::string ascii = "Title\n=====\nbody\n";
    EXPECT_EQ(GuessEncoding(Bytes(ascii), ascii.size(), true).encoding, TextEncoding::ShiftJis);
    // With more input possible, ASCII alone settles nothing, since later bytes may still show
    // another encoding.
    EXPECT_FALSE(GuessEncoding(Bytes(ascii), ascii.size(), false).settled);
    // A null pointer is allowed when the size is zero.
    EXPECT_EQ(GuessEncoding(nullptr, 0, true).encoding, TextEncoding::ShiftJis);
    // One UTF-8 character is enough; one broken one is not UTF-8.
    EXPECT_EQ(GuessEncoding(Bytes("\xC3\xA9"), 2, true).encoding, TextEncoding::Utf8);
    // 0x82 is a continuation byte in UTF-8 and cannot begin a character, while 82 A0 and 82 A2 are
    // two kana in Shift-JIS.
    EXPECT_EQ(GuessEncoding(Bytes("\x82\xA0\x82\xA2"), 4, true).encoding, TextEncoding::ShiftJis);
}

TEST(TextEncoding, NamesFromTheCommandLine)
{
    struct Case {
        const char* name;
        bool known;
        bool automatic;
        // Compared only for a known name that is not automatic; in the other rows it is filler.
        TextEncoding encoding;
    } cases[] = {
        {"auto", true, true, TextEncoding::ShiftJis},     {"Shift_JIS", true, false, TextEncoding::ShiftJis},
        {"cp932", true, false, TextEncoding::ShiftJis},   {"UTF-8", true, false, TextEncoding::Utf8},
        {"eucjp", true, false, TextEncoding::EucJp},      {"utf-16", true, false, TextEncoding::Utf16Le},
        {"UTF-16BE", true, false, TextEncoding::Utf16Be}, {"latin-1", false, false, TextEncoding::ShiftJis},
        {"", false, false, TextEncoding::ShiftJis},
    };
    for (const Case& c : cases) {
        const auto choice = ParseEncodingName(c.name);
        // Must stop the test on a mismatch, because the checks below depend on whether a choice
        // exists.
        ASSERT_EQ(choice.has_value(), c.known) << c.name;
        if (choice) {
            EXPECT_EQ(choice->automatic, c.automatic) << c.name;
            if (!c.automatic) {
                EXPECT_EQ(choice->encoding, c.encoding) << c.name;
            }
        }
    }
}

TEST(TextDecoder, PiecesCutAnywhereGiveTheWholeResult)
{
    for (const Form& form : Forms(kProse)) {
        SCOPED_TRACE(form.name);
        const std::string in = form.bytes.substr(form.bom);
        const std::string whole = Decode(form.encoding, in);
        for (std::size_t cut = 0; cut <= in.size(); ++cut) {
            std::string out(MaxUtf8DecodedSize(in.size()), '\0');
            Byte* o = reinterpret_cast<Byte*>(out.data());
            const DecodeResult first = DecodeToUtf8(form.encoding, Bytes(in), cut, false, o);
            const DecodeResult rest = DecodeToUtf8(form.encoding, Bytes(in) + first.consumed,
                                                   in.size() - first.consumed, true, o + first.written);
            out.resize(first.written + rest.written);
            ASSERT_EQ(out, whole) << cut;
        }
    }
}

TEST(UnicodeToCp932, RoundTripsAndPrefersTheIbmRows)
{
    EXPECT_EQ(UnicodeToCp932(U'あ'), 0x82A0);
    EXPECT_EQ(UnicodeToCp932(U'ｱ'), 0xB1);
    // A one-byte result is the byte itself, a two-byte one has the lead byte in the high half, and
    // 0 means that there is no counterpart.
    EXPECT_EQ(UnicodeToCp932(U'A'), 'A');
    EXPECT_EQ(UnicodeToCp932(U'髙'), 0xFBFC);  // not its NEC-selected copy at ED/EE
    EXPECT_EQ(UnicodeToCp932(U'丂'), 0);
    EXPECT_EQ(UnicodeToCp932(0x1F600), 0);
    EXPECT_TRUE(IsCp932Pair(0x88, 0x9F));
    // Both bytes are in the ranges for a lead and a trail byte, but CP932 assigns no character
    // there.
    EXPECT_FALSE(IsCp932Pair(0x85, 0x40));

    // The arguments are plane, row and cell; JIS X 0213 has only two planes, so plane 3 below
    // gives 0.
    EXPECT_EQ(Jisx0213ToUnicode(1, 4, 2), U'あ');
    EXPECT_EQ(Jisx0213ToUnicode(3, 1, 1), 0u);
}

// The tables are constant data generated from the system's converter: each
// byte and each pair must read as the converter reads it (one character, or
// none), in every table, and every character must map back to a code of it.
TEST(CodePage932Table, MatchesTheSystemConverterAtEveryByteAndPair)
{
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const auto convert = [cd](const std::string& bytes) { return ConvertedCharacter(cd, bytes.data(), bytes.size()); };
    const char32_t* toUnicode = Cp932ToUnicodeTable();
    const Cp932Utf8* toUtf8 = Cp932ToUtf8Table();
    // Checks the code's entry in each table against the converter's `c`.
    const auto check = [&](int code, char32_t c, bool pair) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << code);
        ASSERT_EQ(toUnicode[code], c);
        if (pair) {
            ASSERT_EQ(IsCp932Pair(static_cast<Byte>(code >> 8), static_cast<Byte>(code)), c != 0);
        }
        if (c == 0) {
            ASSERT_EQ(toUtf8[code].length, 0);
            return;
        }
        const char utf32[4] = {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16), 0};
        const std::string utf8 = Recode(std::string(utf32, 4), "UTF-8", "UTF-32LE");
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(toUtf8[code].bytes), toUtf8[code].length), utf8);
        // A code of this character (the code itself, or another that shows it).
        const std::uint16_t back = UnicodeToCp932(c);
        ASSERT_NE(back, 0);
        ASSERT_EQ(toUnicode[back], c);
    };
    for (int b = 0; b <= 0xFF; ++b) {
        if (IsLeadByte(static_cast<Byte>(b))) {
            ASSERT_EQ(toUnicode[b], 0u) << b;
        } else {
            check(b, convert(std::string(1, static_cast<char>(b))), false);
        }
    }
    for (int lead = 0; lead <= 0xFF; ++lead)
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const bool isPair = IsLeadByte(static_cast<Byte>(lead)) && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
            if (isPair) {
                check(lead << 8 | trail, convert({static_cast<char>(lead), static_cast<char>(trail)}), true);
            } else {
                ASSERT_FALSE(IsCp932Pair(static_cast<Byte>(lead), static_cast<Byte>(trail))) << lead << " " << trail;
            }
        }
    iconv_close(cd);
}

// A stream handed over in chunks; a chunk marked idle has not arrived when
// the one before it is read, so reading it would wait on the writer.
class ChunkedSource : public ByteSource {
public:
    struct Chunk {
        std::string bytes;
        bool idleBefore;
    };
    // Pointers from Data() outlive later reads only while the stream stays within these 1,048,576
    // bytes; keep test streams below that.
    explicit ChunkedSource(std::vector<Chunk> chunks) : m_chunks(std::move(chunks)) { m_data.reserve(1 << 20); }
    bool ReadMore() override
    {
        if (m_next == m_chunks.size())
            return false;
        // Chunk i has arrived once m_arrived > i. After chunk 0 both counters are 1, so reading an
        // idle chunk 1 sets the flag; after Arrive() m_arrived is 2 and the read is clean. The
        // read goes ahead either way, so a failing test reports instead of hanging.
        if (m_chunks[m_next].idleBefore && m_arrived <= m_next)
            waitedOnIdle = true;
        m_data += m_chunks[m_next++].bytes;
        m_arrived = std::max(m_arrived, m_next);
        return true;
    }
    const Byte* Data() const override { return Bytes(m_data); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_data.size()); }
    bool IsValid() const override { return true; }
    LoadProblem Problem() const override { return {}; }
    // Lets a reader stop before a read that would set `waitedOnIdle`.
    bool HasWaitingBytes() const override { return m_next < m_chunks.size() && !m_chunks[m_next].idleBefore; }
    // The writer's next chunk arrives.
    void Arrive() { m_arrived = m_next + 1; }

    bool waitedOnIdle = false;

private:
    std::vector<Chunk> m_chunks;
    std::string m_data;  // reserved: never moves
    std::size_t m_next = 0;
    std::size_t m_arrived = 0;
};

std::string ReadAll(ByteSource& source)
{
    while (source.ReadMore()) {}
    return std::string(reinterpret_cast<const char*>(source.Data()), source.Size());
}

// What a decoding source hands out for a form of `utf8`: a Shift-JIS text as
// it is, any other in UTF-8 (the forms made from Shift-JIS with its
// characters, the UTF-8 ones as they are).
std::string Handed(const Form& form, const std::string& utf8)
{
    const std::string sjis = Recode(utf8, "CP932");
    if (form.encoding == TextEncoding::ShiftJis)
        return sjis;
    return form.encoding == TextEncoding::Utf8 ? utf8 : Recode(sjis, "UTF-8", "CP932");
}

TEST(DecodingSource, AStreamIsDecidedFromWhatHasArrivedAndConvertedAsItComes)
{
    for (const Form& form : Forms(kProse)) {
        SCOPED_TRACE(form.name);
        // Cut into small chunks that all arrive at once: the guess waits for
        // them and sees enough to be right.
        std::vector<ChunkedSource::Chunk> chunks;
        const std::string stream = std::string(3000, 'x') + "\n" + form.bytes.substr(form.bom);
        const std::string text = form.bom ? form.bytes : stream;
        for (std::size_t i = 0; i < text.size(); i += 7)
            chunks.push_back({text.substr(i, 7), false});
        auto raw = std::make_unique<ChunkedSource>(chunks);
        const ChunkedSource* rawView = raw.get();
        DecodingSource source(std::move(raw), EncodingChoice{}, 1 << 20, false);
        const std::string out = ReadAll(source);
        const std::string handed = Handed(form, kProse);
        EXPECT_EQ(out, form.bom ? handed : std::string(3000, 'x') + "\n" + handed);
        EXPECT_EQ(source.Encoding(), form.encoding);
        EXPECT_FALSE(rawView->waitedOnIdle);
    }
}

TEST(DecodingSource, NeverWaitsOnAnIdleWriterToDecide)
{
    const std::string utf8 = "abc\n" + kProse;
    // The Japanese part is cut in the middle of a character, and the writer
    // pauses there: what came first is converted without waiting.
    const std::size_t cut = 4 + 8;
    auto raw = std::make_unique<ChunkedSource>(
        std::vector<ChunkedSource::Chunk>{{utf8.substr(0, cut), false}, {utf8.substr(cut), true}});
    ChunkedSource* rawView = raw.get();
    DecodingSource source(std::move(raw), EncodingChoice{}, 1 << 20, false);
    ASSERT_TRUE(source.ReadMore());
    EXPECT_FALSE(rawView->waitedOnIdle);
    EXPECT_TRUE(source.IsDecided());
    EXPECT_EQ(source.Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(source.Data()), source.Size()), "abc\n" + kProse.substr(0, 6));
    rawView->Arrive();
    EXPECT_EQ(ReadAll(source), "abc\n" + kProse);
    EXPECT_EQ(source.Unshown(), 0u);
}

// A writer that sends one byte at a time and keeps sending: no byte is
// waiting when the one before is read, but the next comes within a moment.
class TrickleSource : public ByteSource {
public:
    explicit TrickleSource(std::string bytes) : m_all(std::move(bytes)) { m_data.reserve(m_all.size() + 1); }
    bool ReadMore() override
    {
        if (m_data.size() == m_all.size())
            return false;
        m_data += m_all[m_data.size()];
        return true;
    }
    const Byte* Data() const override { return Bytes(m_data); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_data.size()); }
    bool IsValid() const override { return true; }
    LoadProblem Problem() const override { return {}; }
    bool WaitForInput(int) const override { return m_data.size() < m_all.size(); }

private:
    std::string m_all;
    std::string m_data;  // reserved: never moves
};

TEST(DecodingSource, AStreamArrivingOneByteAtATimeIsNeverDecidedFromACutCharacter)
{
    for (const Form& form : Forms(kProse)) {
        if (form.bom)
            continue;  // a mark decides at once
        SCOPED_TRACE(form.name);
        for (const std::string& start : {std::string(), std::string("Title\n=====\n")}) {
            auto raw = std::make_unique<TrickleSource>(start + form.bytes);
            DecodingSource source(std::move(raw), EncodingChoice{}, 1 << 20, false);
            EXPECT_EQ(ReadAll(source), start + Handed(form, kProse));
            EXPECT_EQ(source.Encoding(), form.encoding);
            EXPECT_EQ(source.Unshown(), 0u);
        }
    }
}

TEST(DecodingSource, AChosenEncodingIsUsedEvenWhenWrong)
{
    const std::string sjis = Recode(kProse, "CP932");
    auto raw = std::make_unique<ChunkedSource>(std::vector<ChunkedSource::Chunk>{{sjis, false}});
    DecodingSource source(std::move(raw), EncodingChoice{false, TextEncoding::Utf8}, 1 << 20, false);
    const std::string out = ReadAll(source);
    EXPECT_EQ(source.Encoding(), TextEncoding::Utf8);
    EXPECT_GT(source.Unshown(), 10u);
    EXPECT_NE(out.find(kGetaUtf8), std::string::npos);
    EXPECT_NE(out.find("\r\n"), std::string::npos);  // the line ends survive
}

TEST(DecodingSource, EachPlaceInTheTextIsFoundInItsSourceAfterTheSourceBytesAreLetGo)
{
    // One character (or one sequence that reads as none) a piece: the usual
    // forms, and runs of longer ones and of what becomes a geta mark (a cut
    // sequence is followed by what shows it cut).
    struct Case {
        const char* name;
        TextEncoding encoding;
        std::string mark;
        std::vector<std::string> usual;
        std::vector<std::vector<std::string>> unusual;
    };
    const Case cases[] = {
        {"euc-jp",
         TextEncoding::EucJp,
         "",
         {"a", "\xA4\xA2", "\xB4\xC1", "\x8E\xB6", "\r", "\n"},
         // the supplement's three bytes, a cut lead, an undefined code, a byte leading nothing
         {{"\x8F\xB0\xA1"}, {"\xA4", "a"}, {"\xA9\xA1"}, {"\xFF"}, {"\x8F\xA1", "\n"}, {"\x8E\xE0"}}},
        {"utf-16le",
         TextEncoding::Utf16Le,
         "\xFF\xFE",
         {std::string("a\0", 2), "\x42\x30", "\x42\xD8\xB7\xDF", "\x13\x30"},
         // a lone high and a lone low surrogate
         {{"\x42\xD8", "\x42\x30"}, {"\xB7\xDF"}}},
        {"utf-16be",
         TextEncoding::Utf16Be,
         "\xFE\xFF",
         {std::string("\0a", 2), "\x30\x42", "\xD8\x42\xDF\xB7"},
         {{"\xD8\x42", std::string("\0a", 2)}, {"\xDF\xB7"}}},
        {"utf-8 bom",
         TextEncoding::Utf8,
         "\xEF\xBB\xBF",
         {"a", "\xC3\xA9", "\xE3\x81\x82", "\xF0\xA0\xAE\xB7"},
         // a cut sequence, a stray byte, an encoded surrogate
         {{"\xE3\x81", "a"}, {"\xFF"}, {"\xED\xA0\x80"}, {"\xF0\xA0\xAE", "\xE3\x81\x82"}}},
    };
    for (const Case& c : cases) {
        // Long runs of usual characters, so that some stretches hold only
        // those, broken now and then by an unusual one; the pieces' places
        // in the source are the sums of their lengths.
        std::string raw = c.mark;
        std::vector<std::pair<std::size_t, std::size_t>> places;  // (text, source) after each piece
        std::size_t text = 0;
        for (std::size_t i = 0; i < 12000; ++i) {
            const std::vector<std::string> pieces = i % 2500 < 40 && i % 3 == 0
                ? c.unusual[i % c.unusual.size()]
                : std::vector<std::string>{c.usual[i % c.usual.size()]};
            for (const std::string& piece : pieces) {
                raw += piece;
                text += Decode(c.encoding, piece).size();
                places.push_back({text, raw.size() - c.mark.size()});
            }
        }
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{4093}, raw.size()}) {
            for (const bool whole : {false, true}) {
                if (whole && chunk != raw.size())
                    continue;
                SCOPED_TRACE(std::string(c.name) + " chunk " + std::to_string(chunk) + (whole ? " whole" : ""));
                auto stream = std::make_unique<test::ChunkSource>(raw, chunk);
                test::ChunkSource* rawView = stream.get();
                if (whole)
                    stream->ReadMore();
                DecodingSource source(std::move(stream), EncodingChoice{false, c.encoding}, raw.size(), whole);
                const std::string out = ReadAll(source);
                ASSERT_EQ(out, Decode(c.encoding, raw.substr(c.mark.size())));
                // A whole source keeps its bytes; a stream's are let go as
                // they are converted.
                EXPECT_EQ(rawView->Forgotten(), whole ? 0 : raw.size());
                std::size_t wrong = 0;
                for (std::size_t i = 0; i < places.size(); ++i) {
                    const std::size_t from = i == 0 ? 0 : places[i - 1].first;
                    wrong += source.SourceLength(0, places[i].first) != places[i].second;
                    wrong += source.SourceLength(from, places[i].first - from) !=
                        places[i].second - (i == 0 ? 0 : places[i - 1].second);
                }
                EXPECT_EQ(wrong, 0u);
            }
        }
    }
}

TEST(TextDecoding, EveryFormDecodesToUtf8KeepingWhatShiftJisLacks)
{
    // 𠮷 and 𩸽 are outside Shift-JIS, 丂 is in the supplement of EUC-JP.
    const std::string wide = "𠮷野家で𩸽を食べた。剝がす。Søren, café, Dvořák, Müller.";
    struct Case {
        const char* name;
        TextEncoding encoding;
        std::string bytes;
        std::string utf8;
        std::size_t unshown;
    } cases[] = {
        {"utf-8", TextEncoding::Utf8, wide, wide, 0},
        {"utf-16le", TextEncoding::Utf16Le, Recode(wide, "UTF-16LE"), wide, 0},
        {"utf-16be", TextEncoding::Utf16Be, Recode(wide, "UTF-16BE"), wide, 0},
        {"euc-jp supplement", TextEncoding::EucJp, "\x8F\xB0\xA1" + Recode("と半角ｶﾅ", "EUC-JP-MS"), "丂と半角ｶﾅ", 0},
        {"shift-jis", TextEncoding::ShiftJis, Recode("髙橋①", "CP932"), "髙橋①", 0},
        // What reads as no character is one geta mark each.
        {"utf-8 invalid", TextEncoding::Utf8, "a\xC3(\xED\xA0\x80z\xFF", "a〓(〓z〓", 3},
        {"utf-8 overlong", TextEncoding::Utf8, "\xC0\xAF\xE0\x80\xAF", "〓〓〓", 3},  // C0, AF, then one sequence
        {"utf-8 broken", TextEncoding::Utf8,
         "\xE3\x81"
         "a",
         "〓a", 1},
        {"utf-16be lone low", TextEncoding::Utf16Be, std::string("\xDC\x00\x30\x42", 4), "〓あ", 1},
        {"euc-jp bad byte", TextEncoding::EucJp, "\xA4\xA2\xFF\x8E\xB1", "あ〓ｱ", 1},
        {"euc-jp cut", TextEncoding::EucJp, "\xA4", "〓", 1},
        {"utf-16 lone surrogates", TextEncoding::Utf16Le,
         std::string("\x3D\xD8"
                     "a\0"
                     "\x00\xDC",
                     6),
         "〓a〓", 2},
        {"euc-jp undefined", TextEncoding::EucJp, "\xA9\xA1x\x8E\xE0", "〓x〓", 2},
        {"shift-jis undefined", TextEncoding::ShiftJis,
         "\x85\x40"
         "a",
         "〓a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out(MaxUtf8DecodedSize(c.bytes.size()), '\0');
        const DecodeResult r = DecodeToUtf8(c.encoding, Bytes(c.bytes), c.bytes.size(), true,
                                            reinterpret_cast<Byte*>(out.data()));
        out.resize(r.written);
        EXPECT_EQ(out, c.utf8);
        EXPECT_EQ(r.unshown, c.unshown);
        EXPECT_EQ(r.consumed, c.bytes.size());
        // Cut into two pieces anywhere, the same text comes out.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            std::string pieces(MaxUtf8DecodedSize(c.bytes.size()), '\0');
            Byte* o = reinterpret_cast<Byte*>(pieces.data());
            const DecodeResult first = DecodeToUtf8(c.encoding, Bytes(c.bytes), cut, false, o);
            const DecodeResult rest = DecodeToUtf8(c.encoding, Bytes(c.bytes) + first.consumed,
                                                   c.bytes.size() - first.consumed, true, o + first.written);
            pieces.resize(first.written + rest.written);
            EXPECT_EQ(pieces, c.utf8) << "cut " << cut;
            EXPECT_EQ(first.unshown + rest.unshown, c.unshown) << "cut " << cut;
        }
    }
}

TEST(TextSource, AStreamSettledAsShiftJisOrUtf8ByItsFirstBytesIsReadWithoutACopy)
{
    // Enough Japanese to settle a guess, in chunks that are there when
    // asked for (a fast writer), or that are each still on their way when
    // the one before has been read (a slow one).
    std::string utf8;
    while (utf8.size() < 3 * kStreamGuessWant)
        utf8 += kProse;
    const std::string sjis = Recode(utf8, "CP932");
    const std::string eucJp = Recode(sjis, "EUC-JP-MS", "CP932");
    const std::string decoded = Recode(sjis, "UTF-8", "CP932");
    const struct {
        const char* name;
        std::string bytes;
        bool fast;
        bool handedOn;     // the stream's own bytes are read
        std::string text;  // what is read
    } cases[] = {
        {"shift-jis", sjis, true, true, sjis},
        {"utf-8", utf8, true, true, utf8},
        {"utf-8 with a mark", "\xEF\xBB\xBF" + utf8, true, false, utf8},
        {"euc-jp", eucJp, true, false, decoded},
        {"shift-jis, a slow writer", sjis, false, false, sjis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ChunkedSource::Chunk> chunks;
        for (std::size_t at = 0; at < c.bytes.size(); at += 1000)
            chunks.push_back({c.bytes.substr(at, 1000), !c.fast && at > 0});
        auto raw = std::make_unique<ChunkedSource>(chunks);
        const ByteSource* rawView = raw.get();
        TextSource text(std::move(raw), false, c.bytes.size(), TextOptions());
        ASSERT_NE(text.Get(), nullptr);
        EXPECT_EQ(text.Get() == rawView, c.handedOn);
        EXPECT_EQ(ReadAll(*text.Get()).substr(text.Skip()), c.text);
        EXPECT_EQ(text.HoldsUtf8(), c.text != sjis);
        EXPECT_EQ(text.Facts().unshown, 0u);
    }
}

}  // namespace
}  // namespace orvex
