#include "document/GaijiCode.h"

#include "platform/Utf8.h"

#include <iconv.h>

#include <optional>

namespace orvex {

namespace {

// glibc's EUC-JISX0213 holds all of JIS X 0213:2004: plane 1 is written
// 0xA0 + row, 0xA0 + cell; plane 2 after the single shift 0x8F.
class Jisx0213Converter {
public:
    Jisx0213Converter() : m_cd(iconv_open("UTF-8", "EUC-JISX0213")) {}
    ~Jisx0213Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Jisx0213Converter(const Jisx0213Converter&) = delete;
    Jisx0213Converter& operator=(const Jisx0213Converter&) = delete;

    std::string Convert(char* in, std::size_t length) const
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return {};
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* dst = out;
        std::size_t room = sizeof out;
        std::size_t left = length;
        if (iconv(m_cd, &in, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0)
            return {};
        // A combining sequence may wait for what follows: flush it.
        if (iconv(m_cd, nullptr, nullptr, &dst, &room) == static_cast<std::size_t>(-1))
            return {};
        return std::string(out, static_cast<std::size_t>(dst - out));
    }

private:
    iconv_t m_cd;
};

// A reader of the note's text, character by character, that takes
// full-width digits, letters and signs for their ASCII forms.
class NoteReader {
public:
    explicit NoteReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_at >= m_text.size(); }
    std::size_t Offset() const { return m_at; }
    void Seek(std::size_t at) { m_at = at; }

    // The character at the reader, folded to ASCII where it has a
    // full-width form; the reader moves past it.
    char32_t Next()
    {
        const Byte* p = reinterpret_cast<const Byte*>(m_text.data()) + m_at;
        const Byte* end = reinterpret_cast<const Byte*>(m_text.data()) + m_text.size();
        int length = 1;
        char32_t c = Utf8CharAt(p, end, length);
        m_at += static_cast<std::size_t>(length > 0 ? length : 1);
        if (c >= 0xFF01 && c <= 0xFF5E)
            c -= 0xFF01 - 0x21;  // full-width ASCII
        return c;
    }
    char32_t Peek()
    {
        const std::size_t at = m_at;
        const char32_t c = Next();
        m_at = at;
        return c;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

bool IsDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// A decimal number at the reader (at most four digits are read as one).
std::optional<int> ReadNumber(NoteReader& reader)
{
    if (reader.AtEnd() || !IsDigit(reader.Peek()))
        return std::nullopt;
    int value = 0;
    while (!reader.AtEnd() && IsDigit(reader.Peek())) {
        const int digit = static_cast<int>(reader.Next() - '0');
        value = value > 9999 ? value : value * 10 + digit;
    }
    return value;
}

// "P-R-C" at the reader: a plane of JIS X 0213, its row and cell.
std::string ReadCode(NoteReader& reader)
{
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && (reader.AtEnd() || reader.Next() != '-'))
            return {};
        const std::optional<int> number = ReadNumber(reader);
        if (!number)
            return {};
        numbers[i] = *number;
    }
    // "1-2-3-4" is not a code.
    if (!reader.AtEnd() && (reader.Peek() == '-' || IsDigit(reader.Peek())))
        return {};
    return Jisx0213Character(numbers[0], numbers[1], numbers[2]);
}

int HexValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    return -1;
}

// The code after "水準", else the first plane-row-cell code that stands on
// its own ("15-7" page references have two numbers and are passed over).
std::string FindJisCode(std::string_view note)
{
    const std::size_t level = note.find("水準");
    if (level != std::string_view::npos) {
        NoteReader reader(note);
        reader.Seek(level + std::string_view("水準").size());
        if (std::string c = ReadCode(reader); !c.empty())
            return c;
    }
    NoteReader reader(note);
    char32_t before = 0;
    while (!reader.AtEnd()) {
        const std::size_t at = reader.Offset();
        const char32_t c = reader.Peek();
        if (IsDigit(c) && !IsDigit(before) && before != '-') {
            if (std::string found = ReadCode(reader); !found.empty())
                return found;
            reader.Seek(at);
        }
        before = reader.Next();
    }
    return {};
}

std::string FindUnicode(std::string_view note)
{
    NoteReader reader(note);
    char32_t before = 0;
    while (!reader.AtEnd()) {
        const char32_t c = reader.Next();
        if ((c == 'U' || c == 'u') && !reader.AtEnd() && reader.Peek() == '+' && HexValue(before) < 0) {
            reader.Next();
            char32_t value = 0;
            int digits = 0;
            while (!reader.AtEnd() && HexValue(reader.Peek()) >= 0 && digits < 7) {
                value = value * 16 + static_cast<char32_t>(HexValue(reader.Next()));
                ++digits;
            }
            if (digits >= 4 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF) && value >= 0x20 &&
                (reader.AtEnd() || HexValue(reader.Peek()) < 0)) {
                std::string out;
                AppendUtf8(out, value);
                return out;
            }
        }
        before = c;
    }
    return {};
}

}  // namespace

std::string Jisx0213Character(int plane, int row, int cell)
{
    if (plane < 1 || plane > 2 || row < 1 || row > 94 || cell < 1 || cell > 94)
        return {};
    thread_local const Jisx0213Converter converter;
    char bytes[3];
    std::size_t length = 0;
    if (plane == 2)
        bytes[length++] = static_cast<char>(0x8F);
    bytes[length++] = static_cast<char>(0xA0 + row);
    bytes[length++] = static_cast<char>(0xA0 + cell);
    return converter.Convert(bytes, length);
}

std::string GaijiCharacter(std::string_view note)
{
    if (std::string c = FindJisCode(note); !c.empty())
        return c;
    return FindUnicode(note);
}

}  // namespace orvex
