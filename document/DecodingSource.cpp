#include "document/DecodingSource.h"

#include "document/ConvertingRead.h"
#include "document/TextDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace orvex {

namespace {

// The bytes `size` bytes of UTF-8 take in `encoding` when each character
// has its shortest form there; SIZE_MAX for Shift-JIS, which is never
// decoded here. No valid character of EUC-JP takes fewer bytes (one for
// ASCII, two else) and those of UTF-8 and UTF-16 take exactly these, so a
// stretch without geta marks whose source length is this sum has every
// character in this form.
std::size_t UsualSourceLength(TextEncoding encoding, const Byte* utf8, std::size_t size)
{
    std::size_t length = 0;
    switch (encoding) {
    case TextEncoding::Utf8:
        return size;
    case TextEncoding::EucJp:
        for (std::size_t i = 0; i < size; ++i)
            length += utf8[i] < 0x80 ? 1 : utf8[i] >= 0xC0 ? 2 : 0;
        return length;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        // A unit per character, two for one past the first plane.
        for (std::size_t i = 0; i < size; ++i)
            length += ((utf8[i] & 0xC0) != 0x80 ? 2 : 0) + (utf8[i] >= 0xF0 ? 2 : 0);
        return length;
    case TextEncoding::ShiftJis:
        break;
    }
    return SIZE_MAX;
}

// How many of the `rawSize` bytes at `raw` in `encoding` the first `need`
// bytes of their UTF-8 form come from; `need` ends on a character.
std::size_t ConvertedSourceLength(TextEncoding encoding, const Byte* raw, std::size_t rawSize, std::size_t need)
{
    // Converted again up to `need`: a call never writes more than three
    // bytes for each byte it takes but at the end, so a third of what is
    // left is always safe to take at once; the last few characters go one
    // by one.
    std::vector<Byte> scratch(MaxUtf8DecodedSize(rawSize));
    const auto decode = [&](std::size_t at, std::size_t size, bool final) {
        return DecodeToUtf8(encoding, raw + at, size, final, scratch.data());
    };
    std::size_t at = 0;
    std::size_t used = 0;
    while (at < need && used < rawSize) {
        const std::size_t left = need - at;
        const std::size_t bulk = std::min(left / 3, rawSize - used);
        if (bulk > 0) {
            const DecodeResult r = decode(used, bulk, false);
            if (r.consumed > 0 && r.written <= left) {
                at += r.written;
                used += r.consumed;
                continue;
            }
        }
        // The fewest bytes that make a character. The bytes were taken whole
        // by one call, so a sequence cut by their end was cut by the text's.
        DecodeResult r;
        std::size_t size = 1;
        for (; size <= std::min<std::size_t>(8, rawSize - used); ++size) {
            r = decode(used, size, size == rawSize - used);
            if (r.consumed > 0)
                break;
        }
        if (r.consumed == 0)
            return rawSize;
        if (r.written <= left) {
            at += r.written;
            used += r.consumed;
            continue;
        }
        // The call made more than one character (a sequence found invalid
        // only by the byte after it): the longest of its beginnings that
        // makes exactly what is needed.
        for (std::size_t part = r.consumed - 1; part > 0; --part)
            if (decode(used, part, true).written == left)
                return used + part;
        return used + r.consumed;
    }
    return used;
}

}  // namespace

DecodingSource::DecodingSource(std::unique_ptr<ByteSource> raw, EncodingChoice choice, std::size_t rawLimit,
                               bool rawWhole)
    : m_raw(std::move(raw)), m_rawEnded(rawWhole), m_readsSource(rawWhole), m_decided(!choice.automatic),
      m_encoding(choice.encoding)
{
    // Entries count bytes in ints: the converted text stays below 2 GiB.
    m_buffer.Reserve(std::min<std::size_t>(MostBytes(rawLimit), INT_MAX));
}

