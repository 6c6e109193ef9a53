#include "DocumentTestSupport.h"
#include "document/MappedFileSource.h"
#include "document/PipeSource.h"
#include "document/ReadFileSource.h"
#include "document/ReservedBuffer.h"
#include "platform/AddressSpace.h"

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace orvex {
namespace {

// Protection of the mapping that contains `address`, from /proc/self/maps
// ("rw-p", "---p"), or "" when it is not mapped.
std::string ProtectionAt(const void* address)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    while (std::getline(maps, line)) {
        std::uintptr_t start, end;
        char perms[5] = {};
        // The width of 4 in the format leaves room for the terminator in `perms`. The end address
        // of a mapping is exclusive, so an address equal to it belongs to the next line.
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) == 3 && at >= start && at < end)
            return perms;
    }
    return "";
}

TEST(ReservedBuffer, ReservesThenCommitsInLargeSteps)
{
    const std::size_t page = PageSize();
    const std::size_t step = ReservedBuffer::kCommitStep;
    // The 10 extra bytes make the size no multiple of a page, so the last commit has to cope with
    // an odd end.
    const std::size_t reserved = 3 * step + 10;
    ReservedBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(reserved));
    // A buffer that already holds a reservation refuses a second one.
    EXPECT_FALSE(buffer.Reserve(page));
    unsigned char* base = buffer.Base();
    EXPECT_EQ(ProtectionAt(base), "---p");

    // Append returns the offset at which the new bytes begin, that is, the amount used before the
    // call; with 0 it just reports that amount.
    EXPECT_EQ(buffer.Append(0), 0);
    EXPECT_EQ(buffer.Append(page + 10), 0);
    std::memset(base, 'a', page + 10);
    // One step is committed ahead, no further.
    EXPECT_EQ(ProtectionAt(base + step - 1), "rw-p");
    EXPECT_EQ(ProtectionAt(base + step), "---p");
    EXPECT_EQ(buffer.Append(page), static_cast<long>(page + 10));
    EXPECT_EQ(base[page + 9], 'a');
    // Room is usable before it is in use; a request larger than a step
    // commits all of it.
    unsigned char* room = buffer.Room(step + page);
    // The two appends used (page + 10) + page bytes, and Room points right behind them without
    // counting its own bytes as used. The next Append(0) therefore still returns 2 * page + 10,
    // until Use adds the rest.
    ASSERT_EQ(room, base + 2 * page + 10);
    std::memset(room, 'b', step + page);
    EXPECT_EQ(buffer.Append(0), static_cast<long>(2 * page + 10));
    buffer.Use(step + page);
    EXPECT_EQ(base[page + 9], 'a');
    // The last step ends with the reservation.
    EXPECT_EQ(buffer.Append(reserved - buffer.Used()), static_cast<long>(step + 3 * page + 10));
    EXPECT_EQ(ProtectionAt(base + reserved - 1), "rw-p");
    // The limit is the exact size asked for, even though the last page has bytes beyond it.
    EXPECT_EQ(buffer.Append(1), -1);
    EXPECT_EQ(buffer.Room(1), nullptr);
    EXPECT_EQ(buffer.Used(), reserved);
    buffer.Release();
    EXPECT_EQ(ProtectionAt(base), "");
}

// A buffer that slides keeps readable, unchanged, every byte from the
// offset last forgotten on, however many pieces of whatever size come; the
// slides before it lend their pages to the new end, so what stays readable
// follows what is kept, not all that was written.
TEST(ReservedBuffer, SlidingKeepsWhatIsNotForgottenAndReusesTheRest)
{
    const std::size_t slide = ReservedBuffer::kSlideStep;
    ReservedBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(std::size_t{256} << 20));
    buffer.SlideOldPages();
    auto pattern = [](std::size_t at) { return static_cast<unsigned char>(at * 7 + at / 4099); };
    constexpr std::size_t kKept = 300000;
    std::size_t forgotten = 0;
    for (std::size_t piece = 1; buffer.Used() < (std::size_t{24} << 20); piece = piece * 3 % 1000003 + 1) {
        if (buffer.Used() > kKept)
            forgotten = buffer.Used() - kKept;
        buffer.Forget(forgotten);
        const long at = buffer.Append(piece);
        ASSERT_GE(at, 0);
        unsigned char* base = buffer.Base();
        for (std::size_t i = 0; i < piece; ++i)
            base[at + static_cast<long>(i)] = pattern(static_cast<std::size_t>(at) + i);
        ASSERT_LE(buffer.ReadableFrom(), forgotten);
        for (std::size_t i = buffer.ReadableFrom(); i < buffer.Used(); i += 997)
            ASSERT_EQ(base[i], pattern(i)) << i << " of " << buffer.Used();
        ASSERT_EQ(base[forgotten], pattern(forgotten));
    }
    // Old slides moved on: only the kept bytes and the slides about them
    // are still there, and what left is reserved, not readable.
    EXPECT_GE(buffer.ReadableFrom() + kKept + 2 * slide + 1000003, buffer.Used());
    EXPECT_EQ(ProtectionAt(buffer.Base()), "---p");
    EXPECT_EQ(ProtectionAt(buffer.Base() + buffer.ReadableFrom()), "rw-p");
}

