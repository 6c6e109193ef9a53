// The reference of the window start-up benchmark: the least a gtkmm program
// does to show what the reader's window shows at first, a tree of titles
// beside a pane of Japanese text drawn with Pango in the reader's font.
// Once its first paint of the text is done it prints the monotonic clock
// (microseconds) and quits, as the reader does with ORVEX_FIRST_PAINT_EXIT set.
#include <gtkmm.h>

#include <cstdio>

namespace {

const char kText[] = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";

class Columns : public Gtk::TreeModelColumnRecord {
public:
    Columns() { add(title); }
    Gtk::TreeModelColumn<Glib::ustring> title;
};

class ReferenceWindow : public Gtk::Window {
public:
    ReferenceWindow()
    {
        set_default_size(800, 600);
        m_store = Gtk::TreeStore::create(m_columns);
        Gtk::TreeRow top = *m_store->append();
        top[m_columns.title] = "目次";
        for (const char* title : {"第一章", "第二章", "第三章"})
            (*m_store->append(top.children()))[m_columns.title] = title;
        m_tree.set_model(m_store);
        m_tree.append_column("", m_columns.title);
        m_tree.set_headers_visible(false);
        m_tree.expand_all();
        m_treeScroll.add(m_tree);
        m_text.signal_draw().connect(sigc::mem_fun(*this, &ReferenceWindow::OnDraw));
        m_paned.pack1(m_treeScroll, false, true);
        m_paned.pack2(m_text, true, true);
        m_paned.set_position(200);
        add(m_paned);
        show_all();
    }

private:
    bool OnDraw(const Cairo::RefPtr<Cairo::Context>& cr)
    {
        cr->set_source_rgb(1, 1, 1);
        cr->paint();
        cr->set_source_rgb(0, 0, 0);
        Glib::RefPtr<Pango::Layout> layout = m_text.create_pango_layout(kText);
        layout->set_font_description(Pango::FontDescription("IPAMincho 12"));
        layout->set_width(600 * Pango::SCALE);
        cr->move_to(8, 8);
        layout->show_in_cairo_context(cr);
        if (!m_reported) {
            m_reported = true;
            Glib::signal_idle().connect_once([this] {
                std::printf("%lld\n", static_cast<long long>(g_get_monotonic_time()));
                std::fflush(stdout);
                hide();
            });
        }
        return true;
    }

    Columns m_columns;
    Glib::RefPtr<Gtk::TreeStore> m_store;
    Gtk::TreeView m_tree;
    Gtk::ScrolledWindow m_treeScroll;
    Gtk::DrawingArea m_text;
    Gtk::Paned m_paned;
    bool m_reported = false;
};

}  // namespace

int main(int argc, char** argv)
{
    Glib::RefPtr<Gtk::Application> app = Gtk::Application::create(argc, argv, "", Gio::APPLICATION_NON_UNIQUE);
    ReferenceWindow window;
    return app->run(window);
}
