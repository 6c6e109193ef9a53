// What a screen reader reads of the real window, through the text pane's
// ATK accessible as the accessibility bridge reads it: the shown entry's
// text (ruby as base《ruby》, markup dropped) in both writing directions,
// new text when another entry is shown, the caret of caret browsing (F7)
// moved by the arrows in each direction's reading order, Shift+arrows
// selecting what Ctrl+C copies, each character's box where it is drawn,
// the links as hyperlinks, and the find bar's result.
#include "GuiTestSupport.h"

#include "layout/PageTheme.h"
#include "render/PagePainter.h"
#include "ui/PreferencesDialog.h"

#include <atk/atk.h>

#include <fstream>
#include <iterator>

namespace orvex::test {
namespace {

// Our own short story: a ruby, emphasis, a link and a bold word, then lines
// enough to scroll; a second title to choose.
std::string StoryText()
{
    std::string text = "Lighthouse\n==========\n";
    text += "灯守の◆猫【ねこ】が眠る。￣岬￣の▽灯台▽へ。\n";
    text += "Second line.\n";
    for (int i = 0; i < 60; ++i)
        text += "Line " + std::to_string(i) + " of the keeper's long night.\n";
    text += "Harbour\n=======\n港の朝。\n";
    text += "Market\n======\n𠮷野家で𩸽を食べた。Søren, Dvořák.\n";
    return text;
}

const std::string kStoryStart = "Lighthouse\n灯守の猫《ねこ》が眠る。岬の灯台へ。\nSecond line.\nLine 0 of";

std::string Take(gchar* text)
{
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

struct TextChange {
    bool inserted;
    int position;
    int length;
};

class ScreenReader : public ::testing::Test {
protected:
    TextBodyView& View() { return CurrentWindow()->TextView(); }
    AtkText* Text() { return ATK_TEXT(gtk_widget_get_accessible(GTK_WIDGET(View().Area().gobj()))); }

    void SetUp() override
    {
        OpenAndLoad(m_folder.Write("story.etx", StoryText()));
        SetVertical(false);
        if (View().Caret().IsBrowsing())
            View().Caret().SetBrowsing(false);
    }
    void TearDown() override
    {
        if (m_caretsTold)
            g_signal_handler_disconnect(Text(), m_caretsTold);
        if (View().Caret().IsBrowsing())
            View().Caret().SetBrowsing(false);
        SetVertical(false);
    }

    void ShowTitle(int serial)
    {
        ContentsEntry* entry = Document()->m_contents.FindBySerial(serial);
        ASSERT_NE(entry, nullptr);
        CurrentWindow()->TextView().ShowEntry(entry);
        ASSERT_TRUE(PumpUntil([&] { return View().IsLaidOut(); }));
        Pump(10);
    }

    // The serial of the first entry whose title starts with `title`.
    int SerialOf(const std::string& title)
    {
        const ContentsList& list = Document()->m_contents;
        for (int i = 0; i < list.Count(); ++i)
            if (const ContentsEntry* entry = list.FindBySerial(i);
                entry && entry->m_title.substr(0, title.size()) == title)
                return i;
        ADD_FAILURE() << "no title " << title;
        return 0;
    }

    // The box the pane draws the character at body place `place` in, in
    // the toplevel window's coordinates.
    GdkRectangle DrawnBox(long long place)
    {
        TextBodyView& view = View();
        const ScrollPoint scroll = view.ScrollPosition();
        const int shift = PageShift(view.Layout(), view.ShownSettings(), view.ViewSize().width);
        const int columns = view.Layout().PositionShift();
        int originX = 0;
        int originY = 0;
        gtk_widget_translate_coordinates(GTK_WIDGET(view.Area().gobj()), GTK_WIDGET(CurrentWindow()->gobj()), 0, 0,
                                         &originX, &originY);
        for (const LayoutLine& line : view.Layout().Lines()) {
            for (const CharCell& cell :
                 LineCells(line, view.Layout().Rules(), view.MeasuringDevice(), view.ShownSettings())) {
                if (OffsetOf(*view.ShownEntry(), cell.start) != place)
                    continue;
                if (view.ShownSettings().Vertical)
                    return {originX + line.Position + columns + shift - line.Extent - (shift > 0 ? 0 : scroll.x),
                            originY + view.ShownSettings().Top + cell.begin - scroll.y, line.Extent,
                            cell.finish - cell.begin};
                return {originX + view.ShownSettings().Left + cell.begin - scroll.x, originY + line.Position - scroll.y,
                        cell.finish - cell.begin, line.Extent};
            }
        }
        ADD_FAILURE() << "no character at " << place;
        return {};
    }

    // The caret offsets the accessible told of, from now on.
    void RecordCarets()
    {
        m_caretsTold = g_signal_connect(Text(), "text-caret-moved",
                                        G_CALLBACK(+[](AtkText*, gint offset, gpointer data) {
                                            static_cast<std::vector<int>*>(data)->push_back(offset);
                                        }),
                                        &m_carets);
    }

    void Key(guint keyval, guint state = 0) { SendKey(*CurrentWindow(), keyval, state); }

    TempFolder m_folder;
    std::vector<int> m_carets;
    gulong m_caretsTold = 0;
};

TEST_F(ScreenReader, PaneTextIsTheShownEntryInBothDirections)
{
    for (const bool vertical : {false, true}) {
        SetVertical(vertical);
        AtkText* text = Text();
        ASSERT_NE(text, nullptr);
        const std::string all = Take(atk_text_get_text(text, 0, -1));
        EXPECT_EQ(all.substr(0, kStoryStart.size()), kStoryStart) << vertical;
        EXPECT_EQ(atk_text_get_character_count(text), g_utf8_strlen(all.c_str(), -1));
        // Offsets count characters: 猫 is the 15th.
        EXPECT_EQ(atk_text_get_character_at_offset(text, 14), 0x732B);
        EXPECT_EQ(Take(atk_text_get_text(text, 14, 19)), "猫《ねこ》");
        EXPECT_EQ(atk_object_get_role(ATK_OBJECT(text)), ATK_ROLE_DOCUMENT_TEXT);

        // The link is a hyperlink over its characters, activatable.
        ASSERT_TRUE(ATK_IS_HYPERTEXT(text));
        AtkHypertext* hypertext = ATK_HYPERTEXT(text);
        ASSERT_EQ(atk_hypertext_get_n_links(hypertext), 1);
        AtkHyperlink* link = atk_hypertext_get_link(hypertext, 0);
        const int start = atk_hyperlink_get_start_index(link);
        const int end = atk_hyperlink_get_end_index(link);
        EXPECT_EQ(Take(atk_text_get_text(text, start, end)), "灯台");
        EXPECT_EQ(Take(atk_hyperlink_get_uri(link, 0)), "灯台");
        EXPECT_EQ(atk_hypertext_get_link_index(hypertext, start + 1), 0);
        EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(link)), 1);

        // The style runs: the link is underlined and marked a link, the
        // emphasis has its dots.
        gint from = 0;
        gint to = 0;
        AtkAttributeSet* attributes = atk_text_get_run_attributes(text, start, &from, &to);
        std::string names;
        for (GSList* a = attributes; a; a = a->next)
            names += std::string(static_cast<AtkAttribute*>(a->data)->name) + " ";
        atk_attribute_set_free(attributes);
        EXPECT_NE(names.find("link"), std::string::npos) << names;
        EXPECT_EQ(from, start);
        EXPECT_EQ(to, end);
        const int cape = static_cast<int>(g_utf8_strlen(kStoryStart.substr(0, kStoryStart.find("岬")).c_str(), -1));
        attributes = atk_text_get_run_attributes(text, cape, &from, &to);
        names.clear();
        for (GSList* a = attributes; a; a = a->next)
            names += std::string(static_cast<AtkAttribute*>(a->data)->name) + " ";
        atk_attribute_set_free(attributes);
        EXPECT_NE(names.find("text-emphasis"), std::string::npos) << names;
    }
}

TEST_F(ScreenReader, CharactersShiftJisLacksAreReadAsThemselves)
{
    ShowTitle(SerialOf("Market"));
    for (const bool vertical : {false, true}) {
        SetVertical(vertical);
        AtkText* text = Text();
        EXPECT_EQ(Take(atk_text_get_text(text, 0, -1)), "Market\n𠮷野家で𩸽を食べた。Søren, Dvořák.\n");
        // One offset a character, four-byte ones too.
        EXPECT_EQ(atk_text_get_character_at_offset(text, 7), 0x20BB7u);
        EXPECT_EQ(atk_text_get_character_at_offset(text, 11), 0x29E3Du);
        EXPECT_EQ(Take(atk_text_get_text(text, 17, 22)), "Søren");
        gint x = 0, y = 0, width = 0, height = 0;
        atk_text_get_character_extents(text, 7, &x, &y, &width, &height, ATK_XY_WINDOW);
        EXPECT_GT(width, 0);
        EXPECT_EQ(atk_text_get_offset_at_point(text, x + width / 2, y + height / 2, ATK_XY_WINDOW), 7);
    }
    ShowTitle(SerialOf("Lighthouse"));
}

TEST_F(ScreenReader, TextChangesWhenAnotherEntryIsShown)
{
    AtkText* text = Text();
    const int before = atk_text_get_character_count(text);
    std::vector<TextChange> changes;
    const gulong removed = g_signal_connect(
        text, "text-changed::delete", G_CALLBACK(+[](AtkText*, gint position, gint length, gpointer data) {
            static_cast<std::vector<TextChange>*>(data)->push_back({false, position, length});
        }),
        &changes);
    const gulong inserted = g_signal_connect(
        text, "text-changed::insert", G_CALLBACK(+[](AtkText*, gint position, gint length, gpointer data) {
            static_cast<std::vector<TextChange>*>(data)->push_back({true, position, length});
        }),
        &changes);
    ShowTitle(SerialOf("Harbour"));
    g_signal_handler_disconnect(text, removed);
    g_signal_handler_disconnect(text, inserted);
    EXPECT_EQ(Take(atk_text_get_text(text, 0, -1)), "Harbour\n港の朝。\n");
    EXPECT_STREQ(atk_object_get_name(ATK_OBJECT(text)), "Harbour");  // the pane is named after its title
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FALSE(changes[0].inserted);
    EXPECT_EQ(changes[0].length, before);
    EXPECT_TRUE(changes[1].inserted);
    EXPECT_EQ(changes[1].position, 0);
    EXPECT_EQ(changes[1].length, 13);
    ShowTitle(SerialOf("Lighthouse"));
}

TEST_F(ScreenReader, CaretFollowsTheArrowsInReadingOrder)
{
    AtkText* text = Text();
    RecordCarets();
    // Without caret browsing the arrows scroll as before.
    Key(GDK_KEY_Right);
    EXPECT_TRUE(m_carets.empty());
    Key(GDK_KEY_F7);
    ASSERT_TRUE(View().Caret().IsBrowsing());
    EXPECT_EQ(atk_text_get_caret_offset(text), 0);
    Key(GDK_KEY_Right);
    Key(GDK_KEY_Right);
    EXPECT_EQ(atk_text_get_caret_offset(text), 2);
    Key(GDK_KEY_Left);
    EXPECT_EQ(atk_text_get_caret_offset(text), 1);
    // Down: the next line, at the same place along ("灯守の…" starts at 11;
    // one narrow character in, half a wide one).
    Key(GDK_KEY_Down);
    const int second = atk_text_get_caret_offset(text);
    EXPECT_TRUE(second == 11 || second == 12) << second;
    Key(GDK_KEY_Up);
    EXPECT_LT(atk_text_get_caret_offset(text), 11);
    // End: the line's end before its line break; Home its start.
    Key(GDK_KEY_End);
    EXPECT_EQ(atk_text_get_caret_offset(text), 10);
    // From the end of a line (before its line break) to the next line and back.
    Key(GDK_KEY_Down);
    EXPECT_GT(atk_text_get_caret_offset(text), 11);
    Key(GDK_KEY_Up);
    EXPECT_LE(atk_text_get_caret_offset(text), 10);
    EXPECT_GT(atk_text_get_caret_offset(text), 5);
    Key(GDK_KEY_Home);
    EXPECT_EQ(atk_text_get_caret_offset(text), 0);
    const std::vector<int> told = {1, 2, 1};
    ASSERT_GE(m_carets.size(), 3u);
    EXPECT_EQ(std::vector<int>(m_carets.begin(), m_carets.begin() + 3), told);

    // Vertical: Down is the next character, Left the next column.
    SetVertical(true);
    Key(GDK_KEY_Home, GDK_CONTROL_MASK);
    EXPECT_EQ(atk_text_get_caret_offset(text), 0);
    Key(GDK_KEY_Down);
    Key(GDK_KEY_Down);
    EXPECT_EQ(atk_text_get_caret_offset(text), 2);
    Key(GDK_KEY_Up);
    EXPECT_EQ(atk_text_get_caret_offset(text), 1);
    Key(GDK_KEY_Left);
    const int column = atk_text_get_caret_offset(text);
    EXPECT_GE(column, 11);
    EXPECT_LE(column, 12);
    Key(GDK_KEY_Right);
    EXPECT_LT(atk_text_get_caret_offset(text), 11);

    // The page follows the caret: Ctrl+End goes to the text's end, in view.
    Key(GDK_KEY_End, GDK_CONTROL_MASK);
    EXPECT_EQ(atk_text_get_caret_offset(text), atk_text_get_character_count(text) - 1);  // before the last line break
    Pump(20);
    gint x = 0, y = 0, width = 0, height = 0;
    // The last character before the final line break.
    atk_text_get_character_extents(text, atk_text_get_character_count(text) - 2, &x, &y, &width, &height,
                                   ATK_XY_WINDOW);
    EXPECT_GT(width, 0);
    int originX = 0;
    int originY = 0;
    gtk_widget_translate_coordinates(GTK_WIDGET(View().Area().gobj()), GTK_WIDGET(CurrentWindow()->gobj()), 0, 0,
                                     &originX, &originY);
    EXPECT_GE(x, originX);
    EXPECT_LE(x + width, originX + View().ViewSize().width);

    // F7 again: the arrows scroll again.
    Key(GDK_KEY_F7);
    EXPECT_FALSE(View().Caret().IsBrowsing());
    const std::size_t carets = m_carets.size();
    Key(GDK_KEY_Left);
    EXPECT_EQ(m_carets.size(), carets);
}

TEST_F(ScreenReader, CharacterExtentsAreWhereTheCharacterIsDrawn)
{
    for (const bool vertical : {false, true}) {
        SetVertical(vertical);
        AtkText* text = Text();
        const std::string all = Take(atk_text_get_text(text, 0, -1));
        // 灯 (wide), 猫 (a ruby base), L of "Line" (narrow), 0.
        for (const std::string what : {"灯", "猫", "Se", "0"}) {
            const std::size_t byte = all.find(what);
            ASSERT_NE(byte, std::string::npos);
            const int offset = static_cast<int>(g_utf8_strlen(all.c_str(), static_cast<gssize>(byte)));
            // The character's place: as the reader text maps it.
            const long long place = View().Caret().Text().PlaceOf(offset);
            const GdkRectangle drawn = DrawnBox(place);
            gint x = 0, y = 0, width = 0, height = 0;
            atk_text_get_character_extents(text, offset, &x, &y, &width, &height, ATK_XY_WINDOW);
            EXPECT_NEAR(x, drawn.x, 1) << what << " vertical " << vertical;
            EXPECT_NEAR(y, drawn.y, 1) << what << " vertical " << vertical;
            EXPECT_NEAR(width, drawn.width, 1) << what << " vertical " << vertical;
            EXPECT_NEAR(height, drawn.height, 1) << what << " vertical " << vertical;
            EXPECT_GT(width, 0);
            // The point in its middle hits it.
            EXPECT_EQ(atk_text_get_offset_at_point(text, x + width / 2, y + height / 2, ATK_XY_WINDOW), offset) << what;
        }
    }
}

// With the caret on a link, Enter follows it as a click does; elsewhere
// Enter is not the caret's (it pages as without it).
TEST_F(ScreenReader, EnterOnALinkFollowsItWithTheCaret)
{
    TextBodyView& view = View();
    std::vector<std::string> followed;
    // The window's own handler is held while this one listens.
    for (auto& slot : view.signal_follow_link().slots())
        slot.block();
    sigc::connection listening = view.signal_follow_link().connect(
        [&](const LinkSpan& span) { followed.push_back(span.Target); });
    TextCaret& caret = view.Caret();
    caret.SetBrowsing(true);
    const std::vector<ReadableLink> links = caret.Links();
    ASSERT_EQ(links.size(), 1u);
    GdkEventKey key{};
    key.type = GDK_KEY_PRESS;
    key.keyval = GDK_KEY_Return;
    caret.PutCaret(links[0].from - 1);
    EXPECT_FALSE(caret.OnKey(&key));
    EXPECT_TRUE(followed.empty());
    for (const int offset : {links[0].from, links[0].to - 1}) {
        caret.PutCaret(offset);
        EXPECT_TRUE(caret.OnKey(&key));
    }
    // The real key, the pane having the keyboard: before the window's
    // Enter (a page forward) takes it.
    view.Area().grab_focus();
    Pump(20);
    Key(GDK_KEY_Return);
    EXPECT_EQ(followed, (std::vector<std::string>{"灯台", "灯台", "灯台"}));
    listening.disconnect();
    for (auto& slot : view.signal_follow_link().slots())
        slot.unblock();
    caret.SetBrowsing(false);
}

// A long entry's reader text is made on a worker: showing it tells the
// reader the old text went at once, the new one when it is made; F7 then
// returns at once, the arrows scroll meanwhile, and the caret comes to the
// first character in view. Showing another entry drops the build.
TEST_F(ScreenReader, ALongEntrysTextIsMadeOnAWorker)
{
    std::string text = "Long\n====\n";
    while (text.size() < 2 * TextCaret::kWorkerFrom)
        text += "Line " + std::to_string(text.size()) + " of a night that does not end.\n";
    text += "Short\n=====\nA short one.\n";
    OpenAndLoad(m_folder.Write("long.etx", text));
    ShowTitle(SerialOf("Short"));
    ASSERT_EQ(Take(atk_text_get_text(Text(), 0, -1)), "Short\nA short one.\n");
    TextCaret& caret = View().Caret();
    std::vector<TextChange> changes;
    const gulong removed = g_signal_connect(
        Text(), "text-changed::delete", G_CALLBACK(+[](AtkText*, gint position, gint length, gpointer data) {
            static_cast<std::vector<TextChange>*>(data)->push_back({false, position, length});
        }),
        &changes);
    const gulong inserted = g_signal_connect(
        Text(), "text-changed::insert", G_CALLBACK(+[](AtkText*, gint position, gint length, gpointer data) {
            static_cast<std::vector<TextChange>*>(data)->push_back({true, position, length});
        }),
        &changes);
    const std::unique_ptr<void, std::function<void(void*)>> disconnect(this, [&](void*) {
        g_signal_handler_disconnect(Text(), removed);
        g_signal_handler_disconnect(Text(), inserted);
    });
    ContentsEntry* longEntry = Document()->m_contents.FindBySerial(SerialOf("Long"));
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "finished");
        ShowTitle(SerialOf("Short"));
        changes.clear();
        View().ShowEntry(longEntry);
        ASSERT_TRUE(caret.IsMakingText());
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_FALSE(changes[0].inserted);
        caret.SetBrowsing(true);
        EXPECT_TRUE(caret.IsMakingText());
        GdkEventKey key{};
        key.type = GDK_KEY_PRESS;
        key.keyval = GDK_KEY_Down;
        EXPECT_FALSE(caret.OnKey(&key));  // scrolls as without the caret
        if (dropped) {
            ShowTitle(SerialOf("Short"));
            EXPECT_FALSE(caret.IsMakingText());
            Pump(50);
            // Only the short text was told: nothing of the long one came late.
            ASSERT_EQ(changes.size(), 2u);
            EXPECT_TRUE(changes[1].inserted);
            EXPECT_EQ(changes[1].length, 19);
            EXPECT_EQ(caret.CaretOffset(), 0);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return !caret.IsMakingText(); }));
            ASSERT_EQ(changes.size(), 2u);
            EXPECT_TRUE(changes[1].inserted);
            EXPECT_EQ(changes[1].length, caret.Text().CharacterCount());
            EXPECT_GT(caret.Text().CharacterCount(), TextCaret::kWorkerFrom);
            EXPECT_EQ(caret.CaretOffset(), 0);  // a new entry is shown from its start
            const int before = caret.CaretOffset();
            EXPECT_TRUE(caret.OnKey(&key));  // the caret takes the arrows now: the next line
            EXPECT_GT(caret.CaretOffset(), before);
        }
        caret.SetBrowsing(false);
    }
}

