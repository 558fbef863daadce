#pragma once
// One side of the date dialogs: year spin and year list, month list, calendar,
// hour / minute / second spins with their lists, and "dzisiaj". The single
// date dialog has one, the range dialog a from side and a to side.
#include "dialogs_library/date_logic.h"

#include "framework/dataui/numberspin.h"
#include <QWidget>

class QAbstractButton;
class QCalendarWidget;
class QComboBox;
class QListWidget;

// A time spin that always shows two digits.
class TTwoDigitSpin : public TWholeSpin {
    Q_OBJECT
public:
    using TWholeSpin::TWholeSpin;

protected:
    QString textFromValue(int value) const override;
};

class TDateHalf : public QWidget {
    Q_OBJECT
public:
    // Object names of the side's controls.
    struct Names {
        const char* yearSpin;
        const char* yearList;
        const char* monthList;
        const char* calendar;
        const char* spins[3];  // hours, minutes, seconds
        const char* lists[3];
    };
    static const Names fromNames;  // also the single dialog's
    static const Names toNames;

    // toSide: a month double click gives the month's last second instead of
    // its first. noChange mutes the list and year handlers (the form's flag).
    TDateHalf(const Names& names, bool toSide, const bool& noChange, QWidget* parent);

    void setValue(const datelogic::DayTime& t);
    void setValue(double dt) { setValue(datelogic::decodeDateTime(dt)); }
    // Calendar day, plus the spins' time when withTime.
    double value(bool withTime) const;
    QDate date() const;
    int year() const;
    // Takes a year still being typed into the year spin (the dialog's "OK").
    void commitYear();
    void setTime(int hour, int minute, int second);
    void setTimeVisible(bool on);

    void today();
    void monthClicked(int month);
    void monthDoubleClicked(int month);

    QAbstractButton* todayButton() const { return m_today; }

private:
    // chosen: the day becomes the one a year change keeps (a year change
    // itself only lowers it to the month's end for display).
    void setCalendarDate(const QDate& d, bool chosen = true);
    void yearSpinChanged(int year);
    void calendarChanged();

    bool m_toSide;
    const bool& m_noChange;
    bool m_syncing = false;   // the half is setting its own controls
    int m_chosenDay = 1;      // the day of the month the user chose

    QSpinBox* m_yearSpin;
    QComboBox* m_yearList;
    QListWidget* m_monthList;
    QCalendarWidget* m_calendar;
    QSpinBox* m_spins[3];
    QComboBox* m_lists[3];
    QWidget* m_timeRow;
    QAbstractButton* m_today;
};
