// The names in folders, each folder read once and its names looked up
// regardless of ASCII letter case. A contents file may list thousands of
// names written in another case than the files': reading the folder again
// for each name would take time that grows with the square of the names.
#pragma once

#include <string>
#include <unordered_map>

namespace orvex {

class FolderListings {
public:
    // The first entry of `folder` (as the system lists them) that is `name`
    // but for ASCII letter case, as SameNameIgnoringCase compares with
    // `shiftJis`; "" when there is none or the folder cannot be read. The
    // folder is read at its first lookup only.
    std::string Find(const std::string& folder, const std::string& name, bool shiftJis);
    // How many folder listings have been read.
    std::size_t ListingsRead() const { return m_read; }
    // Forgets every listing: the next lookups read the folders again.
    void Clear();

private:
    // One folder's names by their case-folded form.
    using Listing = std::unordered_map<std::string, std::string>;
    // By folder, for the two ways of folding (plain bytes, Shift-JIS).
    std::unordered_map<std::string, Listing> m_listings[2];
    std::size_t m_read = 0;
};

}  // namespace orvex
