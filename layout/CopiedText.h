// The text a selection copies: a range of an entry's places (TextOffsets.h)
// as the UTF-8 a reader sees, read through the markup scanner. Ruby is
// written as base《ruby》; emphasis, links, styles and the internal markers
// of a translated text leave no trace; each source line ends in "\n" (the
// layout's own line wraps do not). Bullet and quote markers are the
// layout's, not the text's, and are not copied.
#pragma once

#include <stop_token>
#include <string>
#include <vector>

namespace orvex {

struct ContentsEntry;

// The characters whose first byte lies in [from, to). A ruby's text is
// written after its base when the whole base lies in the range; a range
// through the middle of a base copies only the base's characters in it.
// A line break is copied when the range holds bytes on both sides of it.
// `twoByteMarkers` as the layout recognises them. With `places`, it is
// filled with the place of each character of the result (a ruby's text and
// its brackets take the place where its base ends): never decreasing.
// A stop requested through `stop` ends the copy at the next source line
// (the text so far is returned, and is of no use).
std::string CopiedText(const ContentsEntry& entry, long long from, long long to, bool twoByteMarkers = true,
                       std::vector<long long>* places = nullptr, std::stop_token stop = {});

}  // namespace orvex
