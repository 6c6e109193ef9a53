#include "platform/MappingGuard.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace orvex {

// One registered range. The handler reads records without a lock, so every
// field it looks at is atomic; a record is never freed, only reused.
class GuardedRange {
public:
    std::atomic<std::uintptr_t> m_begin{0};  // 0 while the record is free
    std::atomic<std::uintptr_t> m_end{0};    // page-rounded end
    std::atomic<bool> m_lostBytes{false};
};

namespace {

constexpr std::size_t kRecordsPerBlock = 1024;

// Records come in blocks linked newest first; blocks are never freed, so the
// handler can walk them at any moment.
struct RecordBlock {
    GuardedRange records[kRecordsPerBlock];
    RecordBlock* next = nullptr;
};

std::atomic<RecordBlock*> g_blocks{nullptr};
std::atomic<std::uintptr_t> g_pageSize{0};

// The handler that was installed before ours.
struct sigaction g_previous;

// Records of ranges no longer guarded; guarded by g_lock, which the handler
// never takes.
std::mutex g_lock;
std::vector<GuardedRange*> g_freeRecords;
std::size_t g_recordCount = 0;  // records in all blocks
bool g_installed = false;

void PassOn(int signal, siginfo_t* info, void* context)
{
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(signal, info, context);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default action: restore it. A fault raised by the hardware comes
    // again when the read is retried; one sent by a process is sent again.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    if (info->si_code <= 0)
        ::raise(signal);
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    // Only a fault of the hardware names a page; one sent by kill does not.
    if (info->si_code > 0) {
        const std::uintptr_t page = g_pageSize.load(std::memory_order_relaxed);
        for (RecordBlock* block = g_blocks.load(std::memory_order_acquire); block; block = block->next) {
            for (GuardedRange& range : block->records) {
                const std::uintptr_t begin = range.m_begin.load(std::memory_order_acquire);
                if (begin == 0 || address < begin)
                    continue;
                const std::uintptr_t end = range.m_end.load(std::memory_order_relaxed);
                if (address >= end)
                    continue;
                // Every page from the faulting one on is past the new end of
                // the file: give them all zeros at once.
                const std::uintptr_t from = address & ~(page - 1);
                void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
                if (zeros == MAP_FAILED)
                    break;
                range.m_lostBytes.store(true, std::memory_order_relaxed);
                errno = savedErrno;
                return;
            }
        }
    }
    errno = savedErrno;
    PassOn(signal, info, context);
}

// Installs the handler once; under g_lock.
bool Install()
{
    if (g_installed)
        return true;
    g_pageSize.store(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)), std::memory_order_relaxed);
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, &g_previous) != 0)
        return false;
    g_installed = true;
    return true;
}

// A free record; under g_lock.
GuardedRange* TakeRecord()
{
    if (g_freeRecords.empty()) {
        auto* block = new (std::nothrow) RecordBlock;
        if (!block)
            return nullptr;
        try {
            // Room for every record at once, so a release never allocates.
            g_freeRecords.reserve(g_recordCount + kRecordsPerBlock);
        } catch (const std::bad_alloc&) {
            delete block;
            return nullptr;
        }
        for (std::size_t i = kRecordsPerBlock; i-- > 0;)
            g_freeRecords.push_back(&block->records[i]);
        g_recordCount += kRecordsPerBlock;
        block->next = g_blocks.load(std::memory_order_relaxed);
        g_blocks.store(block, std::memory_order_release);
    }
    GuardedRange* record = g_freeRecords.back();
    g_freeRecords.pop_back();
    return record;
}

}  // namespace

GuardedRange* GuardRange(const void* view, std::size_t size)
{
    if (!view || size == 0)
        return nullptr;
    std::lock_guard lock(g_lock);
    if (!Install())
        return nullptr;
    GuardedRange* range = TakeRecord();
    if (!range)
        return nullptr;
    const std::uintptr_t page = g_pageSize.load(std::memory_order_relaxed);
    const auto begin = reinterpret_cast<std::uintptr_t>(view);
    range->m_lostBytes.store(false, std::memory_order_relaxed);
    range->m_end.store((begin + size + page - 1) & ~(page - 1), std::memory_order_relaxed);
    // Published last: the handler looks at a record only once it has a begin.
    range->m_begin.store(begin, std::memory_order_release);
    return range;
}

bool RangeLostBytes(const GuardedRange* range)
{
    return range && range->m_lostBytes.load(std::memory_order_relaxed);
}

void UnguardRange(GuardedRange* range)
{
    if (!range)
        return;
    std::lock_guard lock(g_lock);
    range->m_begin.store(0, std::memory_order_release);
    // Room was reserved when the record's block was made.
    g_freeRecords.push_back(range);
}

}  // namespace orvex
