// The manual page and the bundled guide say what the program does: the
// options each mode takes, the state files, the picture messages.
#include "app/CommandLine.h"
#include "platform/CodePage.h"
#include "platform/ReadingPositions.h"
#include "resources/PictureFaultText.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <cstdio>
#include <string>

namespace orvex {
namespace {

const std::string kSourceDir = std::string(ORVEX_FIXTURES) + "/../..";

std::string ReadFile(const std::string& path)
{
    gchar* bytes = nullptr;
    gsize size = 0;
    // A failed read is recorded as a test failure but does not stop here: GLib leaves the pointer
    // null and the size 0, so the caller goes on with an empty string.
    EXPECT_TRUE(g_file_get_contents(path.c_str(), &bytes, &size, nullptr)) << path;
    std::string text(bytes ? bytes : "", size);
    g_free(bytes);
    return text;
}

std::string Usage()
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    PrintUsage(out);
    // The stream must be closed before the buffer is read, because open_memstream only brings the
    // pointer and size up to date on a flush or close. The buffer then belongs to the caller, who
    // frees it.
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// The synopsis line of the manual page that starts with `start`, up to the
// next ".br".
std::string SynopsisOf(const std::string& page, const std::string& start)
{
    const std::size_t at = page.find(start);
    if (at == std::string::npos)
        return {};
    // With no ".br" after the start, find returns npos; the count is then still larger than what
    // is left, and substr stops at the end of the page.
    return page.substr(at, page.find("\n.br", at) - at);
}

TEST(Documentation, TheManualPageGivesEachModeTheOptionsTheUsageGivesIt)
{
    const std::string page = ReadFile(kSourceDir + "/resources/orvex.1.in");
    const std::string usage = Usage();
    for (const char* mode : {"--lines", "--render"}) {
        const std::size_t line = usage.find(std::string("orvex ") + mode);
        ASSERT_NE(line, std::string::npos) << mode;
        const std::string usageLine = usage.substr(line, usage.find('\n', line) - line);
        // The page writes each hyphen as "\-", so the two leading hyphens of the mode are skipped
        // and put back escaped: "--lines" is looked up as ".B orvex \-\-lines".
        const std::string synopsis = SynopsisOf(page, std::string(".B orvex \\-\\-") + (mode + 2));
        ASSERT_FALSE(synopsis.empty()) << mode;
        for (const char* option : {"--entry", "--vertical", "--horizontal", "--size"}) {
            std::string roff = option;
            roff.replace(0, 2, "\\-\\-");
            // Both sides are yes-or-no answers, so an option passes when both texts give it or
            // neither does, and fails when only one does.
            EXPECT_EQ(usageLine.find(option) != std::string::npos, synopsis.find(roff) != std::string::npos)
                << mode << " " << option;
        }
    }
}

TEST(Documentation, TheManualPageNamesTheStateFilesWhereTheProgramKeepsThem)
{
    const std::string page = ReadFile(kSourceDir + "/resources/orvex.1.in");
    EXPECT_NE(page.find(".B XDG_STATE_HOME"), std::string::npos);
    // Set before DefaultFile is asked, so that the expected path does not depend on the
    // environment the tests run in.
    g_setenv("XDG_STATE_HOME", "/state-home", TRUE);
    for (const char* name : {"positions", "bookmark-titles"}) {
        const std::string file = ReadingPositions::DefaultFile(name);
        ASSERT_EQ(file, std::string("/state-home/orvex/") + name);
        // The newline makes the name end its line, so a longer name that merely begins with
        // "positions" does not match.
        EXPECT_NE(page.find(std::string(".I $XDG_STATE_HOME/orvex/") + name + "\n"), std::string::npos) << name;
    }
}

TEST(Documentation, TheGuideQuotesThePictureMessagesAsTheProgramGivesThem)
{
    // Shift-JIS, as the guide is stored.
    const std::string guide = ReadFile(kSourceDir + "/samples/guide.etx");
    // The message is converted to the guide's encoding first, as the search compares bytes.
    const std::string notBmp = Utf8ToCp932(PictureFaultText("picture.png", PictureFault::NotBmp));
    EXPECT_NE(guide.find(notBmp), std::string::npos) << notBmp;
    const std::string notFound = PictureFaultText("", PictureFault::NotFound);
    // Only the text up to and including the first colon is looked for; what the message says after
    // it is not compared.
    EXPECT_NE(guide.find(Utf8ToCp932(notFound.substr(0, notFound.find(':') + 1))), std::string::npos) << notFound;
}

}  // namespace
}  // namespace orvex
