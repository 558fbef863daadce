// The statistics calculator R_HD on a fresh embedded database with the
// program's data module: every counter of one day's events and issues for a
// mould, an index entry and all moulds; what the running totals take; the
// month and day windows; the issue sum of one mould; a failing read.
#include "app/shell/wfdm.h"
#include "app/statistics/ustatystyki_data.h"
#include "app/statistics/utd_hd.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "statistics_fixture.h"
#include "support/plant_rows.h"
#include "support/register_test.h"

#include <QDate>
#include <QTime>
#include <gtest/gtest.h>

#include <map>

using namespace testsupport;

namespace {

using Fields = std::map<std::string, std::string>;

// Twelve significant digits turn sums such as 7.5 + 0.25 into "7.75" rather than a long binary
// tail, so expected maps can be written as plain text.
std::string num(double v) { return QString::number(v, 'g', 12).toStdString(); }

// Every field of s by name; zeros and empty names left out.
Fields nonZero(const TSStatystyki& s)
{
    Fields f;
    // Negative values are kept; only exact zeros are dropped.
    const auto put = [&f](const char* name, double v) {
        if (v != 0)
            f[name] = num(v);
    };
    const auto text = [&f](const char* name, const QString& v) {
        if (!v.isEmpty())
            f[name] = v.toStdString();
    };
    put("records", s.records);
    put("awarii", s.awarii);
    put("awarii_ok", s.awarii_ok);
    put("awarii_nok", s.awarii_nok);
    put("awarii_p0", s.awarii_p0);
    put("awarii_p1", s.awarii_p1);
    put("awarii_p2", s.awarii_p2);
    put("awarii_p3", s.awarii_p3);
    put("awarie_rg", s.awarie_rg);
    put("downtime_rg", s.downtime_rg);
    put("wait_rg", s.wait_rg);
    put("awarie_koszt", s.awarie_koszt);
    put("awarie_max_rg", s.awarie_max_rg);
    put("awarie_max_koszt", s.awarie_max_koszt);
    text("awarie_max_rg_name", s.awarie_max_rg_name);
    text("awarie_max_koszt_name", s.awarie_max_koszt_name);
    put("exploatacji", s.exploatacji);
    put("exploatacji_ok", s.exploatacji_ok);
    put("exploatacji_nok", s.exploatacji_nok);
    put("exp_rg", s.exp_rg);
    put("exp_koszt", s.exp_koszt);
    put("exp_max_rg", s.exp_max_rg);
    put("exp_max_koszt", s.exp_max_koszt);
    text("exp_max_rg_name", s.exp_max_rg_name);
    text("exp_max_koszt_name", s.exp_max_koszt_name);
    put("ostrzezen", s.ostrzezen);
    put("zgloszen", s.zgloszen);
    put("zadan_p", s.zadan_p);
    put("zadan_ok", s.zadan_ok);
    put("zadan_r", s.zadan_r);
    put("zadania_ok_rg", s.zadania_ok_rg);
    put("zadania_ok_koszt", s.zadania_ok_koszt);
    put("zadan_fp_p", s.zadan_fp_p);
    put("zadan_fp_ok", s.zadan_fp_ok);
    put("zadan_n_p", s.zadan_n_p);
    put("zadan_n_ok", s.zadan_n_ok);
    put("zadan_o_p", s.zadan_o_p);
    put("zadan_o_ok", s.zadan_o_ok);
    put("rc_hist_pozycji", s.rc_hist_pozycji);
    put("rc_har_pozycji", s.rc_har_pozycji);
    put("rc_o_pozycji", s.rc_o_pozycji);
    put("rc_hist_koszt", s.rc_hist_koszt);
    put("rc_har_koszt", s.rc_har_koszt);
    put("rc_o_koszt", s.rc_o_koszt);
    return f;
}

QString ev(int id, int mould, int mode, const char* time, int ok = 0, int waga = 0, int status = 0,
           const char* godzinp = "null", const char* koszt = "null", const char* downtime = "null",
           const char* kosztc = "null")
{
    // Optional columns default to the text "null", pasted in without quotes so they become SQL
    // NULLs. The name is 'N' followed by the id, e.g. id 3 gives "N3". The last five values are
    // filled in one arg() call.
    return QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, p_status, godzinp, koszt, downtime, kosztc, "
                          "timea, name) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, '%11', 'N%1')")
        .arg(id)
        .arg(mould)
        .arg(mode)
        .arg(ok)
        .arg(waga)
        .arg(status)
        .arg(QLatin1String(godzinp), QLatin1String(koszt), QLatin1String(downtime), QLatin1String(kosztc),
             QLatin1String(time));
}

