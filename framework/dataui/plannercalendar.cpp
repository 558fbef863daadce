/*
 * Builds and drives the month calendar. The constructor takes default English texts from the C
 * locale, lays out the navigation bar, a seven-by-eight table and the today button, then shows
 * today's month. Every setter that changes a text, today or the shown month calls refresh, which
 * rewrites every cell from year_, month_, selected_ and today(). The arrow buttons step the shown
 * month. A day cell or the today button selects that date, moves the view to its month and emits
 * dateClicked. Tooltips go through applyHints and need no refresh.
 */
#include "framework/dataui/plannercalendar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kWeeks = 6;
constexpr int kCellWidth = 26;
constexpr int kCellHeight = 18;

// Collects name(1) to name(count), matching the 1-based month and weekday numbers that QLocale
// takes.
QStringList namesOf(int count, const std::function<QString(int)>& name)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << name(i);
    return out;
}

} // namespace

TPlannerCalendar::TPlannerCalendar(QWidget* parent) : QWidget(parent)
{
    const QLocale c = QLocale::c();
    months_ = namesOf(12, [&c](int m) { return c.standaloneMonthName(m); });
    days_ = namesOf(7, [&c](int d) { return c.dayName(d, QLocale::ShortFormat); });
    longDays_ = namesOf(7, [&c](int d) { return c.dayName(d); });
    // Four empty hints, one per navigation button, so applyHints can index them before any are
    // set.
    hints_ = QStringList(4, QString());
    todayFormat_ = QStringLiteral("yyyy-mm-dd");

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);

    auto* bar = new QHBoxLayout;
    const char* const arrows[4] = {"<<", "<", ">", ">>"};
    const char* const names[4] = {"prevYear", "prevMonth", "nextMonth", "nextYear"};
    // Month offsets of the four buttons in order; twelve months step a whole year.
    const int steps[4] = {-12, -1, 1, 12};
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QToolButton(this);
        buttons_[i]->setObjectName(QLatin1String(names[i]));
        buttons_[i]->setText(QLatin1String(arrows[i]));
        buttons_[i]->setAutoRaise(true);
        const int months = steps[i];
        connect(buttons_[i], &QToolButton::clicked, this, [this, months] { step(months); });
    }
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setAlignment(Qt::AlignCenter);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    bar->addWidget(buttons_[0]);
    bar->addWidget(buttons_[1]);
    bar->addWidget(caption_, 1);
    bar->addWidget(buttons_[2]);
    bar->addWidget(buttons_[3]);
    lay->addLayout(bar);

    // Row 0 holds the day names and rows 1 to 6 the weeks. Column 0 holds the week title and the
    // week numbers, and columns 1 to 7 hold the days.
    grid_ = new QTableWidget(kWeeks + 1, 8, this);
    grid_->setObjectName(QStringLiteral("days"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    grid_->verticalHeader()->setDefaultSectionSize(kCellHeight);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setShowGrid(false);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling is off, so the table is sized to exactly eight columns and seven rows plus its
    // frame.
    grid_->setFixedSize(8 * kCellWidth + 2 * grid_->frameWidth(), (kWeeks + 1) * kCellHeight + 2 * grid_->frameWidth());
    // Every cell gets an item up front, so refresh can use item() without null checks.
    for (int r = 0; r <= kWeeks; ++r)
        for (int col = 0; col < 8; ++col) {
            auto* it = new QTableWidgetItem;
            it->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(r, col, it);
        }
    // Only day cells give a valid date, so the header row and the week column are ignored. A grey
    // day of a neighbouring month also selects that day and switches to its month.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        const QDate d = dateAt(row, column);
        if (!d.isValid())
            return;
        setSelectedDate(d);
        emit dateClicked(d);
    });
    lay->addWidget(grid_);

    todayButton_ = new QToolButton(this);
    todayButton_->setObjectName(QStringLiteral("today"));
    todayButton_->setAutoRaise(true);
    connect(todayButton_, &QToolButton::clicked, this, [this] {
        setSelectedDate(today());
        emit dateClicked(today());
    });
    lay->addWidget(todayButton_, 0, Qt::AlignHCenter);

    // year_ and month_ must be set before refresh, which reads them through dateAt and caption.
    selected_ = today();
    year_ = selected_.year();
    month_ = selected_.month();
    refresh();
}

void TPlannerCalendar::setMonthNames(const QStringList& names)
{
    // A list of the wrong size is ignored whole, and the current names stay.
    if (names.size() != 12)
        return;
    months_ = names;
    refresh();
}

void TPlannerCalendar::setDayNames(const QStringList& shortNames, const QStringList& longNames)
{
    if (shortNames.size() != 7 || longNames.size() != 7)
        return;
    days_ = shortNames;
    longDays_ = longNames;
    refresh();
}

void TPlannerCalendar::setWeekName(const QString& name)
{
    weekName_ = name;
    refresh();
}

void TPlannerCalendar::setNavigationHints(const QString& prevYear, const QString& prevMonth,
                                          const QString& nextMonth, const QString& nextYear)
{
    hints_ = {prevYear, prevMonth, nextMonth, nextYear};
    applyHints();
}

void TPlannerCalendar::setShowHints(bool on)
{
    showHints_ = on;
    applyHints();
}

void TPlannerCalendar::applyHints()
{
    for (int i = 0; i < 4; ++i)
        buttons_[i]->setToolTip(showHints_ ? hints_.value(i) : QString());
}

void TPlannerCalendar::setTodayFormat(const QString& format)
{
    todayFormat_ = format;
    refresh();
}

