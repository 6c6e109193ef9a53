/*
 * Scrolls and paints content through two adjustments that the surrounding scrolled window
 * supplies. The scroll position lives in the adjustments alone and is read from them when needed.
 * A new adjustment, content size or allocation leads to Configure(), which sets the ranges anew
 * and pulls the position back inside them; a changed value queues a redraw, which paints with the
 * content shifted by the position.
 */
#include "ui/ScrollableArea.h"

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {

// Without an adjustment the position counts as 0; fractions are rounded to whole pixels.
int ValueOf(const Glib::RefPtr<Gtk::Adjustment>& adjustment)
{
    return adjustment ? static_cast<int>(std::lround(adjustment->get_value())) : 0;
}

}  // namespace

ScrollableArea::ScrollableArea()
{
    property_hadjustment().signal_changed().connect([this] { TakeAdjustment(get_hadjustment(), m_hwatch); });
    property_vadjustment().signal_changed().connect([this] { TakeAdjustment(get_vadjustment(), m_vwatch); });
}

ScrollableArea::~ScrollableArea()
{
    // The adjustments are shared and may outlive the area, while their handlers hold a plain
    // `this`.
    m_hwatch.disconnect();
    m_vwatch.disconnect();
}

void ScrollableArea::TakeAdjustment(Glib::RefPtr<Gtk::Adjustment> adjustment, sigc::connection& watch)
{
    // The old adjustment must stop causing redraws even when no new one follows.
    watch.disconnect();
    if (!adjustment)
        return;
    watch = adjustment->signal_value_changed().connect([this] { queue_draw(); });
    Configure();
}

void ScrollableArea::SetContent(ScrollSize content, ScrollSize page, ScrollSize line, ScrollSize slack)
{
    m_content = content;
    // Negative slack becomes 0, so the lower limit -slack.width never exceeds maxX in the clamps.
    m_slack = {std::max(0, slack.width), std::max(0, slack.height)};
    m_page = page;
    m_line = line;
    Configure();
}

ScrollPoint ScrollableArea::Position() const
{
    auto* self = const_cast<ScrollableArea*>(this);  // the getters are not const in gtkmm
    return {ValueOf(self->get_hadjustment()), ValueOf(self->get_vadjustment())};
}

void ScrollableArea::ScrollTo(ScrollPoint p)
{
    // Content 800 wide with slack 100 in a view of 600 scrolls from -100 to 200.
    const int maxX = std::max(0, m_content.width - m_view.width);
    const int maxY = std::max(0, m_content.height + m_slack.height - m_view.height);
    if (auto h = get_hadjustment())
        h->set_value(std::clamp(p.x, -m_slack.width, maxX));
    if (auto v = get_vadjustment())
        v->set_value(std::clamp(p.y, 0, maxY));
}

void ScrollableArea::Configure()
{
    const ScrollPoint p = Position();
    const int maxX = std::max(0, m_content.width - m_view.width);
    const int maxY = std::max(0, m_content.height + m_slack.height - m_view.height);
    // The upper bound includes the page size: the largest value is upper minus view width, which
    // equals maxX. ScrollTo() must use the same limits.
    if (auto h = get_hadjustment())
        h->configure(std::clamp(p.x, -m_slack.width, maxX), -m_slack.width, std::max(m_content.width, m_view.width),
                     m_line.width, m_page.width, m_view.width);
    if (auto v = get_vadjustment())
        v->configure(std::clamp(p.y, 0, maxY), 0, std::max(m_content.height + m_slack.height, m_view.height),
                     m_line.height, m_page.height, m_view.height);
}

void ScrollableArea::on_size_allocate(Gtk::Allocation& allocation)
{
    // Taken before Configure(), which may move the position to fit the new size.
    const ScrollPoint scrollBefore = Position();
    const ScrollSize viewBefore = m_view;
    Gtk::DrawingArea::on_size_allocate(allocation);
    m_view = {allocation.get_width(), allocation.get_height()};
    Configure();
    // Emitted last, so handlers already find the new view size and ranges; an allocation of
    // unchanged size emits nothing.
    if (m_view.width != viewBefore.width || m_view.height != viewBefore.height)
        m_resized.emit(scrollBefore, viewBefore);
}

bool ScrollableArea::on_draw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    const ScrollPoint p = Position();
    cr->save();
    // In the left slack x is negative: at -40 the content is drawn 40 pixels to the right.
    cr->translate(-p.x, -p.y);
    m_paint.emit(cr);
    cr->restore();
    return true;
}

}  // namespace orvex
