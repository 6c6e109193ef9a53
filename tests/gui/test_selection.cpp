// Selecting and copying in the text pane of the real window: Shift+drag and
// a double-click select, Ctrl+C and the Edit menu copy UTF-8 with ruby as
// base《ruby》, Ctrl+A selects the entry, the context menu offers Copy and
// Select All, a plain drag still scrolls; in both writing directions, the
// selection drawn in the theme's colour and kept across a new layout.
#include "GuiTestSupport.h"

#include "document/EntryText.h"
#include "layout/PageTheme.h"
#include "layout/ShownSettings.h"
#include "render/PagePainter.h"
#include "layout/CopiedText.h"
#include "layout/TextOffsets.h"
#include "tests/unit/BodyEntry.h"
#include "ui/SelectionOffer.h"

#include <cairo.h>

namespace orvex::test {
namespace {

// Our own little story: a ruby, emphasis, a link and a bold word on its
// first line, then lines enough to scroll.
std::string StoryText()
{
    std::string text = "Lighthouse\n==========\n";
    text += "灯守の◆猫【ねこ】が眠る。￣岬￣の▽灯台▽へ。\n";
    for (int i = 0; i < 80; ++i)
        text += "Line " + std::to_string(i) + " of the keeper's long night by the sea.\n";
    return text;
}

const std::string kFirstLine = "灯守の猫《ねこ》が眠る。岬の灯台へ。";

std::string ClipboardText(GdkAtom which)
{
    return Gtk::Clipboard::get(which)->wait_for_text().raw();
}

class Selection : public ::testing::Test {
protected:
    TextBodyView& View() { return CurrentWindow()->TextView(); }

    void SetUp() override
    {
        OpenAndLoad(m_folder.Write("story.etx", StoryText()));
        SetVertical(false);
    }
    void TearDown() override { SetVertical(false); }

    // The client point just inside the start (or the end) of the character
    // at body place `offset`, as the pane draws it.
    Gdk::Point PointOf(long long offset, bool end = false)
    {
        TextBodyView& view = View();
        const ScrollPoint scroll = view.ScrollPosition();
        const int shift = PageShift(view.Layout(), view.ShownSettings(), view.ViewSize().width);
        // A vertical page laid out in steps keeps its columns' shift.
        const int columns = view.Layout().PositionShift();
        for (const LayoutLine& line : view.Layout().Lines()) {
            for (const CharCell& cell :
                 LineCells(line, view.Layout().Rules(), view.MeasuringDevice(), view.ShownSettings())) {
                if (OffsetOf(*view.ShownEntry(), cell.start) != offset)
                    continue;
                const int along = end ? cell.finish - 1 : cell.begin + 1;
                if (view.ShownSettings().Vertical)
                    return {line.Position + columns + shift - line.Extent / 2 - (shift > 0 ? 0 : scroll.x),
                            view.ShownSettings().Top + along - scroll.y};
                return {view.ShownSettings().Left + along - scroll.x, line.Position + line.Extent / 2 - scroll.y};
            }
        }
        ADD_FAILURE() << "no character at " << offset;
        return {0, 0};
    }

    // The body place of the `n`th character `utf8` in the text the view
    // lays out.
    long long At(const std::string& utf8, int n = 0)
    {
        const std::string_view body = TextOf(*View().ShownEntry()).body;
        std::size_t at = body.find(utf8);
        for (int i = 0; i < n && at != std::string::npos; ++i)
            at = body.find(utf8, at + 1);
        EXPECT_NE(at, std::string::npos) << utf8;
        return static_cast<long long>(at);
    }

    void ShiftDrag(Gdk::Point from, Gdk::Point to)
    {
        Gtk::Widget& area = View().Area();
        SendButton(area, GDK_BUTTON_PRESS, from.get_x(), from.get_y(), GDK_SHIFT_MASK);
        SendButton(area, GDK_MOTION_NOTIFY, (from.get_x() + to.get_x()) / 2, (from.get_y() + to.get_y()) / 2,
                   GDK_SHIFT_MASK);
        SendButton(area, GDK_MOTION_NOTIFY, to.get_x(), to.get_y(), GDK_SHIFT_MASK);
        SendButton(area, GDK_BUTTON_RELEASE, to.get_x(), to.get_y(), GDK_SHIFT_MASK);
    }

