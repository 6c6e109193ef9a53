#include "platform/Profile.h"

#include "platform/CodePage.h"

#include <cstdlib>
#include <glib.h>
#include <glib/gstdio.h>

namespace orvex {

struct Profile::KeyFile {
    GKeyFile* keys = g_key_file_new();
    ~KeyFile() { g_key_file_free(keys); }
};

std::string Profile::DefaultPath()
{
    if (const char* env = std::getenv("ORVEX_PROFILE"); env && *env)
        return env;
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

Profile& Profile::App()
{
    static Profile profile;
    return profile;
}

void Profile::Reload()
{
    m_keys = std::make_unique<KeyFile>();
    g_key_file_load_from_file(m_keys->keys, m_path.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
}

int Profile::GetProfileInt(const char* section, const char* key, int defaultValue) const
{
    GError* error = nullptr;
    gchar* text = g_key_file_get_value(m_keys->keys, section, key, &error);
    if (!text) {
        g_clear_error(&error);
        return defaultValue;
    }
    // Like the platform's profile reader: leading digits count, anything else is 0.
    int value = static_cast<int>(std::strtol(text, nullptr, 10));
    g_free(text);
    return value;
}

std::string Profile::GetProfileString(const char* section, const char* key, const std::string& defaultValue) const
{
    GError* error = nullptr;
    gchar* text = g_key_file_get_string(m_keys->keys, section, key, &error);
    if (!text) {
        g_clear_error(&error);
        return defaultValue;
    }
    std::string value = Utf8ToCp932(text);
    g_free(text);
    return value;
}

bool Profile::WriteProfileInt(const char* section, const char* key, int value)
{
    g_key_file_set_integer(m_keys->keys, section, key, value);
    return Written();
}

bool Profile::WriteProfileString(const char* section, const char* key, const std::string& value)
{
    g_key_file_set_string(m_keys->keys, section, key, Cp932ToUtf8(value).c_str());
    return Written();
}

std::string Profile::GetProfilePath(const char* section, const char* key, const std::string& defaultValue) const
{
    gchar* text = g_key_file_get_string(m_keys->keys, section, key, nullptr);
    if (!text)
        return defaultValue;
    gchar* path = g_filename_from_utf8(text, -1, nullptr, nullptr, nullptr);
    g_free(text);
    if (!path)
        return defaultValue;
    std::string value = path;
    g_free(path);
    return value;
}

bool Profile::WriteProfilePath(const char* section, const char* key, const std::string& path)
{
    // A name that is not valid in the file system's encoding is stored in its
    // display form: the key file holds UTF-8 only.
    gchar* text = g_filename_to_utf8(path.c_str(), -1, nullptr, nullptr, nullptr);
    if (!text)
        text = g_filename_display_name(path.c_str());
    g_key_file_set_string(m_keys->keys, section, key, text);
    g_free(text);
    return Written();
}

Profile::Batch::~Batch()
{
    if (--m_profile.m_batchDepth == 0 && m_profile.m_unsaved)
        m_profile.Save();
}

bool Profile::Written()
{
    if (m_batchDepth > 0) {
        m_unsaved = true;
        return true;
    }
    return Save();
}

bool Profile::Save()
{
    gchar* dir = g_path_get_dirname(m_path.c_str());
    g_mkdir_with_parents(dir, 0700);
    g_free(dir);
    // g_key_file_save_to_file writes a temporary file and renames it, so a
    // crash never leaves a half-written profile.
    m_unsaved = !g_key_file_save_to_file(m_keys->keys, m_path.c_str(), nullptr);
    return !m_unsaved;
}

}  // namespace orvex
