#include "platform/FolderListings.h"

#include "platform/CodePage.h"

#include <dirent.h>
#include <memory>

namespace orvex {

namespace {

// `name` with its ASCII capitals made small; in Shift-JIS the two bytes of a
// character stay as they are. Two names fold alike exactly when
// SameNameIgnoringCase holds for them.
std::string Folded(const std::string& name, bool shiftJis)
{
    std::string folded = name;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const char c = folded[i];
        if (shiftJis && IsLeadByte(static_cast<Byte>(c)) && i + 1 < folded.size())
            ++i;
        else if (c >= 'A' && c <= 'Z')
            folded[i] = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

}  // namespace

std::string FolderListings::Find(const std::string& folder, const std::string& name, bool shiftJis)
{
    auto& listings = m_listings[shiftJis ? 1 : 0];
    auto at = listings.find(folder);
    if (at == listings.end()) {
        Listing listing;
        if (std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir); dir) {
            while (const dirent* entry = ::readdir(dir.get()))
                listing.emplace(Folded(entry->d_name, shiftJis), entry->d_name);  // the first one stays
        }
        ++m_read;
        at = listings.emplace(folder, std::move(listing)).first;
    }
    const auto found = at->second.find(Folded(name, shiftJis));
    return found == at->second.end() ? std::string() : found->second;
}

void FolderListings::Clear()
{
    for (auto& listings : m_listings)
        listings.clear();
}

}  // namespace orvex
