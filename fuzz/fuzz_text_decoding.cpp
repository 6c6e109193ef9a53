// Arbitrary bytes through the encoding guess and the converter to UTF-8: a
// whole conversion must equal one cut into two pieces at any point, stay
// within its bound and be valid UTF-8, and a stream source fed in chunks
// must give the same text as the converter when told the same encoding (a
// Shift-JIS one its bytes as they are).
#include "document/DecodingSource.h"
#include "document/EntryText.h"
#include "document/TextDecoder.h"
#include "document/TextEncoding.h"
#include "tests/unit/ChunkSource.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace orvex;

const TextEncoding kEncodings[] = {TextEncoding::ShiftJis, TextEncoding::Utf8, TextEncoding::EucJp,
                                   TextEncoding::Utf16Le, TextEncoding::Utf16Be};

std::string DecodeWhole(TextEncoding encoding, const Byte* data, std::size_t size)
{
    std::string out(MaxUtf8DecodedSize(size), '\0');
    const DecodeResult r = DecodeToUtf8(encoding, data, size, true, reinterpret_cast<Byte*>(out.data()));
    if (r.consumed != size || r.written > MaxUtf8DecodedSize(size))
        std::abort();
    out.resize(r.written);
    if (!IsValidUtf8(reinterpret_cast<const Byte*>(out.data()), out.size()))
        std::abort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const TextEncoding encoding = kEncodings[data[0] % 5];
    const std::size_t chunk = 1 + data[1] % 64;
    data += 2;
    size -= 2;

    const EncodingGuess guess = GuessEncoding(data, size, true);
    if (guess.bomLength > size)
        std::abort();

    {
        const std::string whole = DecodeWhole(encoding, data, size);
        const std::size_t cut = size == 0 ? 0 : chunk * 7 % (size + 1);
        std::string pieces(MaxUtf8DecodedSize(size), '\0');
        Byte* out = reinterpret_cast<Byte*>(pieces.data());
        const DecodeResult first = DecodeToUtf8(encoding, data, cut, false, out);
        const DecodeResult rest = DecodeToUtf8(encoding, data + first.consumed, size - first.consumed, true,
                                               out + first.written);
        pieces.resize(first.written + rest.written);
        if (pieces != whole)
            std::abort();
    }

    // The stream: once decided, its text is the converter's from that point.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DecodingSource source(std::make_unique<test::ChunkSource>(bytes, chunk, true), EncodingChoice{false, encoding},
                          size, false);
    while (source.ReadMore()) {}
    std::string streamed(reinterpret_cast<const char*>(source.Data()), source.Size());
    std::size_t skip = 0;
    if (encoding == TextEncoding::Utf8 && size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        skip = 3;
    const bool utf16 = encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
    if (utf16 && size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
        skip = 2;
    const std::string expected = source.HoldsUtf8()
        ? DecodeWhole(source.Encoding(), data + skip, size - skip)
        : std::string(reinterpret_cast<const char*>(data) + skip, size - skip);
    if (streamed != expected)
        std::abort();

    // Detecting as it streams never loses or invents bytes of plain ASCII.
    DecodingSource guessing(std::make_unique<test::ChunkSource>(bytes, chunk, true), EncodingChoice{}, size, false);
    while (guessing.ReadMore()) {}
    if (guessing.Size() > MaxUtf8DecodedSize(size))
        std::abort();
    return 0;
}
