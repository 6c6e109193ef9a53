/*
 * Builds the user's summary of a load by adding optional, translated parts to the encoding's name.
 */
#include "ui/TextFactsText.h"

#include "platform/TextFormat.h"

#include <glib/gi18n.h>

namespace orvex {

std::string UnshownNote(std::size_t count)
{
    if (count == 0)
        return std::string();
    // In English a count of 1 takes the first form, 3 the second.
    return FormatText(ngettext("%zu character could not be shown", "%zu characters could not be shown", count), count);
}

std::string TextFactsStatus(const TextFacts& facts)
{
    std::string status = EncodingName(facts.encoding);
    if (facts.format == TextFormat::Notation)
        status += _(", e-text notation");
    if (facts.unshown > 0)
        status += " \u2014 " + UnshownNote(facts.unshown);
    return status;
}

}  // namespace orvex
