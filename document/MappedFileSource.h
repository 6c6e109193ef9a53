// A disk file mapped read-only as a whole: no copy, all bytes present at once.
// Guarded, so that a file cut short under it reads as zeros past its new end
// (for the loader and for every view reading the entries) instead of raising
// SIGBUS.
#pragma once

#include "document/ByteSource.h"

#include <atomic>

namespace orvex {

class GuardedRange;

class MappedFileSource : public ByteSource {
public:
    // Maps the whole of `file` (not owned: the parser that made the source
    // closes it). An empty file, one larger than an int can count (2 GiB) and
    // one that cannot be mapped give an invalid source.
    explicit MappedFileSource(int file);
    ~MappedFileSource() override;
    MappedFileSource(const MappedFileSource&) = delete;
    MappedFileSource& operator=(const MappedFileSource&) = delete;

    bool ReadMore() override { return false; }
    const Byte* Data() const override { return m_view; }
    std::uint32_t Size() const override { return m_size; }
    bool IsValid() const override { return m_view != nullptr; }
    LoadProblem Problem() const override { return m_problem; }
    bool HasChanged() const override;
    void WillRead(std::uint32_t end) override;
    void Decoded(const Byte* text, std::size_t length) override;

    // Mapped sources alive in the process now, any thread.
    static int Live() { return s_live.load(std::memory_order_relaxed); }
    // How many a process should keep at most: half of the mappings the
    // system allows it (vm.max_map_count), the rest left to the program.
    static int Budget();

private:
    int m_file;                       // not owned
    const Byte* m_view = nullptr;     // owned mapping
    std::uint32_t m_size = 0;         // bytes mapped
    GuardedRange* m_guard = nullptr;  // keeps the mapping readable if the file shrinks
    std::uint32_t m_prepared = 0;     // bytes mapped in by WillRead
    LoadProblem m_problem;
    static inline std::atomic<int> s_live{0};
};

}  // namespace orvex
