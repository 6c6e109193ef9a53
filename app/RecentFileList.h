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

    // The names the File menu shows (DisplayName), newest first.
    std::vector<std::string> DisplayNames() const;
    // The newest entry that is still a regular file; "" when none is.
    std::string NewestExistingFile() const;

    void Read(const Profile& profile);
    // Saves the list merged with what other programs saved since it was
    // read: the adds and removals made here are replayed, in order, onto
    // the list in the file, so the entries of both survive. False when the
    // save failed (the changes are then kept for the next one).
    bool Write(Profile& profile);

    // The name the menu shows, in UTF-8 (bytes the file system's encoding
    // does not allow become U+FFFD): the path as it is when it has at most
    // `maxLength` characters; otherwise the file name with as much of the
    // front of the path as fits, the middle replaced by "...", and never less
    // than the whole file name.
    static std::string DisplayName(const std::string& path, int maxLength = kDisplayLength);
    // True when the path is standard input's name ("stdin:" at its end).
    static bool IsStandardInput(const std::string& path);

private:
    struct Step {
        bool added;  // else removed
        std::string path;
    };
    static void Apply(std::vector<std::string>& files, const Step& step, int size);
    void ReadEntries(const Profile& profile);

    int m_size;
    std::vector<std::string> m_files;
    std::vector<Step> m_steps;  // made since the last Read or Write
};

}  // namespace orvex
