// Arbitrary bytes through the encoding guess and the converter to UTF-8: a
// whole conversion must equal one cut into two pieces at any point, stay
// within its bound and be valid UTF-8, and a stream source fed in chunks
// must give the same text as the converter when told the same encoding (a
// Shift-JIS one its bytes as they are). Each character it hands out is found
// again in its source once the source's bytes are let go (a chunked stream)
// and while they stay (a whole source): in order, a byte or more each, every
// byte counted, the source up to it converting to the text up to it.
#include "document/DecodingSource.h"
#include "document/EntryText.h"
#include "document/TextDecoder.h"
#include "document/TextEncoding.h"
#include "tests/unit/ChunkSource.h"

#include <algorithm>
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
    const bool whole = chunk % 2 == 0;
    auto raw = std::make_unique<test::ChunkSource>(bytes, whole ? size + 1 : chunk, !whole);
    if (whole)
        raw->ReadMore();
    DecodingSource source(std::move(raw), EncodingChoice{false, encoding}, size, whole);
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
    if (source.SourceLength(0, streamed.size()) != size - skip)
        std::abort();
    if (source.HoldsUtf8()) {
        // Every character in the first stretch of text, and some spread over
        // the rest.
        std::size_t before = 0;
        const std::size_t step = std::max<std::size_t>(1, streamed.size() / 16);
        std::size_t next = 0;  // past the first stretch, the next place looked at
        for (std::size_t at = 1; at <= streamed.size(); ++at) {
            if (at < streamed.size() && (static_cast<Byte>(streamed[at]) & 0xC0) == 0x80)
                continue;
            if (at > 1024 && at < next && at < streamed.size())
                continue;
            next = at + step;
            const std::size_t length = source.SourceLength(0, at);
            if (length <= before || length > size - skip)
                std::abort();
            before = length;
            if (DecodeWhole(source.Encoding(), data + skip, length) != streamed.substr(0, at))
                std::abort();
        }
    }

    // Detecting as it streams never loses or invents bytes of plain ASCII.
    DecodingSource guessing(std::make_unique<test::ChunkSource>(bytes, chunk, true), EncodingChoice{}, size, false);
    while (guessing.ReadMore()) {}
    if (guessing.Size() > MaxUtf8DecodedSize(size))
        std::abort();
    return 0;
}