using statfixture::issue;

// Milliseconds are printed so a window end of 23:59:59.000 can be told apart from a later fraction
// of that second.
QString stamp(double days)
{
    QDate d;
    QTime t;
    tdb::dateAndTimeFromDays(days, &d, &t);
    return d.toString(QStringLiteral("yyyy-MM-dd ")) + t.toString(QStringLiteral("HH:mm:ss.zzz"));
}

class RHD : public RegisterTest {
protected:
    // Going by the expected counts, ok 1 counts as finished, ok 0 as unfinished and ok 2 as
    // neither; weights 0 to 3 go to awarii_p0 to p3, and -1 to none. Ids 20 and 21 lie just
    // outside the day. Issue rows with mould 0 count for every target.
    QList<QStringList> Fixture() const override
    {
        // The window is 2024-03-05. Mould 1 holds most events; moulds 1 and
        // 3 are in index entry 301; mould 2 only counts for all moulds.
        // Rows of equal maxima are inserted latest first.
        return {statfixture::threeMouldsInIndex301() + QStringList{
            ev(2, 1, 0, "2024-03-05 10:00:00", 0, 3, 0, "5", "50", "2", "1"),
            ev(3, 1, 0, "2024-03-05 09:00:00", 2, -1, 0, "5", "100", "0", "0"),
            ev(1, 1, 0, "2024-03-05 00:00:00", 1, 0, 0, "2", "100", "1", "0.5"),
            ev(5, 1, 1, "2024-03-05 12:00:00", 0, 0, 0, "3", "30"),
            ev(4, 1, 1, "2024-03-05 12:00:00", 1, 0, 0, "3", "20"),
            ev(6, 1, 2, "2024-03-05 15:00:00"),
            ev(7, 1, 3, "2024-03-05 16:00:00"),
            ev(8, 1, 7, "2024-03-05 17:00:00", 0, 0, 0, "1", "1"),
            ev(9, 1, 7, "2024-03-05 17:00:00", 0, 0, 1, "1", "1"),
            ev(10, 1, 7, "2024-03-05 17:00:00", 1, 0, 2, "4", "40"),
            ev(11, 1, 7, "2024-03-05 17:00:00", 0, 0, 3, "9", "90"),
            ev(12, 1, 8, "2024-03-05 18:00:00", 0, 0, 0),
            ev(13, 1, 8, "2024-03-05 18:00:00", 1, 0, 2),
            ev(14, 1, 9, "2024-03-05 18:00:00", 0, 0, 0),
            ev(15, 1, 9, "2024-03-05 18:00:00", 1, 0, 2),
            ev(16, 1, 10, "2024-03-05 18:00:00", 0, 0, 0),
            ev(17, 1, 10, "2024-03-05 18:00:00", 1, 0, 2),
            ev(18, 1, 5, "2024-03-05 19:00:00"),
            ev(19, 1, 0, "2024-03-05 23:59:59", 1, 1, 0, "1", "1"),
            ev(20, 1, 0, "2024-03-04 23:59:59", 1, 0, 0, "50", "500"),
            ev(21, 1, 0, "2024-03-06 00:00:00", 1, 0, 0, "50", "500"),
            ev(22, 2, 0, "2024-03-05 11:00:00", 1, 2, 0, "10", "500"),
            ev(23, 3, 1, "2024-03-05 13:00:00", 1, 0, 0, "1", "1"),
            issue(1, 1, 2, 10, "2024-03-05 08:00:00"),
            issue(1, 2, 1, 5, "2024-03-05 08:00:00"),
            issue(2, 1, 3, 30, "2024-03-05 23:59:59"),
            issue(2, 3, 1.5, 7, "2024-03-05 00:00:00"),
            issue(0, 0, 4, 8, "2024-03-05 12:00:00"),
            issue(0, 0, 100, 100, "2024-03-06 00:00:00"),
            issue(0, 0, 1, 2, "2024-03-07 12:00:00"),
        }};
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // Without this return, the lines below would run against a setup that already failed.
        if (HasFatalFailure())
            return;
        // R_HD is one global calculator shared by all tests, so the data set pointer and running
        // totals are reset before each test and the window is set to 2024-03-05.
        R_HD->DataSet_HD = nullptr;
        R_HD->HOutS->reset();
        R_HD->rok_mc_dz(2024, 3, 5);
    }
    void TearDown() override
    {
        // The failing-read test points DataSet_HD at a local data set that dies with the test;
        // clearing it here stops later tests from using it.
        R_HD->DataSet_HD = nullptr;
        RegisterTest::TearDown();
    }
};

