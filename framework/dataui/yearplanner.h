#pragma once
// Year planner: one whole year, one row per month, one column per day of the
// month. The user browses the year and selects a day, or a range of days by
// dragging when range selection is on. Days can carry a background colour
// (the plan board marks the days of its events).
#include <QColor>
#include <QDate>
#include <QMap>
#include <QWidget>

class QLabel;
class QToolButton;

class TYearPlanner : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY yearChanged)
public:
    explicit TYearPlanner(QWidget* parent = nullptr);

    int year() const { return m_year; }
    // Shows another year; the selection moves to that year's default day
    // (today in the current year, else 1 January). Emits yearChanged.
    void setYear(int year);

    bool rangeSelection() const { return m_range; }
    void setRangeSelection(bool on);

    // Selected days, start not after end (one day when not in range mode).
    QDate selectionStart() const { return m_selStart; }
    QDate selectionEnd() const { return m_selEnd; }
    void setSelection(const QDate& start, const QDate& end);

    void setDateColor(const QDate& date, const QColor& color);
    QColor dateColor(const QDate& date) const { return m_colors.value(date); }
    void clearDateColors();

    // Where a day of the shown year is drawn, and the day under a point
    // (invalid outside the days of the year).
    QRect dayRect(const QDate& date) const;
    QDate dateAt(const QPoint& pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void yearChanged(int year);
    void selectionChanged();
    // The mouse was released after selecting: the day pressed first.
    void dayClicked(const QDate& date);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QRect gridRect() const;
    double cellWidth() const;
    double cellHeight() const;
    void selectTo(const QDate& d);

    int m_year;
    bool m_range = false;
    QDate m_selStart;
    QDate m_selEnd;
    QDate m_anchor;
    bool m_dragging = false;
    QMap<QDate, QColor> m_colors;

    QToolButton* m_prev;
    QToolButton* m_next;
    QLabel* m_yearLabel;
};
