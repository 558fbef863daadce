/*
 * Exercises the framework's time, text, file, system and graphics helpers on fixed inputs. Covered
 * are day-count conversions and their text styles, weekday and month names, second counts,
 * twelve-digit codes, path handling and folder sizes, URL and file opening, window placement and
 * thumbnails. UrlCatcher registers as the desktop URL handler, so opened links and files are
 * recorded instead of launched. The time tests share one const Tmytime.
 */
#include "framework/util/vsys.h"

#include "platform/db/daycount.h"
#include "platform/shell/specialfolders.h"
#include "support/program_sandbox.h"
#include "support/qstring_print.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The helpers keep no state: an object of this file's own, which does not
// depend on the order in which the files' globals are made.
const Tmytime T {};

double at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return Tmytime::EncodeDateTime(y, m, d, h, mi, s);
}

// 5 March 2024 at 07:09:59, a Tuesday, used across the formatting tests.
const double kTuesday = at(2024, 3, 5, 7, 9, 59);

// Registers itself for the four schemes, so each QDesktopServices::openUrl call lands in urls. The
// destructor unregisters them, leaving later tests unaffected. The handler is named by its slot
// name, so take must stay a slot; the moc include at the end provides it.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const char* s : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(s, this, "take");
    }
    ~UrlCatcher() override
    {
        for (const char* s : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> urls;
public slots:
    void take(const QUrl& url) { urls.append(url); }
};

// Resizing creates the file at that size without writing data. A failed ASSERT returns only from
// this helper.
void makeFile(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size));
}

} // namespace

