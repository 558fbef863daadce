#pragma once
// TPlannerCalendar: a month calendar with its own texts, independent of the
// process locale: a navigation bar (previous year, previous month, the month
// caption, next month, next year), a grid of six weeks with a week-number
// column and a row of day names (Monday first), and a flat "today" button
// that returns to today's month.
//
// Today's text follows TodayFormat: "…" or '…' literal text, dddd / ddd the
// long / short day name, dd / d the day, mmmm / mmm the month name, mm / m
// the month number, yyyy / yy the year (letters in any case).
#include <QDate>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTableWidget;
class QToolButton;

class TPlannerCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TPlannerCalendar(QWidget* parent = nullptr);

    // Twelve names, January first.
    void setMonthNames(const QStringList& names);
    const QStringList& monthNames() const { return months_; }
    // Seven short names (grid row) and seven long ones, Monday first.
    void setDayNames(const QStringList& shortNames, const QStringList& longNames);
    const QStringList& dayNames() const { return days_; }
    // Title of the week-number column.
    void setWeekName(const QString& name);
    QString weekName() const { return weekName_; }

    // Hints of the four navigation buttons; shown while hints are on.
    void setNavigationHints(const QString& prevYear, const QString& prevMonth, const QString& nextMonth,
                            const QString& nextYear);
    QStringList navigationHints() const { return hints_; }
    void setShowHints(bool on);
    bool showHints() const { return showHints_; }

    void setTodayFormat(const QString& format);
    QString todayFormat() const { return todayFormat_; }
    void setShowToday(bool on);
    bool showToday() const { return showToday_; }
    void setTodayFlat(bool on);
    bool todayFlat() const;
    QString todayText() const;
    QString formatDate(const QDate& d, const QString& format) const;
    // The day taken as today (the system's when unset).
    void setToday(const QDate& d);
    QDate today() const;

    QDate selectedDate() const { return selected_; }
    void setSelectedDate(const QDate& d);
    int shownYear() const { return year_; }
    int shownMonth() const { return month_; }
    void showMonth(int year, int month);
    // Month name and year of the shown month.
    QString caption() const;

    QToolButton* prevYearButton() const { return buttons_[0]; }
    QToolButton* prevMonthButton() const { return buttons_[1]; }
    QToolButton* nextMonthButton() const { return buttons_[2]; }
    QToolButton* nextYearButton() const { return buttons_[3]; }
    QToolButton* todayButton() const { return todayButton_; }
    QTableWidget* grid() const { return grid_; }
    // The date of a grid cell (rows 1 to 6, columns 1 to 7); invalid elsewhere.
    QDate dateAt(int row, int column) const;

signals:
    void dateClicked(const QDate& d);

private:
    void refresh();
    void applyHints();
    void step(int months);

    QStringList months_;
    QStringList days_;
    QStringList longDays_;
    QString weekName_;
    QStringList hints_;
    bool showHints_ = false;
    QString todayFormat_;
    bool showToday_ = true;
    QDate today_;
    QDate selected_;
    int year_ = 0;
    int month_ = 0;
    QToolButton* buttons_[4] = {};
    QLabel* caption_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QToolButton* todayButton_ = nullptr;
};