    TempFolder m_folder;
};

TEST_F(Selection, ShiftDragSelectsAndCtrlCCopiesRubyAsBaseAndRuby)
{
    TextBodyView& view = View();
    ShiftDrag(PointOf(At("灯守")), PointOf(At("る"), true));
    ASSERT_TRUE(view.HasSelection());
    EXPECT_EQ(view.SelectedText(), "灯守の猫《ねこ》が眠る");
    Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text("before");
    SendKey(*CurrentWindow(), GDK_KEY_c, GDK_CONTROL_MASK);
    EXPECT_EQ(ClipboardText(GDK_SELECTION_CLIPBOARD), "灯守の猫《ねこ》が眠る");
    EXPECT_EQ(ClipboardText(GDK_SELECTION_PRIMARY), "灯守の猫《ねこ》が眠る");

    // Dragged backward, from the end to the start: the same text. Emphasis
    // and link markup are dropped.
    ShiftDrag(PointOf(At("へ"), true), PointOf(At("岬")));
    EXPECT_EQ(view.SelectedText(), "岬の灯台へ");

    // A plain click lets go of it; so does Esc.
    const Gdk::Point somewhere = PointOf(At("の"));
    SendButton(view.Area(), GDK_BUTTON_PRESS, somewhere.get_x(), somewhere.get_y());
    SendButton(view.Area(), GDK_BUTTON_RELEASE, somewhere.get_x(), somewhere.get_y());
    EXPECT_FALSE(view.HasSelection());
    ShiftDrag(PointOf(At("灯守")), PointOf(At("守"), true));
    ASSERT_TRUE(view.HasSelection());
    EXPECT_EQ(ClipboardText(GDK_SELECTION_PRIMARY), "灯守");
    SendKey(*CurrentWindow(), GDK_KEY_Escape);
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(ClipboardText(GDK_SELECTION_PRIMARY), "");  // nothing stale offered
    // Without a selection Ctrl+C leaves the clipboard alone.
    Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text("kept");
    SendKey(*CurrentWindow(), GDK_KEY_c, GDK_CONTROL_MASK);
    EXPECT_EQ(ClipboardText(GDK_SELECTION_CLIPBOARD), "kept");
}

TEST_F(Selection, DoubleClickSelectsAWordAndADragFromItSelectsOn)
{
    TextBodyView& view = View();
    Gtk::Widget& area = view.Area();
    const Gdk::Point word = PointOf(At("守"));
    SendButton(area, GDK_BUTTON_PRESS, word.get_x(), word.get_y());
    SendButton(area, GDK_BUTTON_RELEASE, word.get_x(), word.get_y());
    SendButton(area, GDK_BUTTON_PRESS, word.get_x(), word.get_y());
    SendButton(area, GDK_2BUTTON_PRESS, word.get_x(), word.get_y());
    EXPECT_EQ(view.SelectedText(), "灯守");
    const Gdk::Point end = PointOf(At("が"), true);
    SendButton(area, GDK_MOTION_NOTIFY, end.get_x(), end.get_y());
    SendButton(area, GDK_BUTTON_RELEASE, end.get_x(), end.get_y());
    EXPECT_EQ(view.SelectedText(), "灯守の猫《ねこ》が");
    EXPECT_EQ(ClipboardText(GDK_SELECTION_PRIMARY), "灯守の猫《ねこ》が");
}

TEST_F(Selection, CtrlASelectsTheEntryAndTheEditMenuCopiesIt)
{
    TextBodyView& view = View();
    SendKey(*CurrentWindow(), GDK_KEY_a, GDK_CONTROL_MASK);
    ASSERT_TRUE(view.HasSelection());
    CurrentWindow()->activate_action("copy");
    const std::string copied = ClipboardText(GDK_SELECTION_CLIPBOARD);
    EXPECT_EQ(copied.rfind("Lighthouse\n" + kFirstLine + "\nLine 0 of the keeper's long night by the sea.\n", 0), 0u)
        << copied.substr(0, 200);
    EXPECT_EQ(copied.size() - copied.rfind("Line 79 "),
              std::string("Line 79 of the keeper's long night by the sea.\n").size());
    // Source lines stay lines; the layout's own wraps are not copied.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 82);
}

TEST_F(Selection, TheContextMenuOffersCopyAndSelectAll)
{
    TextBodyView& view = View();
    Gtk::Widget& area = view.Area();
    auto items = [&] {
        std::vector<std::pair<std::string, bool>> shown;
        for (Gtk::Widget* child : view.ContextMenu()->get_children())
            if (auto* item = dynamic_cast<Gtk::MenuItem*>(child))
                shown.emplace_back(item->get_label(), item->is_sensitive());
        return shown;
    };
    SendButton(area, GDK_BUTTON_PRESS, 50, 50, 0, 3);
    ASSERT_NE(view.ContextMenu(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return view.ContextMenu()->get_visible(); }, 2000));
    using Items = std::vector<std::pair<std::string, bool>>;
    // Chooses an item as a click would: the menu closes and runs it.
    auto Choose = [&](const std::string& label) {
        Gtk::Menu& menu = *view.ContextMenu();
        for (Gtk::Widget* child : menu.get_children())
            if (auto* item = dynamic_cast<Gtk::MenuItem*>(child); item && item->get_label() == label)
                menu.activate_item(*item, true);
        ASSERT_TRUE(PumpUntil([&] { return !menu.get_visible(); }, 2000));
        Pump(20);  // the closed menu lets go of the pointer before the next one pops up
    };
    EXPECT_EQ(items(), (Items{{"_Copy", false}, {"Select _All", true}}));
    // Select All from the menu; then Copy is there, and copies.
    Choose("Select _All");
    EXPECT_TRUE(view.HasSelection());
    // The Menu key opens it too.
    SendKey(*CurrentWindow(), GDK_KEY_Menu);
    EXPECT_TRUE(PumpUntil([&] { return view.ContextMenu()->get_visible(); }, 2000));
    EXPECT_EQ(items(), (Items{{"_Copy", true}, {"Select _All", true}}));
    Choose("_Copy");
    EXPECT_EQ(ClipboardText(GDK_SELECTION_CLIPBOARD).rfind("Lighthouse\n" + kFirstLine, 0), 0u);
    view.ClearSelection();
}

TEST_F(Selection, APlainDragStillScrolls)
{
    TextBodyView& view = View();
    Gtk::Widget& area = view.Area();
    const int before = view.ScrollPosition().y;
    SendButton(area, GDK_BUTTON_PRESS, 200, 300);
    SendButton(area, GDK_MOTION_NOTIFY, 200, 250);
    SendButton(area, GDK_MOTION_NOTIFY, 200, 200);
    SendButton(area, GDK_BUTTON_RELEASE, 200, 200);
    EXPECT_EQ(view.ScrollPosition().y, before + 100);
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(Selection, VerticalDragAcrossColumnsSelectsInReadingOrder)
{
    SetVertical(true);
    TextBodyView& view = View();
    // From the first line's 灯台 (a column left of the title's) to "Line 0"'s
    // "L" in the column left of it: in reading order, whatever way the
    // pointer goes.
    const long long first = At("灯台");
    const long long next = At("Line 0");
    const Gdk::Point a = PointOf(first);
    const Gdk::Point b = PointOf(next + 3, true);  // the "e" of "Line"
    ASSERT_GT(a.get_x(), b.get_x());               // columns run right to left
    ShiftDrag(b, a);
    EXPECT_EQ(view.SelectedText(), "灯台へ。\nLine");
    ShiftDrag(a, b);
    EXPECT_EQ(view.SelectedText(), "灯台へ。\nLine");
    SendKey(*CurrentWindow(), GDK_KEY_c, GDK_CONTROL_MASK);
    EXPECT_EQ(ClipboardText(GDK_SELECTION_CLIPBOARD), "灯台へ。\nLine");
    ASSERT_TRUE(PumpUntil([&] { return view.SelectionBoxesInLastPaint() == 2; }));
}

// The selection is drawn in each theme's colour, and it stays on the same
// characters through a zoom and a resize.
TEST_F(Selection, DrawnInTheThemeColourAndKeptAcrossANewLayout)
{
    TextBodyView& view = View();
    ShiftDrag(PointOf(At("灯守")), PointOf(At("へ"), true));
    const std::string selected = view.SelectedText();
    ASSERT_EQ(selected, kFirstLine.substr(0, kFirstLine.size() - std::string("。").size()));
    const char* names[] = {"light", "sepia", "dark"};
    // Each theme, and the light one with the classic rules, which draw text
    // on white cells.
    const struct {
        int theme;
        bool classic;
    } looks[] = {{2, false}, {1, false}, {0, false}, {0, true}};
    for (const auto [theme, classic] : looks) {
        if (view.StoredSettings().Classic != (classic ? 1 : 0)) {
            view.StoredSettings().Classic = classic ? 1 : 0;
            view.ApplySettings();
            ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }));
        }
        CurrentWindow()->activate_action("theme", Glib::Variant<Glib::ustring>::create(names[theme]));
        WaitUntil([&] { return view.StoredSettings().Theme == theme && view.IsLaidOut(); });
        const int w = view.Area().get_allocated_width();
        const int h = view.Area().get_allocated_height();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(surface);
        gtk_widget_draw(GTK_WIDGET(view.Area().gobj()), cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const std::uint32_t rgb = ColoursOf(theme).selection.Pixel();
        int count = 0;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                     y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < w; ++x)
                count += (row[x] & 0xFFFFFF) == rgb;
        }
        cairo_surface_destroy(surface);
        EXPECT_GT(count, 1000) << names[theme] << (classic ? " classic" : "");
    }
    view.StoredSettings().Classic = 0;
    view.ApplySettings();
    ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }));
    const long long from = view.SelectionFrom();
    const long long to = view.SelectionTo();
    view.SetZoom(150);
    ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }));
    EXPECT_EQ(view.SelectedText(), selected);
    view.SetZoom(100);
    CurrentWindow()->resize(700, 600);
    ASSERT_TRUE(PumpUntil([&] {
        int w = 0, h = 0;
        CurrentWindow()->get_size(w, h);
        return w == 700 && h == 600 && view.IsLaidOut();
    }));
    EXPECT_EQ(view.SelectionFrom(), from);
    EXPECT_EQ(view.SelectionTo(), to);
    ASSERT_TRUE(PumpUntil([&] { return view.SelectionBoxesInLastPaint() > 0; }));
    // Another entry lets go of it.
    const ContentsList& list = Document()->m_contents;
    ContentsEntry* older = list.Previous(*view.ShownEntry());
    view.ShowEntry(older ? older : list.Next(*view.ShownEntry()));
    EXPECT_FALSE(view.HasSelection());
}