// A picture line is an image child of the pane, described by the file name
// the text gives it, with its box where it is drawn: between the lines
// around it, at the margin, in both directions.
TEST_F(ScreenReader, PicturesAreImagesDescribedByTheirFileNames)
{
    std::ifstream dot(std::string(ORVEX_FIXTURES) + "/layout/dot.bmp", std::ios::binary);
    m_folder.Write("harbour-map.bmp", std::string(std::istreambuf_iterator<char>(dot), {}));
    OpenAndLoad(m_folder.Write(
        "map.etx", "Map\n===\nThe harbour:\n" + Utf8ToCp932("※ファイル参照 ") + "harbour-map.bmp\nAfter the map.\n"));
    ShowTitle(SerialOf("Map"));
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        SetVertical(vertical);
        AtkObject* pane = ATK_OBJECT(Text());
        ASSERT_EQ(atk_object_get_n_accessible_children(pane), 1);
        AtkObject* picture = atk_object_ref_accessible_child(pane, 0);
        ASSERT_NE(picture, nullptr);
        AtkObject* again = atk_object_ref_accessible_child(pane, 0);
        EXPECT_EQ(again, picture);  // one object for a reader asking twice
        g_object_unref(again);
        EXPECT_EQ(atk_object_get_role(picture), ATK_ROLE_IMAGE);
        EXPECT_EQ(atk_object_get_parent(picture), pane);
        EXPECT_EQ(atk_object_get_index_in_parent(picture), 0);
        EXPECT_STREQ(atk_object_get_name(picture), "harbour-map.bmp");
        ASSERT_TRUE(ATK_IS_IMAGE(picture));
        EXPECT_STREQ(atk_image_get_image_description(ATK_IMAGE(picture)), "harbour-map.bmp");
        gint width = 0, height = 0;
        atk_image_get_image_size(ATK_IMAGE(picture), &width, &height);
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);

        gint x = 0, y = 0;
        atk_component_get_extents(ATK_COMPONENT(picture), &x, &y, &width, &height, ATK_XY_WINDOW);
        const std::string all = Take(atk_text_get_text(Text(), 0, -1));
        const auto box = [&](const std::string& what) {
            GdkRectangle r{};
            atk_text_get_character_extents(Text(), static_cast<int>(all.find(what)), &r.x, &r.y, &r.width, &r.height,
                                           ATK_XY_WINDOW);
            return r;
        };
        const GdkRectangle before = box("The");
        const GdkRectangle after = box("After");
        if (vertical) {
            EXPECT_EQ(y, before.y);  // at the top margin
            EXPECT_LE(x + width, before.x);
            EXPECT_GE(x, after.x + after.width);
        } else {
            EXPECT_EQ(x, before.x);  // at the left margin
            EXPECT_GE(y, before.y + before.height);
            EXPECT_LE(y + height, after.y);
        }
        g_object_unref(picture);
    }
}

