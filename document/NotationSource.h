// A byte source that hands out another source's text translated from the
// e-text notation, in UTF-8, a line at a time as the parser asks for more.
// A Shift-JIS source is decoded to UTF-8 line by line first.
#pragma once

#include "document/ByteSource.h"
#include "document/NotationTranslator.h"
#include "document/ReservedBuffer.h"

#include <functional>
#include <memory>
#include <vector>

namespace orvex {

class WakeEvent;

// Bytes the UTF-8 `text` would take in Shift-JIS: one for each ASCII
// character (the internal markers among them) and half-width katakana, two
// for every other character (counted by lead bytes, so a stray continuation
// byte counts none). The
// listing gives a translated entry's length in these, as when the
// translation was Shift-JIS.
std::size_t ShiftJisLength(const Byte* text, std::size_t size);

class NotationSource : public ByteSource {
public:
    // Source bytes translated per ReadMore when more are present.
    static constexpr std::size_t kPieceSize = 0x40000;

    // `inner` (owned) must be valid. The translation stops, ending the
    // text, once `stop` (when given; it outlives the source) is signalled,
    // also inside a long line.
    // `innerShiftJis`, when given, says whether the inner bytes are Shift-JIS
    // (else UTF-8); asked per line, as a stream's encoding may be decided
    // late (until then its bytes are ASCII, the same in both).
    explicit NotationSource(std::unique_ptr<ByteSource> inner, const WakeEvent* stop = nullptr,
                            std::function<bool()> innerShiftJis = nullptr);

    // Before the first ReadMore: only the bytes the parser may still read
    // stay readable, for a listing that copies out what it keeps; the
    // memory of the rest is used again. Bodies are measured by
    // ShiftJisLengthOf through their marked edges.
    void KeepOnlyUnread();

    bool ReadMore() override;
    void MarkBodyEdge(const Byte* at, bool lasting) override;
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
    // ShiftJisLength of the `length` bytes at `text`, also of bytes this
    // source no longer keeps when their body's edges were marked.
    std::size_t ShiftJisLengthOf(const Byte* text, std::size_t length) const;
    bool KeepsWholeText() const { return !m_sliding; }
    // Gaiji notes that named no character and Shift-JIS codes that are
    // none, drawn as the geta mark so far.
    std::size_t Unshown() const { return m_translator.Unshown() + m_undecoded; }
    // The text's name as its first lines give it; empty when they give none.
    const std::string& TextName() const { return m_translator.TextName(); }

private:
    // Translates the whole lines among the inner bytes not yet read, up to a
    // piece; at the inner end the last line too.
    void Translate();
    // Decodes a Shift-JIS line into m_decoded a few megabytes at a time,
    // asking for a stop between them; false when one came.
    bool DecodeLine(const Byte* line, std::size_t length);
    bool Append(const std::string& bytes);
    void Halt();
    // The Shift-JIS length of the bytes before offset `at`; CountTo counts
    // on to `at` while the bytes are kept.
    std::size_t LengthBefore(std::size_t at) const;
    void CountTo(std::size_t at) const;
    // ShiftJisLength of [from, to), a half-width katakana counted where it starts.
    std::size_t RangeLength(std::size_t from, std::size_t to) const;

    std::unique_ptr<ByteSource> m_inner;
    NotationTranslator m_translator;
    ReservedBuffer m_buffer;
    std::string m_scratch;
    std::string m_decoded;  // a Shift-JIS line in UTF-8
    std::function<bool()> m_innerShiftJis;
    std::size_t m_undecoded = 0;
    std::size_t m_size = 0;      // translated bytes at Data
    std::size_t m_done = 0;      // inner bytes translated
    std::size_t m_searched = 0;  // a line still arriving has no line end before this
    const WakeEvent* m_stop;
    bool m_innerEnded = false;
    bool m_full = false;
    bool m_halted = false;  // full, stopped or ended: nothing more is translated

    // With KeepOnlyUnread.
    bool m_sliding = false;
    std::size_t m_pieceSize = kPieceSize;
    std::size_t m_lastAppend = 0, m_previousAppend = 0;  // where the last two appends began
    // Counted on as bodies are measured; on the parser's thread only.
    mutable std::size_t m_counted = 0;        // bytes counted from the start
    mutable std::size_t m_countedLength = 0;  // their Shift-JIS length
    struct Edge {
        std::size_t at;
        std::size_t length;  // LengthBefore(at)
    };
    Edge m_edge{0, 0};                 // the last edge marked
    std::vector<Edge> m_lastingEdges;  // in order
};

}  // namespace orvex