TEST(MappedFileSource, MapsTheWholeFileOrSaysWhyNot)
{
    test::TempDir dir;
    struct Case {
        std::string bytes;
        std::int64_t sparseSize;  // when > 0, a sparse file of this size
        LoadFault problem;
    } cases[] = {
        {"T\n=\nbody", 0, LoadFault::None},
        {"", 0, LoadFault::Empty},
        {"", (std::int64_t{1} << 31), LoadFault::TooLarge},
    };
    for (const Case& c : cases) {
        std::string path = dir.Write("f", c.bytes);
        if (c.sparseSize > 0) {
            // Growing a file by truncate leaves a hole, so 2 GiB of size takes hardly any disk
            // space.
            ASSERT_EQ(::truncate(path.c_str(), c.sparseSize), 0);
        }
        int file = ::open(path.c_str(), O_RDONLY);
        {
            MappedFileSource source(file);
            EXPECT_EQ(source.Problem().fault, c.problem);
            EXPECT_EQ(source.IsValid(), c.problem == LoadFault::None);
            // The whole file is there from the start, so there is never more to read, whether the
            // source is valid or not.
            EXPECT_FALSE(source.ReadMore());
            if (source.IsValid()) {
                EXPECT_EQ(source.Size(), c.bytes.size());
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(source.Data()), source.Size()), c.bytes);
            }
        }
        ::close(file);
    }
}

// Mapping pages in ahead of the reader is only a hint: over a file cut
// short meanwhile it neither fails nor kills, and the bytes past the new
// end still read as zeros.
TEST(MappedFileSource, MapsAheadOfTheReaderEvenOverAShrunkFile)
{
    test::TempDir dir;
    const std::string bytes(3u << 20, 'b');
    const std::string path = dir.Write("f", bytes);
    const int file = ::open(path.c_str(), O_RDONLY);
    {
        MappedFileSource source(file);
        ASSERT_TRUE(source.IsValid());
        source.WillRead(100);
        EXPECT_EQ(source.Data()[99], 'b');
        // Shrinks the file from 3 MiB to 1 MiB under the live mapping. Touching a mapped page
        // wholly past the end of its file normally raises SIGBUS, which would end the test
        // program.
        ASSERT_EQ(::truncate(path.c_str(), 1u << 20), 0);
        source.WillRead(source.Size());
        // One byte more than the source holds: a request past the end must be harmless too.
        source.WillRead(source.Size() + 1);
        EXPECT_EQ(source.Data()[(1u << 20) - 1], 'b');
        EXPECT_EQ(source.Data()[source.Size() - 1], 0);
        EXPECT_TRUE(source.HasChanged());
    }
    ::close(file);
}

// Resident kibibytes of the mapping that contains `address`, from
// /proc/self/smaps; -1 when it is not mapped.
long ResidentKib(const void* address)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t start, end;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2)
            inside = at >= start && at < end;
        long kib = 0;
        if (inside && std::sscanf(line.c_str(), "Rss: %ld kB", &kib) == 1)
            return kib;
    }
    return -1;
}

