/*
 * Stores reading positions as tab-separated lines and finds or updates one of them. Nothing is
 * cached: a lookup parses the whole file again, and an update reads, merges and replaces it under
 * one lock, so a change made by another running reader is not lost. Writing escapes paths and
 * titles so that no raw tab or line feed is left in them, which lets parsing cut the bytes at
 * those characters before it undoes the escapes.
 */
#include "platform/ReadingPositions.h"

#include <glib.h>

#include <cerrno>
#include <charconv>

namespace orvex {

namespace {

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            // Doubled so that a path holding a real backslash followed by "t" does not come back
            // as a tab.
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// False on a backslash that starts no escape.
bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps to the character after the backslash; a text that ends in a lone backslash is
        // refused here.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        default:
            return false;
        }
    }
    return true;
}

// The number must fill the whole field: "12" and "-3" are read, while "12x", " 12", an empty field
// or a number too large for int fail.
bool ReadInt(std::string_view field, int& value)
{
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    return error == std::errc() && stop == end && !field.empty();
}

// Gives one field more than there are tabs, so an empty line gives one empty field. The views
// point into the caller's bytes and must not outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

}  // namespace

ReadingPositions::ReadingPositions(std::string file, Key key, const char* name)
    : m_file(file.empty() ? DefaultFile(name) : std::move(file)), m_key(key)
{
}

std::string ReadingPositions::DefaultFile(const char* name)
{
    // GLib gives $XDG_STATE_HOME, or ~/.local/state when it is unset.
    gchar* path = g_build_filename(g_get_user_state_dir(), "orvex", name, nullptr);
    std::string result = path;
    g_free(path);
    return result;
}

std::vector<ReadingPosition> ReadingPositions::Parse(std::string_view bytes)
{
    std::vector<ReadingPosition> positions;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::vector<std::string_view> fields = SplitTabs(bytes.substr(start, end - start));
        // When the last line has no line feed, this goes past the size and ends the loop.
        start = end + 1;
        ReadingPosition position;
        // The scroll positions may be negative and the title empty, but not the entry or the path.
        // A skipped line also disappears from the file at the next Remember, which writes back
        // only what was parsed.
        if (fields.size() != 5 || !ReadInt(fields[0], position.entry) || position.entry < 0 ||
            !ReadInt(fields[1], position.scrollX) || !ReadInt(fields[2], position.scrollY) ||
            !Unescape(fields[3], position.path) || position.path.empty() || !Unescape(fields[4], position.title))
            continue;
        positions.push_back(std::move(position));
    }
    return positions;
}

std::string ReadingPositions::Format(const std::vector<ReadingPosition>& positions)
{
    std::string out;
    for (const ReadingPosition& p : positions)
        out += std::to_string(p.entry) + '\t' + std::to_string(p.scrollX) + '\t' + std::to_string(p.scrollY) + '\t' +
            Escape(p.path) + '\t' + Escape(p.title) + '\n';
    return out;
}

bool ReadingPositions::Find(const std::string& path, ReadingPosition& position, int entry) const
{
    std::string bytes;
    if (!ReadSettingsFile(m_file, bytes))
        return false;
    ReadingPosition wanted;
    wanted.path = path;
    wanted.entry = entry;
    // The newest comes first, so the first match is the one wanted. `position` is left untouched
    // when nothing matches.
    for (ReadingPosition& p : Parse(bytes)) {
        if (SameKey(p, wanted)) {
            position = std::move(p);
            return true;
        }
    }
    return false;
}

SettingsStatus ReadingPositions::Remember(const ReadingPosition& position) const
{
    gchar* folder = g_path_get_dirname(m_file.c_str());
    const int made = g_mkdir_with_parents(folder, 0700);
    // Kept before g_free, which may change errno.
    const int error = errno;
    g_free(folder);
    if (made != 0)
        return {SettingsFault::Unsaved, error};
    // The links are followed first because the lock refuses a target that is itself a link.
    SettingsLock lock(FollowSymbolicLinks(m_file));
    std::string bytes;
    // This also reports a lock that was not obtained. Going on with empty bytes would replace the
    // stored list with the new position alone.
    if (const SettingsStatus read = lock.Read(bytes); !read)
        return read;
    std::vector<ReadingPosition> positions = {position};
    for (ReadingPosition& p : Parse(bytes)) {
        // With 50 other documents stored, the new position and the first 49 of them are kept and
        // the last is dropped.
        if (positions.size() == kKept)
            break;
        if (!SameKey(p, position))
            positions.push_back(std::move(p));
    }
    return lock.Replace(Format(positions));
}

}  // namespace orvex
