/*
 * Forwards a hot text lookup to the parser's link table, which locks itself.
 */
#include "document/LinkLookup.h"

#include "document/SetextParser.h"

namespace orvex {

bool FindLinkDefinition(const SetextParser* parser, const std::string& name, LinkRecord& found)
{
    return parser && parser->Links().Find(name, found);
}

}  // namespace orvex