// Bytes told decoded give their pages back, and still read as they were
// when read again; a range that is not the source's own changes nothing.
TEST(MappedFileSource, DecodedBytesLeaveMemoryAndReadTheSameAgain)
{
    test::TempDir dir;
    std::string bytes(4u << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    const std::string path = dir.Write("f", bytes);
    const int file = ::open(path.c_str(), O_RDONLY);
    {
        MappedFileSource source(file);
        ASSERT_TRUE(source.IsValid());
        const Byte* data = source.Data();
        source.WillRead(source.Size());
        ASSERT_EQ(std::memcmp(data, bytes.data(), bytes.size()), 0);
        const long before = ResidentKib(data);
        ASSERT_GT(before, 3 * 1024);

        // Bytes elsewhere (a heap block would lose them), and a range that
        // runs past the mapping's end.
        std::string elsewhere = bytes;
        source.Decoded(reinterpret_cast<const Byte*>(elsewhere.data()), elsewhere.size());
        source.Decoded(data + bytes.size() - 10, 20);
        EXPECT_EQ(elsewhere, bytes);
        EXPECT_EQ(ResidentKib(data), before);
        source.Decoded(data + 3, bytes.size() - 3 - 5);  // all but parts of the first and last pages
        EXPECT_LT(ResidentKib(data), 64);
        EXPECT_EQ(std::memcmp(data, bytes.data(), bytes.size()), 0);
    }
    ::close(file);
}

TEST(ReadFileSource, CopiesTheWholeFileOrSaysWhyNot)
{
    test::TempDir dir;
    for (const std::string bytes : {"T\n=\nbody", ""}) {
        const int file = ::open(dir.Write("f", bytes).c_str(), O_RDONLY);
        // The descriptor is closed right after this, so everything checked below must come from
        // the source's own copy.
        ReadFileSource source(file);
        ::close(file);
        EXPECT_EQ(source.Problem().fault, bytes.empty() ? LoadFault::Empty : LoadFault::None);
        EXPECT_EQ(source.IsValid(), !bytes.empty());
        EXPECT_FALSE(source.ReadMore());
        EXPECT_FALSE(source.HasChanged());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(source.Data()), source.Size()), bytes);
    }
}

// Reads everything a writer thread puts into a pipe.
struct PipeRun {
    std::size_t size = 0;
    bool ended = false, truncated = false, valid = false, intact = true;
};

PipeRun ReadThroughPipe(std::size_t bytes, std::size_t limit = PipeSource::kLimit)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::thread writer([&] {
        std::string block(65536, 0);
        std::size_t written = 0;
        while (written < bytes) {
            std::size_t n = std::min(block.size(), bytes - written);
            for (std::size_t i = 0; i < n; ++i)
                block[i] = static_cast<char>((written + i) % 251);
            ssize_t w = ::write(fds[1], block.data(), n);
            if (w <= 0)
                break;
            written += static_cast<std::size_t>(w);
        }
        ::close(fds[1]);
    });
    PipeRun run;
    {
        PipeSource source(fds[0], nullptr, limit);
        run.valid = source.IsValid();
        while (source.ReadMore()) {}
        // Drain what the writer still has, so that it can finish.
        char sink[4096];
        while (::read(fds[0], sink, sizeof sink) > 0) {}
        run.size = source.Size();
        run.ended = source.HasEnded();
        run.truncated = source.IsTruncated();
        for (std::size_t i = 0; i < run.size; i += 4093)
            run.intact = run.intact && source.Data()[i] == i % 251;
    }
    writer.join();
    ::close(fds[0]);
    return run;
}

TEST(PipeSource, StoresEveryByteUpToItsLimit)
{
    // A small limit stands for the real one, which is 2 GiB; the limit falls
    // inside one read and at its end.
    const std::size_t limit = 3 * PipeSource::kReadSize + 12345;
    // A stream of exactly `limit` bytes counts as ended and one byte more as truncated, so a full
    // store alone must not be taken for truncation.
    struct Case {
        std::size_t bytes, stored;
        bool ended, truncated;
    } cases[] = {
        {0, 0, true, false},
        {5000, 5000, true, false},
        {limit, limit, true, false},
        {limit + 1, limit, false, true},
        {limit + PipeSource::kReadSize, limit, false, true},
    };
    for (const Case& c : cases) {
        PipeRun run = ReadThroughPipe(c.bytes, limit);
        EXPECT_TRUE(run.valid) << c.bytes;
        EXPECT_EQ(run.size, c.stored) << c.bytes;
        EXPECT_EQ(run.ended, c.ended) << c.bytes;
        EXPECT_EQ(run.truncated, c.truncated) << c.bytes;
        EXPECT_TRUE(run.intact) << c.bytes;
    }
}

TEST(PipeSource, ReadsThreeHundredMebibytesWhole)
{
    const std::size_t bytes = std::size_t{300} << 20;
    // Uses the default limit, and so the real one.
    PipeRun run = ReadThroughPipe(bytes);
    EXPECT_EQ(run.size, bytes);
    EXPECT_TRUE(run.ended);
    EXPECT_FALSE(run.truncated);
    EXPECT_TRUE(run.intact);
}

TEST(PipeSource, WokenReadFailsWithoutData)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    WakeEvent wake;
    PipeSource source(fds[0], &wake);
    std::thread stopper([&] {
        // The pause makes it likely that ReadMore is already waiting when the signal comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        wake.Signal();
    });
    // The pipe is empty and its write end stays open, so only the wake event can end this call;
    // HasEnded must therefore stay false.
    EXPECT_FALSE(source.ReadMore());
    EXPECT_FALSE(source.HasEnded());
    EXPECT_EQ(source.Size(), 0u);
    stopper.join();
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
}  // namespace orvex
