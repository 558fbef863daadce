/*
 * Builds one side of the date dialogs and keeps its controls in step. The calendar holds the date;
 * the year spin and month list mirror it. setCalendarDate writes all three with m_syncing set, so
 * their own change signals return without echoing back. Year spin, year list, month list and
 * calendar events all lead into setCalendarDate. m_noChange refers to the form's flag and is read
 * at each event, so the form can mute those handlers. The time spins stand apart from the date,
 * with each list only setting its spin. value joins the calendar day with the spins' time.
 */
#include "dialogs_library/date_half.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

using datelogic::DayTime;

// For example, 7 is shown as "07".
QString TTwoDigitSpin::textFromValue(int value) const
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

const TDateHalf::Names TDateHalf::fromNames = {
    "SpinEdit_y", "ComboBox4", "HTMListBox1", "Calendar1",
    {"SpinEdit1", "SpinEdit2", "SpinEdit3"}, {"ComboBox1", "ComboBox2", "ComboBox3"}};
const TDateHalf::Names TDateHalf::toNames = {
    "SpinEdit_y2", "ComboBox8", "HTMListBox2", "Calendar2",
    {"SpinEdit4", "SpinEdit5", "SpinEdit6"}, {"ComboBox5", "ComboBox6", "ComboBox7"}};

TDateHalf::TDateHalf(const Names& names, bool toSide, const bool& noChange, QWidget* parent)
    : QWidget(parent), m_toSide(toSide), m_noChange(noChange)
{
    m_yearSpin = new TWholeSpin(this);
    m_yearSpin->setObjectName(QLatin1String(names.yearSpin));
    m_yearSpin->setRange(1, 9999);
    // A typed year takes effect when it is committed (Enter, leaving the
    // spin, "OK"), not at each digit on the way to it.
    m_yearSpin->setKeyboardTracking(false);
    m_yearList = new QComboBox(this);
    m_yearList->setObjectName(QLatin1String(names.yearList));
    // Each item carries its year as data, which the activation handler reads back.
    for (int y : datelogic::yearListYears(QDate::currentDate().year()))
        m_yearList->addItem(QString::number(y), y);

    m_monthList = new QListWidget(this);
    m_monthList->setObjectName(QLatin1String(names.monthList));
    dll_FillMonths(m_monthList);
    m_monthList->setFixedWidth(110);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QLatin1String(names.calendar));
    m_calendar->setNavigationBarVisible(false);
    // This range matches the year spin's 1..9999, so any year the spin takes has a calendar page.
    m_calendar->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    m_calendar->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    m_timeRow = new QWidget(this);
    auto* timeLay = new QHBoxLayout(m_timeRow);
    timeLay->setContentsMargins(0, 0, 0, 0);
    const int maxima[3] = {23, 59, 59};
    for (int i = 0; i < 3; ++i) {
        m_spins[i] = new TTwoDigitSpin(m_timeRow);
        m_spins[i]->setObjectName(QLatin1String(names.spins[i]));
        m_spins[i]->setRange(0, maxima[i]);
        m_lists[i] = new QComboBox(m_timeRow);
        m_lists[i]->setObjectName(QLatin1String(names.lists[i]));
        // Hours one by one, minutes and seconds in steps of five.
        const int step = i == 0 ? 1 : 5;
        for (int v = 0; v <= maxima[i]; v += step)
            m_lists[i]->addItem(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')));
        timeLay->addWidget(m_spins[i]);
        timeLay->addWidget(m_lists[i]);
        // The item index times the step gives the value. For example, item 3 of the minute list is
        // 15. A change made in the spin does not move the list.
        connect(m_lists[i], &QComboBox::activated, this, [this, i, step](int index) { m_spins[i]->setValue(index * step); });
    }

    m_today = msg_Button(QStringLiteral("dzisiaj"), this);

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(m_yearSpin);
    yearRow->addWidget(m_yearList);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_monthList);
    middle->addWidget(m_calendar, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(yearRow);
    lay->addLayout(middle, 1);
    lay->addWidget(m_timeRow);
    lay->addWidget(m_today, 0, Qt::AlignLeft);

    connect(m_yearSpin, &QSpinBox::valueChanged, this, &TDateHalf::yearSpinChanged);
    // Runs only on an empty text; any other committed text has already reached yearSpinChanged
    // through valueChanged.
    connect(m_yearSpin, &QSpinBox::editingFinished, this, [this] {
        // An emptied year spin takes the calendar's year back.
        if (m_yearSpin->cleanText().isEmpty())
            m_yearSpin->setValue(m_calendar->selectedDate().year());
    });
    // The year goes through the spin, so yearSpinChanged moves the calendar and keeps the chosen
    // day.
    connect(m_yearList, &QComboBox::activated, this, [this](int index) {
        if (!m_noChange)
            m_yearSpin->setValue(m_yearList->itemData(index).toInt());
    });
    connect(m_monthList, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // Row 0 is month 1.
        monthClicked(m_monthList->row(it) + 1);
    });
    connect(m_monthList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        monthDoubleClicked(m_monthList->row(it) + 1);
    });
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &TDateHalf::calendarChanged);
    connect(m_today, &QAbstractButton::clicked, this, &TDateHalf::today);
}

