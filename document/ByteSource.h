// The bytes of one document file as a single block whose address never
// changes, even while it grows. Each parser owns one.
#pragma once

#include "document/LoadProblem.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <string>

namespace orvex {

class ByteSource {
public:
    // Fetches further bytes; true when at least one byte was added.
    virtual bool ReadMore() = 0;
    // First byte of the block.
    virtual const Byte* Data() const = 0;
    // Bytes available from Data on.
    virtual std::uint32_t Size() const = 0;
    // The source could be set up and Data is usable.
    virtual bool IsValid() const = 0;
    virtual ~ByteSource() = default;

    // Why the source is not valid (without the file's name); none when it
    // is valid.
    virtual LoadProblem Problem() const = 0;
    // Part of the stream could not be stored (it was larger than the block
    // can grow); the text ends where storing stopped.
    virtual bool IsTruncated() const { return false; }
    // The file shrank while it was read: bytes past its new end read as
    // zeros, so the text is not the file as it was or as it is.
    virtual bool HasChanged() const { return false; }
    // The errno of a read that failed and so ended the text early; 0 when
    // none did (a read woken by a stop request is not a failure).
    virtual int ReadError() const { return 0; }
    // More bytes can be fetched now without waiting on a writer.
    virtual bool HasWaitingBytes() const { return false; }
    // Waits at most `milliseconds` for a writer: true when a fetch would
    // return at once (bytes, the end, or a stop request are there).
    virtual bool WaitForInput(int milliseconds) const
    {
        (void)milliseconds;
        return HasWaitingBytes();
    }
    // The reader is about to pass over the bytes up to `end` (from Data):
    // a mapped file maps them at once instead of a fault every few pages.
    virtual void WillRead(std::uint32_t end) { (void)end; }
    // No byte before `end` (from Data) will be read again: a source that
    // stores what it read may let those bytes go.
    virtual void ForgetBefore(std::uint32_t end) { (void)end; }
    // An entry's body begins or ends at `at`, inside the block (`lasting`:
    // its length may be asked only at the end of the parse). A source that
    // lets go of bytes read long ago keeps what measuring the body needs.
    virtual void MarkBodyEdge(const Byte* at, bool lasting)
    {
        (void)at;
        (void)lasting;
    }
    // The `length` bytes at `text` (inside the block) are decoded and kept
    // in that form: a mapped file lets their pages go until they are read
    // again. Their bytes never change by it.
    virtual void Decoded(const Byte* text, std::size_t length)
    {
        (void)text;
        (void)length;
    }
};

}  // namespace orvex
