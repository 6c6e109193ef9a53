#include "platform/FileMapping.h"
#include "platform/MappingGuard.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orvex {
namespace {

constexpr std::size_t kFileSize = 64 * 1024;

// A file of kFileSize bytes of 'x', mapped whole; removed at the end.
class MappedFile {
public:
    MappedFile()
    {
        char name[] = "/tmp/orvex-guard-XXXXXX";
        m_file = ::mkstemp(name);
        m_path = name;
        const std::string bytes(kFileSize, 'x');
        if (::write(m_file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        m_view = static_cast<const volatile char*>(MapWholeFile(m_file, kFileSize));
    }
    ~MappedFile()
    {
        UnmapFile(const_cast<const char*>(m_view), kFileSize);
        ::close(m_file);
        ::unlink(m_path.c_str());
    }
    void Shrink(off_t size) const { ASSERT_EQ(::ftruncate(m_file, size), 0); }
    const volatile char* View() const { return m_view; }

private:
    int m_file = -1;
    std::string m_path;
    const volatile char* m_view = nullptr;
};

// The death of a read past the end: killed by SIGBUS, or, under a sanitizer,
// which catches the fault itself, a failing exit after its report.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer reports the fault and exits, unless it leaves SIGBUS to the
// program (handle_sigbus=0, as scripts/sanitize runs it).
bool DiedOfBusError(int status)
{
    return (WIFEXITED(status) && WEXITSTATUS(status) != 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS);
}
constexpr const char* kBusReport = "";
#else
bool DiedOfBusError(int status)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS;
}
constexpr const char* kBusReport = "";
#endif

TEST(MappingGuard, WithoutAGuardAShrunkFileKillsTheReader)
{
    EXPECT_EXIT(
        {
            MappedFile file;
            file.Shrink(100);
            std::exit(file.View()[kFileSize - 1]);
        },
        DiedOfBusError, kBusReport);
}

TEST(MappingGuard, BytesPastTheNewEndReadAsZeroOnEveryThread)
{
    MappedFile file;
    GuardedRange* range = GuardRange(const_cast<const char*>(file.View()), kFileSize);
    ASSERT_NE(range, nullptr);
    EXPECT_FALSE(RangeLostBytes(range));
    file.Shrink(100);
    // The page that holds the new end keeps its bytes up to it; another
    // thread reading the same mapping, as the window does, gets zeros too.
    EXPECT_EQ(file.View()[99], 'x');
    EXPECT_EQ(file.View()[100], 0);
    char far = 'x';
    std::thread reader([&] { far = file.View()[kFileSize / 2]; });
    reader.join();
    EXPECT_EQ(far, 0);
    EXPECT_EQ(file.View()[kFileSize - 1], 0);
    EXPECT_TRUE(RangeLostBytes(range));
    UnguardRange(range);
}

TEST(MappingGuard, FaultsOutsideGuardedRangesStillEndTheProcess)
{
    EXPECT_EXIT(
        {
            MappedFile guarded;
            MappedFile other;
            GuardRange(const_cast<const char*>(guarded.View()), kFileSize);
            // A range that is no longer guarded is not rescued either.
            UnguardRange(GuardRange(const_cast<const char*>(other.View()), kFileSize));
            other.Shrink(0);
            std::exit(other.View()[kFileSize - 1]);
        },
        DiedOfBusError, kBusReport);
}

TEST(MappingGuard, ManyRangesCanBeGuardedAndReleased)
{
    // More records than one block holds, released out of order and reused.
    std::vector<GuardedRange*> ranges;
    static char bytes[4096];
    for (int i = 0; i < 3000; ++i)
        ranges.push_back(GuardRange(bytes, sizeof bytes));
    for (std::size_t i = 0; i < ranges.size(); i += 2)
        UnguardRange(ranges[i]);
    for (std::size_t i = 0; i < ranges.size(); i += 2)
        ranges[i] = GuardRange(bytes, sizeof bytes);
    for (GuardedRange* range : ranges) {
        ASSERT_NE(range, nullptr);
        EXPECT_FALSE(RangeLostBytes(range));
        UnguardRange(range);
    }
}

}  // namespace
}  // namespace orvex
