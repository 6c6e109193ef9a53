// The application profile: an INI file of groups and keys. Location:
// $ORVEX_PROFILE (a relative name is taken from the folder the program
// started in), else $XDG_CONFIG_HOME/orvex/orvex.ini (default
// ~/.config/orvex/orvex.ini). Strings are stored as UTF-8 and handed to
// callers as Shift-JIS bytes, the program's own encoding.
//
// Nothing in the file is lost: it is read leniently (SettingsText), and a
// file that cannot be read at all is never written over. Programs sharing
// the file merge: each save reads the file again under its lock and writes
// back only the keys this program changed (SettingsFile). In the window the
// disk sync of a save finishes on a worker (SettingsSaver), so a save never
// holds up the main loop.
#pragma once

#include "platform/SettingsFile.h"
#include "platform/SettingsSaver.h"
#include "platform/SettingsText.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

class Profile {
public:
    // Opens the profile at `path`, or at the default location when empty.
    // A missing file gives an empty profile.
    explicit Profile(std::string path = {});
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    int ReadInt(const char* section, const char* key, int defaultValue) const;
    // Returns Shift-JIS bytes.
    std::string ReadString(const char* section, const char* key, const std::string& defaultValue) const;
    // Outside a batch each write is saved to disk at once, so nothing is
    // lost on a crash. Writing the value this program last read or wrote is
    // no change and saves nothing, so it never undoes another program's save.
    bool WriteInt(const char* section, const char* key, int value);
    // `value` is Shift-JIS bytes.
    bool WriteString(const char* section, const char* key, const std::string& value);
    // The same for UTF-8 text, kept as it is stored (every character, also
    // those Shift-JIS lacks).
    std::string ReadText(const char* section, const char* key, const std::string& defaultValue) const;
    bool WriteText(const char* section, const char* key, const std::string& utf8);
    // File names stay in the file system's encoding (not Shift-JIS), so a
    // path that has no Shift-JIS form survives the round trip.
    std::string ReadPath(const char* section, const char* key, const std::string& defaultValue) const;
    bool WritePath(const char* section, const char* key, const std::string& path);

    // While a batch lives, writes stay in memory; when the outermost one
    // ends they are saved in one rewrite of the file, so a group of writes
    // does not rewrite it once per key. A failed save is tried again by the
    // next write.
    class Batch {
    public:
        explicit Batch(Profile& profile) : m_profile(profile) { ++m_profile.m_batchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Profile& m_profile;
    };

    // Saves under the file's lock with its latest contents in view: `change`
    // first reads what other programs saved, then writes its merge (lists
    // like the recent files and the bookmarks). False when the save failed.
    bool Update(const std::function<void(Profile&)>& change);

    // Why the file could not be read when it was last read; while it cannot,
    // nothing is saved, so it is never written over.
    const SettingsStatus& ReadStatus() const { return m_readStatus; }
    // Why the last save failed; no fault after a good one.
    const SettingsStatus& SaveStatus() const { return m_saveStatus; }
    // The first fault of the run (reading or saving), handed out once so the
    // user is told once; no fault after that.
    SettingsStatus TakeFaultToReport();
    // Called when a save fails (then TakeFaultToReport tells whether it is new).
    void SetFaultHook(std::function<void()> hook) { m_faultHook = std::move(hook); }

    // Whether saves finish on a worker: the caller then never waits for the
    // disk, and a save's failure is reported by the next save or
    // TakeFaultToReport. The window's profile does; by default saves are
    // done when the write returns (a process that ends abruptly loses none).
    void SaveInBackground(bool background) { m_inBackground = background; }

    // Reads the file again (tests use this to see what another writer saved).
    void Reload();
    const std::string& Path() const { return m_path; }
    static std::string DefaultPath();

private:
    struct Change {
        std::string group;
        std::string key;
        std::string stored;
    };

    bool Save();
    // Moves the changes just saved (or handed to the saver) out of m_changes.
    void HandChangesOver();
    // Once the saver is idle: forgets the changes it saved, or puts those
    // of a failed save back in m_changes and reports the fault.
    void TakeSaveOutcome();
    // Records why a save did not happen and tells the fault hook; false.
    bool Refused(const SettingsStatus& status);
    // Records a changed value; then saves, or marks it for the end of the open batch.
    bool Write(const char* section, const char* key, std::string stored);
    std::optional<std::string> Stored(const char* section, const char* key) const;

    std::string m_path;
    SettingsText m_view;             // the file as last read or saved, with this program's changes
    SettingsText m_seen;             // what this program has read and written: a write equal to it is no change
    std::vector<Change> m_changes;   // not saved yet, in the order made
    std::vector<Change> m_inFlight;  // handed to the saver, not known to be saved yet
    SettingsStatus m_readStatus;
    SettingsStatus m_saveStatus;
    bool m_faultReported = false;
    std::function<void()> m_faultHook;
    int m_batchDepth = 0;
    bool m_updating = false;  // inside Update's change: writes are compared with the file's latest contents
    bool m_inBackground = false;
    SettingsSaver m_saver;  // finishes background saves; waits for them when the profile goes
};

}  // namespace orvex
