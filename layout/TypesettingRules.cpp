/*
 * Chooses between the two typesetting rule sets by one settings flag.
 */
#include "layout/TypesettingRules.h"

#include "layout/DisplaySettings.h"

namespace orvex {

const TypesettingRules& RulesFor(const DisplaySettings& settings)
{
    // Nothing is cached, so a changed flag takes effect at the next call.
    return settings.Classic ? ClassicTypesetting() : RefinedTypesetting();
}

}  // namespace orvex