std::size_t DecodingSource::MostBytes(std::size_t rawLimit)
{
    return MaxUtf8DecodedSize(rawLimit);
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
        MarkStretch(StretchForm::Copied);
        std::memcpy(m_buffer.Base() + m_size, data + m_rawDone, ascii);
        m_size += ascii;
        m_rawDone += ascii;
        if (!m_readsSource)
            m_raw->ForgetBefore(static_cast<std::uint32_t>(m_rawDone));
    }
    if (ascii == kPieceSize)
        return;  // the rest next time: one piece per call
    if (m_full || m_rawDone == size) {
        if (m_rawEnded)
            m_decided = true;  // all ASCII: any encoding reads it so
        return;
    }
    const bool markCanFollow = atStart && ascii == 0 && size < 3 &&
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
    // Shift-JIS is handed out as it is.
    const bool copied = !HoldsUtf8();
    if (!MakeRoom(copied ? piece : MaxUtf8DecodedSize(piece)))
        return;
    if (copied) {
        MarkStretch(StretchForm::Copied);
        std::memcpy(m_buffer.Base() + m_size, m_raw->Data() + m_rawDone, piece);
        m_rawDone += piece;
        m_size += piece;
        if (!m_readsSource)
            m_raw->ForgetBefore(static_cast<std::uint32_t>(m_rawDone));
        return;
    }
    const bool final = m_rawEnded && piece == available;
    std::size_t done = 0;
    // One call per stretch; a character cut at a stretch's end is taken
    // whole by the next.
    while (done < piece) {
        const std::size_t stretch = std::min(piece - done, kStretchSize);
        const bool last = done + stretch == piece;
        MarkStretch(StretchForm::Counted);
        const Byte* from = m_raw->Data() + m_rawDone;
        Byte* to = m_buffer.Base() + m_size;
        const DecodeResult result = DecodeToUtf8(m_encoding, from, stretch, final && last, to);
        SettleStretch(from, result.consumed, result);
        m_rawDone += result.consumed;
        m_size += result.written;
        m_unshown += result.unshown;
        done += result.consumed;
        if (last || result.consumed == 0)
            break;
    }
    // The converted bytes are found again in their source without it.
    if (!m_readsSource)
        m_raw->ForgetBefore(static_cast<std::uint32_t>(m_rawDone));
}

void DecodingSource::MarkStretch(StretchForm form)
{
    const Stretch stretch{static_cast<std::uint32_t>(m_size), static_cast<std::uint32_t>(m_rawDone), 0, form};
    if (!m_stretches.empty() && m_stretches.back().offset == m_size) {
        m_stretches.back() = stretch;
        return;
    }
    m_stretches.push_back(stretch);
}

void DecodingSource::SettleStretch(const Byte* raw, std::size_t rawLength, const DecodeResult& result)
{
    Stretch& stretch = m_stretches.back();
    if (result.unshown == 0 &&
        UsualSourceLength(m_encoding, m_buffer.Base() + m_size, result.written) == result.consumed)
        return;
    // Geta marks, or characters in a longer form than usual: only
    // converting the bytes again tells where each character came from. A
    // whole source (a mapped file) is read again where it lies, and so is
    // any once there is no room to keep its bytes.
    stretch.form = StretchForm::InSource;
    if (m_readsSource)
        return;
    const long at = m_kept.Base() || m_kept.Reserve(INT_MAX) ? m_kept.Append(rawLength) : -1;
    if (at < 0) {
        m_readsSource = true;
        return;
    }
    std::memcpy(m_kept.Base() + at, raw, rawLength);
    stretch.form = StretchForm::Kept;
    stretch.keptAt = static_cast<std::uint32_t>(at);
}

std::size_t DecodingSource::SourceOffset(std::size_t offset) const
{
    // The last stretch starting at or before `offset`.
    auto after = std::upper_bound(m_stretches.begin(), m_stretches.end(), offset,
                                  [](std::size_t at, const Stretch& s) { return at < s.offset; });
    if (after == m_stretches.begin())
        return offset;
    const Stretch& stretch = *(after - 1);
    const std::size_t end = after == m_stretches.end() ? m_size : after->offset;
    const std::size_t rawEnd = after == m_stretches.end() ? m_rawDone : after->rawOffset;
    if (offset >= end)
        return rawEnd;
    const std::size_t into = offset - stretch.offset;
    switch (stretch.form) {
    case StretchForm::Copied:
        return stretch.rawOffset + into;
    case StretchForm::Counted:
        return stretch.rawOffset + UsualSourceLength(m_encoding, m_buffer.Base() + stretch.offset, into);
    case StretchForm::Kept:
    case StretchForm::InSource: {
        const Byte* raw = stretch.form == StretchForm::Kept ? m_kept.Base() + stretch.keptAt
                                                            : m_raw->Data() + stretch.rawOffset;
        return stretch.rawOffset + ConvertedSourceLength(m_encoding, raw, rawEnd - stretch.rawOffset, into);
    }
    }
    return rawEnd;
}

std::size_t DecodingSource::SourceLength(std::size_t offset, std::size_t length) const
{
    return SourceOffset(offset + length) - SourceOffset(offset);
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