TEST_F(RHD, EveryCounterOfTheWindowForAMouldAnIndexEntryAndAllMoulds)
{
    // Mould 1 on the day, traced: failures ids 1, 2, 3 and 19 give hours 2+5+5+1 = 13, cost
    // 100+50+100+1 = 251 and downtime 1+2+0 = 3. Equal maxima are won by the earlier time: 5 hours
    // by N3 at 09:00 over N2, 100 cost by N1 at 00:00 over N3. Ids 4 and 5 share a time, and N4
    // holds the hour maximum.
    const Fields mould1 = {
        {"records", "19"},          {"awarii", "4"},           {"awarii_ok", "2"},
        {"awarii_nok", "1"},        {"awarii_p0", "1"},        {"awarii_p1", "1"},
        {"awarii_p3", "1"},         {"awarie_rg", "13"},       {"downtime_rg", "3"},
        {"wait_rg", "1.5"},         {"awarie_koszt", "251"},   {"awarie_max_rg", "5"},
        {"awarie_max_rg_name", "N3"}, {"awarie_max_koszt", "100"}, {"awarie_max_koszt_name", "N1"},
        {"exploatacji", "2"},       {"exploatacji_ok", "1"},   {"exploatacji_nok", "1"},
        {"exp_rg", "6"},            {"exp_koszt", "50"},       {"exp_max_rg", "3"},
        {"exp_max_rg_name", "N4"},  {"exp_max_koszt", "30"},   {"exp_max_koszt_name", "N5"},
        {"ostrzezen", "1"},         {"zgloszen", "1"},         {"zadan_p", "1"},
        {"zadan_r", "1"},           {"zadan_ok", "1"},         {"zadania_ok_rg", "4"},
        {"zadania_ok_koszt", "40"}, {"zadan_fp_p", "1"},       {"zadan_fp_ok", "1"},
        {"zadan_n_p", "1"},         {"zadan_n_ok", "1"},       {"zadan_o_p", "1"},
        {"zadan_o_ok", "1"},        {"rc_hist_pozycji", "2"},  {"rc_hist_koszt", "10"},
        {"rc_har_pozycji", "3"},    {"rc_har_koszt", "30"},    {"rc_o_pozycji", "4"},
        {"rc_o_koszt", "8"},
    };
    // Index entry 301 adds mould 3: id 23 (one finished exploitation, 1 hour, cost 1) and the
    // issue of 1.5 pieces worth 7.
    Fields index301 = mould1;
    index301["records"] = "20";
    index301["exploatacji"] = "3";
    index301["exploatacji_ok"] = "2";
    index301["exp_rg"] = "7";
    index301["exp_koszt"] = "51";
    index301["rc_har_pozycji"] = "4.5";
    index301["rc_har_koszt"] = "37";
    // All moulds add mould 2: failure id 22 (10 hours, cost 500, weight 2), which now holds both
    // maxima, and its issue of 1 piece worth 5.
    Fields all = index301;
    all["records"] = "21";
    all["awarii"] = "5";
    all["awarii_ok"] = "3";
    all["awarii_p2"] = "1";
    all["awarie_rg"] = "23";
    all["awarie_koszt"] = "751";
    all["awarie_max_rg"] = "10";
    all["awarie_max_rg_name"] = "N22";
    all["awarie_max_koszt"] = "500";
    all["awarie_max_koszt_name"] = "N22";
    all["rc_hist_pozycji"] = "3";
    all["rc_hist_koszt"] = "15";

    // Target 0 selects one mould, 1 an index entry and 2 all moulds, with select_id naming the
    // mould or entry (ignored for all moulds).
    struct Case {
        uint8_t target;
        int select_id;
        const Fields* expected;
    };
    // The last case checks mould 3 alone through two fields only.
    const Case cases[] = {{0, 1, &mould1}, {1, 301, &index301}, {2, 0, &all}, {0, 3, nullptr}};
    for (const Case& c : cases) {
        R_HD->target = c.target;
        R_HD->select_id = c.select_id;
        R_HD->sumuj();
        if (c.expected) {
            EXPECT_EQ(nonZero(*R_HD->HOut), *c.expected) << int(c.target);
        } else {
            const Fields f = nonZero(*R_HD->HOut);
            EXPECT_EQ(f.at("exploatacji"), "1");
            EXPECT_EQ(f.at("rc_har_koszt"), "7");
        }
    }
}

