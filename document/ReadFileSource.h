// A disk file read whole into memory. Small files are copied rather than
// mapped: a collection can list far more files than the system allows
// mappings (vm.max_map_count), and copying a few pages costs no more than
// mapping them. Larger ones are read so, into a load's arena, once the
// mappings of a load pass their budget.
#pragma once

#include "document/ByteSource.h"

#include <memory>

namespace orvex {

class TextArena;

class ReadFileSource : public ByteSource {
public:
    // Files up to this size are read rather than mapped.
    static constexpr std::int64_t kLargestRead = 64 * 1024;

    // Reads `file` (not owned) from its start to its end, into `arena` (not
    // owned; it outlives the source) when given, else into memory of its
    // own. An empty file, and one that cannot be read, give an invalid
    // source.
    explicit ReadFileSource(int file, TextArena* arena = nullptr);

    bool ReadMore() override { return false; }
    const Byte* Data() const override { return m_data; }
    std::uint32_t Size() const override { return m_size; }
    bool IsValid() const override { return m_size > 0; }
    LoadProblem Problem() const override { return m_problem; }
    // The file ended before the size it had when reading began.
    bool HasChanged() const override { return m_changed; }

private:
    std::unique_ptr<Byte[]> m_bytes;  // the bytes, when not in an arena
    const Byte* m_data = nullptr;     // the bytes, wherever they are
    std::uint32_t m_size = 0;         // bytes read
    bool m_changed = false;
    LoadProblem m_problem;
};

}  // namespace orvex
