// A temporary folder for a test's files.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace orvex::test {

// A fresh directory under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/orvex-test-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            m_path = made;
    }
    ~TempDir()
    {
        if (m_path.empty())
            return;
        std::string command = "rm -rf '" + m_path + "'";
        if (std::system(command.c_str()) != 0) {}
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // False when the folder could not be made.
    bool IsMade() const { return !m_path.empty(); }
    // Writes `bytes` to `name` inside the directory, making the folders
    // the name has; returns the full path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::string path = m_path + "/" + name;
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            ::mkdir((m_path + "/" + name.substr(0, slash)).c_str(), 0700);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace orvex::test
