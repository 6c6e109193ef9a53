// Builds the byte source a parser reads from a file's or a pipe's raw bytes:
// a Shift-JIS text as it is, any other decoded to UTF-8, translated from the
// e-text notation when it is written in it (the translator writes UTF-8). A mapped Shift-JIS or UTF-8 setext file is handed on as it is,
// never copied, and so is a stream whose first bytes settle it as one of them.
#pragma once

#include "document/ByteSource.h"
#include "document/TextOptions.h"

#include <memory>

namespace orvex {

class DecodingSource;
class NotationSource;
class WakeEvent;

class TextSource {
public:
    // `raw` (taken over) holds `rawLimit` bytes at most; `rawWhole` when
    // they are all there already (a mapped file). An invalid `raw` is handed
    // on as it is, for its Problem. A translation from the notation ends
    // once `stop` (when given) is signalled.
    TextSource(std::unique_ptr<ByteSource> raw, bool rawWhole, std::size_t rawLimit, const TextOptions& options,
               const WakeEvent* stop = nullptr);
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;
    // The text `first` holds (read to its end), handed out again without a
    // copy: a collection that lists one file many times reads it once.
    // `first` (not owned) outlives the new source. Null without memory.
    static std::unique_ptr<TextSource> Sharing(const TextSource& first);

    // The source to read; null when no memory was left for it. Owned.
    ByteSource* Get() const { return m_source.get(); }
    std::unique_ptr<ByteSource> Release() { return std::move(m_source); }

    // What is known so far of the text. Valid while the source lives.
    TextFacts Facts() const;
    // The text is translated from the e-text notation: its bytes hold the
    // internal markers. Fixed once made.
    bool IsTranslated() const { return m_first ? m_first->IsTranslated() : m_notation != nullptr; }
    // All its bytes stay readable while it lives (else it was told to keep
    // only what its parser may still read, and cannot be shared).
    bool KeepsWholeText() const;
    // The bytes the `length` translated bytes at `text` take in Shift-JIS
    // (ShiftJisLength), also once a text that keeps only the unread bytes
    // let go of them.
    std::size_t TranslatedLength(const Byte* text, std::size_t length) const;
    // A translated text's name as its first lines give it (title, author);
    // empty for other texts and until those lines are read.
    std::string_view TextName() const;
    // The source hands out UTF-8 (else Shift-JIS; while a stream's encoding
    // is not decided, only ASCII, which reads the same in both).
    bool HoldsUtf8() const;
    // The form HoldsUtf8 tells no longer changes (a stream's encoding is
    // decided).
    bool FormDecided() const;
    // Bytes at the start of the source that are no text: a UTF-8 text's
    // byte-order mark, when the text is read where it lies.
    std::size_t Skip() const { return m_first ? m_first->Skip() : m_skip; }
    // How many bytes of the file or stream as stored the `length` bytes at
    // `text` take: `length` itself for a text handed on as it is, the
    // bytes they were decoded from otherwise. A text translated from the
    // notation, and bytes outside the source, count as they are held.
    std::size_t StoredLength(const Byte* text, std::size_t length) const
    {
        if (m_first)
            return m_first->StoredLength(text, length);
        return m_decoder && !m_notation ? DecodedLength(text, length) : length;
    }

private:
    TextSource() = default;
    std::size_t DecodedLength(const Byte* text, std::size_t length) const;

    std::unique_ptr<ByteSource> m_source;
    const DecodingSource* m_decoder = nullptr;   // inside m_source, when converting
    const NotationSource* m_notation = nullptr;  // m_source, when translating
    const TextSource* m_first = nullptr;         // whose bytes are shared, when sharing
    TextEncoding m_encoding = TextEncoding::ShiftJis;
    bool m_utf8 = false;  // m_source is the raw text, in UTF-8
    std::size_t m_skip = 0;
};

}  // namespace orvex
