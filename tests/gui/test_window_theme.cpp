// View > Theme dresses the whole window: the dark page asks for GTK's dark
// variant and the tree takes the page's colours; sepia tints the tree too;
// the light page gives the desktop's colours back.
#include "GuiTestSupport.h"

namespace orvex::test {
namespace {

// The tree's background as drawn: the colour of a pixel of its empty part.
guint32 TreeBackground()
{
    Gtk::Widget& tree = CurrentWindow()->TreeView().Tree();
    const int x = tree.get_allocated_width() - 5;
    const int y = tree.get_allocated_height() - 5;
    int wx = 0, wy = 0;
    tree.translate_coordinates(*CurrentWindow(), x, y, wx, wy);
    Glib::RefPtr<Gdk::Pixbuf> shot = Gdk::Pixbuf::create(CurrentWindow()->get_window(), wx, wy, 1, 1);
    const guint8* p = shot->get_pixels();
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

bool Dark(guint32 rgb)
{
    return ((rgb >> 16) & 0xFF) < 80 && ((rgb >> 8) & 0xFF) < 80 && (rgb & 0xFF) < 80;
}

TEST(WindowTheme, TheDarkThemeDarkensTheTreeAndTheWindow)
{
    TempFolder folder;
    OpenAndLoad(folder.Write("t.etx", SetextText(3, 5)));
    auto choose = [](const char* theme) {
        CurrentWindow()->activate_action("theme", Glib::Variant<Glib::ustring>::create(theme));
        CurrentWindow()->queue_draw();
        Pump(200);
    };
    choose("light");
    const guint32 light = TreeBackground();
    EXPECT_FALSE(Dark(light));
    choose("dark");
    EXPECT_TRUE(Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value());
    EXPECT_EQ(TreeBackground(), 0x202020u);  // the dark page's background
    choose("sepia");
    EXPECT_FALSE(Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value());
    EXPECT_EQ(TreeBackground(), 0xF4ECD8u);  // the sepia page's
    choose("light");
    EXPECT_EQ(TreeBackground(), light);
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
