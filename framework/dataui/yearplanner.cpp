/*
 * Draws one year as 12 month rows by 31 day columns under a bar of previous and next buttons
 * around the year label, and turns presses and drags into a selection of days. Cell sizes are
 * worked out from the widget size on every call, and painting, dayRect and dateAt all use the same
 * column and row edges, so what is hit is what is drawn. The selection is kept with start not
 * after end: a press sets m_anchor, and selectTo orders the anchor against the day under the
 * mouse. Per-day colours live in m_colors and lose to the selection colour when painted.
 */
#include "framework/dataui/yearplanner.h"

#include "framework/util/vsys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kHeaderBar = 26;    // year browse bar
constexpr int kDayHeader = 20;    // row of day numbers
constexpr int kMonthColumn = 96;  // column of month names
// Floor for both cell sizes. Below minimumSizeHint the grid keeps this size and runs past the
// edge: at width 300, (300 - 96) / 31 is about 6.6, so cells stay 14 wide and the grid is 96 + 31
// * 14 = 530 pixels wide.
constexpr int kMinCell = 14;

const QColor kWeekend(0xFF, 0xE8, 0xE8);
const QColor kNoDay(0xD8, 0xD8, 0xD8);
const QColor kSelection(0x33, 0x66, 0xCC);

// The constructor and setYear both use this, so the selection starts on today only while the
// current year is shown.
QDate defaultDay(int year)
{
    const QDate today = QDate::currentDate();
    return today.year() == year ? today : QDate(year, 1, 1);
}

} // namespace

// The year starts as the current one so that defaultDay below picks today.
TYearPlanner::TYearPlanner(QWidget* parent) : QWidget(parent), m_year(QDate::currentDate().year())
{
    // With tracking off, move events arrive only while a button is held, which is the only time
    // mouseMoveEvent acts.
    setMouseTracking(false);
    // paintEvent fills the whole rectangle before drawing, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_prev = new QToolButton(this);
    m_prev->setObjectName(QStringLiteral("yearPrev"));
    m_prev->setArrowType(Qt::LeftArrow);
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("yearNext"));
    m_next->setArrowType(Qt::RightArrow);
    m_yearLabel = new QLabel(this);
    m_yearLabel->setAlignment(Qt::AlignCenter);
    QFont f = m_yearLabel->font();
    f.setBold(true);
    m_yearLabel->setFont(f);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 0);
    bar->addWidget(m_prev);
    bar->addWidget(m_yearLabel, 1);
    bar->addWidget(m_next);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(bar);
    lay->addStretch(1);

    // setYear refuses years outside 1 to 9999, so these buttons do nothing at either end.
    connect(m_prev, &QToolButton::clicked, this, [this] { setYear(m_year - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setYear(m_year + 1); });

    m_selStart = m_selEnd = defaultDay(m_year);
    m_yearLabel->setText(QString::number(m_year));
}

void TYearPlanner::setYear(int year)
{
    // Repeating the shown year returns early, keeping the selection and emitting nothing.
    if (year < 1 || year > 9999 || year == m_year)
        return;
    m_year = year;
    m_yearLabel->setText(QString::number(m_year));
    // A selection in the previous year would match no cell of the new one, so it moves to the new
    // year's default day.
    m_selStart = m_selEnd = defaultDay(m_year);
    update();
    emit yearChanged(m_year);
    emit selectionChanged();
}

void TYearPlanner::setRangeSelection(bool on)
{
    m_range = on;
    // Turning range mode off keeps only the start day; turning it on changes nothing until the
    // next selection.
    if (!m_range && m_selEnd != m_selStart) {
        m_selEnd = m_selStart;
        update();
        emit selectionChanged();
    }
}

void TYearPlanner::setSelection(const QDate& start, const QDate& end)
{
    if (!start.isValid())
        return;
    QDate a = start;
    // The end counts only in range mode, and a reversed pair is swapped: with range on, 10 March
    // to 2 March becomes 2 to 10 March.
    QDate b = (m_range && end.isValid()) ? end : start;
    if (b < a)
        std::swap(a, b);
    m_selStart = a;
    m_selEnd = b;
    update();
    emit selectionChanged();
}

