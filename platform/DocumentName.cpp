/*
 * Turns a name written in a document into the path of something that exists, trying the cheap ways
 * first: the slashed bytes as they stand, then a match of one path component after another against
 * folder listings, then both again for the UTF-8 form. Existence is asked of stat, so a folder
 * counts as found too. An empty result means that no try succeeded.
 */
#include "platform/DocumentName.h"

#include "platform/CodePage.h"
#include "platform/FolderListings.h"

#include <sys/stat.h>
#include <vector>

namespace orvex {

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `path` with each component that does not exist as written replaced by the
// one entry of its folder that matches it regardless of case, as `listings`
// find it; "" when a component has no match.
std::string MatchComponents(const std::string& path, bool shiftJis, FolderListings& listings)
{
    std::string current = path.size() > 0 && path[0] == '/' ? "/" : "";
    std::size_t at = 0;
    // A path ending in "/" makes one more round with an empty part, which is skipped. After the
    // last part `at` is path.size() + 1, which ends the loop.
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty())
            continue;
        const std::string folder = current.empty() ? "." : current;
        std::string next = current.empty() || current.back() == '/' ? current + part : current + "/" + part;
        // Listings are asked only for a part that is not there as written. With a folder "doc"
        // holding "A.TXT", "Doc/a.txt" becomes "doc" and then "doc/A.TXT".
        if (part != "." && part != ".." && !Exists(next)) {
            const std::string found = listings.Find(folder, part, shiftJis);
            if (found.empty())
                return std::string();
            next = current.empty() || current.back() == '/' ? current + found : current + "/" + found;
        }
        current = next;
    }
    // Needed because "." and ".." were accepted untested and a listed entry can be a link to
    // nothing.
    return Exists(current) ? current : std::string();
}

bool HasHighBytes(const std::string& s)
{
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return true;
    return false;
}

}  // namespace

// Bytes are replaced one for one, so the length stays the same and a name that is not empty can be
// asked for slashed[0].
std::string SlashedDocumentName(const std::string& name)
{
    std::string out = name;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Byte b = static_cast<Byte>(out[i]);
        if (IsLeadByte(b) && i + 1 < out.size())
            ++i;  // its second byte may be 0x5C and is part of the character
        else if (b == '\\')
            out[i] = '/';
    }
    return out;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b, bool shiftJis)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // 0x83 0x41 and 0x83 0x61 are different characters, although their second bytes are "A"
        // and "a", so pairs skip the case folding below.
        if (shiftJis && IsLeadByte(static_cast<Byte>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

std::string FindDocumentNamedPath(const std::string& name, const std::string& folder, FolderListings* listings)
{
    if (name.empty())
        return std::string();
    FolderListings once;
    if (!listings)
        listings = &once;
    const std::string slashed = SlashedDocumentName(name);
    // The folder exists as written, so matching leaves it as it is.
    const std::string base = slashed[0] == '/' ? std::string() : folder;
    if (Exists(base + slashed))
        return base + slashed;
    std::string found = MatchComponents(base + slashed, true, *listings);
    // A pure ASCII name has the same bytes in UTF-8, so converting it would only repeat the tries
    // above.
    if (!found.empty() || !HasHighBytes(slashed))
        return found;
    const std::string utf8 = base + Cp932ToUtf8(slashed);
    if (Exists(utf8))
        return utf8;
    // UTF-8 must not be read as Shift-JIS pairs: in E3 81 82 41 the last two bytes would count as
    // one character, and that "A" would no longer match "a".
    return MatchComponents(utf8, false, *listings);
}

}  // namespace orvex
