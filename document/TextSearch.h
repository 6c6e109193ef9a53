// Finding a pattern in UTF-8 text, on character boundaries only. Optionally full- and
// half-width forms match alike: full-width ASCII and the ideographic space
// as ASCII, half-width katakana (with a following voiced mark) as the
// full-width kana. Scans in bounded steps so a caller on the main loop can
// spread a long text over several turns.
#pragma once

#include "platform/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex {

class TextMatcher {
public:
    // `pattern` is UTF-8.
    TextMatcher(std::string_view pattern, bool foldWidth);
    bool Empty() const { return m_codes.empty(); }

    struct Match {
        std::size_t offset = 0;  // bytes from the start of the text
        std::size_t length = 0;
    };
    // Scans the characters starting at `from` (a character boundary) up to
    // `to`, for at most about `budget` bytes; calls `found` for each match
    // starting there (stop by returning false). Returns where it stopped: a
    // character boundary, `to` or beyond when done.
    template <class Found>
    std::size_t Scan(const Byte* text, std::size_t length, std::size_t from, std::size_t to, std::size_t budget,
                     Found&& found) const
    {
        const std::size_t stop = to < length ? to : length;
        const std::size_t limit = from + budget < stop ? from + budget : stop;
        std::size_t at = from;
        while (at < limit) {
            std::size_t matched = 0;
            if (MatchAt(text, length, at, matched) && !found(Match{at, matched}))
                return at + CharLength(text, length, at);
            at += CharLength(text, length, at);
        }
        return at < stop ? at : stop;
    }

    static std::size_t CharLength(const Byte* text, std::size_t length, std::size_t at)
    {
        return static_cast<std::size_t>(Utf8CharLength(text + at, text + length));
    }

private:
    // The character at `at` as one code, folded; `used` bytes read.
    char32_t CodeAt(const Byte* text, std::size_t length, std::size_t at, std::size_t& used) const;
    bool MatchAt(const Byte* text, std::size_t length, std::size_t at, std::size_t& matched) const;

    std::vector<char32_t> m_codes;
    bool m_fold;
    Byte m_first = 0;  // the pattern's first byte, when not folding
};

}  // namespace orvex
