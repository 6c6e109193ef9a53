// The search for lines that may hold markup: each width the machine has
// finds what the byte-by-byte test finds.
#include "document/MarkupLineScan.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace orvex {
namespace {

// Bytes drawn from those the search looks at, with the line ends and the
// second bytes of markers, so that near misses are as common as hits.
std::string MixedBytes(std::size_t size, unsigned seed)
{
    static const char alphabet[] = {'\n',   '\r',   '-',    '=',    '.',    ' ',    'x',
                                    '\x81', '\xa2', '\xa3', '\xa4', '\x40', '\xe2', '\x96'};
    std::mt19937 random(seed);
    std::string bytes(size, 'x');
    for (char& b : bytes)
        b = alphabet[random() % sizeof alphabet];
    return bytes;
}

const Byte* Scan(const std::string& bytes, std::size_t from, std::size_t to, int width, bool utf8 = false)
{
    const Byte* base = reinterpret_cast<const Byte*>(bytes.data());
    return FindMarkupLine(base + from, base + to, width, utf8);
}

TEST(MarkupLineScan, EveryWidthFindsWhatEachByteShows)
{
    for (unsigned seed = 0; seed < 40; ++seed) {
        const std::string bytes = MixedBytes(200, seed);
        // Every start and end, so that hits fall at each place in a block
        // and in the bytes after the last whole block.
        for (std::size_t from = 1; from < bytes.size(); from += 3) {
            for (std::size_t to = from; to <= bytes.size(); to += 7) {
                for (bool utf8 : {false, true}) {
                    const Byte* expected = Scan(bytes, from, to, 1, utf8);
                    for (int width : {16, 32})
                        ASSERT_EQ(Scan(bytes, from, to, width, utf8), expected)
                            << "seed " << seed << " from " << from << " to " << to << " width " << width << " " << utf8;
                }
            }
        }
    }
}

// The byte-by-byte test itself, on lines that show each rule.
TEST(MarkupLineScan, FindsLinesThatMayHoldMarkup)
{
    struct Case {
        std::string bytes;  // searched from byte 1
        long found;         // offset, or -1
        bool utf8 = false;
    };
    const Case cases[] = {
        {"a\n-x", 2},
        {"a\r=x", 2},
        {"a\n..", 2},
        {"a\n. x\n..x", 6},
        {"a\n\x81\xa3", 2},
        {"a\n\x81\xa2", 2},
        {"a\n\x81\x40\n-", 5},
        {"a-\n=", 3},
        {"a\n\x81", 2},  // the second byte is not read yet
        {"a\n.", 2},
        {"ab-=.\x81", -1},
        {"a\r\n-", 3},
        {"a\nx\n\x81\xa4", -1},
        // The triangles in UTF-8: E2 96 and then B2 or B3.
        {"a\n\xe2\x96\xb2", 2, true},
        {"a\n\xe2\x96\xb3", 2, true},
        {"a\n\xe2", 2, true},
        {"a\n\xe2\x80\x94\n-", 6, true},
        {"a\n\x81\xa3\n-", 5, true},
        {"a\n\xe2\x96\xb2\n-", 6},
    };
    for (const Case& c : cases) {
        for (int width : {1, 16, 32}) {
            const Byte* found = Scan(c.bytes, 1, c.bytes.size(), width, c.utf8);
            const Byte* base = reinterpret_cast<const Byte*>(c.bytes.data());
            EXPECT_EQ(found ? found - base : -1, c.found) << testing::PrintToString(c.bytes) << " width " << width;
        }
    }
}

}  // namespace
}  // namespace orvex
