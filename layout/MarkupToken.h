// The markup scanners' output: one token per line start, text stretch,
// ruby or style toggle. Tokens point into the scanned text or into the
// program's constant strings and own nothing.
#pragma once

#include "platform/CodePage.h"

namespace orvex {

enum TokenKind {
    tokLineNormal = 1,  // start of a normal body line
    tokLineQuote = 2,   // start of a "> " line
    tokLineBullet = 3,  // start of a "* " line
    tokLineTitle = 4,   // title line of a title entry
    tokLineSub = 5,     // title line of any other entry
    tokFileRef = 6,     // p1..p2: file name of a picture line
    tokText = 7,        // p1..p2: text
    tokRuby = 8,        // p1..p2: base, p3..p4: ruby text
    tokLink = 9,        // link on or off
    tokBold = 10,       // "**"
    tokItalic = 11,     // "~"
    tokUnderline = 12,  // "_" at a word edge, or the full-width underline
    tokEmphasis = 13,   // emphasis dots on or off
    tokLineLayout = 14, // p1: a line marker of a translated text (InternalMarkup.h), after the line's start
};

struct MarkupToken {
    int kind = 0;  // a TokenKind
    const Byte* p1 = nullptr;
    const Byte* p2 = nullptr;
    const Byte* p3 = nullptr;
    const Byte* p4 = nullptr;
};

// The program's constant strings that tokens may point into.
extern const Byte kSingleSpace[2];     // " "
extern const Byte kSingleLineFeed[2];  // "\n"

}  // namespace orvex
