// Registering the document types with the desktop: the files written from
// the data folder's entry and types, their content, and nothing written
// again when nothing changed.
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

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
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
    // An entry under the program's old file name is replaced by the new one.
    ASSERT_EQ(g_mkdir_with_parents((m_home + "/applications").c_str(), 0755), 0);
    ASSERT_TRUE(
        g_file_set_contents((m_home + "/applications/orvex.desktop").c_str(), "[Desktop Entry]\n", -1, nullptr));

    EXPECT_EQ(RegisterDocumentTypes("/opt/orvex/bin/orvex", m_home), 3);
    const std::string entry = Read(m_home + "/applications/org.orvex.Reader.desktop");
    EXPECT_TRUE(Contains(entry, "\nExec=\"/opt/orvex/bin/orvex\" %f\n")) << entry;
    EXPECT_TRUE(Contains(entry, "MimeType=application/x-orvex.document;application/x-orvexcontents.document;"));
    EXPECT_TRUE(Contains(entry, "\nName=Orvex\n"));
    EXPECT_TRUE(Contains(entry, "\nComment[ja]=")) << "the translations are merged in";
    EXPECT_FALSE(g_file_test((m_home + "/applications/orvex.desktop").c_str(), G_FILE_TEST_EXISTS));
    const std::string types = Read(m_home + "/mime/packages/orvex.xml");
    EXPECT_TRUE(Contains(types, "<glob pattern=\"*.etx\" weight=\"60\"/>")) << types;
    EXPECT_TRUE(Contains(types, "<glob pattern=\"*.ctt\"/>"));
    EXPECT_TRUE(Contains(types, "<comment>setext Document</comment>"));
    EXPECT_TRUE(Contains(types, "<comment>contents Document</comment>"));
    EXPECT_TRUE(Contains(types, "Orvex.Document"));
    EXPECT_TRUE(Contains(types, "OrvexContents.Document"));
    EXPECT_EQ(Read(m_home + "/icons/hicolor/48x48/apps/orvex.png").substr(1, 3), "PNG");

    EXPECT_EQ(RegisterDocumentTypes("/opt/orvex/bin/orvex", m_home), 0);
    // The program moved: only the entry changes.
    EXPECT_EQ(RegisterDocumentTypes("/usr/local/bin/orvex", m_home), 1);
}

TEST_F(DesktopRegistration, ProgramPathIsQuotedForTheDesktopEntry)
{
    const std::string entry = DesktopEntryText("[Desktop Entry]\nName=Orvex\nExec=orvex %f\nIcon=orvex\n",
                                               "/home/my files/$HOME/a\"b\\c%d/orvex");
    // Quote rules (\" \$ \\ and %%), then the string rule doubling backslashes;
    // the other lines stay as they were.
    EXPECT_EQ(entry,
              "[Desktop Entry]\nName=Orvex\nExec=\"/home/my files/\\\\$HOME/a\\\\\"b\\\\\\\\c%%d/orvex\" %f\n"
              "Icon=orvex\n");
}

TEST_F(DesktopRegistration, UnwritableFolderOrMissingDataIsReportedNotFatal)
{
    const std::string file = m_home + "/plain-file";
    ASSERT_TRUE(g_file_set_contents(file.c_str(), "x", 1, nullptr));
    EXPECT_EQ(RegisterDocumentTypes("/opt/orvex/bin/orvex", file), -1);
    // A data folder without the entry and the types: nothing to register.
    EXPECT_EQ(RegisterDocumentTypes("/opt/orvex/bin/orvex", m_home + "/data", m_home), -1);
    EXPECT_FALSE(g_file_test((m_home + "/data/applications/org.orvex.Reader.desktop").c_str(), G_FILE_TEST_EXISTS));
}

}  // namespace
}  // namespace orvex
