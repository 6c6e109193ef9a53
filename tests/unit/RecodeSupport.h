// Test helper: a text in another encoding, by the system's converter.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

namespace orvex::test {

// `text` converted from encoding `from` to `to`; a failure fails the test.
inline std::string Recode(const std::string& text, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << to;
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string out(text.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(text.data());
    std::size_t left = text.size();
    char* dst = out.data();
    std::size_t room = out.size();
    EXPECT_NE(iconv(cd, &src, &left, &dst, &room), static_cast<std::size_t>(-1)) << from << " to " << to;
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

}  // namespace orvex::test