void TYearPlanner::setDateColor(const QDate& date, const QColor& color)
{
    if (!date.isValid())
        return;
    m_colors.insert(date, color);
    // Only this cell is repainted. A date of another year gets an empty rectangle, so nothing
    // repaints, but the colour is kept for when that year is shown.
    update(dayRect(date));
}

void TYearPlanner::clearDateColors()
{
    m_colors.clear();
    update();
}

QRect TYearPlanner::gridRect() const
{
    return QRect(0, kHeaderBar, width(), height() - kHeaderBar);
}

double TYearPlanner::cellWidth() const
{
    // The 31 columns share the width left of the month names; at the hinted width 840, (840 - 96)
    // / 31 = 24.
    return std::max<double>(kMinCell, double(width() - kMonthColumn) / 31.0);
}

double TYearPlanner::cellHeight() const
{
    // The 12 rows share the grid height below the day numbers; at the hinted height 382, (382 - 26
    // - 20) / 12 = 28.
    return std::max<double>(kMinCell, double(gridRect().height() - kDayHeader) / 12.0);
}

QRect TYearPlanner::dayRect(const QDate& date) const
{
    if (!date.isValid() || date.year() != m_year)
        return {};
    const double cw = cellWidth();
    const double ch = cellHeight();
    // Each edge is the truncated multiple of the fractional cell size, so neighbouring cells share
    // an edge with no gap: with cw 24.5, day 2 spans x 120 to 144 and day 3 starts at 145.
    const int x0 = kMonthColumn + int((date.day() - 1) * cw);
    const int x1 = kMonthColumn + int(date.day() * cw);
    const int y0 = kHeaderBar + kDayHeader + int((date.month() - 1) * ch);
    const int y1 = kHeaderBar + kDayHeader + int(date.month() * ch);
    // QRect built from two corners includes both, hence the minus one on the right and bottom
    // edges.
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

QDate TYearPlanner::dateAt(const QPoint& pos) const
{
    const int gx = pos.x() - kMonthColumn;
    const int gy = pos.y() - kHeaderBar - kDayHeader;
    if (gx < 0 || gy < 0)
        return {};
    // Truncating the division inverts the edges above: with cells 24 by 28, the point (150, 80)
    // gives gx 54, hence day 3, and gy 34, hence month 2, which is 3 February.
    const int day = int(gx / cellWidth()) + 1;
    const int month = int(gy / cellHeight()) + 1;
    // Points right of day 31, below December, or on a greyed day past the month's Dni_w_miesiacu
    // count, such as 30 February, select nothing.
    if (month > 12 || day > 31 || day > Vsys->myTime.Dni_w_miesiacu(month, m_year))
        return {};
    return QDate(m_year, month, day);
}

QSize TYearPlanner::sizeHint() const
{
    // 24 by 28 pixel cells, which is 840 by 382.
    return {kMonthColumn + 31 * 24, kHeaderBar + kDayHeader + 12 * 28};
}

QSize TYearPlanner::minimumSizeHint() const
{
    return {kMonthColumn + 31 * kMinCell, kHeaderBar + kDayHeader + 12 * kMinCell};
}

void TYearPlanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const double cw = cellWidth();
    const QColor line = palette().mid().color();
    const QDate today = QDate::currentDate();

    // Day numbers.
    for (int d = 1; d <= 31; ++d) {
        const QRect r(kMonthColumn + int((d - 1) * cw), kHeaderBar, int(d * cw) - int((d - 1) * cw), kDayHeader);
        p.setPen(palette().windowText().color());
        p.drawText(r, Qt::AlignCenter, QString::number(d));
    }

    for (int m = 1; m <= 12; ++m) {
        // Each month's row is taken from dayRect of its first day, so the name and the cells sit
        // exactly where dateAt looks.
        const QRect first = dayRect(QDate(m_year, m, 1));
        const QRect nameRect(2, first.top(), kMonthColumn - 4, first.height());
        p.setPen(palette().windowText().color());
        p.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft, Vsys->myTime.MiesiacAsString(m));

        const int days = Vsys->myTime.Dni_w_miesiacu(m, m_year);
        for (int d = 1; d <= 31; ++d) {
            const int x0 = kMonthColumn + int((d - 1) * cw);
            const int x1 = kMonthColumn + int(d * cw);
            const QRect r(QPoint(x0, first.top()), QPoint(x1 - 1, first.bottom()));
            // Columns past the month's day count are greyed and get no number or frame.
            if (d > days) {
                p.fillRect(r, kNoDay);
                continue;
            }
            const QDate date(m_year, m, d);
            const bool selected = date >= m_selStart && date <= m_selEnd;
            QColor bg = Qt::white;
            // The order of precedence is: selection colour, then a colour set for the date, then
            // Saturday and Sunday (dayOfWeek 6 and 7), then white.
            if (m_colors.contains(date))
                bg = m_colors.value(date);
            else if (date.dayOfWeek() >= 6)
                bg = kWeekend;
            p.fillRect(r, selected ? kSelection : bg);
            p.setPen(selected ? Qt::white : palette().text().color());
            p.drawText(r, Qt::AlignCenter, QString::number(d));
            if (date == today) {
                p.setPen(QPen(Qt::red, 1));
                // Shrinking by one keeps the red frame inside the cell's inclusive rectangle.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
    }

    // Grid lines.
    p.setPen(line);
    const int top = kHeaderBar + kDayHeader;
    const int bottom = dayRect(QDate(m_year, 12, 1)).bottom();
    // Lines are drawn last, over the cell fills: 32 vertical ones for the 31 columns.
    for (int d = 0; d <= 31; ++d) {
        const int x = kMonthColumn + int(d * cw);
        p.drawLine(x, top, x, bottom);
    }
    for (int m = 0; m <= 12; ++m) {
        // The 13th line goes one below December's inclusive bottom, closing the last row.
        const int y = m < 12 ? dayRect(QDate(m_year, m + 1, 1)).top() : bottom + 1;
        p.drawLine(0, y, kMonthColumn + int(31 * cw), y);
    }
}

void TYearPlanner::selectTo(const QDate& d)
{
    QDate a = m_anchor;
    // Outside range mode the selection is only the anchor day, whatever is under the mouse.
    QDate b = m_range ? d : m_anchor;
    if (b < a)
        std::swap(a, b);
    // Returning when nothing changed keeps a drag within one cell from repainting or emitting.
    if (a == m_selStart && b == m_selEnd)
        return;
    m_selStart = a;
    m_selEnd = b;
    update();
    emit selectionChanged();
}

void TYearPlanner::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    const QDate d = dateAt(e->position().toPoint());
    // A press off the days starts no drag, so its release goes to QWidget.
    if (!d.isValid())
        return;
    m_anchor = d;
    m_dragging = true;
    // A press always makes a fresh selection.
    m_selStart = m_selEnd = QDate();
    // The selection was just cleared, so the early return in selectTo cannot fire and
    // selectionChanged is emitted even for a press on the day already selected.
    selectTo(d);
}

void TYearPlanner::mouseMoveEvent(QMouseEvent* e)
{
    // Moves over points that are not days are ignored, so the selection keeps the last day
    // reached.
    if (!m_dragging || !m_range)
        return;
    const QDate d = dateAt(e->position().toPoint());
    if (d.isValid())
        selectTo(d);
}

void TYearPlanner::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_dragging || e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    m_dragging = false;
    // The release point is applied too, in case no move event reached its cell.
    if (m_range) {
        const QDate d = dateAt(e->position().toPoint());
        if (d.isValid())
            selectTo(d);
    }
    // m_selStart is the earlier end of the selection; it is the pressed day in single mode or when
    // the drag went forward.
    emit dayClicked(m_selStart);
}
