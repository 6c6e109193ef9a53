/*
 * Builds small BMP files in memory, writes them to a temporary folder and checks what BmpImage
 * makes of them. The builders give well-formed pictures, and the failure tests then damage single
 * header fields or cut bytes off, so that a case has one known cause. A picture takes the path
 * from builder to Write to Load, after which the tests look at the returned fault, at Size, or at
 * pixels drawn through a TextPainter. The fixture's folder lasts for one test, so names may be
 * reused between tests.
 */
#include "render/BmpDecode.h"
#include "render/BmpImage.h"
#include "render/PangoDevice.h"
#include "layout/TextPainter.h"

#include "TempDir.h"

#include <cairo.h>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvex {
namespace {

using Bytes = std::vector<Byte>;

// Stores the low 16 bits of `v`, low byte first as BMP headers need. It overwrites and never grows
// `b`, so `at + 1` must already lie inside.
void Put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    // The low half goes first: -4 cast to unsigned is 0xFFFFFFFC and is stored as FC FF FF FF.
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A 24-bit BMP whose top row is red and every other row blue. `stored`
// width and height go into the header; the pixels are made for `width` x
// `height`.
Bytes MakeBmp(int width, int height, std::int32_t storedWidth, std::int32_t storedHeight, std::uint32_t headerSize = 40)
{
    // BMP rows are padded to a multiple of four bytes: three pixels take 9 bytes and are stored in
    // 12, two take 6 and are stored in 8.
    std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // With the usual 40-byte header the pixels start at 54. The failure tests patch fields by
    // fixed offsets that hold for that header only.
    std::size_t offset = 14 + headerSize;
    Bytes b(offset + rowBytes * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(offset));
    Put32(b, 14, headerSize);
    // The 12-byte header keeps width and height in 16 bits each, so the plane and bit counts move
    // up to 22 and 24.
    if (headerSize == 12) {
        Put16(b, 18, static_cast<std::uint32_t>(storedWidth));
        Put16(b, 20, static_cast<std::uint32_t>(storedHeight));
        Put16(b, 22, 1);
        Put16(b, 24, 24);
    } else {
        Put32(b, 18, static_cast<std::uint32_t>(storedWidth));
        Put32(b, 22, static_cast<std::uint32_t>(storedHeight));
        Put16(b, 26, 1);
        Put16(b, 28, 24);
    }
    for (int row = 0; row < height; ++row)  // stored bottom-up, pixels as B G R
        for (int col = 0; col < width; ++col) {
            Byte* p = &b[offset + row * rowBytes + col * 3];
            // The last stored row is the one shown on top. The green byte p[1] stays zero from the
            // vector's fill.
            bool top = row == height - 1;
            p[0] = top ? 0 : 0xFF;
            p[2] = top ? 0xFF : 0;
        }
    return b;
}

// Here the header tells the truth; the longer form lets it claim another size than the pixels
// have.
Bytes MakeBmp(int width, int height)
{
    return MakeBmp(width, height, width, height);
}

// An 8-bit BMP with a two-colour palette: the top row palette entry 1 (green).
Bytes MakePaletteBmp(int width, int height)
{
    std::size_t rowBytes = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    // File header, information header and two palette entries of four bytes: the pixels start at
    // 62. The file size field at 2 stays zero in this picture.
    std::size_t offset = 14 + 40 + 2 * 4;
    Bytes b(offset + rowBytes * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, static_cast<std::uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, width);
    Put32(b, 22, height);
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 46, 2);       // colours used
    b[54 + 4 + 1] = 0xFF;  // entry 1: green (B G R 0)
    // Only the last stored row is set to 1; the others keep index 0, the black entry.
    for (int col = 0; col < width; ++col)
        b[offset + (height - 1) * rowBytes + col] = 1;
    return b;
}

class BmpImageTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_folder.IsMade()); }
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        return m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    test::TempDir m_folder;
};

// The count includes the dot entries and the descriptor opendir itself holds, so only the
// difference between two calls means anything. It is 0 when the folder cannot be opened.
int OpenDescriptors()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