TEST_F(ScreenReader, ShiftArrowsSelectWhatCtrlCCopies)
{
    for (const bool vertical : {false, true}) {
        SetVertical(vertical);
        AtkText* text = Text();
        std::vector<int> selections;
        const gulong changed = g_signal_connect(
            text, "text-selection-changed", G_CALLBACK(+[](AtkText*, gpointer data) { ++*static_cast<int*>(data); }),
            &selections.emplace_back(0));
        Key(GDK_KEY_F7);
        atk_text_set_caret_offset(text, 11);  // 灯
        const guint next = vertical ? GDK_KEY_Down : GDK_KEY_Right;
        for (int i = 0; i < 5; ++i)
            Key(next, GDK_SHIFT_MASK);
        g_signal_handler_disconnect(text, changed);
        ASSERT_EQ(atk_text_get_n_selections(text), 1);
        gint from = 0;
        gint to = 0;
        const std::string selected = Take(atk_text_get_selection(text, 0, &from, &to));
        EXPECT_EQ(from, 11);
        EXPECT_EQ(to, 19);  // with the ruby of the base it ends with, as it copies
        EXPECT_EQ(selected, "灯守の猫《ねこ》") << vertical;
        EXPECT_GE(selections.front(), 1);
        Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text("before");
        Key(GDK_KEY_c, GDK_CONTROL_MASK);
        EXPECT_EQ(Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->wait_for_text().raw(), selected);
        // Shift+Left (Up) takes back; a plain arrow lets the selection go.
        for (int i = 0; i < 4; ++i)
            Key(vertical ? GDK_KEY_Up : GDK_KEY_Left, GDK_SHIFT_MASK);
        EXPECT_EQ(Take(atk_text_get_selection(text, 0, &from, &to)), "灯");
        Key(next);
        EXPECT_EQ(atk_text_get_n_selections(text), 0);
        Key(GDK_KEY_F7);
    }
}

