// Pictures cost memory once: a picture named on many lines is decoded once
// and shared, and a document's pictures stay within their budget. The
// fixture is a run-length picture of 1,080 bytes that declares 16384 x 2048
// pixels, so each decoding costs over a hundred megabytes.
#include "render/PictureCache.h"
#include "tests/unit/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <sys/wait.h>

namespace orvex {
namespace {

// BMP file header, information header, 256 grey colours, then the run-length
// pixels: a single end-of-picture mark (the rest of the picture is blank).
std::string LargeRunLengthPicture()
{
    std::string b(1080, '\0');
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        b[at] = static_cast<char>(v);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 1080);    // file size
    put32(10, 1078);   // pixels start after the colour table
    put32(14, 40);     // information header
    put32(18, 16384);  // width
    put32(22, 2048);   // height
    put16(26, 1);      // planes
    put16(28, 8);      // bits per pixel
    put32(30, 1);      // RLE8
    put32(34, 2);      // pixel bytes
    put32(46, 256);    // colours
    for (int i = 0; i < 256; ++i)
        b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = static_cast<char>(i);
    b[1078] = 0;
    b[1079] = 1;  // end of picture
    return b;
}

TEST(PictureCache, APictureNamedOnManyLinesIsDecodedOnceAndShared)
{
    test::TempDir dir;
    const std::string path = dir.Write("large.bmp", LargeRunLengthPicture());
    ASSERT_EQ(LargeRunLengthPicture().size(), 1080u);
    PictureCache pictures;
    PictureFault fault = PictureFault::Damaged;
    const std::shared_ptr<const LineImage> first = pictures.Find(path, fault);
    ASSERT_EQ(fault, PictureFault::None);
    ASSERT_TRUE(first);
    int width = 0, height = 0;
    first->Size(width, height);
    EXPECT_EQ(width, 16384);
    EXPECT_EQ(height, 2048);
    const std::size_t one = pictures.UsedBytes();
    EXPECT_GE(one, std::size_t{16384} * 2048 * 3);
    for (int n = 0; n < 19; ++n)
        EXPECT_EQ(pictures.Find(path, fault), first);
    EXPECT_EQ(pictures.UsedBytes(), one);
}

TEST(PictureCache, PicturesPastTheBudgetAreTooLargeAndClearFreesIt)
{
    test::TempDir dir;
    const std::string a = dir.Write("a.bmp", LargeRunLengthPicture());
    const std::string b = dir.Write("b.bmp", LargeRunLengthPicture());
    PictureFault fault = PictureFault::None;
    std::size_t one = 0;
    {
        PictureCache probe;
        ASSERT_TRUE(probe.Find(a, fault));
        one = probe.UsedBytes();
    }
    PictureCache pictures(one + one / 2);  // room for one and a half
    ASSERT_TRUE(pictures.Find(a, fault));
    EXPECT_FALSE(pictures.Find(b, fault));
    EXPECT_EQ(fault, PictureFault::TooLarge);
    EXPECT_EQ(pictures.UsedBytes(), one);
    EXPECT_TRUE(pictures.Find(a, fault));  // the one that fits is still shown
    pictures.Clear();
    EXPECT_TRUE(pictures.Find(b, fault));
    EXPECT_EQ(pictures.UsedBytes(), one);
}

// Twenty lines naming the picture, laid out by the program with 1 GiB of
// address space: before, each line decoded its own copy (2.6 GB).
TEST(PictureCache, TwentyReferencesFitInOneGigabyteOfAddressSpace)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve far more address space than the limit";
#endif
    test::TempDir dir;
    dir.Write("large.bmp", LargeRunLengthPicture());
    std::string text = "Pictures\r\n--------\r\n";
    for (int n = 0; n < 20; ++n)
        text += "\x81\xa6\x83t\x83@\x83\x43\x83\x8b\x8eQ\x8f\xc6 large.bmp\r\n";  // ※ファイル参照
    const std::string etx = dir.Write("pictures.etx", text);
    const std::string command = "cd '" + dir.Path() + "' && ulimit -v 1048576 && ORVEX_PROFILE='" + dir.Path() +
        "/orvex.ini' '" + ORVEX_BINARY + "' --lines --horizontal '" + etx + "' >'" + dir.Path() + "/out' 2>'" +
        dir.Path() + "/err'";
    const int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir.Path() + "/out");
    int pictures = 0;
    for (std::string line; std::getline(in, line);)
        pictures += line.find("[image 16384x2048]") != std::string::npos;
    EXPECT_EQ(pictures, 20);
    std::ifstream err(dir.Path() + "/err");
    std::stringstream told;
    told << err.rdbuf();
    EXPECT_EQ(told.str(), "");
}

}  // namespace
}  // namespace orvex