TEST_F(RHD, TheRunningTotalsTakeOnlyTheirFieldsAndKeepGrowing)
{
    R_HD->target = 0;
    R_HD->select_id = 1;
    R_HD->sumuj();
    // HOut holds only the latest call's window, while HOutS takes in both calls, so summed fields
    // are exactly double.
    R_HD->sumuj();
    const Fields one = nonZero(*R_HD->HOut);
    // Only these fields are summed; records, downtime, wait, the maxima and their names, the
    // exploitation outcomes, notices, task restarts and the fp, n and o task counts stay out of
    // HOutS.
    const char* const summed[] = {"awarii", "awarii_ok", "awarii_nok", "awarii_p0", "awarii_p1", "awarii_p2",
                                  "awarii_p3", "awarie_koszt", "awarie_rg", "exploatacji", "exp_rg", "exp_koszt",
                                  "ostrzezen", "zadan_p", "zadan_ok", "zadania_ok_rg", "zadania_ok_koszt",
                                  "rc_hist_pozycji", "rc_har_pozycji", "rc_o_pozycji", "rc_hist_koszt",
                                  "rc_har_koszt", "rc_o_koszt"};
    Fields twice;
    for (const char* name : summed)
        if (one.count(name))
            twice[name] = num(2 * std::stod(one.at(name)));
    EXPECT_EQ(nonZero(*R_HD->HOutS), twice);
}

TEST_F(RHD, IssuesOfADayWithoutEventsCountInTheWindowAndTheTotals)
{
    R_HD->target = 2;
    R_HD->rok_mc_dz(2024, 3, 7);
    R_HD->sumuj();
    // The only row on 2024-03-07 is the general issue of 1 piece worth 2; with totals reset in
    // SetUp, HOutS equals the window.
    const Fields expected = {{"rc_o_pozycji", "1"}, {"rc_o_koszt", "2"}};
    EXPECT_EQ(nonZero(*R_HD->HOut), expected);
    EXPECT_EQ(nonZero(*R_HD->HOutS), expected);
}

// Imported failures without an outcome count as failures, but neither as
// finished nor as unfinished and in no weight, as the list pages count them.
TEST_F(RHD, AFailureWithNullOkAndWeightCountsInNeitherOutcomeNorWeight)
{
    box().runOnMain({plantrows::failureWithoutOutcome(40, 1, QStringLiteral("2024-03-08 10:00:00")),
                     plantrows::failureWithoutOutcome(41, 1, QStringLiteral("2024-03-08 11:00:00")),
                     ev(42, 1, 0, "2024-03-08 12:00:00", 0, 2)});
    R_HD->target = 0;
    R_HD->select_id = 1;
    R_HD->rok_mc_dz(2024, 3, 8);
    R_HD->sumuj();
    // Three failures are counted, but only id 42 (ok 0, weight 2) reaches an outcome and a weight.
    const Fields expected = {{"records", "3"}, {"awarii", "3"}, {"awarii_nok", "1"}, {"awarii_p2", "1"}};
    EXPECT_EQ(nonZero(*R_HD->HOut), expected);
}