// The controls a user works (buttons, check boxes, entries, lists) inside
// `widget`, internal children included, with their accessible names and
// tool tips: "kind name | tip" for each that lacks one of them.
void CollectUnnamed(GtkWidget* widget, std::vector<std::string>& unnamed)
{
    if (GTK_IS_BUTTON(widget) || GTK_IS_ENTRY(widget) || GTK_IS_COMBO_BOX(widget) || GTK_IS_RANGE(widget)) {
        const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
        gchar* tip = gtk_widget_get_tooltip_text(widget);
        if (!name || !*name || !tip || !*tip)
            unnamed.push_back(std::string(G_OBJECT_TYPE_NAME(widget)) + " " + (name ? name : "") + " | " +
                              (tip ? tip : ""));
        g_free(tip);
    }
    if (GTK_IS_CONTAINER(widget) && !GTK_IS_COMBO_BOX(widget))  // a combo box's inner button is the box itself
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                CollectUnnamed(child, *static_cast<std::vector<std::string>*>(data));
            },
            &unnamed);
}

TEST_F(ScreenReader, EveryControlOfTheFindBarAndThePreferencesHasANameAndATip)
{
    std::vector<std::string> unnamed;
    CollectUnnamed(GTK_WIDGET(CurrentWindow()->Finder().gobj()), unnamed);
    PreferencesDialog sheet{nullptr};
    CollectUnnamed(GTK_WIDGET(sheet.gobj()), unnamed);
    std::string list;
    for (const std::string& control : unnamed)
        list += control + "\n";
    EXPECT_TRUE(unnamed.empty()) << list;
}

