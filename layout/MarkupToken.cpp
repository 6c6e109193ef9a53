/*
 * Defines the constant strings with static storage, so tokens pointing into them never dangle.
 */
#include "layout/MarkupToken.h"

namespace orvex {

const Byte kSingleSpace[2] = {' ', 0};
const Byte kSingleLineFeed[2] = {'\n', 0};

}  // namespace orvex