// Fractions of issued pieces survive the day, the month and the running totals.
TEST_F(RHD, FractionalIssuedQuantitiesKeepTheirFractions)
{
    box().runOnMain(plantrows::fractionalIssues(3));
    R_HD->target = 0;
    R_HD->select_id = 3;
    R_HD->rok_mc_dz(2024, 3, 5);
    R_HD->sumuj();
    EXPECT_DOUBLE_EQ(R_HD->HOut->rc_hist_pozycji, 54.59);
    // Totals are reset so the year total is exactly the twelve month windows summed.
    R_HD->HOutS->reset();
    for (int mc = 1; mc <= 12; ++mc) {
        R_HD->rok_mc(2024, mc);
        R_HD->sumuj();
        if (mc == 3) {
            EXPECT_NEAR(R_HD->HOut->rc_hist_pozycji, plantrows::kFractionalMarch, 1e-9);
        }
    }
    EXPECT_NEAR(R_HD->HOutS->rc_hist_pozycji, plantrows::kFractionalYear, 1e-9);
}

// Leap and common Februaries and December, whose next midnight is in the next year, check the
// month ends.
TEST_F(RHD, MonthAndDayWindowsEndOneSecondBeforeTheNextMidnight)
{
    struct Case {
        int rok, mc, dz;   // dz 0: the month
        const char* start;
        const char* stop;
    };
    const Case cases[] = {
        {2012, 2, 0, "2012-02-01 00:00:00.000", "2012-02-29 23:59:59.000"},
        {2024, 2, 0, "2024-02-01 00:00:00.000", "2024-02-29 23:59:59.000"},
        {2023, 2, 0, "2023-02-01 00:00:00.000", "2023-02-28 23:59:59.000"},
        {2024, 12, 0, "2024-12-01 00:00:00.000", "2024-12-31 23:59:59.000"},
        {2024, 12, 31, "2024-12-31 00:00:00.000", "2024-12-31 23:59:59.000"},
        {2024, 3, 5, "2024-03-05 00:00:00.000", "2024-03-05 23:59:59.000"},
    };
    for (const Case& c : cases) {
        if (c.dz == 0)
            R_HD->rok_mc(c.rok, c.mc);
        else
            R_HD->rok_mc_dz(c.rok, c.mc, c.dz);
        EXPECT_EQ(stamp(R_HD->time_start), QLatin1String(c.start));
        EXPECT_EQ(stamp(R_HD->time_stop), QLatin1String(c.stop));
    }
    // The month window holds the last second of the month.
    R_HD->rok_mc(2024, 3);
    R_HD->target = 0;
    R_HD->select_id = 1;
    R_HD->sumuj();
    // The March window holds all 21 events of mould 1, including id 20 at the end of 03-04 and id
    // 21 at the start of 03-06.
    EXPECT_EQ(R_HD->HOut->records, 21);
}