void TPlannerCalendar::setShowToday(bool on)
{
    showToday_ = on;
    todayButton_->setVisible(on);
}

void TPlannerCalendar::setTodayFlat(bool on) { todayButton_->setAutoRaise(on); }

bool TPlannerCalendar::todayFlat() const { return todayButton_->autoRaise(); }

QString TPlannerCalendar::todayText() const { return formatDate(today(), todayFormat_); }

QString TPlannerCalendar::formatDate(const QDate& d, const QString& f) const
{
    QString out;
    // Walks the format once. A quoted part is copied without its quotes, up to the same quote or
    // the end of the format. Otherwise a run of one letter, in either case, is read together: "mm"
    // on month 3 gives "03", "m" gives "3", "yy" on a year ending in 5 gives "05", and a run of
    // any other character is copied as it is.
    for (qsizetype i = 0; i < f.size();) {
        const QChar ch = f[i];
        if (ch == u'"' || ch == u'\'') {
            const qsizetype end = f.indexOf(ch, i + 1);
            const qsizetype stop = end < 0 ? f.size() : end;
            out += f.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = ch.toLower();
        qsizetype j = i;
        while (j < f.size() && f[j].toLower() == lower)
            ++j;
        const qsizetype run = j - i;
        // A run of two or more pads to two digits; a single letter prints the number as it is.
        const auto number = [run](int v) { return run >= 2 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v); };
        if (lower == u'd') {
            // Qt numbers Monday as 1, so Monday is index 0 of the name lists.
            const int weekday = d.dayOfWeek() - 1;
            out += run >= 4 ? longDays_.value(weekday) : run == 3 ? days_.value(weekday) : number(d.day());
        } else if (lower == u'm') {
            out += run >= 3 ? months_.value(d.month() - 1) : number(d.month());
        } else if (lower == u'y') {
            // One or two letters give the last two digits of the year; three or more give the
            // whole year.
            out += run <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')) : QString::number(d.year());
        } else {
            out += f.mid(i, run);
        }
        i = j;
    }
    return out;
}

void TPlannerCalendar::setToday(const QDate& d)
{
    today_ = d;
    refresh();
}

// An unset or invalid today_ falls back to the system date on each call, so the shown today
// follows the clock.
QDate TPlannerCalendar::today() const { return today_.isValid() ? today_ : QDate::currentDate(); }

void TPlannerCalendar::setSelectedDate(const QDate& d)
{
    // An invalid date is ignored and the selection is kept.
    if (!d.isValid())
        return;
    selected_ = d;
    showMonth(d.year(), d.month());
}

void TPlannerCalendar::showMonth(int year, int month)
{
    // Rejects months outside 1 to 12 and years that QDate cannot hold.
    if (!QDate(year, month, 1).isValid())
        return;
    year_ = year;
    month_ = month;
    refresh();
}

void TPlannerCalendar::step(int months)
{
    // Stepping from day 1 keeps the date valid whatever the month length; month 1 stepped by -1
    // lands on month 12 of the year before.
    const QDate d = QDate(year_, month_, 1).addMonths(months);
    showMonth(d.year(), d.month());
}

QString TPlannerCalendar::caption() const
{
    return months_.value(month_ - 1) + QLatin1Char(' ') + QString::number(year_);
}

QDate TPlannerCalendar::dateAt(int row, int column) const
{
    if (row < 1 || row > kWeeks || column < 1 || column > 7)
        return QDate();
    const QDate first(year_, month_, 1);
    // Moves back to the Monday that starts the first week. A month beginning on a Wednesday
    // (dayOfWeek 3) starts the grid 2 days earlier, so row 1, column 3 is day 1.
    const QDate gridStart = first.addDays(1 - first.dayOfWeek());
    return gridStart.addDays((row - 1) * 7 + (column - 1));
}

void TPlannerCalendar::refresh()
{
    // Returns while the grid is not yet built.
    if (!grid_)
        return;
    caption_->setText(caption());
    const QColor headerBack(0xE4, 0xE8, 0xEC);
    QFont bold = grid_->font();
    bold.setBold(true);
    grid_->item(0, 0)->setText(weekName_);
    for (int col = 0; col < 8; ++col) {
        QTableWidgetItem* it = grid_->item(0, col);
        if (col > 0)
            it->setText(days_.value(col - 1));
        it->setBackground(headerBack);
        it->setFont(bold);
    }
    const QDate now = today();
    for (int r = 1; r <= kWeeks; ++r) {
        QTableWidgetItem* week = grid_->item(r, 0);
        // Each row's week number is the week number of its Monday.
        week->setText(QString::number(dateAt(r, 1).weekNumber()));
        week->setBackground(headerBack);
        week->setForeground(Qt::darkGray);
        for (int col = 1; col <= 7; ++col) {
            const QDate d = dateAt(r, col);
            QTableWidgetItem* it = grid_->item(r, col);
            it->setText(QString::number(d.day()));
            // Days of the shown month are black, with Saturday and Sunday (columns 6 and 7) in
            // red, and days of other months are grey. Only the selected date gets the highlight,
            // and only today is bold.
            it->setForeground(d.month() == month_ ? (col >= 6 ? QColor(Qt::red) : QColor(Qt::black)) : QColor(Qt::gray));
            it->setBackground(d == selected_ ? QColor(0xC0, 0xD8, 0xF0) : QColor(Qt::white));
            QFont f = grid_->font();
            f.setBold(d == now);
            it->setFont(f);
        }
    }
    // The today button's text follows todayFormat_ and the current today().
    todayButton_->setText(todayText());
}
