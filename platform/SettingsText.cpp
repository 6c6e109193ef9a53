/*
 * Holds a settings text as a list of lines, so that one value can be changed while the other lines
 * keep their comments, order and spacing. The constructor cuts the bytes at line feeds and has
 * each line classified, carrying the current group from one line to the next. Lookup and change
 * both search from the end, so they agree on which of several equal keys counts. Values are held
 * in their escaped form, and the two functions at the end convert between that and plain text.
 */
#include "platform/SettingsText.h"

#include <glib.h>

namespace orvex {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A carriage return is not a blank here, so it has to be taken off separately before a line is
// trimmed.
std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool HasControlCharacter(std::string_view s)
{
    // Unsigned, because as a negative char a UTF-8 byte such as 0xC3 would pass for a control
    // character.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

}  // namespace

SettingsText::SettingsText(std::string_view bytes)
{
    // The mark is taken off so that a header on the first line still starts with "[". Bytes puts
    // it back.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        m_byteOrderMark = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::string group;
    bool inGroup = false;  // keys before any group, or under a header that cannot be read, are kept as text only
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view text = bytes.substr(0, end);
        Line line = ParseLine(text, group, inGroup);
        // "a" and "a" with a line feed both give one line; this flag alone tells them apart when
        // the bytes are written again.
        line.hasNewline = end != std::string_view::npos;
        m_lines.push_back(std::move(line));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
}

// `group` and `inGroup` are read and updated, so lines must be passed in file order. A line
// returned early is kept as text only.
SettingsText::Line SettingsText::ParseLine(std::string_view text, std::string& group, bool& inGroup)
{
    Line line;
    // The text keeps its blanks and carriage return; only the view `s` is trimmed for reading.
    line.text = text;
    std::string_view s = text;
    if (!s.empty() && s.back() == '\r')
        s.remove_suffix(1);
    s = TrimBlanks(s);
    const bool valid = g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr);
    if (!s.empty() && s.front() == '[') {
        // A header that cannot be read closes the group before it, so its
        // keys are not taken for that group's.
        const std::size_t close = s.find(']');
        inGroup = false;
        // A closing bracket at index 1 is "[]", a group without a name.
        if (!valid || close == std::string_view::npos || close == 1)
            return line;
        const std::string_view name = s.substr(1, close - 1);
        const std::string_view rest = TrimBlanks(s.substr(close + 1));
        // "[a] # note" is a header, but "[a] b" and "[a[b]" are not.
        if (HasControlCharacter(name) || name.find('[') != std::string_view::npos ||
            (!rest.empty() && rest.front() != '#' && rest.front() != ';'))
            return line;
        group = name;
        inGroup = true;
        line.kind = Kind::Group;
        line.group = group;
        return line;
    }
    if (!valid || !inGroup || s.empty() || s.front() == '#' || s.front() == ';')
        return line;
    // The first "=" divides the line: "a = b=c" gives the key "a" and the value "b=c".
    const std::size_t equals = s.find('=');
    if (equals == std::string_view::npos)
        return line;
    const std::string_view key = TrimBlanks(s.substr(0, equals));
    if (key.empty() || HasControlCharacter(key))
        return line;
    // Like GKeyFile: blanks after "=" are not part of the value.
    std::string_view value = s.substr(equals + 1);
    while (!value.empty() && IsBlank(value.front()))
        value.remove_prefix(1);
    line.kind = Kind::Key;
    line.group = group;
    line.key = key;
    line.value = value;
    return line;
}

// The last matching line counts, also when the group is spread over several blocks. A key with
// nothing after "=" gives an empty string, not nullopt.
std::optional<std::string> SettingsText::Value(std::string_view group, std::string_view key) const
{
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        if (it->kind == Kind::Key && it->group == group && it->key == key)
            return it->value;
    return std::nullopt;
}

// The first line decides for the whole text; an empty text, or a single line without a line end,
// gives a plain line feed.
std::string SettingsText::LineEnd() const
{
    return !m_lines.empty() && m_lines.front().hasNewline && !m_lines.front().text.empty() &&
            m_lines.front().text.back() == '\r'
        ? "\r\n"
        : "\n";
}

