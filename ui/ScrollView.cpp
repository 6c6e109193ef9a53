#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace orvex {

ScrollView::ScrollView()
    : m_hadjustment(Gtk::Adjustment::create(0, 0, 0)),
      m_vadjustment(Gtk::Adjustment::create(0, 0, 0)),
      m_hbar(m_hadjustment, Gtk::ORIENTATION_HORIZONTAL),
      m_vbar(m_vadjustment, Gtk::ORIENTATION_VERTICAL)
{
    m_area.set_hexpand(true);
    m_area.set_vexpand(true);
    m_area.set_can_focus(true);
    attach(m_area, 0, 0, 1, 1);
    attach(m_vbar, 1, 0, 1, 1);
    attach(m_hbar, 0, 1, 1, 1);
    m_area.show();
    m_hbar.show();
    m_vbar.show();
    m_hbar.set_child_visible(false);
    m_vbar.set_child_visible(false);
    m_area.signal_draw().connect(sigc::mem_fun(*this, &ScrollView::OnAreaDraw));
    m_hadjustment->signal_value_changed().connect([this] { Invalidate(); });
    m_vadjustment->signal_value_changed().connect([this] { Invalidate(); });
}

ScrollView::~ScrollView() = default;

void ScrollView::SetScrollSizes(ScrollSize total, ScrollSize page, ScrollSize line)
{
    m_total = total;
    m_page = page;
    m_line = line;
    const bool wereH = m_needH;
    const bool wereV = m_needV;
    const ScrollPoint scrollBefore = GetScrollPosition();
    const ScrollSize clientBefore = m_client;
    const bool resized = DecideLayout();
    ConfigureAdjustments();
    if (wereH != m_needH || wereV != m_needV)
        queue_resize();
    // A bar that comes or goes changes the client size at once, as the page
    // and line sizes depend on it.
    if (resized && !m_inOnSize) {
        m_inOnSize = true;
        OnSize(scrollBefore, clientBefore);
        m_inOnSize = false;
    }
}

void ScrollView::SetTopStrip(Gtk::Widget& strip)
{
    m_topStrip = &strip;
    attach(strip, 0, 0, 1, 1);
}

ScrollPoint ScrollView::GetScrollPosition() const
{
    return {static_cast<int>(std::lround(m_hadjustment->get_value())),
            static_cast<int>(std::lround(m_vadjustment->get_value()))};
}

void ScrollView::ScrollToPosition(ScrollPoint p)
{
    const int maxX = std::max(0, m_total.width - m_client.width);
    const int maxY = std::max(0, m_total.height - m_client.height);
    m_hadjustment->set_value(std::clamp(p.x, 0, maxX));
    m_vadjustment->set_value(std::clamp(p.y, 0, maxY));
}

ScrollSize ScrollView::ClientSize() const
{
    return m_client;
}

void ScrollView::Invalidate()
{
    m_area.queue_draw();
}

bool ScrollView::DecideLayout()
{
    int minimum = 0;
    int barWidth = 0;
    int barHeight = 0;
    m_vbar.get_preferred_width(minimum, barWidth);
    m_hbar.get_preferred_height(minimum, barHeight);
    bool needH = m_total.width > m_full.width;
    bool needV = m_total.height > m_full.height;
    if (needH && !needV)
        needV = m_total.height > m_full.height - barHeight;
    if (needV && !needH)
        needH = m_total.width > m_full.width - barWidth;
    m_needH = needH;
    m_needV = needV;
    const ScrollSize client{std::max(0, m_full.width - (needV ? barWidth : 0)),
                            std::max(0, m_full.height - (needH ? barHeight : 0))};
    const bool resized = client.width != m_client.width || client.height != m_client.height;
    m_client = client;
    return resized;
}

// The bars are placed here rather than by the grid, so that whether a bar
// is needed is decided from the whole size of the view, which showing or
// hiding a bar does not change (no back and forth between two layouts).
// Unneeded bars stay "visible" but are not mapped, so they can still be
// measured.
void ScrollView::on_size_allocate(Gtk::Allocation& allocation)
{
    m_full = {allocation.get_width(), allocation.get_height()};
    const ScrollPoint scrollBefore = GetScrollPosition();
    const ScrollSize clientBefore = m_client;
    const bool resized = DecideLayout();
    // The grid does its own bookkeeping first; then the children get the
    // places decided here.
    Gtk::Grid::on_size_allocate(allocation);
    PlaceChildren(allocation);
    ConfigureAdjustments();
    if (resized && !m_inOnSize) {
        m_inOnSize = true;
        OnSize(scrollBefore, clientBefore);
        m_inOnSize = false;
        // The page laid out anew for the new size may have brought or
        // taken a bar; a resize queued during an allocation is dropped, so
        // the children take their new places now.
        PlaceChildren(allocation);
    }
}

void ScrollView::PlaceChildren(const Gtk::Allocation& allocation)
{
    const int x = allocation.get_x();
    const int y = allocation.get_y();
    Gtk::Allocation area(x, y, m_client.width, m_client.height);
    m_area.size_allocate(area);
    m_vbar.set_child_visible(m_needV);
    m_hbar.set_child_visible(m_needH);
    if (m_needV) {
        Gtk::Allocation bar(x + m_client.width, y, m_full.width - m_client.width, m_client.height);
        m_vbar.size_allocate(bar);
    }
    if (m_needH) {
        Gtk::Allocation bar(x, y + m_client.height, m_client.width, m_full.height - m_client.height);
        m_hbar.size_allocate(bar);
    }
    if (m_topStrip && m_topStrip->get_visible()) {
        Gtk::Allocation strip(x, y, m_client.width, 1);
        m_topStrip->size_allocate(strip);
    }
}

void ScrollView::ConfigureAdjustments()
{
    const ScrollPoint p = GetScrollPosition();
    const int maxX = std::max(0, m_total.width - m_client.width);
    const int maxY = std::max(0, m_total.height - m_client.height);
    m_hadjustment->configure(std::clamp(p.x, 0, maxX), 0, std::max(m_total.width, m_client.width), m_line.width, m_page.width,
                             m_client.width);
    m_vadjustment->configure(std::clamp(p.y, 0, maxY), 0, std::max(m_total.height, m_client.height), m_line.height, m_page.height,
                             m_client.height);
}

bool ScrollView::OnAreaDraw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    const ScrollPoint p = GetScrollPosition();
    cr->save();
    cr->translate(-p.x, -p.y);
    OnDraw(cr);
    cr->restore();
    return true;
}

}  // namespace orvex
