// Registering the document types with the desktop: the files written, their
// content, and nothing written again when nothing changed.
#include "app/DesktopRegistration.h"
#include "resources/DesktopFiles.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <string>

namespace orvex {
namespace {

std::string Read(const std::string& path)
{
    gchar* data = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &data, &length, nullptr))
        return {};
    std::string text(data, length);
    g_free(data);
    return text;
}

class DesktopRegistration : public ::testing::Test {
protected:
    void SetUp() override
    {
        gchar* folder = g_dir_make_tmp("orvex-desktop-XXXXXX", nullptr);
        m_home = folder;
        g_free(folder);
        // The update tools would only look at our temporary folder; keep
        // them out of the test all the same.
        m_path = g_getenv("PATH") ? g_getenv("PATH") : "";
        g_setenv("PATH", "/nonexistent", TRUE);
    }
    void TearDown() override
    {
        g_setenv("PATH", m_path.c_str(), TRUE);
        const std::string command = "rm -rf '" + m_home + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    std::string m_home;
    std::string m_path;
};

TEST_F(DesktopRegistration, WritesEntryTypesAndIconOnceAndOnlyAgainWhenTheyDiffer)
{
    EXPECT_EQ(RegisterDocumentTypes("/opt/orvex/bin/orvex", m_home), 3);
    const std::string entry = Read(m_home + "/applications/orvex.desktop");
    EXPECT_NE(entry.find("Exec=\"/opt/orvex/bin/orvex\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-orvex.document;application/x-orvexcontents.document;"),
              std::string::npos);
    const std::string types = Read(m_home + "/mime/packages/orvex.xml");
    EXPECT_NE(types.find("<glob pattern=\"*.etx\"/>"), std::string::npos) << types;
    EXPECT_NE(types.find("<glob pattern=\"*.ctt\"/>"), std::string::npos);
    EXPECT_NE(types.find("<comment>setext Document</comment>"), std::string::npos);
    EXPECT_NE(types.find("<comment>contents Document</comment>"), std::string::npos);
    EXPECT_NE(types.find("Orvex.Document"), std::string::npos);
    EXPECT_NE(types.find("OrvexContents.Document"), std::string::npos);
    EXPECT_EQ(Read(m_home + "/icons/hicolor/48x48/apps/orvex.png").substr(1, 3), "PNG");

    EXPECT_EQ(RegisterDocumentTypes("/opt/orvex/bin/orvex", m_home), 0);
    // The program moved: only the entry changes.
    EXPECT_EQ(RegisterDocumentTypes("/usr/local/bin/orvex", m_home), 1);
}

TEST_F(DesktopRegistration, ProgramPathIsQuotedForTheDesktopEntry)
{
    const std::string entry = DesktopEntryText("/home/my files/$HOME/a\"b\\c%d/orvex");
    // Quote rules (\" \$ \\ and %%), then the string rule doubling backslashes.
    EXPECT_NE(entry.find("Exec=\"/home/my files/\\\\$HOME/a\\\\\"b\\\\\\\\c%%d/orvex\" %f\n"), std::string::npos)
        << entry;
}

TEST_F(DesktopRegistration, UnwritableFolderIsReportedNotFatal)
{
    const std::string file = m_home + "/plain-file";
    ASSERT_TRUE(g_file_set_contents(file.c_str(), "x", 1, nullptr));
    EXPECT_EQ(RegisterDocumentTypes("/opt/orvex/bin/orvex", file), -1);
}

}  // namespace
}  // namespace orvex
