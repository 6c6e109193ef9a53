// The text of a settings file, read leniently and written back line for line.
// Groups ("[name]") hold "key=value" lines; values are stored escaped the
// way GKeyFile stores them. Reading never fails: a byte-order mark, "#" and
// ";" comments, blank lines, lines that are not valid UTF-8 and any other
// line that is not a group or a key are kept as they stand, and so is every
// group and key the program does not know. Changing a value rewrites only
// its own line (or adds one), so the rest of the file survives every save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class SettingsText {
public:
    SettingsText() = default;
    explicit SettingsText(std::string_view bytes);

    // The stored (escaped) value of `key` in `group`: the last one when the
    // key is there more than once. None when absent.
    std::optional<std::string> Value(std::string_view group, std::string_view key) const;
    // Sets the stored value: rewrites the key's last line, or adds the key at
    // the end of its group's last block, or adds the group at the end.
    void SetValue(std::string_view group, std::string_view key, std::string_view stored);

    // The whole file, byte-order mark and line ends as they were read.
    std::string Bytes() const;

    // GKeyFile's escaping of a UTF-8 string value, and its reverse (none when
    // the stored form does not give valid UTF-8).
    static std::string EscapeString(const std::string& utf8);
    static std::optional<std::string> UnescapeString(const std::string& stored);

private:
    enum class Kind { Other, Group, Key };
    struct Line {
        std::string text;  // without the line feed; a CR before it stays
        bool hasNewline = true;
        Kind kind = Kind::Other;
        std::string group;  // Group and Key lines: the group's name
        std::string key;    // Key lines
        std::string value;  // Key lines: the stored value
    };

    static Line ParseLine(std::string_view text, std::string& group, bool& inGroup);
    std::string LineEnd() const;  // "\r\n" when the file's lines end that way

    std::vector<Line> m_lines;
    bool m_byteOrderMark = false;
};

}  // namespace orvex
