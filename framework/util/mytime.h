#pragma once
// Date and time helpers (Vsys->myTime). Date-times are day counts
// (platform/db/daycount.h): days since 1899-12-30, the time of day in the
// fraction; 0 means "not given".
// Weekday numbers run from 1 (Sunday) to 7 (Saturday).
#include <QDateTime>
#include <QString>

class Tmytime {
public:
    // Conversions between day counts and Qt's local date-times.
    static double EncodeDateTime(const QDate& date, const QTime& time = QTime(0, 0));
    static double FromQDateTime(const QDateTime& dt);
    static QDateTime ToQDateTime(double dt);
    // 0 when the parts make no date or time.
    static double EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static double Now();
    // Weekday of a date, 1 = Sunday.
    static int DayOfWeek(double dt);

    // Texts in the program's formats: "yyyy-mm-dd" and "hh:nn:ss".
    static QString DateText(double dt);
    static QString TimeText(double dt);
    static QString DateTimeText(double dt); // date, blank, time

    QString CzasToStr(double aDT, int Styl) const;
    QString date_time_code(double dt) const;
    double decode_date_time(const QString& sx) const;
    // Exact seconds from t1 to t2, rounded; negative when t1 lies after t2.
    qint64 SekundOdDo(double t1, double t2) const;
    QString SecToGMS(qint64 s) const;
    QString SecTcDGM(qint64 s) const;
    QString SecTcDGM2(qint64 s) const;
    QString MiesiacAsString(int nr) const;
    QString DzienT(int d) const;
    QString DzienTshort(int d) const;
    QString DateToDzienT(double d) const;
    QString TimeToGM(double t) const;
    QString DateToDM(double t) const;
    int Rok(double t) const;
    int Mies(double t) const;
    int Dzien(double t) const;
    int Dni_w_miesiacu(int mc, int rok) const;
    QString DateFileName(double t, bool sec) const;
};