TEST_F(BmpImageTest, GoodPicturesLoadWithTheirHeaderSize)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int width, height;
    } cases[] = {
        {"rgb.bmp", MakeBmp(3, 2), 3, 2},
        {"wide.BMP", MakeBmp(120, 80), 120, 80},
        {"palette.bmp", MakePaletteBmp(5, 3), 5, 3},
        {"core.bmp", MakeBmp(4, 3, 4, 3, 12), 4, 3},
        {"extra.bmp",
         [] {
             Bytes b = MakeBmp(2, 2);
             // Bytes after the pixels must not make a picture damaged.
             b.resize(b.size() + 100, 7);
             return b;
         }(),
         2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpImage image;
        ASSERT_EQ(image.Load(Write(c.name, c.bytes)), PictureFault::None);
        // Starting from -1 shows up a Size that leaves its arguments alone.
        int width = -1, height = -1;
        image.Size(width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(BmpImageTest, AShiftJisNameFindsThePictureStoredUnderItsUtf8Name)
{
    Write("\xe7\xb5\xb5.bmp", MakeBmp(3, 2));  // 絵.bmp as this system stores it
    BmpImage image;
    ASSERT_EQ(image.Load(m_folder.Path() + "/\x8a\x47.bmp"), PictureFault::None);  // 絵.bmp as the document writes it
    int width = -1, height = -1;
    image.Size(width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // The same object is loaded again, with a name one byte away from the stored picture's.
    EXPECT_EQ(image.Load(m_folder.Path() + "/\x8a\x48.bmp"),
              PictureFault::NotFound);  // no such picture under either name
}

TEST_F(BmpImageTest, BadFilesShowNothingAndSayWhy)
{
    // 102 bytes: 54 of headers and four rows of 12. The cuts and the offsets below are measured
    // against this.
    Bytes good = MakeBmp(4, 4);
    auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
    auto with32 = [&](std::size_t at, std::uint32_t v) {
        Bytes b = good;
        Put32(b, at, v);
        return b;
    };
    auto with16 = [&](std::size_t at, std::uint32_t v) {
        Bytes b = good;
        Put16(b, at, v);
        return b;
    };
    const PictureFault notBmp = PictureFault::NotBmp, tooLarge = PictureFault::TooLarge,
                       damaged = PictureFault::Damaged;
    struct Case {
        const char* why;
        Bytes bytes;
        PictureFault fault;
    } cases[] = {
        {"empty", {}, notBmp},
        {"shorter than the file header", cut(10), damaged},
        {"shorter than the information header", cut(30), damaged},
        {"no pixels at all", cut(54), damaged},
        {"the last row cut short", cut(good.size() - 1), damaged},
        {"header larger than the pixels", MakeBmp(4, 4, 100, 100), damaged},
        {"zero width", with32(18, 0), damaged},
        {"zero height", with32(22, 0), damaged},
        {"negative width", with32(18, static_cast<std::uint32_t>(-4)), damaged},
        {"top-down (negative height)", with32(22, static_cast<std::uint32_t>(-4)), notBmp},
        {"wider than any picture", with32(18, 20000), tooLarge},
        {"width times height too large, compressed",
         [&] {
             // Both sides stay below the 20000 refused above, but their product is 256 million
             // pixels.
             Bytes b = with32(18, 16000);
             Put32(b, 22, 16000);
             Put16(b, 28, 8);
             Put32(b, 30, 1);  // RLE8: no row check, the size limit still holds
             return b;
         }(),
         tooLarge},
        {"pixel offset past the end", with32(10, 100000), damaged},
        {"pixel offset inside the headers", with32(10, 20), damaged},
        {"unknown header size", with32(14, 41), notBmp},
        {"header size past the end", with32(14, 124), damaged},
        {"JPEG inside", with32(30, 4), notBmp},
        {"odd bit count", with16(28, 7), notBmp},
        {"RLE with the wrong bit count",
         [&] {
             // Compression 1 is RLE8, which needs 8 bits a pixel, while this picture still says
             // 24.
             Bytes b = with32(30, 1);
             return b;
         }(),
         notBmp},
        {"more colours than the bit depth has",
         [] {
             Bytes b = MakePaletteBmp(4, 4);
             // Eight bits can name 256 colours, so 257 is one too many.
             Put32(b, 46, 257);
             return b;
         }(),
         damaged},
        {"colour count the file cannot hold", with32(46, 0xFFFFFFFF), damaged},
        {"colour table running into the pixels",
         [] {
             Bytes b = MakePaletteBmp(4, 4);
             // Three entries from 54 end at 66, but the pixels start at 62.
             Put32(b, 46, 3);
             return b;
         }(),
         damaged},
        {"not a BMP", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, notBmp},
        {"text", Bytes(200, 'B'), notBmp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        BmpInfo info;
        // The decoder is asked directly first, then through a file, so that both ways must refuse
        // the bytes.
        EXPECT_EQ(DecodeBmp(c.bytes.data(), c.bytes.size(), info), nullptr);
        BmpImage image;
        EXPECT_EQ(image.Load(Write("bad.bmp", c.bytes)), c.fault);
        // A failed load must leave a size of 0 by 0.
        int width = -1, height = -1;
        image.Size(width, height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
    BmpImage image;
    EXPECT_EQ(image.Load(m_folder.Path() + "/missing.bmp"), PictureFault::NotFound);
    // A folder exists under the name but gives no bytes, and is expected to count as NotBmp, like
    // the empty file.
    mkdir((m_folder.Path() + "/folder.bmp").c_str(), 0700);
    EXPECT_EQ(image.Load(m_folder.Path() + "/folder.bmp"), notBmp);
}

TEST_F(BmpImageTest, DrawsUnscaledTopRowFirst)
{
    BmpImage image;
    ASSERT_EQ(image.Load(Write("draw.bmp", MakeBmp(3, 2))), PictureFault::None);
    auto device = CreateImageDevice(10, 10);
    TextPainter painter;
    painter.Begin(device.get());
    // Three by two pixels at (4, 5) cover x 4 to 6 and y 5 to 6; the checks below also look just
    // right of, below and left of that.
    image.Draw(painter, 4, 5);
    painter.End();
    cairo_surface_t* surface = cairo_get_target(device->Cairo());
    // Cairo may hold back drawing, so the surface is flushed before its memory is read.
    cairo_surface_flush(surface);
    auto pixel = [&](int x, int y) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // The stride counts bytes, so it is added before the cast to 32-bit pixels. The mask drops
        // the top byte, which holds alpha or nothing.
        return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(4, 5), 0xFF0000u);  // top row red
    EXPECT_EQ(pixel(6, 5), 0xFF0000u);
    EXPECT_EQ(pixel(4, 6), 0x0000FFu);  // then blue
    EXPECT_EQ(pixel(7, 5), 0xFFFFFFu);  // nothing beyond its size
    EXPECT_EQ(pixel(4, 7), 0xFFFFFFu);
    EXPECT_EQ(pixel(3, 5), 0xFFFFFFu);
}

TEST_F(BmpImageTest, TheFileIsClosedOnceDecoded)
{
    std::string good = Write("good.bmp", MakeBmp(2, 2));
    // The header claims 9 by 9, which needs 252 bytes of pixels, and the file has 16.
    std::string bad = Write("bad.bmp", MakeBmp(2, 2, 9, 9));
    // Counted after both files are written and before an image exists, so a later rise comes from
    // loading.
    int before = OpenDescriptors();
    {
        BmpImage image;
        ASSERT_EQ(image.Load(good), PictureFault::None);
        EXPECT_EQ(OpenDescriptors(), before);  // only the pixels are kept
        // The failing path must close its file too, and the good picture loaded before must be
        // gone, as the zero width shows.
        EXPECT_EQ(image.Load(bad), PictureFault::Damaged);
        EXPECT_EQ(OpenDescriptors(), before);
        int width = -1, height = -1;
        image.Size(width, height);
        EXPECT_EQ(width, 0);
        ASSERT_EQ(image.Load(good), PictureFault::None);
        // Loading over a picture already held must not leave a descriptor behind either.
        ASSERT_EQ(image.Load(good), PictureFault::None);
        EXPECT_EQ(OpenDescriptors(), before);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace orvex