// The offer on its own: the text is built once per selection, the
// clipboard and the primary selection each take it when asked, a selection
// that went leaves nothing stale offered, and a long text built on the
// worker goes out when ready unless withdrawn first.
TEST(SelectionOfferTest, OffersTheSelectionsTextOnceBuiltAndWithdrawsIt)
{
    const BodyEntry small(BodyEntry::NumberedLines(3));
    const long long from = EntryBegin(small.entry);
    const long long to = EntryEnd(small.entry);
    const std::string text = CopiedText(small.entry, from, to, false);
    ASSERT_FALSE(text.empty());
    {
        SelectionOffer offer;
        Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text("before");
        offer.Offer(small.entry, from, to, false, false, true);
        EXPECT_TRUE(offer.OwnsPrimary());
        EXPECT_EQ(ClipboardText(GDK_SELECTION_PRIMARY), text);
        EXPECT_EQ(ClipboardText(GDK_SELECTION_CLIPBOARD), "before") << "the primary selection alone was asked for";
        // Built once: a later offer serves the same text.
        offer.Offer(small.entry, from, from + 1, false, true, false);
        EXPECT_EQ(ClipboardText(GDK_SELECTION_CLIPBOARD), text);
        offer.Forget();
        EXPECT_FALSE(offer.OwnsPrimary());
        EXPECT_EQ(ClipboardText(GDK_SELECTION_PRIMARY), "");
        offer.Offer(small.entry, from, from + 1, false, false, true);
        EXPECT_EQ(ClipboardText(GDK_SELECTION_PRIMARY), CopiedText(small.entry, from, from + 1, false));
    }
    EXPECT_EQ(ClipboardText(GDK_SELECTION_PRIMARY), "") << "an offer that is gone offers nothing";

    const BodyEntry large(BodyEntry::NumberedLines(60000));
    const long long end = EntryEnd(large.entry);
    ASSERT_GE(end - EntryBegin(large.entry), SelectionText::kWorkerFrom);
    SelectionOffer offer;
    Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text("kept");
    offer.Offer(large.entry, EntryBegin(large.entry), end, false, true, false);
    ASSERT_TRUE(offer.IsBuilding());
    offer.Withdraw();
    EXPECT_FALSE(offer.IsBuilding());
    Pump(50);
    EXPECT_EQ(ClipboardText(GDK_SELECTION_CLIPBOARD), "kept") << "a withdrawn build offers nothing";
    offer.Offer(large.entry, EntryBegin(large.entry), end, false, true, false);
    ASSERT_TRUE(PumpUntil([&] { return !offer.IsBuilding(); }));
    EXPECT_EQ(ClipboardText(GDK_SELECTION_CLIPBOARD).size(),
              CopiedText(large.entry, EntryBegin(large.entry), end, false).size());
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
