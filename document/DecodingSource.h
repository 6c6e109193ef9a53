// A byte source that hands out another source's text converted to UTF-8,
// deciding the encoding from the bytes unless one was chosen. A text found to be in Shift-JIS is handed
// out as it is.
// Converts a piece at a time as the parser asks for more, so a pipe is
// converted as it arrives and its encoding is decided from what has come,
// waiting on a writer that has paused only for the rest of a cut character,
// and only a moment. The source's bytes are let go once converted: where each
// stretch of text came from is kept, and the source bytes only of a stretch
// whose characters do not all take their usual length there.
#pragma once

#include "document/ByteSource.h"
#include "document/ReservedBuffer.h"
#include "document/TextDecoder.h"
#include "document/TextEncoding.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvex {

class DecodingSource : public ByteSource {
public:
    // Bytes of the inner source converted per ReadMore when they are all
    // present already.
    static constexpr std::size_t kPieceSize = 0x100000;

    // `raw` (owned) must be valid. `rawLimit` is the most bytes it can
    // hold; `rawWhole` says it holds them all already (a mapped file).
    DecodingSource(std::unique_ptr<ByteSource> raw, EncodingChoice choice, std::size_t rawLimit, bool rawWhole);

    bool ReadMore() override;
    const Byte* Data() const override { return m_buffer.Base(); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_size); }
    bool IsValid() const override { return m_buffer.Base() != nullptr; }
    LoadProblem Problem() const override;
    bool IsTruncated() const override { return m_raw->IsTruncated() || m_full; }
    bool HasWaitingBytes() const override;
    bool HasChanged() const override { return m_raw->HasChanged(); }
    int ReadError() const override { return m_raw->ReadError(); }

    // The encoding read; Shift-JIS until decided.
    TextEncoding Encoding() const { return m_encoding; }
    bool IsDecided() const { return m_decided; }
    // What it hands out is UTF-8 (else Shift-JIS, or ASCII only while the
    // encoding is not decided).
    bool HoldsUtf8() const { return m_decided && m_encoding != TextEncoding::ShiftJis; }
    // The most bytes it hands out for `rawLimit` bytes of its source.
    static std::size_t MostBytes(std::size_t rawLimit);
    // Characters drawn as the geta mark so far.
    std::size_t Unshown() const { return m_unshown; }
    // How many bytes of its source the `length` bytes handed out at
    // `offset` came from (the text as stored, whatever it was decoded to).
    // Both ends must fall on characters handed out already.
    std::size_t SourceLength(std::size_t offset, std::size_t length) const;

private:
    // Passes the leading ASCII of the unconverted bytes through and decides
    // the encoding once the rest settles it, or nothing more is waiting.
    void TryDecide();
    // Takes the byte-order mark the encoding allows at the text's start;
    // false while the bytes so far may still become one.
    bool PassByteOrderMark();
    // Converts up to one piece of the unconverted bytes.
    void Convert();
    // Commits room for `more` bytes after the converted ones; false (and the
    // text is full) when the reserve has no room.
    bool MakeRoom(std::size_t more);
    // Where in its source the character handed out at `offset` starts.
    std::size_t SourceOffset(std::size_t offset) const;
    // How a stretch's characters are found again in its source.
    enum class StretchForm : std::uint8_t {
        Copied,    // handed out as they are in the source
        Counted,   // each character takes its usual length in the source
        Kept,      // its source bytes are kept, to convert again
        InSource,  // its source bytes are converted again where they lie
    };
    // Marks where the next stretch of text starts.
    void MarkStretch(StretchForm form);
    // Tells how the stretch just converted, from `raw` (`rawLength` bytes),
    // maps back to them, keeping those bytes when only converting them again
    // tells.
    void SettleStretch(const Byte* raw, std::size_t rawLength, const DecodeResult& result);

    // Source bytes converted per call within a piece: where each call
    // starts is kept, so a place in the text is found again in its source by
    // counting or converting at most this many bytes once more.
    static constexpr std::size_t kStretchSize = 0x1000;
    // Offsets fit 32 bits: the text and its source stay below 2 GiB.
    struct Stretch {
        std::uint32_t offset;     // first byte handed out
        std::uint32_t rawOffset;  // first source byte it came from
        std::uint32_t keptAt;     // Kept: where its source bytes are in m_kept
        StretchForm form;
    };

    std::unique_ptr<ByteSource> m_raw;
    ReservedBuffer m_buffer;
    std::size_t m_size = 0;     // converted bytes at Data
    std::size_t m_rawDone = 0;  // inner bytes converted or passed over
    bool m_rawEnded;            // the inner source has no more
    bool m_readsSource;         // the inner source keeps its bytes: a mapped file, or no room for them here
    bool m_decided;
    bool m_full = false;         // the reserve ran out: the text ends early
    bool m_markChecked = false;  // the start was looked at for a byte-order mark
    TextEncoding m_encoding;
    std::size_t m_unshown = 0;
    std::vector<Stretch> m_stretches;  // in order of offset
    ReservedBuffer m_kept;             // the source bytes of the Kept stretches, reserved when first needed
};

}  // namespace orvex
