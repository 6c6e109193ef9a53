// The markup scanners' output: one token per line start, text stretch,
// ruby or style toggle. Tokens point into the scanned text or into the
// program's constant strings and own nothing.
#pragma once

#include "platform/CodePage.h"

namespace orvex {

enum class TokenKind {
    LineNormal = 1,   // start of a normal body line
    LineQuote = 2,    // start of a "> " line
    LineBullet = 3,   // start of a "* " line
    LineTitle = 4,    // title line of a title entry
    LineSub = 5,      // title line of any other entry
    FileRef = 6,      // p1..p2: file name of a picture line
    Text = 7,         // p1..p2: text
    Ruby = 8,         // p1..p2: base, p3..p4: ruby text
    Link = 9,         // link on or off
    Bold = 10,        // "**"
    Italic = 11,      // "~"
    Underline = 12,   // "_" at a word edge, or the full-width underline
    Emphasis = 13,    // emphasis dots on or off
    LineLayout = 14,  // p1: a line marker of a translated text (InternalMarkup.h), after the line's start
    Inline = 15,      // p1: an inline marker of a translated text (InternalMarkup.h)
};

struct MarkupToken {
    TokenKind kind = TokenKind::Text;
    const Byte* p1 = nullptr;
    const Byte* p2 = nullptr;
    const Byte* p3 = nullptr;
    const Byte* p4 = nullptr;
};

// The program's constant strings that tokens may point into.
extern const Byte kSingleSpace[2];     // " "
extern const Byte kSingleLineFeed[2];  // "\n"

}  // namespace orvex