// Untidy rows, each case in a window of its own: NULL modes and statuses,
// fractional hours, equal maxima in different months, events just inside
// and just outside the window's ends.
TEST_F(RHD, UntidyRowsCountAndNameTheirMaximaAsTheRulesSay)
{
    // The column order here differs from ev(): downtime and kosztc come before koszt.
    const auto evRow = [](const char* values) {
        return QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, p_status, godzinp, downtime, kosztc, koszt, "
                              "timea, name) values (%1)")
            .arg(QString::fromUtf8(values));
    };
    box().runOnMain({
        evRow("60, 1, null, 1, 2, 0, 7.5, 0.75, 0.5, 70.25, '2024-08-10 08:00:00', 'Bez trybu'"),
        evRow("61, 2, 0, 0, 1, 0, 0.25, 1.5, null, 70.25, '2024-08-10 07:00:00', 'Wcześniej'"),
        evRow("62, 1, 7, 0, 0, null, 3, null, null, 30, '2024-08-10 09:00:00', 'Z7'"),
        evRow("63, 1, 8, 0, 0, null, null, null, null, null, '2024-08-10 09:00:00', 'Z8'"),
        evRow("64, 1, 9, 0, 0, null, null, null, null, null, '2024-08-10 09:00:00', 'Z9'"),
        evRow("65, 1, 10, 0, 0, null, null, null, null, null, '2024-08-10 09:00:00', 'Z10'"),

        evRow("70, 1, 0, 1, 0, 0, 9, null, null, 90, '2024-04-30 23:59:59.750', 'Koniec kwietnia'"),
        evRow("71, 1, 0, 1, 0, 0, 9, null, null, 90, '2024-05-01 00:00:00', 'Początek maja'"),
        evRow("72, 2, 1, 0, 0, 0, 2, null, null, 20, '2024-05-31 23:59:59.500', 'Po oknie'"),
        evRow("73, 2, 1, 1, 0, 0, 1.5, null, null, 15, '2024-04-01 00:00:00', 'Pierwsza'"),
        evRow("74, 2, 1, 1, 0, 0, 1.5, null, null, 15, '2024-03-31 23:59:59.900', 'Przed oknem'"),

        evRow("80, 1, 1, 1, 0, 0, 4, null, null, 40, '2024-06-05 10:00:00', 'Przed oknem'"),
        evRow("81, 1, 1, 0, 0, 0, 4, null, null, 40, '2024-06-20 10:00:00', 'W oknie'"),
        evRow("82, 2, 1, 1, 0, 0, 8, null, null, 80, '2024-06-21 10:00:00', 'Inna forma'"),
        evRow("83, 1, 1, 1, 0, 0, 6, null, null, 60, '2024-06-30 23:59:59.500', 'Po oknie'"),

        evRow("90, 3, 0, 1, 3, 0, 5, null, null, 50, '2025-01-10 10:00:00', 'Styczeń'"),
        evRow("91, 1, 0, 1, 3, 0, 5, null, null, 50, '2024-12-20 10:00:00', 'Grudzień'"),
        evRow("92, 2, 0, 1, 3, 0, 99, null, null, 990, '2024-12-01 10:00:00', 'Poza indeksem'"),
    });
    const auto day = [](int y, int m, int d) { return tdb::daysFromDate(QDate(y, m, d)); };
    // One second in day units, so day(…) - second is 23:59:59.000 of the day before.
    const double second = 1.0 / 86400;
    struct Case {
        const char* what;
        uint8_t target;
        int select_id;
        double start, stop;
        Fields expected;
    };
    // Case 1 on 2024-08-10: id 60 (NULL mode) is a finished weight-2 failure and id 61 an
    // unfinished weight-1 one; hours 7.5 + 0.25 = 7.75, cost 70.25 twice, the equal cost won by
    // the earlier 07:00 row. NULL statuses count in each kind's planned counter.
    const Case cases[] = {
        {"a NULL mode is a failure, a NULL status a planned order; fractional hours", 2, 0, day(2024, 8, 10),
         day(2024, 8, 11) - second,
         {{"records", "6"}, {"awarii", "2"}, {"awarii_ok", "1"}, {"awarii_nok", "1"}, {"awarii_p1", "1"},
          {"awarii_p2", "1"}, {"awarie_rg", "7.75"}, {"downtime_rg", "2.25"}, {"wait_rg", "0.5"},
          {"awarie_koszt", "140.5"}, {"awarie_max_rg", "7.5"}, {"awarie_max_rg_name", "Bez trybu"},
          {"awarie_max_koszt", "70.25"}, {"awarie_max_koszt_name", "Wcześniej"}, {"zadan_p", "1"},
          {"zadan_fp_p", "1"}, {"zadan_n_p", "1"}, {"zadan_o_p", "1"}}},
        {"the holder in its month's last fraction of a second beats the tie after it; the ends", 2, 0,
         day(2024, 4, 1), day(2024, 6, 1) - second,
         {{"records", "3"}, {"awarii", "2"}, {"awarii_ok", "2"}, {"awarii_p0", "2"}, {"awarie_rg", "18"},
          {"awarie_koszt", "180"}, {"awarie_max_rg", "9"}, {"awarie_max_rg_name", "Koniec kwietnia"},
          {"awarie_max_koszt", "90"}, {"awarie_max_koszt_name", "Koniec kwietnia"}, {"exploatacji", "1"},
          {"exploatacji_ok", "1"}, {"exp_rg", "1.5"}, {"exp_koszt", "15"}, {"exp_max_rg", "1.5"},
          {"exp_max_rg_name", "Pierwsza"}, {"exp_max_koszt", "15"}, {"exp_max_koszt_name", "Pierwsza"}}},
        {"from the middle of a month: its equal maximum before the window is not the holder", 0, 1,
         day(2024, 6, 10), day(2024, 7, 1) - second,
         {{"records", "1"}, {"exploatacji", "1"}, {"exploatacji_nok", "1"}, {"exp_rg", "4"}, {"exp_koszt", "40"},
          {"exp_max_rg", "4"}, {"exp_max_rg_name", "W oknie"}, {"exp_max_koszt", "40"},
          {"exp_max_koszt_name", "W oknie"}}},
        {"across a year's end the earlier month holds, not the smaller month number", 1, 301, day(2024, 11, 15),
         day(2025, 2, 16) - second,
         {{"records", "2"}, {"awarii", "2"}, {"awarii_ok", "2"}, {"awarii_p3", "2"}, {"awarie_rg", "10"},
          {"awarie_koszt", "100"}, {"awarie_max_rg", "5"}, {"awarie_max_rg_name", "Grudzień"},
          {"awarie_max_koszt", "50"}, {"awarie_max_koszt_name", "Grudzień"}}},
    };
    for (const Case& c : cases) {
        R_HD->target = c.target;
        R_HD->select_id = c.select_id;
        R_HD->time_start = c.start;
        R_HD->time_stop = c.stop;
        R_HD->sumuj();
        EXPECT_EQ(nonZero(*R_HD->HOut), c.expected) << c.what;
    }
}

