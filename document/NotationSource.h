// A byte source that hands out another source's Shift-JIS text translated
// from the e-text notation, a line at a time as the parser asks for more.
#pragma once

#include "document/ByteSource.h"
#include "document/NotationTranslator.h"
#include "document/ReservedBuffer.h"

#include <memory>

namespace orvex {

class WakeEvent;

class NotationSource : public ByteSource {
public:
    // Source bytes translated per ReadMore when more are present.
    static constexpr std::size_t kPieceSize = 0x40000;

    // `inner` (owned) must be valid. The translation stops, ending the
    // text, once `stop` (when given; it outlives the source) is signalled,
    // also inside a long line.
    explicit NotationSource(std::unique_ptr<ByteSource> inner, const WakeEvent* stop = nullptr);

    bool ReadMore() override;
    const Byte* Data() const override { return m_buffer.Base(); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_size); }
    bool IsValid() const override { return m_buffer.Base() != nullptr; }
    LoadProblem Problem() const override;
    bool IsTruncated() const override { return m_inner->IsTruncated() || m_full; }
    bool HasWaitingBytes() const override
    {
        return !m_halted && (m_done < m_inner->Size() || m_inner->HasWaitingBytes());
    }
    bool HasChanged() const override { return m_inner->HasChanged(); }
    int ReadError() const override { return m_inner->ReadError(); }

    const ByteSource& Inner() const { return *m_inner; }
    // Gaiji drawn as the geta mark so far.
    std::size_t Unshown() const { return m_translator.Unshown(); }

private:
    // Translates the whole lines among the inner bytes not yet read, up to a
    // piece; at the inner end the last line too.
    void Translate();
    bool Append(const std::string& bytes);
    void Halt();

    std::unique_ptr<ByteSource> m_inner;
    NotationTranslator m_translator;
    ReservedBuffer m_buffer;
    std::string m_scratch;
    std::size_t m_size = 0;  // translated bytes at Data
    std::size_t m_done = 0;      // inner bytes translated
    std::size_t m_searched = 0;  // a line still arriving has no line end before this
    const WakeEvent* m_stop;
    bool m_innerEnded = false;
    bool m_full = false;
    bool m_halted = false;  // full, stopped or ended: nothing more is translated
};

}  // namespace orvex
