// Arbitrary bytes as the reading-positions file. Checks: what is read
// writes out and reads back as the same positions.
#include "platform/ReadingPositions.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvex;
    const auto positions = ReadingPositions::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (ReadingPositions::Parse(ReadingPositions::Format(positions)) != positions)
        std::abort();
    return 0;
}
