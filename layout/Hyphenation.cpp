#include "layout/Hyphenation.h"

#include <hyphen.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace orvex {

namespace {

// The dictionary Debian's hyphen-en-us installs.
constexpr const char* kEnglishDictionary = "/usr/share/hyphen/hyph_en_US.dic";

struct DictionaryFree {
    void operator()(HyphenDict* dict) const { hnj_hyphen_free(dict); }
};

const HyphenDict* English()
{
    static const std::unique_ptr<HyphenDict, DictionaryFree> dict(hnj_hyphen_load(kEnglishDictionary));
    return dict.get();
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool HyphenationPoints(std::string_view word, std::vector<bool>& after)
{
    after.assign(word.size(), false);
    if (word.empty() || word.size() > kMaxHyphenatedWord)
        return false;
    std::string lower(word);
    for (char& c : lower) {
        if (!IsAsciiLetter(c))
            return false;
        if (c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    const HyphenDict* dict = English();
    if (dict == nullptr)
        return false;
    std::string hyphens(lower.size() + 5, '\0');
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    // The library takes a mutable dictionary but only reads it. The letters
    // kept before and after a hyphen are the dictionary's own minimums.
    const int failed = hnj_hyphen_hyphenate3(const_cast<HyphenDict*>(dict), lower.data(),
                                             static_cast<int>(lower.size()), hyphens.data(), nullptr, &rep, &pos, &cut,
                                             2, 3, 2, 3);
    if (rep) {
        for (std::size_t i = 0; i < lower.size(); ++i)
            std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    if (failed)
        return false;
    bool any = false;
    // The last letter never takes a hyphen after it: that is the word's end.
    for (std::size_t i = 0; i + 1 < lower.size(); ++i) {
        after[i] = (hyphens[i] - '0') % 2 == 1;
        any = any || after[i];
    }
    return any;
}

}  // namespace orvex