TEST_F(ScreenReader, TheFindBarSaysWhatItFound)
{
    FindBar& bar = CurrentWindow()->Finder();
    bar.Open();
    Pump(20);
    AtkObject* entry = gtk_widget_get_accessible(GTK_WIDGET(bar.Entry().gobj()));
    EXPECT_STREQ(atk_object_get_name(entry), "Find");
    // The status line describes the entry: a reader in the entry hears it.
    AtkRelationSet* relations = atk_object_ref_relation_set(entry);
    AtkRelation* described = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_DESCRIBED_BY);
    ASSERT_NE(described, nullptr);
    GPtrArray* targets = atk_relation_get_target(described);
    ASSERT_EQ(targets->len, 1u);
    AtkObject* status = ATK_OBJECT(g_ptr_array_index(targets, 0));
    EXPECT_EQ(atk_object_get_role(status), ATK_ROLE_STATUSBAR);
    g_object_unref(relations);

    std::vector<std::string> told;
    const gulong changed = g_signal_connect(entry, "property-change::accessible-description",
                                            G_CALLBACK(+[](AtkObject* object, AtkPropertyValues*, gpointer data) {
                                                static_cast<std::vector<std::string>*>(data)->push_back(
                                                    atk_object_get_description(object));
                                            }),
                                            &told);
    bar.Entry().set_text("no such words here");
    ASSERT_TRUE(PumpUntil([&] { return bar.StatusText() == "Not found"; }));
    EXPECT_STREQ(atk_object_get_description(entry), "Not found");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "Not found");
    EXPECT_STREQ(atk_object_get_name(status), "Not found");
    // A match is told with its place among all of the document's: 灯 is in
    // the first entry twice.
    bar.Entry().set_text("灯");
    ASSERT_TRUE(PumpUntil([&] { return bar.StatusText() == "1 of 2"; })) << bar.StatusText();
    CurrentWindow()->activate_action("find-next");
    ASSERT_TRUE(PumpUntil([&] { return bar.StatusText() == "2 of 2"; })) << bar.StatusText();
    g_signal_handler_disconnect(entry, changed);
    EXPECT_EQ(told.back(), "2 of 2");
    EXPECT_STREQ(atk_object_get_description(entry), "2 of 2");
    bar.Entry().set_text("");
    Pump(20);
    bar.set_search_mode(false);
}

