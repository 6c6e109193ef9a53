// A small disk file read whole into memory. Small files are copied rather
// than mapped: a collection can list far more files than the system allows
// mappings (vm.max_map_count), and copying a few pages costs no more than
// mapping them.
#pragma once

#include "document/ByteSource.h"

#include <memory>

namespace orvex {

class ReadFileSource : public ByteSource {
public:
    // Files up to this size are read rather than mapped.
    static constexpr std::int64_t kLargestRead = 64 * 1024;

    // Reads `file` (not owned) from its start to its end. An empty file, and
    // one that cannot be read, give an invalid source.
    explicit ReadFileSource(int file);

    bool ReadMore() override { return false; }
    const Byte* Data() const override { return m_bytes.get(); }
    std::uint32_t Size() const override { return m_size; }
    bool IsValid() const override { return m_size > 0; }
    LoadProblem Problem() const override { return m_problem; }
    // The file ended before the size it had when reading began.
    bool HasChanged() const override { return m_changed; }

private:
    std::unique_ptr<Byte[]> m_bytes;
    std::uint32_t m_size = 0;  // bytes read
    bool m_changed = false;
    LoadProblem m_problem;
};

}  // namespace orvex
