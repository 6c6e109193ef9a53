#include "app/RecentFileList.h"

#include "platform/Profile.h"

#include <algorithm>
#include <glib.h>

namespace orvex {

namespace {

constexpr const char* kSection = "Recent File List";

std::string KeyOf(int index)
{
    return "File" + std::to_string(index + 1);
}

// Characters, not bytes: a UTF-8 path is shortened by what the user sees.
long CharCount(const std::string& s)
{
    return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)
               ? g_utf8_strlen(s.data(), static_cast<gssize>(s.size()))
               : static_cast<long>(s.size());
}

}  // namespace

RecentFileList::RecentFileList(int size) : m_size(size) {}

bool RecentFileList::IsStandardInput(const std::string& path)
{
    static const std::string kStdin = "stdin:";
    return path.size() >= kStdin.size() && path.compare(path.size() - kStdin.size(), kStdin.size(), kStdin) == 0;
}

void RecentFileList::Add(const std::string& path)
{
    if (path.empty() || IsStandardInput(path))
        return;
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (static_cast<int>(m_files.size()) > m_size)
        m_files.resize(m_size);
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < Count())
        m_files.erase(m_files.begin() + index);
}

void RecentFileList::Read(const Profile& profile)
{
    m_files.clear();
    for (int i = 0; i < m_size; ++i) {
        std::string path = profile.GetProfilePath(kSection, KeyOf(i).c_str(), "");
        if (!path.empty() && !IsStandardInput(path))
            m_files.push_back(path);
    }
}

void RecentFileList::Write(Profile& profile) const
{
    const Profile::Batch batch(profile);
    for (int i = 0; i < m_size; ++i)
        profile.WriteProfilePath(kSection, KeyOf(i).c_str(), i < Count() ? m_files[i] : std::string());
}

std::string RecentFileList::DisplayName(const std::string& path, int maxLength)
{
    if (CharCount(path) <= maxLength)
        return path;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    const std::string name = path.substr(slash + 1);
    // Keep the first folder ("/home") and as many of the last ones as fit.
    const std::size_t firstEnd = path.find('/', 1);
    const std::string head = path.substr(0, firstEnd == std::string::npos ? 0 : firstEnd + 1);
    std::string tail = path.substr(slash);  // "/name"
    std::size_t cut = slash;
    for (;;) {
        const std::string candidate = head + "..." + tail;
        const std::size_t previous = cut == 0 ? std::string::npos : path.rfind('/', cut - 1);
        if (previous == std::string::npos || previous < head.size())
            return CharCount(candidate) <= maxLength ? candidate : name;
        const std::string longer = path.substr(previous);
        if (CharCount(head + "..." + longer) > maxLength)
            return CharCount(candidate) <= maxLength ? candidate : name;
        tail = longer;
        cut = previous;
    }
}

}  // namespace orvex
