// Cost of measuring one character the first time (a Pango layout) and again
// (the width cache), and of realising a font the first time and again.
// Prints the times and, last, "ratio <uncached / cached character>".
#include "render/PangoDevice.h"
#include "render/RealizedFont.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace orvex;
using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::time_point from, Clock::time_point to, std::size_t count)
{
    return std::chrono::duration<double, std::nano>(to - from).count() / static_cast<double>(count);
}

FontSpec Mincho(int size)
{
    FontSpec font;
    font.pixelSize = size;
    font.family = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";  // ＭＳ 明朝
    return font;
}

}  // namespace

int main()
{
    auto device = CreateImageDevice(64, 64);
    if (!device)
        return 1;
    device->SetFont(Mincho(-16));  // warms the font map up

    // Two-byte kanji, each measured for the first time in a font of its own size.
    std::vector<Byte> chars;
    for (int lead = 0x89; lead <= 0x97 && chars.size() < 2 * 3000; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F) {
                chars.push_back(static_cast<Byte>(lead));
                chars.push_back(static_cast<Byte>(trail));
            }
    std::size_t count = chars.size() / 2;
    device->SetFont(Mincho(-17));
    auto t0 = Clock::now();
    long sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += device->MeasureText(&chars[2 * i], 2).width;
    auto t1 = Clock::now();
    const int rounds = 50;
    for (int r = 0; r < rounds; ++r)
        for (std::size_t i = 0; i < count; ++i)
            sum += device->MeasureText(&chars[2 * i], 2).width;
    auto t2 = Clock::now();
    double uncached = Nanoseconds(t0, t1, count);
    double cached = Nanoseconds(t1, t2, count * rounds);

    // Fonts of sizes not realised before, then one font over and over.
    const int fonts = 200;
    auto t3 = Clock::now();
    for (int i = 0; i < fonts; ++i)
        RealizedFont::Realise(Mincho(-30 - i));
    auto t4 = Clock::now();
    const int again = 100000;
    for (int i = 0; i < again; ++i)
        RealizedFont::Realise(Mincho(-30));
    auto t5 = Clock::now();
    for (int i = 0; i < fonts; ++i)  // by cell height: the face's cell-to-em ratio is read too
        RealizedFont::Realise(Mincho(30 + i));
    auto t6 = Clock::now();

    std::printf("characters measured: %zu (checksum %ld)\n", count, sum);
    std::printf("measure one character, first time: %.0f ns\n", uncached);
    std::printf("measure one character, cached:     %.1f ns\n", cached);
    std::printf("realise a font, first time:        %.0f us\n", Nanoseconds(t3, t4, fonts) / 1000);
    std::printf("realise a font, again:             %.0f ns\n", Nanoseconds(t4, t5, again));
    std::printf("realise a font by cell height:     %.0f us\n", Nanoseconds(t5, t6, fonts) / 1000);
    std::printf("ratio %.1f\n", uncached / cached);
    return 0;
}
