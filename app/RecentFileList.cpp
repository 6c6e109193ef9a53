/*
 * Keeps a short list of paths in memory, and beside it a log of the adds and removals not yet
 * saved. Add and Remove each log a step and run it through Apply; Write runs the same Apply for
 * the logged steps over the entries just read from the profile, so both ways follow the same
 * rules. Read drops the log, and with it changes that were not written.
 */
#include "app/RecentFileList.h"

#include "platform/Profile.h"

#include <algorithm>
#include <glib.h>
#include <sys/stat.h>

namespace orvex {

namespace {

constexpr const char* kSection = "Recent File List";  // untranslated: a settings section

std::string KeyOf(int index)
{
    return "File" + std::to_string(index + 1);  // untranslated: a settings key
}

// Characters, not bytes: a path is shortened by what the user sees.
long CharCount(const std::string& utf8)
{
    return g_utf8_strlen(utf8.data(), static_cast<gssize>(utf8.size()));
}

}  // namespace

RecentFileList::RecentFileList(int size) : m_size(size)
{
}

bool RecentFileList::IsStandardInput(const std::string& path)
{
    static const std::string kStdin = "stdin:";
    // Only the end is compared, so "/tmp/stdin:" counts too. The length test comes first because
    // the subtraction would wrap for a shorter path.
    return path.size() >= kStdin.size() && path.compare(path.size() - kStdin.size(), kStdin.size(), kStdin) == 0;
}

void RecentFileList::Add(const std::string& path)
{
    if (path.empty() || IsStandardInput(path))
        return;
    m_steps.push_back({true, path});
    Apply(m_files, m_steps.back(), m_size);
}

void RecentFileList::Apply(std::vector<std::string>& files, const Step& step, int size)
{
    // Erasing first turns a repeated add into a move: adding c to [a, b, c] gives [c, a, b], with
    // no duplicate.
    files.erase(std::remove(files.begin(), files.end(), step.path), files.end());
    if (!step.added)
        return;
    files.insert(files.begin(), step.path);
    if (static_cast<int>(files.size()) > size)
        files.resize(size);
}

void RecentFileList::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    // The step keeps its own copy of the path, since Apply erases the element it came from. An
    // index would not do: the list in the file may have another order when Write replays this.
    m_steps.push_back({false, m_files[index]});
    Apply(m_files, m_steps.back(), m_size);
}

void RecentFileList::Read(const Profile& profile)
{
    m_steps.clear();
    ReadEntries(profile);
}

void RecentFileList::ReadEntries(const Profile& profile)
{
    m_files.clear();
    for (int i = 0; i < m_size; ++i) {
        std::string path = profile.ReadPath(kSection, KeyOf(i).c_str(), "");
        // Skipped keys leave no gap: with only File1 and File3 set, the entries get the indexes 0
        // and 1.
        if (!path.empty() && !IsStandardInput(path))
            m_files.push_back(path);
    }
}

bool RecentFileList::Write(Profile& profile)
{
    // The callback rebuilds m_files from `latest`. With [x, a] in the file and b added here, the
    // result is [b, x, a].
    const bool saved = profile.Update([this](Profile& latest) {
        ReadEntries(latest);
        for (const Step& step : m_steps)
            Apply(m_files, step, m_size);
        // Each of the m_size keys is written, with an empty path past the end, so a shortened list
        // leaves no old entries behind.
        for (int i = 0; i < m_size; ++i)
            latest.WritePath(kSection, KeyOf(i).c_str(), i < Count() ? m_files[i] : std::string());
    });
    if (saved)
        m_steps.clear();
    return saved;
}

std::string RecentFileList::DisplayName(const std::string& path, int maxLength)
{
    gchar* display = g_filename_display_name(path.c_str());
    const std::string shown = display;
    g_free(display);
    if (CharCount(shown) <= maxLength)
        return shown;
    const std::size_t slash = shown.rfind('/');
    if (slash == std::string::npos)
        return shown;
    const std::string name = shown.substr(slash + 1);
    // Keep the first folder ("/home") and as many of the last ones as fit.
    const std::size_t firstEnd = shown.find('/', 1);
    const std::string head = shown.substr(0, firstEnd == std::string::npos ? 0 : firstEnd + 1);
    std::string tail = shown.substr(slash);  // "/name"
    std::size_t cut = slash;
    // Each turn moves the cut one folder to the left while the result fits. With a limit of 30,
    // "/home/ann/books/japanese/old/novel.etx" (38 characters) starts as "/home/.../novel.etx"
    // (19), grows to "/home/.../old/novel.etx" (23), and stops there because "/japanese" would
    // make it 32.
    for (;;) {
        const std::string candidate = head + "..." + tail;
        const std::size_t previous = cut == 0 ? std::string::npos : shown.rfind('/', cut - 1);
        // A slash inside `head` ends the search, or the first folder would appear twice.
        if (previous == std::string::npos || previous < head.size())
            return CharCount(candidate) <= maxLength ? candidate : name;
        const std::string longer = shown.substr(previous);
        if (CharCount(head + "..." + longer) > maxLength)
            return CharCount(candidate) <= maxLength ? candidate : name;
        tail = longer;
        cut = previous;
    }
}

std::vector<std::string> RecentFileList::DisplayNames() const
{
    std::vector<std::string> names;
    for (const std::string& path : m_files)
        names.push_back(DisplayName(path));
    return names;
}

std::string RecentFileList::NewestExistingFile() const
{
    for (const std::string& path : m_files) {
        struct stat info;
        // stat follows symbolic links, so a link to a regular file counts. Entries that fail the
        // test are passed over but stay in the list.
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return path;
    }
    return {};
}

}  // namespace orvex