// `stored` is written as given, so it must already be escaped: a raw line feed in it would read
// back as two lines.
void SettingsText::SetValue(std::string_view group, std::string_view key, std::string_view stored)
{
    Line line;
    line.kind = Kind::Key;
    line.group = group;
    line.key = key;
    line.value = stored;
    line.text = std::string(key) + "=" + std::string(stored);

    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->kind == Kind::Key && it->group == group && it->key == key) {
            const bool carriageReturn = !it->text.empty() && it->text.back() == '\r';
            // The line is rebuilt around its own key, so "  a = 1" set to 2 becomes "a=2". Its
            // carriage return and line end are carried over, and earlier lines with the same key
            // stay as they are.
            line.text = std::string(TrimBlanks(it->text.substr(0, it->text.find('=')))) + "=" + std::string(stored);
            if (carriageReturn)
                line.text += '\r';
            line.hasNewline = it->hasNewline;
            *it = std::move(line);
            return;
        }
    }

    const std::string end = LineEnd();
    if (end.size() == 2)
        line.text += '\r';
    // After the last key (or the header) of the group's last block.
    std::optional<std::size_t> insertAt;
    bool inGroup = false;
    // For the lines "[a]", "x=1", a blank and "[b]", a new key of group a goes to index 2, before
    // the blank line. An unreadable header ends the block here too, since a key placed below it
    // would not be read as part of the group.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.kind == Kind::Group || (l.kind == Kind::Other && TrimBlanks(l.text).substr(0, 1) == "[")) {
            inGroup = l.kind == Kind::Group && l.group == group;
            if (inGroup)
                insertAt = i + 1;
        } else if (inGroup && l.kind == Kind::Key) {
            insertAt = i + 1;
        }
    }
    // A last line without a line end gets one when something follows it.
    if (!m_lines.empty() && (!insertAt || *insertAt == m_lines.size()))
        m_lines.back().hasNewline = true;
    if (insertAt) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*insertAt), std::move(line));
        return;
    }
    // The group does not exist yet, so it is added at the end, set off by an empty line unless the
    // text is empty or already ends with one.
    if (!m_lines.empty() && !TrimBlanks(m_lines.back().text).empty() && m_lines.back().text != "\r") {
        Line blank;
        if (end.size() == 2)
            blank.text = "\r";
        m_lines.push_back(std::move(blank));
    }
    Line header;
    header.kind = Kind::Group;
    header.group = group;
    header.text = "[" + std::string(group) + "]";
    if (end.size() == 2)
        header.text += '\r';
    m_lines.push_back(std::move(header));
    m_lines.push_back(std::move(line));
}

std::string SettingsText::Bytes() const
{
    std::string bytes;
    if (m_byteOrderMark)
        bytes = kByteOrderMark;
    for (const Line& line : m_lines) {
        bytes += line.text;
        if (line.hasNewline)
            bytes += '\n';
    }
    return bytes;
}

// GKeyFile does the escaping: the text is set as a string in a throwaway key file and read back as
// the raw value, so a line feed comes out as a backslash and "n". Text after a NUL byte is not
// passed on.
std::string SettingsText::EscapeString(const std::string& utf8)
{
    GKeyFile* keys = g_key_file_new();
    g_key_file_set_string(keys, "g", "k", utf8.c_str());
    gchar* stored = g_key_file_get_value(keys, "g", "k", nullptr);
    std::string result = stored ? stored : "";
    g_free(stored);
    g_key_file_free(keys);
    return result;
}

// The same round trip in reverse. GLib returns null for a value it cannot decode, such as one with
// an unknown escape, and that becomes nullopt, distinct from an empty string.
std::optional<std::string> SettingsText::UnescapeString(const std::string& stored)
{
    GKeyFile* keys = g_key_file_new();
    g_key_file_set_value(keys, "g", "k", stored.c_str());
    gchar* text = g_key_file_get_string(keys, "g", "k", nullptr);
    std::optional<std::string> result;
    if (text)
        result = text;
    g_free(text);
    g_key_file_free(keys);
    return result;
}

}  // namespace orvex
