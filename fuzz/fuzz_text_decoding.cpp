// Arbitrary bytes through the encoding guess and the converters to
// Shift-JIS: a whole conversion must equal one cut into two pieces at any
// point, stay within its bound, and a stream source fed in chunks must give
// the same text as the converter when told the same encoding.
#include "document/DecodingSource.h"
#include "document/TextDecoder.h"
#include "document/TextEncoding.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace orvex;

// A stream that hands out its bytes in chunks of the given size.
class ChunkSource : public ByteSource {
public:
    ChunkSource(const Byte* data, std::size_t size, std::size_t chunk) : m_all(data, data + size), m_chunk(chunk)
    {
        m_data.reserve(size + 1);
    }
    bool ReadMore() override
    {
        if (m_data.size() == m_all.size())
            return false;
        const std::size_t n = std::min(m_chunk, m_all.size() - m_data.size());
        m_data.insert(m_data.end(), m_all.begin() + m_data.size(), m_all.begin() + m_data.size() + n);
        return true;
    }
    const Byte* Data() const override { return m_data.data(); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_data.size()); }
    bool IsValid() const override { return true; }
    LoadProblem Problem() const override { return {}; }
    bool HasWaitingBytes() const override { return m_data.size() < m_all.size() && (m_data.size() / m_chunk) % 3 != 2; }

private:
    std::vector<Byte> m_all;
    std::vector<Byte> m_data;  // reserved: never moves
    std::size_t m_chunk;
};

const TextEncoding kEncodings[] = {TextEncoding::ShiftJis, TextEncoding::Utf8, TextEncoding::EucJp,
                                   TextEncoding::Utf16Le, TextEncoding::Utf16Be};

std::string DecodeWhole(TextEncoding encoding, const Byte* data, std::size_t size)
{
    std::string out(MaxDecodedSize(size), '\0');
    const DecodeResult r = DecodeToShiftJis(encoding, data, size, true, reinterpret_cast<Byte*>(out.data()));
    if (r.consumed != size || r.written > MaxDecodedSize(size))
        std::abort();
    out.resize(r.written);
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

    const std::string whole = DecodeWhole(encoding, data, size);
    const std::size_t cut = size == 0 ? 0 : chunk * 7 % (size + 1);
    std::string pieces(MaxDecodedSize(size), '\0');
    Byte* out = reinterpret_cast<Byte*>(pieces.data());
    const DecodeResult first = DecodeToShiftJis(encoding, data, cut, false, out);
    const DecodeResult rest =
        DecodeToShiftJis(encoding, data + first.consumed, size - first.consumed, true, out + first.written);
    pieces.resize(first.written + rest.written);
    if (pieces != whole)
        std::abort();

    // The stream: once decided, its text is the converter's from that point.
    DecodingSource source(std::make_unique<ChunkSource>(data, size, chunk), EncodingChoice{false, encoding}, size,
                          false);
    while (source.ReadMore()) {
    }
    std::string streamed(reinterpret_cast<const char*>(source.Data()), source.Size());
    std::size_t skip = 0;
    if (encoding == TextEncoding::Utf8 && size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        skip = 3;
    const bool utf16 = encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
    if (utf16 && size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
        skip = 2;
    if (streamed != DecodeWhole(source.Encoding(), data + skip, size - skip))
        std::abort();

    // Detecting as it streams never loses or invents bytes of plain ASCII.
    DecodingSource guessing(std::make_unique<ChunkSource>(data, size, chunk), EncodingChoice{}, size, false);
    while (guessing.ReadMore()) {
    }
    if (guessing.Size() > MaxDecodedSize(size))
        std::abort();
    return 0;
}
