// The contents entry the layout fuzzers build from their input.
//
// Input: byte 0 picks the entry kind (low 3 bits, 0-5) and the character
// set (bit 3: not Shift-JIS); its higher bits are each fuzzer's own. Byte 1
// is the title length (0-31), then come the title and the body. The body
// lies in a heap block of exactly its size, so any read past its end is
// caught.
#pragma once

#include "document/ContentsEntry.h"
#include "document/TextDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace orvex::fuzz {

class FuzzedEntry {
public:
    FuzzedEntry(const std::uint8_t* data, std::size_t size)
    {
        if (size < 2)
            return;
        const int kind = data[0] & 7;
        if (kind > static_cast<int>(EntryKind::NoteSection))
            return;
        const std::size_t titleLength = std::min<std::size_t>(data[1] & 31, size - 2);
        m_bodyLength = size - 2 - titleLength;
        m_entry.m_kind = static_cast<EntryKind>(kind);
        // Titles are kept in UTF-8: the fuzzed Shift-JIS title as the list
        // would keep it.
        AppendShiftJisAsUtf8(m_title, data + 2, titleLength);
        m_entry.m_title = m_title;
        m_body.reset(new Byte[m_bodyLength ? m_bodyLength : 1]);
        std::memcpy(m_body.get(), data + 2 + titleLength, m_bodyLength);
        m_entry.m_text = m_bodyLength ? m_body.get() : nullptr;
        m_entry.m_length = static_cast<int>(m_bodyLength);
        m_twoByteMarkers = (data[0] & 8) == 0;
        m_valid = true;
    }
    // The entry points into the body block it owns.
    FuzzedEntry(const FuzzedEntry&) = delete;
    FuzzedEntry& operator=(const FuzzedEntry&) = delete;

    // False when the input is too short or names no entry kind.
    bool IsValid() const { return m_valid; }
    ContentsEntry& Entry() { return m_entry; }
    std::size_t BodyLength() const { return m_bodyLength; }
    // Shift-JIS markers (two bytes) rather than one-byte ones.
    bool TwoByteMarkers() const { return m_twoByteMarkers; }

private:
    ContentsEntry m_entry;
    std::string m_title;  // the bytes m_entry.m_title views
    std::unique_ptr<Byte[]> m_body;
    std::size_t m_bodyLength = 0;
    bool m_twoByteMarkers = true;
    bool m_valid = false;
};

}  // namespace orvex::fuzz
