#include "document/LinkLookup.h"

#include "document/ContentsList.h"
#include "document/SetextParser.h"

#include <mutex>

namespace orvex {

bool FindLinkDefinition(ContentsList& list, const SetextParser* parser, const std::string& name, LinkRecord& found)
{
    if (!parser)
        return false;
    std::lock_guard lock(list.m_mutex);
    if (!parser->m_links)
        return false;
    for (const LinkRecord& record : *parser->m_links)
        if (record.m_name == name) {
            found = record;
            return true;
        }
    return false;
}

}  // namespace orvex
