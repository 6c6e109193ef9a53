/*
 * Keeps settings in memory and merges them into a file that other programs may change too. A write
 * goes to m_changes and to both in-memory copies; Update then reads the file again under its lock,
 * lays the unsaved changes over it and replaces it. Changes saved or handed over move to
 * m_inFlight, and the next TakeSaveOutcome that finds the saver idle drops them or, after a fault,
 * puts them back. A SettingsStatus is true when there is no fault, so `!status` is the failing
 * case.
 */
#include "platform/Profile.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <glib.h>
#include <glib/gstdio.h>

namespace orvex {

namespace {

std::string CurrentFolder()
{
    gchar* folder = g_get_current_dir();
    std::string result = folder;
    g_free(folder);
    return result;
}

// Taken when the program starts, before anything can change the folder.
const std::string g_startFolder = CurrentFolder();

}  // namespace

std::string Profile::DefaultPath()
{
    // An empty variable counts as unset. With "test.ini" and a start in /home/u the result is
    // /home/u/test.ini.
    if (const char* env = std::getenv("ORVEX_PROFILE"); env && *env) {
        if (g_path_is_absolute(env))
            return env;
        gchar* path = g_build_filename(g_startFolder.c_str(), env, nullptr);
        std::string result = path;
        g_free(path);
        return result;
    }
    gchar* path = g_build_filename(g_get_user_config_dir(), "orvex", "orvex.ini", nullptr);
    std::string result = path;
    g_free(path);
    return result;
}

Profile::Profile(std::string path) : m_path(path.empty() ? DefaultPath() : std::move(path))
{
    Reload();
}

Profile::~Profile() = default;

void Profile::Reload()
{
    // The save under way must end before the file is read, and its outcome must be taken before
    // m_changes is laid over the fresh contents, because a failed save puts its changes back
    // there.
    m_saver.Wait();
    TakeSaveOutcome();
    std::string bytes;
    m_readStatus = ReadSettingsFile(m_path, bytes);
    if (!m_readStatus)
        bytes.clear();  // what could not be read gives the defaults
    m_view = SettingsText(bytes);
    m_seen = m_view;
    for (const Change& change : m_changes) {
        m_view.SetValue(change.group, change.key, change.stored);
        m_seen.SetValue(change.group, change.key, change.stored);
    }
}

SettingsStatus Profile::TakeFaultToReport()
{
    TakeSaveOutcome();
    if (m_faultReported)
        return {};
    // A read fault goes first, since it also blocks every save.
    const SettingsStatus status = !m_readStatus ? m_readStatus : m_saveStatus;
    if (status)
        return {};  // nothing wrong
    m_faultReported = true;
    return status;
}

std::optional<std::string> Profile::Stored(const char* section, const char* key) const
{
    return m_view.Value(section, key);
}

int Profile::ReadInt(const char* section, const char* key, int defaultValue) const
{
    const std::optional<std::string> text = Stored(section, key);
    if (!text)
        return defaultValue;
    // Like the platform's profile reader: leading digits count, anything else is 0.
    return static_cast<int>(std::strtol(text->c_str(), nullptr, 10));
}

std::string Profile::ReadString(const char* section, const char* key, const std::string& defaultValue) const
{
    const std::optional<std::string> stored = Stored(section, key);
    // A missing key and a value that cannot be unescaped both give the default.
    const std::optional<std::string> text = stored ? SettingsText::UnescapeString(*stored) : std::nullopt;
    return text ? Utf8ToCp932(*text) : defaultValue;
}

std::string Profile::ReadText(const char* section, const char* key, const std::string& defaultValue) const
{
    const std::optional<std::string> stored = Stored(section, key);
    const std::optional<std::string> text = stored ? SettingsText::UnescapeString(*stored) : std::nullopt;
    return text ? *text : defaultValue;
}

bool Profile::WriteText(const char* section, const char* key, const std::string& utf8)
{
    return Write(section, key, SettingsText::EscapeString(utf8));
}

bool Profile::WriteInt(const char* section, const char* key, int value)
{
    return Write(section, key, std::to_string(value));
}

bool Profile::WriteString(const char* section, const char* key, const std::string& value)
{
    return Write(section, key, SettingsText::EscapeString(Cp932ToUtf8(value)));
}

std::string Profile::ReadPath(const char* section, const char* key, const std::string& defaultValue) const
{
    const std::optional<std::string> stored = Stored(section, key);
    const std::optional<std::string> text = stored ? SettingsText::UnescapeString(*stored) : std::nullopt;
    if (!text)
        return defaultValue;
    gchar* path = g_filename_from_utf8(text->c_str(), -1, nullptr, nullptr, nullptr);
    if (!path)
        return defaultValue;
    std::string value = path;
    g_free(path);
    return value;
}

bool Profile::WritePath(const char* section, const char* key, const std::string& path)
{
    // A name that is not valid in the file system's encoding is stored in its
    // display form: the file holds UTF-8 only.
    gchar* text = g_filename_to_utf8(path.c_str(), -1, nullptr, nullptr, nullptr);
    if (!text)
        text = g_filename_display_name(path.c_str());
    std::string stored = SettingsText::EscapeString(text);
    g_free(text);
    return Write(section, key, std::move(stored));
}

bool Profile::Write(const char* section, const char* key, std::string stored)
{
    auto pending = std::find_if(m_changes.begin(), m_changes.end(),
                                [&](const Change& c) { return c.group == section && c.key == key; });
    // A key with a change still unsaved skips the comparison: the new value replaces the old one
    // in place and a save is tried again, even when the value is the same.
    if (pending == m_changes.end()) {
        // If this program read 3 and another has saved 5, writing 3 again is no change; inside
        // Update, where m_view holds the 5, it is one.
        const SettingsText& reference = m_updating ? m_view : m_seen;
        if (reference.Value(section, key) == stored)
            return true;
        m_changes.push_back({section, key, stored});
    } else {
        pending->stored = stored;
    }
    m_view.SetValue(section, key, stored);
    m_seen.SetValue(section, key, stored);
    if (m_batchDepth > 0)
        return true;
    return Save();
}

Profile::Batch::~Batch()
{
    // For a batch opened within Update's `change` the count does not reach 0 here, as Update holds
    // a level of its own.
    if (--m_profile.m_batchDepth == 0 && !m_profile.m_changes.empty())
        m_profile.Save();
}

bool Profile::Refused(const SettingsStatus& status)
{
    m_saveStatus = status;
    // The hook is called for each failed save until TakeFaultToReport has handed a fault out.
    if (m_faultHook && !m_faultReported)
        m_faultHook();
    return false;
}

bool Profile::Save()
{
    return Update(nullptr);
}

bool Profile::Update(const std::function<void(Profile&)>& change)
{
    TakeSaveOutcome();
    if (!change && m_changes.empty())
        return true;
    // A file that could not be read is never written over: what it holds
    // would be lost.
    if (!m_readStatus)
        return Refused(m_readStatus);
    // The file's latest bytes with this program's changes, and `change`'s.
    auto merge = [&](const std::string& bytes) {
        // m_seen is not refreshed here, so Write can still tell what this program last knew from
        // what others saved.
        m_view = SettingsText(bytes);
        for (const Change& c : m_changes)
            m_view.SetValue(c.group, c.key, c.stored);
        if (change) {
            m_updating = true;
            // Keeps the writes in `change` from calling Save, which would enter Update again. They
            // join m_changes, so a failed save does not lose them.
            ++m_batchDepth;
            change(*this);
            --m_batchDepth;
            m_updating = false;
        }
        return m_view.Bytes();
    };
    if (m_saver.MergeWhileHeld(merge)) {
        HandChangesOver();
        return true;
    }
    // The folder made and the lock taken belong to the file a link leads to, not to the link
    // itself.
    const std::string target = FollowSymbolicLinks(m_path);
    gchar* folder = g_path_get_dirname(target.c_str());
    g_mkdir_with_parents(folder, 0700);
    g_free(folder);

    auto lock = std::make_unique<SettingsLock>(target);
    std::string bytes;
    m_saveStatus = lock->Read(bytes);
    if (m_saveStatus) {
        std::string merged = merge(bytes);
        // When the file already holds the values, nothing is written and the save counts as good.
        if (merged != bytes) {
            auto replacement = std::make_unique<SettingsLock::Replacement>();
            m_saveStatus = lock->Prepare(merged, *replacement);
            // In the background, success means only that the replacement was prepared; a later
            // fault arrives through TakeSaveOutcome.
            if (m_saveStatus && m_inBackground)
                m_saver.Hand(std::move(lock), std::move(replacement), std::move(merged));
            else if (m_saveStatus)
                m_saveStatus = lock->Commit(*replacement);
        }
    }
    if (!m_saveStatus)
        return Refused(m_saveStatus);
    HandChangesOver();
    return true;
}

void Profile::HandChangesOver()
{
    // Appended, not assigned: earlier changes may still await their outcome.
    m_inFlight.insert(m_inFlight.end(), m_changes.begin(), m_changes.end());
    m_changes.clear();
}

void Profile::TakeSaveOutcome()
{
    SettingsStatus fault;
    if (m_inFlight.empty() || !m_saver.Idle(fault))
        return;
    std::vector<Change> handed;
    // Emptied before Refused can run the hook: a TakeFaultToReport called from there comes back
    // here and must find nothing in flight.
    handed.swap(m_inFlight);
    if (fault)
        return;
    // Changes whose save failed on the worker are saved again with the next
    // one, unless changed again since.
    for (auto c = handed.rbegin(); c != handed.rend(); ++c) {
        // Going from the newest back and inserting at the front keeps the order and the latest
        // values: A=1, B=2, A=3 comes back as B=2, A=3, because the older A finds the newer one
        // already there.
        const bool newer = std::any_of(m_changes.begin(), m_changes.end(),
                                       [&](const Change& n) { return n.group == c->group && n.key == c->key; });
        if (!newer)
            m_changes.insert(m_changes.begin(), *c);
    }
    Refused(fault);
}

}  // namespace orvex