// An invalid date is ignored. setCurrentPage is needed because the navigation bar is hidden, so
// the calendar cannot turn its own page. m_syncing must wrap every write, or the year spin would
// start yearSpinChanged and the calendar would start calendarChanged again.
void TDateHalf::setCalendarDate(const QDate& d, bool chosen)
{
    if (!d.isValid())
        return;
    if (chosen)
        m_chosenDay = d.day();
    m_syncing = true;
    m_calendar->setSelectedDate(d);
    m_calendar->setCurrentPage(d.year(), d.month());
    m_yearSpin->setValue(d.year());
    m_monthList->setCurrentRow(d.month() - 1);
    m_syncing = false;
}

void TDateHalf::setValue(const DayTime& t)
{
    // An invalid date falls back to 1899-12-30, the day count 0.
    setCalendarDate(t.date.isValid() ? t.date : QDate(1899, 12, 30));
    setTime(t.hour, t.minute, t.second);
}

void TDateHalf::setTime(int hour, int minute, int second)
{
    m_spins[0]->setValue(hour);
    m_spins[1]->setValue(minute);
    m_spins[2]->setValue(second);
}

double TDateHalf::value(bool withTime) const
{
    if (!withTime)
        return datelogic::encodeDateTime(date());
    return datelogic::encodeDateTime(date(), m_spins[0]->value(), m_spins[1]->value(), m_spins[2]->value());
}

QDate TDateHalf::date() const { return m_calendar->selectedDate(); }
int TDateHalf::year() const { return m_yearSpin->value(); }

void TDateHalf::commitYear()
{
    // Emits valueChanged, and so moves the calendar, when the text differs.
    m_yearSpin->interpretText();
}

void TDateHalf::setTimeVisible(bool on) { m_timeRow->setVisible(on); }

void TDateHalf::today() { setValue(datelogic::currentDateTime()); }

void TDateHalf::monthClicked(int month)
{
    if (m_noChange || month < 1 || month > 12)
        return;
    // The year is read from the spin, so a year typed but not yet committed is not used.
    setCalendarDate(datelogic::monthClick(date(), year(), month));
}

void TDateHalf::monthDoubleClicked(int month)
{
    if (m_noChange || month < 1 || month > 12)
        return;
    // The from side gets the 1st at 00:00:00, the to side the last day at 23:59:59; both go
    // through setValue, so the spins change too.
    setValue(m_toSide ? datelogic::monthEnd(year(), month) : datelogic::monthStart(year(), month));
}

void TDateHalf::yearSpinChanged(int y)
{
    if (m_syncing || m_noChange)
        return;
    const QDate d = date();
    const int month = d.isValid() ? d.month() : 1;
    // m_chosenDay survives the change because chosen is false. With the 29th chosen in February
    // 2024, a move to 2023 shows 28 February; going back to 2024 shows the 29th again. An invalid
    // calendar date uses January.
    setCalendarDate(QDate(y, month, std::min(m_chosenDay, Vsys->myTime.Dni_w_miesiacu(month, y))), false);
}

void TDateHalf::calendarChanged()
{
    if (m_syncing)
        return;
    // A day picked in the calendar (also one of a neighbouring month).
    setCalendarDate(m_calendar->selectedDate());
}
