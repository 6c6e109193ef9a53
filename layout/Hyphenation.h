// Where an English word may break with a hyphen at a line end, by the
// patterns of the system's English hyphenation dictionary (libhyphen). The
// dictionary is loaded once, at the first word asked about; without it no
// word has a hyphenation point.
#pragma once

#include <string_view>
#include <vector>

namespace orvex {

// Words longer than this many letters are not looked up.
constexpr std::size_t kMaxHyphenatedWord = 64;

// Sets `after` to one flag per letter of `word` (ASCII letters only): true
// where a hyphen may follow that letter. Returns false, with `after` all
// false, when the word is too long, holds another byte, or no dictionary
// could be loaded. Safe on any thread once loaded (the dictionary is only read).
bool HyphenationPoints(std::string_view word, std::vector<bool>& after);

}  // namespace orvex
