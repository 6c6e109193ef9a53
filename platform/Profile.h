// The application profile: an INI file read and written through GLib's
// GKeyFile. Location: $ORVEX_PROFILE, else $XDG_CONFIG_HOME/orvex/orvex.ini
// (default ~/.config/orvex/orvex.ini). Strings are stored as UTF-8 and
// handed to callers as Shift-JIS bytes, the program's own encoding.
#pragma once

#include <memory>
#include <string>

namespace orvex {

class Profile {
public:
    // Opens the profile at `path`, or at the default location when empty.
    // A missing or unreadable file gives an empty profile.
    explicit Profile(std::string path = {});
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The shared profile of the running program (default location).
    static Profile& App();

    int GetProfileInt(const char* section, const char* key, int defaultValue) const;
    // Returns Shift-JIS bytes.
    std::string GetProfileString(const char* section, const char* key, const std::string& defaultValue) const;
    // Outside a batch each write is saved to disk at once, so nothing is
    // lost on a crash.
    bool WriteProfileInt(const char* section, const char* key, int value);
    // `value` is Shift-JIS bytes.
    bool WriteProfileString(const char* section, const char* key, const std::string& value);
    // File names stay in the file system's encoding (not Shift-JIS), so a
    // path that has no Shift-JIS form survives the round trip.
    std::string GetProfilePath(const char* section, const char* key, const std::string& defaultValue) const;
    bool WriteProfilePath(const char* section, const char* key, const std::string& path);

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

    // Reads the file again (tests use this to see what another writer saved).
    void Reload();
    const std::string& Path() const { return m_path; }
    static std::string DefaultPath();

private:
    bool Save();
    // Saves a write now, or marks it for the end of the open batch.
    bool Written();

    std::string m_path;
    struct KeyFile;
    std::unique_ptr<KeyFile> m_keys;
    int m_batchDepth = 0;
    bool m_unsaved = false;
};

}  // namespace orvex
