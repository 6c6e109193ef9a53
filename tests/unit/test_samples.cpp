// The bundled sample collection is what a new user reads first: it must load
// completely, and every hot text and picture in it must lead somewhere.
#include "DocumentTestSupport.h"
#include "render/BmpImage.h"
#include "document/EntryText.h"
#include "document/LinkLookup.h"
#include "layout/MarkupScanner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orvex {
namespace {

const std::string kSamples = ORVEX_SOURCE_DIR "/samples";

// The hot texts of one entry, as the line builder collects them: the text
// and ruby bases between a link token and the next one.
std::vector<std::string> HotTexts(const ContentsEntry& entry, std::vector<std::string>& pictures)
{
    std::vector<MarkupToken> tokens;
    MarkupScanner scanner(&tokens);
    scanner.ScanEntry(entry);
    std::vector<std::string> names;
    bool open = false;
    std::string name;
    for (const MarkupToken& t : tokens) {
        if (t.kind == TokenKind::FileRef)
            pictures.emplace_back(reinterpret_cast<const char*>(t.p1), t.p2 - t.p1);
        if (t.kind == TokenKind::Link) {
            if (open)
                names.push_back(name);
            open = !open;
            name.clear();
        } else if (open && (t.kind == TokenKind::Text || t.kind == TokenKind::Ruby)) {
            name.append(reinterpret_cast<const char*>(t.p1), t.p2 - t.p1);
        }
    }
    EXPECT_FALSE(open) << "unclosed link in " << Cp932ToUtf8(entry.m_title);
    return names;
}

bool IsNoteOf(ContentsList& list, const SetextParser* parser, const std::string& title)
{
    for (int serial = 0; serial < list.Count(); ++serial) {
        const ContentsEntry* e = list.FindBySerial(serial);
        if ((e->m_kind == EntryKind::NoteText || e->m_kind == EntryKind::NoteSection) && e->m_parser == parser &&
            e->m_title == title)
            return true;
    }
    return false;
}

TEST(Samples, CollectionLoadsAndEveryLinkAndPictureResolves)
{
    test::LoadedText text;
    text.Load(kSamples + "/orvex.ctt");
    ASSERT_EQ(text.result, ParseResult::Done);
    ASSERT_EQ(text.loader.m_parsers.size(), 5u);  // the contents file and its four texts

    int links = 0;
    for (int serial = 0; serial < text.list.Count(); ++serial) {
        const ContentsEntry* entry = text.list.FindBySerial(serial);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_title.rfind("File Not Found: ", 0), std::string::npos) << Cp932ToUtf8(entry->m_title);
        std::vector<std::string> pictures;
        for (const std::string& name : HotTexts(*entry, pictures)) {
            ++links;
            LinkRecord record;
            // The layout's hot text is UTF-8; the names are looked up as stored.
            const std::string stored = StoredForm(entry, name);
            bool note = IsNoteOf(text.list, entry->m_parser, stored);
            bool defined = !note && FindLinkDefinition(entry->m_parser, stored, record);
            EXPECT_TRUE(note || defined) << "hot text \"" << name << "\" in \"" << Cp932ToUtf8(entry->m_title)
                                         << "\" leads nowhere";
            if (defined && record.m_kind == LinkKind::File) {
                struct stat st;
                EXPECT_EQ(::stat((kSamples + "/" + record.m_target).c_str(), &st), 0) << record.m_target;
            }
        }
        for (const std::string& picture : pictures) {
            BmpImage image;
            EXPECT_EQ(image.Load(kSamples + "/" + picture), PictureFault::None) << picture;
        }
    }
    EXPECT_GT(links, 0);
}

}  // namespace
}  // namespace orvex