TEST_F(RHD, TheIssueSumOfOneMouldAndKind)
{
    // day2 is 23:59:59 of the same day, so the kind-2 issue of mould 1 at exactly that time is
    // inside.
    const double day = tdb::daysFromDate(QDate(2024, 3, 5));
    const double day2 = day + 1 - 1.0 / 86400;
    // Arguments are mould, then kind; the result is the value column (30) of issue(2, 1, 3, 30,
    // …), not its quantity 3.
    EXPECT_EQ(R_HD->GetSumRC(1, 2, day, day2), 30);
    EXPECT_EQ(R_HD->GetSumRC(1, 1, day, day2), 10);
    // Mould 2 has only a kind-1 issue, so its kind-2 sum is 0.
    EXPECT_EQ(R_HD->GetSumRC(2, 2, day, day2), 0);
    EXPECT_EQ(R_HD->GetSumRC(1, 2, day + 1, day2 + 1), 0);
}

TEST_F(RHD, AFailingReadRaisesWithHOutResetAndTheTotalsKept)
{
    R_HD->target = 0;
    R_HD->select_id = 1;
    R_HD->sumuj();
    const Fields totals = nonZero(*R_HD->HOutS);
    ASSERT_FALSE(totals.empty());
    // A data set on a database that was never opened makes the next read fail.
    tdb::Database detached;
    tdb::DataSet broken(detached);
    R_HD->DataSet_HD = &broken;
    // The failed read throws, yet HOut is already reset and HOutS keeps the totals of the earlier
    // call.
    EXPECT_THROW(R_HD->sumuj(), tdb::Error);
    EXPECT_TRUE(nonZero(*R_HD->HOut).empty());
    EXPECT_EQ(nonZero(*R_HD->HOutS), totals);
}

TEST(Kryteria, TheCriteriaReachTheCalculator)
{
    stat_kryteria.time_start = 45000;
    stat_kryteria.time_stop = 45001.5;
    stat_kryteria.target = 1;
    stat_kryteria.select_id = 301;
    // KryteriaToHD() copies the window, target and select_id from stat_kryteria into the global
    // calculator.
    KryteriaToHD();
    EXPECT_EQ(R_HD->time_start, 45000);
    EXPECT_EQ(R_HD->time_stop, 45001.5);
    EXPECT_EQ(R_HD->target, 1);
    EXPECT_EQ(R_HD->select_id, 301);
    EXPECT_EQ(stat_odswiez.size(), 7u);
}

} // namespace