TEST(UtilsTime, DayCountsFromTheEpoch)
{
    // The whole part is the date, the fraction's absolute value the time,
    // before the epoch as after it; the database layer counts the same way.
    struct Case {
        int y, m, d, h;
        double days;
        const char* text;
    };
    // Day 0 is 1899-12-30 at midnight. For -1.25 the whole part, -1, gives 29 December, and the
    // absolute fraction, 0.25, gives 06:00. Likewise -2.75 gives 28 December at 18:00.
    const Case cases[] = {
        {1899, 12, 30, 0, 0.0, "1899-12-30 00:00:00"},
        {1899, 12, 30, 6, 0.25, "1899-12-30 06:00:00"},
        {1899, 12, 29, 6, -1.25, "1899-12-29 06:00:00"},
        {1899, 12, 28, 18, -2.75, "1899-12-28 18:00:00"},
        {2024, 3, 5, 0, 45356.0, "2024-03-05 00:00:00"},
        {2024, 3, 5, 18, 45356.75, "2024-03-05 18:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(at(c.y, c.m, c.d, c.h), c.days) << c.text;
        EXPECT_EQ(Tmytime::DateTimeText(c.days), c.text) << c.days;
        const QDateTime dt(QDate(c.y, c.m, c.d), QTime(c.h, 0));
        EXPECT_EQ(Tmytime::ToQDateTime(c.days), dt) << c.text;
        EXPECT_DOUBLE_EQ(tdb::daysFromDateTime(dt), c.days) << c.text;
        EXPECT_EQ(tdb::dateTimeFromDays(c.days), dt) << c.text;
    }
    EXPECT_EQ(Tmytime::ToQDateTime(kTuesday), QDateTime(QDate(2024, 3, 5), QTime(7, 9, 59)));
    EXPECT_EQ(at(2024, 2, 30), 0.0);
    EXPECT_EQ(at(2024, 3, 5, 24), 0.0);
    // Times are kept to the millisecond: a fraction a hair below a whole second shows the next second.
    EXPECT_EQ(Tmytime::TimeText(at(2024, 3, 5, 7, 9, 59) + 0.9996 / 86400), "07:10:00");
    EXPECT_EQ(Tmytime::DateTimeText(at(2024, 3, 5, 23, 59, 59) + 0.9996 / 86400), "2024-03-06 00:00:00");
    // Zero-padded fields at the ends of the years' range and past it.
    const struct {
        double days;
        const char* text;
    } edges[] = {
        {at(999, 9, 9, 12), "0999-09-09 12:00:00"},
        {at(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59"},
        {at(9999, 12, 31) + 2, "10000-01-02 00:00:00"},
    };
    for (const auto& e : edges) {
        EXPECT_EQ(Tmytime::DateTimeText(e.days), e.text) << e.text;
        EXPECT_EQ(Tmytime::DateText(e.days) + u' ' + Tmytime::TimeText(e.days), e.text) << e.text;
    }
}

TEST(UtilsTime, CzasToStrStyles)
{
    struct Case {
        double value;
        int style;
        const char* text;
    };
    // Style 11 matches style 4 except that 0 gives an empty text. An unknown style, such as 12,
    // also gives an empty text.
    const Case cases[] = {
        {kTuesday, 0, "2024-03-05  07:09:59"},
        {kTuesday, 1, "05-03/07:09"},
        {kTuesday, 2, "05-03 07:09"},
        {kTuesday, 3, "05-03_07:09"},
        {kTuesday, 4, "2024-03-05(Wt) 07:09:59"},
        {kTuesday, 5, "05-03 [Wtorek] 07:09"},
        {kTuesday, 6, "Marzec  2024"},
        {kTuesday, 7, "2024-03-05(Wt)"},
        {kTuesday, 8, "05-03(Wt) 07:09:59"},
        {kTuesday, 11, "2024-03-05(Wt) 07:09:59"},
        {0, 11, ""},
        {0, 4, "1899-12-30(So) 00:00:00"},
        {kTuesday, 12, ""},
        {at(2024, 3, 10), 7, "2024-03-10(Nd)"},
        {at(2024, 3, 6), 5, "06-03 [Środa] 00:00"},
        {at(2024, 10, 1), 6, "Październik  2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T.CzasToStr(c.value, c.style), QString::fromUtf8(c.text)) << c.style;

    // Styles 9 and 10 add the age: time from the value until now.
    const double dayAndHourAgo = Tmytime::Now() - 90061.0 / 86400.0;
    const QString s9 = T.CzasToStr(dayAndHourAgo, 9);
    const QString s10 = T.CzasToStr(dayAndHourAgo, 10);
    EXPECT_TRUE(s9.startsWith(T.CzasToStr(dayAndHourAgo, 8) + "  [ 1D 01:01:0")) << s9.toStdString();
    EXPECT_TRUE(s10.startsWith(T.CzasToStr(dayAndHourAgo, 4) + "  [ 1D 01:01:0")) << s10.toStdString();
    EXPECT_TRUE(s10.endsWith(" ]"));
}

TEST(UtilsTime, WeekdaysStartOnSunday)
{
    struct Case {
        double date;
        int number;
        const char* name;
        const char* shortName;
    };
    // DayOfWeek counts from 1 for Sunday to 7 for Saturday. Names outside 1..7, and months outside
    // 1..12, give empty text.
    const Case cases[] = {
        {at(2024, 3, 3), 1, "Niedziela", "Nd"},
        {at(2024, 3, 4), 2, "Poniedziałek", "Pn"},
        {kTuesday, 3, "Wtorek", "Wt"},
        {at(2024, 3, 7), 5, "Czwartek", "Cz"},
        {at(2024, 3, 9), 7, "Sobota", "So"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tmytime::DayOfWeek(c.date), c.number);
        EXPECT_EQ(T.DateToDzienT(c.date), QString::fromUtf8(c.name));
        EXPECT_EQ(T.DzienTshort(c.number), QString::fromUtf8(c.shortName));
    }
    EXPECT_EQ(T.DzienT(0), "");
    EXPECT_EQ(T.DzienT(8), "");
    EXPECT_EQ(T.MiesiacAsString(0), "");
    EXPECT_EQ(T.MiesiacAsString(13), "");
    EXPECT_EQ(T.MiesiacAsString(1), QString::fromUtf8("Styczeń"));
}

TEST(UtilsTime, SecondsAsText)
{
    struct Case {
        qint64 seconds;
        const char* dgm;
        const char* dgm2;
    };
    // Negative seconds count as zero. SecTcDGM2 shows zero as "0". A full day still prints as
    // 24:00:00; the day prefix appears only above 86400.
    const Case cases[] = {
        {-5, "00:00:00", "0"},
        {0, "00:00:00", "0"},
        {59, "00:00:59", "00:00:59"},
        {3661, "01:01:01", "01:01:01"},
        {86400, "24:00:00", "24:00:00"},
        {86401, "1D 00:00:01", "1D 00:00:01"},
        {90061, "1D 01:01:01", "1D 01:01:01"},
        {12 * 86400 + 59, "12D 00:00:59", "12D 00:00:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T.SecTcDGM(c.seconds), c.dgm) << c.seconds;
        EXPECT_EQ(T.SecTcDGM2(c.seconds), c.dgm2) << c.seconds;
    }
    EXPECT_EQ(T.SecToGMS(100 * 3600 + 5), "100:00:05");
    // 2000 hours are capped at 999, while minutes and seconds are kept.
    EXPECT_EQ(T.SecToGMS(2000 * 3600 + 61), "999:01:01"); // hours stop at 999
}

TEST(UtilsTime, DaysInMonth)
{
    struct Case {
        int month, year, days;
    };
    // 1900 is not a leap year and 2000 is, by the century rule. Any month outside 1..12 gives 0.
    const Case cases[] = {
        {2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29}, {2, 2023, 28}, {1, 2024, 31}, {4, 2024, 30},
        {9, 2024, 30}, {11, 2024, 30}, {12, 2024, 31}, {0, 2024, 0}, {13, 2024, 0}, {200, 2024, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T.Dni_w_miesiacu(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(UtilsTime, TwelveDigitCode)
{
    // The code is year, month, day, hour and minute. Decoding sets seconds to zero, so the :59 of
    // kTuesday is lost.
    EXPECT_EQ(T.date_time_code(kTuesday), "202403050709");
    EXPECT_EQ(T.decode_date_time("202403050709"), at(2024, 3, 5, 7, 9, 0));
    EXPECT_EQ(T.date_time_code(T.decode_date_time("199912312359")), "199912312359");

    const char* const bad[] = {
        "20240305070",   // 11 digits
        "2024030507090", // 13
        "2024-3050709",  // a dash
        " 02403050709",  // a blank
        "20240305070a",
        "",
        "202413050709", // month 13
        "202400050709", // month 0
        "202402300709", // 30 February
        "202403000709", // day 0
        "202403052400", // hour 24
        "202403050760", // minute 60
        "000003050709", // year 0
    };
    // A wrong length, any non-digit, or an impossible date or time decodes to 0.0.
    for (const char* s : bad)
        EXPECT_EQ(T.decode_date_time(QString::fromLatin1(s)), 0.0) << s;
}

TEST(UtilsTime, SekundOdDoCountsExactSeconds)
{
    struct Case {
        double from, to;
        qint64 seconds;
    };
    // The result keeps its sign and rounds to the nearest second: 0.4 s gives 0 and 0.6 s gives 1.
    const Case cases[] = {
        {at(2024, 3, 5), at(2024, 3, 6), 86400},
        {at(2024, 3, 6), at(2024, 3, 5), -86400},
        {at(2024, 2, 28, 12), at(2024, 3, 1, 12), 2 * 86400}, // over 29 February
        {at(2023, 2, 28, 12), at(2023, 3, 1, 12), 86400},
        {at(2024, 1, 1), at(2024, 1, 1) + 100, 100 * 86400},
        {at(2023, 3, 1), at(2024, 3, 1), 366 * 86400},
        {at(2024, 3, 5, 7, 9, 59), at(2024, 3, 5, 7, 10, 0), 1},
        {at(2024, 3, 5), at(2024, 3, 5) + 0.4 / 86400, 0},
        {at(2024, 3, 5), at(2024, 3, 5) + 0.6 / 86400, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T.SekundOdDo(c.from, c.to), c.seconds) << T.CzasToStr(c.from, 0).toStdString();
}

TEST(UtilsTime, ShortTextsAndFileNames)
{
    EXPECT_EQ(T.TimeToGM(kTuesday), "07:09");
    EXPECT_EQ(T.DateToDM(kTuesday), "05-03");
    EXPECT_EQ(T.Rok(kTuesday), 2024);
    EXPECT_EQ(T.Mies(kTuesday), 3);
    EXPECT_EQ(T.Dzien(kTuesday), 5);
    // The flag adds the seconds field.
    EXPECT_EQ(T.DateFileName(kTuesday, false), "2024_03_05_07_09");
    EXPECT_EQ(T.DateFileName(kTuesday, true), "2024_03_05_07_09_59");
}

TEST(UtilsStr, Texts)
{
    const TmyStr& S = Vsys->myStr;
    // The match ignores case, so "KOTA" is replaced too. An empty search string leaves the text
    // unchanged.
    EXPECT_EQ(S.MyStringReplace("Ala ma KOTA i kota", "kota", "psa"), "Ala ma psa i psa");
    EXPECT_EQ(S.MyStringReplace("abc", "", "x"), "abc");
    EXPECT_EQ(S.BezSpacji(" a b  c "), "abc");
    // Only spaces are trimmed; the tab is kept.
    EXPECT_EQ(S.BezSpacjiZLewej("  \ta "), "\ta ");
    EXPECT_EQ(S.BezSpacjiZPrawej(" a\t  "), " a\t");

    struct Cut {
        const char* sub;
        const char* s;
        const char* before;
        const char* after;
    };
    // With no match, or an empty separator, StrBefore returns the whole string and StrAfter
    // returns empty. Only the first occurrence splits the string.
    const Cut cuts[] = {
        {"$", "user$pass$x", "user", "pass$x"},
        {"::", "a::b", "a", "b"},
        {"#", "none", "none", ""},
        {"", "abc", "abc", ""},
        {"abc", "abc", "", ""},
    };
    for (const Cut& c : cuts) {
        EXPECT_EQ(S.StrBefore(c.sub, c.s), c.before) << c.sub << " in " << c.s;
        EXPECT_EQ(S.StrAfter(c.sub, c.s), c.after) << c.sub << " in " << c.s;
    }
    EXPECT_EQ(S.StrLeft("abcdef", 3), "abc");
    EXPECT_EQ(S.StrLeft("abc", 10), "abc");
    EXPECT_EQ(S.StrLeft("abc", -1), "");
    // The position counts from 1: 3 starts at "c", and 1 returns the whole string.
    EXPECT_EQ(S.StrRestOf("abcdef", 3), "cdef");
    EXPECT_EQ(S.StrRestOf("abcdef", 1), "abcdef");
    EXPECT_EQ(S.StrRestOf("abc", 9), "");
    EXPECT_TRUE(S.IsCharInString(QChar(0x0141), QString::fromUtf8("Łódź")));
    EXPECT_FALSE(S.IsCharInString('x', "abc"));
    EXPECT_EQ(S.CountCharInStr('a', "banana"), 3);
}

TEST(UtilsFile, Paths)
{
    const Tmyfile& F = Vsys->myFile;
    struct Case {
        const char* in;
        const char* forced;
    };
    // A slash is appended unless the path already ends with either separator. An empty path stays
    // empty.
    const Case cases[] = {{"", ""}, {"/a", "/a/"}, {"/a/", "/a/"}, {"C:\\x\\", "C:\\x\\"}, {"rel", "rel/"}};
    for (const Case& c : cases)
        EXPECT_EQ(F.ForceBackslash(c.in), c.forced) << c.in;
    // The part after the last separator of either kind is replaced. A bare file name is replaced
    // whole.
    EXPECT_EQ(F.WymienPlikWSciezce("/a/b/c.txt", "d.pdf"), "/a/b/d.pdf");
    EXPECT_EQ(F.WymienPlikWSciezce("D:\\dane\\formy.ini", "x.ini"), "D:\\dane\\x.ini");
    EXPECT_EQ(F.WymienPlikWSciezce("plik.txt", "x.ini"), "x.ini");
}

TEST(UtilsFile, SpecialFolders)
{
    // The sandbox supplies the data and cache homes the folders are compared with.
    const testsupport::ProgramSandbox box{{.deploySettings = false, .databases = false}};
    const Tmyfile& F = Vsys->myFile;
    EXPECT_EQ(F.f_DaneAplikacji(), box.dataHome() + "/");
    EXPECT_EQ(F.GetSpecialFolderPath(26), F.f_DaneAplikacji());
    // A folder number the helper does not know gives an empty path.
    EXPECT_EQ(F.GetSpecialFolderPath(99), "");
    EXPECT_TRUE(F.f_MojeDokumenty().endsWith('/'));
    EXPECT_EQ(F.f_FolderTemp(), box.cacheHome() + "/varlensoft/tmp/");
}

TEST(UtilsFile, FolderSizeIn64Bits)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    makeFile(d + "/a", 10);
    makeFile(d + "/.hidden", 5);
    ASSERT_TRUE(QDir().mkpath(d + "/sub/deeper"));
    makeFile(d + "/sub/b", 100);
    makeFile(d + "/sub/deeper/c", 1000);
    ASSERT_TRUE(QDir().mkpath(d + "/.git"));
    makeFile(d + "/.git/skip", 7000);
    ASSERT_TRUE(QFile::link(d + "/sub", d + "/linked")); // not followed

    const Tmyfile& F = Vsys->myFile;
    // Hidden files count: 10 + 5 = 15 without recursion. Recursion adds 100 + 1000 for 1115, while
    // .git's 7000 and the link into sub are left out. A missing folder gives 0.
    EXPECT_EQ(F.RozmiarKatalogu(d, false), 15);
    EXPECT_EQ(F.RozmiarKatalogu(d + "/", true), 1115);
    EXPECT_EQ(F.RozmiarKatalogu(d + "/missing", true), 0);

    // A sparse 3 GiB file: more than a 32-bit sum can hold.
    makeFile(d + "/sub/big", 3LL << 30);
    // 3 GiB, 3221225472 bytes, exceeds a 32-bit sum.
    EXPECT_EQ(F.RozmiarKatalogu(d, true), (3LL << 30) + 1115);
}

TEST(UtilsSystem, WebAddresses)
{
    struct Case {
        const char* in;
        const char* url; // empty: nothing is opened
    };
    const Case cases[] = {
        {"www.firma.pl", "http://www.firma.pl"},
        {"WWW.Firma.pl/oferta", "http://www.firma.pl/oferta"},
        {"http://firma.pl/a?b=1", "http://firma.pl/a?b=1"},
        {"HTTPS://firma.pl", "https://firma.pl"},
        {"firma.pl", "http://firma.pl"},
        {"  www.firma.pl  ", "http://www.firma.pl"},
        {"", ""},
        {"   ", ""},
        {"http://", ""},
        {"www.fir ma.pl", ""},
    };
    for (const Case& c : cases) {
        const QUrl url = Tmysystem::WebAddressUrl(c.in);
        EXPECT_EQ(url.toString(), c.url) << c.in;
    }

    // Only the valid address reaches the handler; the empty and spaced ones open nothing.
    UrlCatcher catcher;
    Vsys->mySystem.odpalwww("www.firma.pl");
    Vsys->mySystem.odpalwww("");
    Vsys->mySystem.odpalwww("www.fir ma.pl");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl("http://www.firma.pl"));
}

TEST(UtilsSystem, OpenFilesAndLinks)
{
    QTemporaryDir dir;
    makeFile(dir.filePath("rysunek 1.pdf"), 1);
    QString stored = dir.filePath("rysunek 1.pdf");
    // The stored path uses backslashes, yet it arrives as a local-file URL with the real path.
    stored.replace('/', '\\');

    UrlCatcher catcher;
    Vsys->mySystem.odpal(stored);
    Vsys->mySystem.odpal("mailto:serwis@firma.pl");
    Vsys->mySystem.odpal(dir.filePath("brak.pdf"));
    Vsys->mySystem.odpal("");
    // The missing file and the empty text open nothing, so two URLs remain.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(dir.filePath("rysunek 1.pdf")));
    EXPECT_EQ(catcher.urls[1], QUrl("mailto:serwis@firma.pl"));
}

TEST(UtilsSystem, PlacementAtTheCursor)
{
    struct Case {
        QPoint cursor;
        QSize form;
        QRect area;
        QPoint expected;
    };
    const QRect fullHd(0, 0, 1920, 1080);
    // The form's top-left goes at the cursor, shifted left or up by the form's size when it would
    // pass the area's edge. At x 1820, 1820 + 300 > 1920, so x = 1520. At y 1000, 1000 + 200 >
    // 1080, so y = 800. On the second screen, 3100 + 300 > 3200 gives x = 2800.
    const Case cases[] = {
        {{100, 100}, {300, 200}, fullHd, {100, 100}},
        {{1820, 100}, {300, 200}, fullHd, {1520, 100}}, // 100 px from the right: right edge at the cursor
        {{1620, 100}, {300, 200}, fullHd, {1620, 100}}, // exactly fits
        {{100, 1000}, {300, 200}, fullHd, {100, 800}},
        {{1900, 1000}, {300, 200}, fullHd, {1600, 800}},
        {{3100, 10}, {300, 200}, QRect(1920, 0, 1280, 1024), {2800, 10}}, // second screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tmysystem::PlaceAtCursor(c.cursor, c.form, c.area), c.expected);

    struct Bar {
        QRect screen, workArea;
        int height;
    };
    // The height is the screen's height minus the work area's, whether the bar is at the top or
    // the bottom: 1080 - 1040 = 40 and 1080 - 1032 = 48.
    const Bar bars[] = {
        {fullHd, QRect(0, 40, 1920, 1040), 40},
        {fullHd, QRect(0, 0, 1920, 1032), 48},
        {fullHd, fullHd, 0},
        {QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994), 30},
    };
    for (const Bar& b : bars)
        EXPECT_EQ(Tmysystem::TaskBarHeight(b.screen, b.workArea), b.height);

    // On the platform's own screen and cursor.
    QWidget form;
    form.resize(300, 200);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Puts the cursor 100 px from the area's right edge, so the 300 px form must be shifted left.
    QCursor::setPos(area.right() - 99, area.top() + 10);
    Vsys->mySystem.PozycjaXY(&form);
    EXPECT_EQ(form.pos(), Tmysystem::PlaceAtCursor(QCursor::pos(), form.frameGeometry().size(), area));
    // The platform's screen: the height it keeps from windows at the top or bottom.
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(Vsys->mySystem.GetTaskBarHeight(), screen->geometry().height() - screen->availableGeometry().height());
}

TEST(UtilsSystem, NamesAndPercent)
{
    const Tmysystem& Y = Vsys->mySystem;
    EXPECT_FALSE(Y.GetNetUser().isEmpty());
    const QString host = Y.GetNetworkName();
    ASSERT_FALSE(host.isEmpty());
    EXPECT_EQ(host.toLower(), QSysInfo::machineHostName().toLower());
    // The host name is expected capitalised: the first letter upper case, the rest lower case.
    EXPECT_TRUE(host.at(0).isUpper() || !host.at(0).isLetter());
    EXPECT_EQ(host.mid(1), host.mid(1).toLower());
    EXPECT_EQ(Y.procentf(0, 5), 0.0);
    // The second value as a percent of the first: 50 of 200 is 25. A zero first value gives 0.
    EXPECT_DOUBLE_EQ(Y.procentf(200, 50), 25.0);
    EXPECT_EQ(Y.MojKatalog(), shell::programFolder() + "/");
}

TEST(UtilsGraph, Thumbnails)
{
    struct Case {
        QSize picture, control;
        QRect expected;
    };
    // The picture is scaled to fit while keeping its shape, centred, and never enlarged. 400x200
    // in 100x100 gives 100x50 at y 25. For 50x200, x = (100 - 25) / 2 = 37 after truncation.
    // 300x100 in 200x50 first fits the width, 200x66, then the height, 150x50.
    const Case cases[] = {
        {{400, 200}, {100, 100}, {0, 25, 100, 50}},
        {{50, 200}, {100, 100}, {37, 0, 25, 100}},
        {{50, 50}, {100, 100}, {25, 25, 50, 50}}, // never enlarged
        {{1000, 1000}, {200, 100}, {50, 0, 100, 100}},
        {{300, 100}, {200, 50}, {25, 0, 150, 50}}, // width first, then height
    };
    for (const Case& c : cases)
        EXPECT_EQ(TmyGraph::ThumbnailRect(c.picture, c.control), c.expected);

    QImage red(400, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    QLabel label;
    label.resize(100, 100);
    Vsys->myGraph.miniaturka(red, &label, Qt::white);
    const QImage shown = label.pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(100, 100));
    // The pixmap fills the whole label. The band above the 100x50 picture shows the white
    // background, and its centre shows the picture.
    EXPECT_EQ(QColor(shown.pixel(50, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(shown.pixel(50, 50)), QColor(Qt::red));
}

#include "test_utils.moc"
