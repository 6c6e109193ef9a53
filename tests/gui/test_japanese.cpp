// The window in Japanese: under ja_JP.UTF-8 the menus, the status bar, a
// message and the preferences sheet speak Japanese, through the program's
// own catalogue found from the test's place in the build tree.
#include "GuiTestSupport.h"

#include "app/Translations.h"
#include "layout/DisplaySettings.h"
#include "render/PangoDevice.h"
#include "ui/PreferencesDialog.h"

#include <gtkmm/messagedialog.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

namespace orvex::test {
namespace {

// Every text a widget and its children show: labels, buttons, menu items
// with their submenus, notebook tabs and tool tips.
void CollectTexts(Gtk::Widget& widget, std::vector<std::string>& texts)
{
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && !label->get_label().empty())
        texts.push_back(label->get_label());
    if (widget.get_has_tooltip() && !widget.get_tooltip_text().empty())
        texts.push_back(widget.get_tooltip_text());
    if (auto* item = dynamic_cast<Gtk::MenuItem*>(&widget); item && item->get_submenu())
        CollectTexts(*item->get_submenu(), texts);
    if (auto* notebook = dynamic_cast<Gtk::Notebook*>(&widget)) {
        for (int i = 0; i < notebook->get_n_pages(); ++i)
            if (Gtk::Widget* tab = notebook->get_tab_label(*notebook->get_nth_page(i)))
                CollectTexts(*tab, texts);
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            CollectTexts(*child, texts);
}

// English words left in `texts`: runs of two or more Latin letters ("OK",
// "px" too) other than the names that stay as they are in Japanese programs
// (the keys' among them) and than the words of a command or path.
std::vector<std::string> EnglishWords(const std::vector<std::string>& texts)
{
    static const Glib::RefPtr<Glib::Regex> word = Glib::Regex::create("[A-Za-z]{2,}");
    static const Glib::RefPtr<Glib::Regex> command = Glib::Regex::create("\\S*/\\S*");
    const std::vector<std::string> kept = {
        "Orvex", "setext", "URL",   "etx", "ctt",   "JIS", "UTF", "EUC",
        "JP",    "Ctrl",   "Shift", "Tab", "Enter", "Esc", "IPA"};  // names (of fonts too), and keys' names
    std::vector<std::string> found;
    for (const std::string& shown : texts) {
        const Glib::ustring text = command->replace(shown, 0, " ", Glib::RegexMatchFlags(0));
        Glib::MatchInfo match;
        for (word->match(text, match); match.matches(); match.next())
            if (std::find(kept.begin(), kept.end(), match.fetch(0).raw()) == kept.end())
                found.push_back(match.fetch(0).raw() + " in \"" + shown + "\"");
    }
    return found;
}

Gtk::MenuBar* FindMenuBar(Gtk::Widget& widget)
{
    if (auto* bar = dynamic_cast<Gtk::MenuBar*>(&widget))
        return bar;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::MenuBar* bar = FindMenuBar(*child))
                return bar;
    return nullptr;
}

TEST(Japanese, MenusStatusBarAndMessagesAreJapanese)
{
    g_app->activate();
    ASSERT_TRUE(WaitUntil([] { return CurrentWindow() && CurrentWindow()->get_visible(); }));
    Gtk::MenuBar* bar = FindMenuBar(*CurrentWindow());
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> titles;
    for (Gtk::Widget* child : bar->get_children())
        if (auto* item = dynamic_cast<Gtk::MenuItem*>(child))
            titles.push_back(item->get_label());
    EXPECT_EQ(titles,
              (std::vector<std::string>{"ファイル(_F)", "編集(_E)", "オプション(_O)", "表示(_V)", "しおり(_B)",
                                        "ヘルプ(_H)"}));

    std::vector<std::string> texts;
    CollectTexts(*CurrentWindow(), texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "準備完了"), texts.end()) << "the status bar's idle text";
    EXPECT_EQ(EnglishWords(texts), std::vector<std::string>{});
    // Started with two file names: the message, and the new document's name.
    EXPECT_EQ(g_messages, std::vector<std::string>{"コマンドラインのファイル名が多すぎます"});
    EXPECT_NE(CurrentWindow()->get_title().find("無題"), std::string::npos) << CurrentWindow()->get_title();
}

