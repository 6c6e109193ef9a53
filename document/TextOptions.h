// How a load reads its texts (the user's choices), and what it found out
// about them.
#pragma once

#include "document/TextEncoding.h"

#include <cstddef>

namespace orvex {

// The markup a text is written in.
enum class TextFormat {
    Setext,
    Notation,  // the public-domain e-text notation: ruby in 《》, notes in ［＃］
};

struct FormatChoice {
    bool automatic = true;
    TextFormat format = TextFormat::Setext;  // when not automatic
};

struct TextOptions {
    EncodingChoice encoding;
    FormatChoice format;
    // False for a listing that prints entries as they come: a text translated
    // from the notation then keeps only the bytes its parser may still read.
    bool keepWholeText = true;
};

// What a load found: the encoding and format of its first text, and the
// characters of all its texts that are drawn as the geta mark.
struct TextFacts {
    TextEncoding encoding = TextEncoding::ShiftJis;
    TextFormat format = TextFormat::Setext;
    std::size_t unshown = 0;
};

}  // namespace orvex
