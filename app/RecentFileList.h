// The recent-file list of the File menu: the last documents opened, newest
// first, kept in the profile section "Recent File List" under the keys
// File1 ... FileN. Paths stay in the file system's encoding.
#pragma once

#include <string>
#include <vector>

namespace orvex {

class Profile;

class RecentFileList {
public:
    static constexpr int kDefaultSize = 4;
    static constexpr int kDisplayLength = 30;

    explicit RecentFileList(int size = kDefaultSize);

    // Moves `path` to the front (adding it when new); the oldest entry drops
    // off when the list is full. Standard input ("...stdin:") is never added.
    void Add(const std::string& path);
    // Takes the entry out (after a failed open of it).
    void Remove(int index);

    int Count() const { return static_cast<int>(m_files.size()); }
    const std::string& Path(int index) const { return m_files[index]; }

    void Read(const Profile& profile);
    void Write(Profile& profile) const;

    // The name the menu shows: the path as it is when it has at most
    // `maxLength` characters; otherwise the file name with as much of the
    // front of the path as fits, the middle replaced by "...", and never less
    // than the whole file name.
    static std::string DisplayName(const std::string& path, int maxLength = kDisplayLength);
    // True when the path is standard input's name ("stdin:" at its end).
    static bool IsStandardInput(const std::string& path);

private:
    int m_size;
    std::vector<std::string> m_files;
};

}  // namespace orvex
