#include "document/DecodingSource.h"

#include "document/ConvertingRead.h"
#include "document/TextDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace orvex {

DecodingSource::DecodingSource(std::unique_ptr<ByteSource> raw, EncodingChoice choice, std::size_t rawLimit,
                               bool rawWhole, bool toUtf8)
    : m_raw(std::move(raw)), m_rawEnded(rawWhole), m_decided(!choice.automatic), m_toUtf8(toUtf8),
      m_encoding(choice.encoding)
{
    // Entries count bytes in ints: the converted text stays below 2 GiB.
    m_buffer.Reserve(std::min<std::size_t>(MostBytes(rawLimit, toUtf8), INT_MAX));
}

std::size_t DecodingSource::MostBytes(std::size_t rawLimit, bool toUtf8)
{
    return toUtf8 ? MaxUtf8DecodedSize(rawLimit) : MaxDecodedSize(rawLimit);
}

LoadProblem DecodingSource::Problem() const
{
    return {IsValid() ? LoadFault::None : LoadFault::NoRoom};
}

bool DecodingSource::HasWaitingBytes() const
{
    return m_rawDone < m_raw->Size() || m_raw->HasWaitingBytes();
}

bool DecodingSource::MakeRoom(std::size_t more)
{
    if (m_full)
        return false;
    const std::size_t need = m_size + more;
    if (need > m_buffer.Reserved()) {
        m_full = true;
        return false;
    }
    if (need > m_buffer.Used() && m_buffer.Append(need - m_buffer.Used()) < 0) {
        m_full = true;
        return false;
    }
    return true;
}

bool DecodingSource::PassByteOrderMark()
{
    if (m_markChecked)
        return true;
    if (m_rawDone != 0) {
        m_markChecked = true;
        return true;
    }
    const Byte* data = m_raw->Data();
    const std::size_t size = m_raw->Size();
    const bool utf16 = m_encoding == TextEncoding::Utf16Le || m_encoding == TextEncoding::Utf16Be;
    const std::size_t markLength = utf16 ? 2 : 3;
    if (size < markLength && !m_rawEnded) {
        // A cut mark is waited for only while the bytes still match one.
        const char* marks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
        for (const char* mark : marks)
            if ((m_encoding == TextEncoding::Utf8) == (mark[0] == '\xEF') && std::memcmp(data, mark, size) == 0)
                return false;
    }
    m_markChecked = true;
    if (m_encoding == TextEncoding::Utf8 && size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        m_rawDone = 3;
    // A chosen UTF-16 follows the mark's byte order.
    if (utf16 && size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        m_encoding = TextEncoding::Utf16Le;
        m_rawDone = 2;
    } else if (utf16 && size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        m_encoding = TextEncoding::Utf16Be;
        m_rawDone = 2;
    }
    return true;
}

void DecodingSource::TryDecide()
{
    const Byte* data = m_raw->Data();
    const std::size_t size = m_raw->Size();
    const bool atStart = m_rawDone == 0;
    // ASCII reads the same in every encoding but UTF-16, which has a mark;
    // it goes through at once, so a long ASCII start is never held back.
    const std::size_t ascii = std::min(FindNonAscii(data + m_rawDone, size - m_rawDone), kPieceSize);
    if (ascii > 0 && MakeRoom(ascii)) {
        std::memcpy(m_buffer.Base() + m_size, data + m_rawDone, ascii);
        m_size += ascii;
        m_rawDone += ascii;
    }
    if (ascii == kPieceSize)
        return;  // the rest next time: one piece per call
    if (m_full || m_rawDone == size) {
        if (m_rawEnded)
            m_decided = true;  // all ASCII: any encoding reads it so
        return;
    }
    const bool markCanFollow =
        atStart && ascii == 0 && size < 3 &&
        (std::memcmp(data, "\xEF\xBB\xBF", size) == 0 || (size < 2 && (data[0] == 0xFF || data[0] == 0xFE)));
    const EncodingGuess guess = GuessEncoding(data + m_rawDone, size - m_rawDone, m_rawEnded, atStart && ascii == 0);
    if (!guess.settled && !m_rawEnded && (m_raw->HasWaitingBytes() || markCanFollow))
        return;  // more is there to look at without waiting, or nothing to show yet
    // A slow writer may have cut a character in two: its rest comes first,
    // unless the writer falls silent or enough bytes have come to judge by.
    if (!guess.settled && !m_rawEnded && guess.cutOff && size - m_rawDone < kCutOffWaitBytes &&
        m_raw->WaitForInput(kCutOffWaitMs))
        return;
    m_encoding = guess.encoding;
    m_rawDone += guess.bomLength;
    m_decided = true;
}

void DecodingSource::Convert()
{
    if (!PassByteOrderMark())
        return;
    const std::size_t available = m_raw->Size() - m_rawDone;
    const std::size_t piece = std::min(available, kPieceSize);
    if (piece == 0 && !m_rawEnded)
        return;
    const bool utf8 = HoldsUtf8();
    if (!MakeRoom(utf8 ? MaxUtf8DecodedSize(piece) : MaxDecodedSize(piece)))
        return;
    const bool final = m_rawEnded && piece == available;
    const Byte* from = m_raw->Data() + m_rawDone;
    Byte* to = m_buffer.Base() + m_size;
    const DecodeResult result = utf8 ? DecodeToUtf8(m_encoding, from, piece, final, to)
                                     : DecodeToShiftJis(m_encoding, from, piece, final, to);
    m_rawDone += result.consumed;
    m_size += result.written;
    m_unshown += result.unshown;
}

bool DecodingSource::ReadMore()
{
    if (!IsValid())
        return false;
    return ReadConverted(
        *m_raw, m_rawEnded, m_rawDone, m_size, m_full,
        [this] {
            if (!m_decided)
                TryDecide();
            if (m_decided)
                Convert();
        },
        [this] {
            // Converting at the end takes every byte left, so a decided
            // source that gave nothing is done.
            if (m_decided)
                return true;
            m_decided = true;
            return false;
        });
}

}  // namespace orvex
