// The encodings a text file may come in, and telling them apart from the
// bytes themselves.
#pragma once

#include "platform/CodePage.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvex {

enum class TextEncoding {
    ShiftJis,  // code page 932, the form texts are kept in
    Utf8,
    EucJp,
    Utf16Le,
    Utf16Be,
};

// What the user asked for: one encoding, or detection per file.
struct EncodingChoice {
    bool automatic = true;
    TextEncoding encoding = TextEncoding::ShiftJis;  // when not automatic
};

// The encoding's name as shown to the user ("Shift-JIS", "UTF-8", ...).
const char* EncodingName(TextEncoding encoding);

// Reads a name given on the command line, in any case: "auto", "shift-jis"
// (or "sjis", "shift_jis", "cp932", "windows-31j"), "utf-8" ("utf8"),
// "euc-jp" ("eucjp"), "utf-16" (by its byte-order mark, else little-endian),
// "utf-16le", "utf-16be". Nothing when the name is none of these.
std::optional<EncodingChoice> ParseEncodingName(std::string_view name);

struct EncodingGuess {
    TextEncoding encoding = TextEncoding::ShiftJis;
    std::size_t bomLength = 0;  // bytes of a byte-order mark to pass over
    // More bytes would not change the guess: a byte-order mark, the whole
    // text, or enough non-ASCII text seen.
    bool settled = false;
    // The bytes of a stream still arriving end inside a sequence of one of
    // the readings: its rest may still change the guess.
    bool cutOff = false;
};

// How many bytes from the first non-ASCII byte a guess looks at.
constexpr std::size_t kGuessWindow = 0x10000;
// How many non-ASCII bytes a guess of a stream still arriving wants.
constexpr std::size_t kStreamGuessWant = 0x1000;
// A stream whose bytes end inside a sequence waits for its rest before its
// guess is made, while fewer bytes than this follow its first non-ASCII one
// and its writer is not silent for longer than kCutOffWaitMs.
constexpr std::size_t kCutOffWaitBytes = 64;
constexpr int kCutOffWaitMs = 200;

// Guesses the encoding of `size` bytes of a text; `whole` when no more will
// come, `atStart` when they begin the text (only there is a byte-order mark). Plain ASCII is passed over quickly, so a text whose
// Japanese starts late is judged by its Japanese. Without a byte-order mark
// only Shift-JIS, UTF-8 and EUC-JP are told apart: UTF-8 wins when its
// sequences are valid, then the reading that fits the text's bytes best
// (Shift-JIS on a tie).
EncodingGuess GuessEncoding(const Byte* data, std::size_t size, bool whole, bool atStart = true);

// Bytes of the UTF-8 sequence that `lead` starts (2 to 4); 0 when it starts
// none.
constexpr int Utf8SequenceLength(Byte lead)
{
    return lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}
// The smallest character a sequence of `length` bytes may hold (shorter
// forms are invalid).
constexpr char32_t Utf8SequenceMinimum(int length)
{
    return length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
}

// Where the first byte at or above 0x80 is, or `size`.
std::size_t FindNonAscii(const Byte* data, std::size_t size);

}  // namespace orvex
