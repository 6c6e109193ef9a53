// Finding the definition of a link's hot text among the link definitions of
// the file it was written in.
#pragma once

#include "document/LinkTable.h"

#include <string>

namespace orvex {

class SetextParser;

// Copies out the first record of `parser`'s link table, in table order,
// whose name equals `name` exactly; the loader may still be adding to the
// table. False when there is no parser or no such name.
bool FindLinkDefinition(const SetextParser* parser, const std::string& name, LinkRecord& found);

}  // namespace orvex