TEST_F(ScreenReader, TheDesktopTextScaleAndHighContrastThemeAreFollowed)
{
    TextBodyView& view = View();
    GtkSettings* settings = gtk_settings_get_default();
    const int stored = view.StoredSettings().Styles[StyleKind::Normal].Font.pixelSize;
    ASSERT_GT(stored, 0);
    const int shownBefore = view.ShownSettings().Styles[StyleKind::Normal].Font.pixelSize;
    // Large text: a text scale of 1.5 (GNOME sets 144 dots per inch).
    g_object_set(settings, "gtk-xft-dpi", 144 * 1024, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }));
    EXPECT_EQ(view.ShownSettings().Styles[StyleKind::Normal].Font.pixelSize, (shownBefore * 150 + 50) / 100);
    // It scales like the zoom, and both together.
    view.SetZoom(200);
    EXPECT_EQ(view.ShownSettings().Styles[StyleKind::Normal].Font.pixelSize, (stored * 300 + 50) / 100);
    view.SetZoom(100);
    EXPECT_EQ(view.StoredSettings().Zoom, 100);  // the stored zoom is the reader's own
    g_object_set(settings, "gtk-xft-dpi", 96 * 1024, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }));
    EXPECT_EQ(view.ShownSettings().Styles[StyleKind::Normal].Font.pixelSize, stored);

    // High contrast: the page takes its colours, whatever theme is stored,
    // and gives them back when the theme goes.
    const int theme = view.StoredSettings().Theme;
    for (const auto& [name, shown] : {std::pair{"HighContrast", PageTheme::HighContrast},
                                      std::pair{"HighContrastInverse", PageTheme::HighContrastInverse}}) {
        g_object_set(settings, "gtk-theme-name", name, nullptr);
        WaitUntil([&] { return view.ShownSettings().Theme == static_cast<int>(shown); });
        EXPECT_EQ(view.ShownSettings().Theme, static_cast<int>(shown)) << name;
        EXPECT_EQ(view.StoredSettings().Theme, theme);
    }
    EXPECT_EQ(ColoursOf(static_cast<int>(PageTheme::HighContrastInverse)).page, Rgb(0, 0, 0));
    g_object_set(settings, "gtk-theme-name", "Adwaita", nullptr);
    WaitUntil([&] { return view.ShownSettings().Theme == theme; });
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
