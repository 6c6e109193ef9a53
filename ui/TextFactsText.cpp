#include "ui/TextFactsText.h"

namespace orvex {

std::string UnshownNote(std::size_t count)
{
    if (count == 0)
        return std::string();
    return std::to_string(count) + (count == 1 ? " character could not be shown" : " characters could not be shown");
}

std::string TextFactsStatus(const TextFacts& facts)
{
    std::string status = EncodingName(facts.encoding);
    if (facts.format == TextFormat::Notation)
        status += ", e-text notation";
    if (facts.unshown > 0)
        status += " \u2014 " + UnshownNote(facts.unshown);
    return status;
}

}  // namespace orvex