TEST(Japanese, PreferencesSheetAndItsMessagesAreJapanese)
{
    g_messages.clear();
    DisplaySettings settings{*CreateMeasuringDevice()};
    PreferencesDialog sheet(CurrentWindow());
    sheet.Show(settings);
    sheet.show();
    std::vector<std::string> texts;
    CollectTexts(sheet, texts);
    for (const char* expected : {"表示スタイル", "禁則文字", "縦書き(_V)", "キャンセル", "行間(_S):"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    EXPECT_EQ(EnglishWords(texts), std::vector<std::string>{});

    sheet.Style().NumberEntry(StylePage::Number::LineSpace).set_text("99");
    EXPECT_FALSE(sheet.ReadActivePage());
    EXPECT_EQ(g_messages, std::vector<std::string>{"100 から 500 までの整数を入力してください。"});
}

// A message box, with its own button, and the keyboard shortcuts window,
// whose longer Japanese titles still fit a 1024 x 768 screen.
TEST(Japanese, TheMessageBoxAndTheShortcutsWindowAreJapanese)
{
    SetMessageBoxHook({});
    ShowMessageBox("\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88", CurrentWindow());  // テスト
    SetMessageBoxHook([](const std::string& text) { g_messages.push_back(text); });
    Gtk::MessageDialog* box = nullptr;
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window); dialog && dialog->get_visible())
            box = dialog;
    ASSERT_NE(box, nullptr);
    std::vector<std::string> texts;
    CollectTexts(*box, texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "閉じる"), texts.end());
    EXPECT_EQ(EnglishWords(texts), std::vector<std::string>{});
    box->response(Gtk::RESPONSE_OK);
    ASSERT_TRUE(PumpUntil([&] { return !box->get_visible(); }));
    Pump(20);  // the box is deleted from the main loop

    CurrentWindow()->activate_action("shortcuts");
    ASSERT_TRUE(PumpUntil(
        [] { return CurrentWindow()->ShortcutsWindow() && CurrentWindow()->ShortcutsWindow()->get_visible(); }));
    Gtk::Window& shortcuts = *CurrentWindow()->ShortcutsWindow();
    std::vector<std::string> titles;
    for (GtkWidget* widget : WidgetsOf(shortcuts))
        if (GTK_IS_SHORTCUTS_SHORTCUT(widget) || GTK_IS_SHORTCUTS_GROUP(widget)) {
            gchar* title = nullptr;
            g_object_get(widget, "title", &title, nullptr);
            titles.push_back(title ? title : "");
            g_free(title);
        }
    EXPECT_NE(std::find(titles.begin(), titles.end(), "しおり"), titles.end());
    EXPECT_EQ(EnglishWords(titles), std::vector<std::string>{});
    int minimum = 0;
    int height = 0;
    int width = 0;
    shortcuts.get_preferred_height(minimum, height);
    shortcuts.get_preferred_width(minimum, width);
    EXPECT_LE(height, 768 - 80);  // less a title bar and a panel
    EXPECT_LE(width, 1024);
    shortcuts.hide();
}

// The placeholders of the contents are English in the document and worded
// in Japanese by the window: in the tree of titles, and in the text pane's
// title line and "(empty)" body.
TEST(Japanese, ThePlaceholdersAreWordedInJapaneseByTheWindow)
{
    TempFolder folder;
    OpenAndLoad(folder.Write("placeholders.etx", "Sub\n---\nbody\n.. _n Note: x\n"));
    TitleNode* top = CurrentWindow()->TreeView().Model().FirstTopLevel();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->children.size(), 2u);
    TitleNode* untitled = top->children[0].get();
    EXPECT_EQ(top->title, "(目次なし)");
    EXPECT_EQ(untitled->title, "(表題なし)");
    EXPECT_EQ(top->children[1]->title, "(注釈)");
    EXPECT_EQ(top->entry->m_title, "(No Contents)");
    EXPECT_EQ(untitled->entry->m_title, "(No Named Title)");

    CurrentWindow()->TreeView().Tree().SelectNode(untitled);
    WaitUntil([&] { return ShownSerial() == untitled->entry->m_serial; });
    const ContentsEntry* shown = CurrentWindow()->TextView().ShownEntry();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_serial, untitled->entry->m_serial);
    EXPECT_EQ(shown->m_title, "(表題なし)");  // titles are kept in UTF-8
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(shown->m_text), shown->m_length), "(空)");
    EXPECT_TRUE(CurrentWindow()->TextView().IsShown(untitled->entry));
    EXPECT_FALSE(HasBodyText(*shown));
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    g_setenv("LANG", "ja_JP.UTF-8", TRUE);
    g_unsetenv("LC_ALL");
    g_unsetenv("LC_MESSAGES");
    g_unsetenv("LANGUAGE");
    orvex::SetUpTranslations();
    if (!std::setlocale(LC_MESSAGES, nullptr) || std::string(std::setlocale(LC_MESSAGES, nullptr)) != "ja_JP.UTF-8") {
        std::fprintf(stderr, "the ja_JP.UTF-8 locale is missing (scripts/install-deps generates it)\n");
        return 1;
    }
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::TooManyFiles);
}
