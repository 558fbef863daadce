// The parts issue dialog on fresh embedded databases, opened through the
// navigation object offscreen: stock changes, costs, log lines, kinds and
// checks, failed saves; and against a second workstation on the loopback
// server: stock changed meanwhile, the last piece issued twice, a lock held
// past the time-out.
#include "app/parts/czesci_edit.h"
#include "app/parts/czesci_rozchod.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"
#include "support/register_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace testsupport;

namespace {

using Dialog = TCZESCI_RZOCHOD;

// Types a quantity as a user does: the box cleared, then the keys. The box
// takes no typed minus; a negative quantity comes from its calculator.
void typeQuantity(Dialog& d, const QString& text)
{
    if (text.startsWith(u'-')) {
        d.MultiEdit3->setVFloat(text.toDouble());
        return;
    }
    // Clearing first makes the keys replace the prefilled value rather than append to it.
    d.MultiEdit3->edit()->clear();
    QTest::keyClicks(d.MultiEdit3->edit(), text);
}

// The fixture has part 1 (stock 10, price 12.5, szt.) and part 2 (stock 1, price 4, l). Mould 7
// has angle brackets in its name, so the dialog's HTML escaping can be checked. Events 50 (mode 0)
// and 60 (mode 7) both belong to mould 7.
class CzesciRozchod : public RegisterTest {
protected:
    static void SetUpTestSuite() { TD_FO->RegisterModules({PartsModule}); }

    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into czesci (id, nazwa, symbol, ile, cena, jm) values (1, 'Łożysko', 'L-1', 10, 12.5, 'szt.')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, ile, cena, jm) values (2, 'Olej', 'O-2', 1, 4, 'l')"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (7, 'Kubek <duży>', 'K-7')"),
            QStringLiteral("insert into ev (id, name, id_m, mode, timea) values (50, 'Awaria pompy', 7, 0, "
                           "'2024-03-05 08:15:00')"),
            QStringLiteral("insert into ev (id, name, id_m, mode, timea) values (60, 'Przegląd', 7, 7, "
                           "'2024-04-01 06:00:00')"),
        }};
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        // The current user's name and id are kept to build the expected log lines and the ido
        // column of saved issues.
        user_ = LorkanPlus->USR->CU.user2;
        userId_ = LorkanPlus->USR->CU.id;
    }

    // The stock is cast to two decimals, so comparisons are fixed strings: 7.5 reads as 7.50.
    // Without a database, value uses the sandbox's own; the server tests pass other_ to read what
    // has been committed there.
    static QString stock(int id, tdb::Database* db = nullptr)
    {
        return value(QStringLiteral("select cast(ile as numeric(9,2)) from czesci where id = %1").arg(id), db);
    }
    static QString logs()
    {
        // Each log1 row becomes te:usr:ev, in id order. The tests split the result on '|' to get
        // one entry per row.
        return value(QStringLiteral("select te || ':' || usr || ':' || ev from log1 order by id"));
    }

    // RCzesci with answer acting on the dialog while it shows; the result.
    static bool run(int emode, int zmode, int idr, int idc, int idev, double date,
                    const std::function<void(Dialog&)>& answer)
    {
        // The answer is registered before RCzesci opens the dialog modally, so it runs once the
        // dialog shows. Any other window is reported and closed so the call can return.
        answerNextModal([answer](QWidget* w) {
            auto* d = qobject_cast<Dialog*>(w);
            if (!d) {
                ADD_FAILURE() << "not the issue dialog: " << w->metaObject()->className();
                w->close();
                return;
            }
            answer(*d);
            // A dialog still open after the answer is cancelled.
            if (d->isVisible())
                d->XiButton2->click();
        });
        // The arguments, as these tests use them, are: emode 0 for a new issue or 1 to edit issue
        // idr; zmode for the kind (0 general, 1 history, 2 schedule); the part idc; the event
        // idev; and a date, where 0 means none given. The result is false when nothing was saved.
        return TD_FO->RCzesci(emode, zmode, idr, idc, idev, date);
    }

    QString user_;
    int userId_ = 0;
};

// --- Stock, cost and logs -----------------------------------------------------------------------

TEST_F(CzesciRozchod, ANewIssueLowersTheStockOnlyWhenCheckedAndAnEditKeepsIt)
{
    // checked is the CheckBox1 state at saving. stockAfter is part 1's stock once that case is
    // saved, counting on from the previous case.
    struct Case {
        const char* quantity;
        bool checked;
        const char* stockAfter;
    };
    // Traced from 10: issuing 2.5 with the box checked gives 7.50. The same issue unchecked leaves
    // 7.50. Then -1, checked, adds one back to give 8.50.
    const Case cases[] = {
        {"2.5", true, "7.50"},
        {"2.5", false, "7.50"},
        // A negative quantity raises the stock without a question.
        {"-1", true, "8.50"},
    };
    QList<int> ids;
    for (const Case& c : cases) {
        // rID is reset before each save, so the id read afterwards is the one that save reported.
        TD_FO->RV.rID = 0;
        const bool saved = run(0, 0, 0, 1, 0, 0, [&](Dialog& d) {
            EXPECT_TRUE(d.CheckBox1->isChecked());
            d.MultiEdit1->setVString(QStringLiteral("Złom"));
            typeQuantity(d, QString::fromLatin1(c.quantity));
            d.CheckBox1->setChecked(c.checked);
            d.XiButton1->click();
            EXPECT_FALSE(d.isVisible()) << c.quantity;
        });
        EXPECT_TRUE(saved) << c.quantity;
        EXPECT_EQ(stock(1), QLatin1String(c.stockAfter)) << c.quantity << c.checked;
        ids << TD_FO->RV.rID;
    }
    EXPECT_EQ(value(QStringLiteral("select list(id, ',') from (select id from czesci_r order by id)")),
              QStringLiteral("%1,%2,%3").arg(ids[0]).arg(ids[1]).arg(ids[2]));
    // The first issue's row is typ 0, with no mould or event and ido set to the user. The quantity
    // is 2.50, the cost 31.25 (2.5 × 12.5), the reason Złom and the date today.
    EXPECT_EQ(value(QStringLiteral("select typ || ':' || id_c || ':' || id_m || ':' || id_ev || ':' || ido || ':' || "
                                   "cast(ile as numeric(9,2)) || ':' || cast(cena as numeric(9,2)) || ':' || rpodmiot "
                                   "|| ':' || cast(data as date) from czesci_r where id = %1").arg(ids[0])),
              QStringLiteral("0:1:0:0:%1:2.50:31.25:Złom:%2")
                  .arg(userId_)
                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));

    // The edit shows the stored cost, changes the quantity, and leaves the stock.
    const bool edited = run(1, 0, ids[0], 1, 0, 0, [&](Dialog& d) {
        EXPECT_EQ(d.MultiEdit5->vFloat(), 31.25);
        EXPECT_EQ(d.MultiEdit1->vString(), QStringLiteral("Złom"));
        typeQuantity(d, QStringLiteral("4"));
        d.XiButton1->click();
    });
    EXPECT_TRUE(edited);
    EXPECT_EQ(TD_FO->RV.rID, ids[0]);
    EXPECT_EQ(stock(1), QStringLiteral("8.50"));
    EXPECT_EQ(value(QStringLiteral("select cast(ile as numeric(9,2)) from czesci_r where id = %1").arg(ids[0])),
              QStringLiteral("4.00"));
    // There are four log lines: one per new issue with te 4, then the edit with te 5. The edit's
    // line also carries the old text in braces. The unchecked issue's line is not compared.
    const QStringList lines = logs().split(u'|');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("4:%1:R ogólny Łożysko [L-1] ilość:2.5").arg(user_));
    EXPECT_EQ(lines[2], QStringLiteral("4:%1:R ogólny Łożysko [L-1] ilość:-1").arg(user_));
    EXPECT_EQ(lines[3], QStringLiteral("5:%1:R ogólny Łożysko [L-1] ilość:4 {Łożysko [L-1] ilość:2.5}").arg(user_));
}

TEST_F(CzesciRozchod, TheCostIsProposedFromTheQuantityButNotOnOpeningAnEdit)
{
    // Issue 5 stores a cost of 99, which is not 2 × 12.5. Opening it shows whether the edit
    // recomputes the cost or keeps the stored one.
    box().runOnMain({QStringLiteral("insert into czesci_r (id, typ, id_c, ile, cena, data, rpodmiot) "
                                    "values (5, 0, 1, 2, 99, '2024-01-02 10:00', 'x')")});
    run(0, 0, 0, 1, 0, 0, [&](Dialog& d) {
        // The label shows the part's stock and price as read when the dialog opens.
        EXPECT_EQ(d.Label6->text(), QStringLiteral("Aktualna ilość: 10 szt.  Aktualna cena: 12.50"));
        typeQuantity(d, QStringLiteral("3"));
        // Typing 3 proposes 3 × 12.5 = 37.5, shown as 37.50.
        EXPECT_EQ(d.MultiEdit5->vFloat(), 37.5);
        EXPECT_EQ(d.MultiEdit5->edit()->text(), QStringLiteral("37.50"));
        // The user may overwrite it.
        d.MultiEdit5->edit()->clear();
        QTest::keyClicks(d.MultiEdit5->edit(), QStringLiteral("30"));
        d.XiButton1->click();
    });
    // The saved cost is the typed 30, not the proposed 37.50.
    EXPECT_EQ(value(QStringLiteral("select cast(cena as numeric(9,2)) from czesci_r where id <> 5")),
              QStringLiteral("30.00"));
    // Opening the edit keeps the stored cost of 99, quantity 2 and date, with no proposal made.
    run(1, 0, 5, 1, 0, 0, [&](Dialog& d) {
        EXPECT_EQ(d.MultiEdit5->vFloat(), 99);
        EXPECT_EQ(d.MultiEdit3->vFloat(), 2);
        EXPECT_EQ(d.MultiEdit4->vDate(), tdb::daysFromDate(QDate(2024, 1, 2), QTime(10, 0)));
    });
}

// --- Kinds and checks ---------------------------------------------------------------------------

TEST_F(CzesciRozchod, EachKindShowsItsTextsAndOnlyEventKindsPickThePart)
{
    struct Case {
        int kind;
        int idev;
        const char* title;
        const char* description;
        bool reason;
        bool pick;
        const char* log;
        int mould;
    };
    // reason is whether the reason panel shows. pick is whether the part box offers its picker
    // button. log is the prefix of the log line, and mould is the mould the row gets from the
    // event.
    const Case cases[] = {
        {0, 0, "Rozchód części ogólny",
         "Rozchód na wszelkie zdarzenia nie zwiazane z historią czy harmonogramem np likwidacja, odsprzedaż etc.",
         true, false, "R ogólny", 0},
        {1, 50, "Rozchód części dla historii",
         "dla zdarzenia:<ind=\"80\"><b>Awaria pompy</b><br>dla obiektu:<ind=\"80\"><b>Kubek &lt;duży&gt;</b>", false,
         true, "Awaria pompy Kubek <duży>", 7},
        {2, 60, "Rozchód części dla harmonogramu",
         "dla zlecenia:<ind=\"80\"><b>Przegląd</b><br>dla obiektu:<ind=\"80\"><b>Kubek &lt;duży&gt;</b>", false, true,
         "Przegląd Kubek <duży>", 7},
    };
    const double date = tdb::daysFromDate(QDate(2024, 3, 5), QTime(8, 15));
    for (const Case& c : cases) {
        // A general issue is passed no date and defaults to today. The event kinds take the given
        // date, 2024-03-05 08:15, as their own.
        run(0, c.kind, 0, 1, c.idev, c.kind == 0 ? 0 : date, [&](Dialog& d) {
            EXPECT_EQ(d.Label1->text(), QString::fromUtf8(c.title));
            EXPECT_EQ(d.HTMLabel1->HTMLText(), QString::fromUtf8(c.description));
            EXPECT_EQ(d.Panel_powod->isVisible(), c.reason) << c.kind;
            EXPECT_EQ(d.MultiEdit2->MeButton(), c.pick) << c.kind;
            EXPECT_EQ(d.MultiEdit2->vString(), QStringLiteral("Łożysko [L-1]"));
            EXPECT_EQ(d.MultiEdit4->vDate(),
                      c.kind == 0 ? tdb::daysFromDate(QDate::currentDate()) : date) << c.kind;
            typeQuantity(d, QStringLiteral("1"));
            d.XiButton1->click();
        });
    }
    // Each kind's row stores its typ, and for the event kinds the event's mould 7 and the event
    // id.
    EXPECT_EQ(value(QStringLiteral("select list(typ || ':' || id_m || ':' || id_ev, ' ') from "
                                   "(select typ, id_m, id_ev from czesci_r order by id)")),
              QStringLiteral("0:0:0 1:7:50 2:7:60"));
    const QStringList lines = logs().split(u'|');
    ASSERT_EQ(lines.size(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(lines[k], QStringLiteral("4:%1:%2 Łożysko [L-1] ilość:1").arg(user_, QString::fromUtf8(cases[k].log)));
}

TEST_F(CzesciRozchod, WrongInputIsListedInOneBoxAndNothingIsWritten)
{
    struct Case {
        int kind;
        int part;
        int idev;
        const char* quantity;
        QStringList lines;
    };
    // Each case has one or more faults: no part with a valid quantity, a zero quantity, both at
    // once, or event 999, which does not exist.
    const Case cases[] = {
        {1, 0, 50, "1", {QStringLiteral("Nie wybrano części")}},
        {0, 1, 0, "0", {QStringLiteral("Nie podano ilosci")}},
        {1, 0, 50, "0", {QStringLiteral("Nie wybrano części"), QStringLiteral("Nie podano ilosci")}},
        // An event that is gone.
        {2, 1, 999, "1", {QStringLiteral("Nie odnaleziono zdarzenia")}},
    };
    for (const Case& c : cases) {
        QStringList seen;
        run(0, c.kind, 0, c.part, c.idev, 0, [&](Dialog& d) {
            typeQuantity(d, QString::fromLatin1(c.quantity));
            // The box's window title is recorded first, then its texts. The test expects exactly
            // these two entries per case.
            answerNextModal([&seen](QWidget* w) {
                seen << w->windowTitle();
                recordTexts(&seen)(w);
            });
            d.XiButton1->click();
            // After a failed check the dialog stays open. The answer from run then cancels it.
            EXPECT_TRUE(d.isVisible());
        });
        ASSERT_EQ(seen.size(), 2) << c.quantity;
        EXPECT_EQ(seen[0], QStringLiteral("Niepoprawne dane"));
        for (const QString& line : c.lines)
            EXPECT_TRUE(seen[1].contains(line)) << seen[1].toStdString();
        const QStringList all = {QStringLiteral("Nie wybrano części"), QStringLiteral("Nie podano ilosci"),
                                 QStringLiteral("Nie odnaleziono zdarzenia")};
        // Each listed fault appears in the box, and no fault outside the case's list appears
        // there.
        for (const QString& line : all)
            EXPECT_EQ(seen[1].contains(line), c.lines.contains(line)) << line.toStdString();
    }
    // None of the cases wrote a row, changed the stock or logged anything.
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r")), QStringLiteral("0"));
    EXPECT_EQ(stock(1), QStringLiteral("10.00"));
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(CzesciRozchod, AStockBelowZeroIsSavedOnlyAfterAYes)
{
    QStringList seen;
    // Part 2 has a stock of 1, so issuing 2 would leave -1 l.
    const bool saved = run(0, 0, 0, 2, 0, 0, [&](Dialog& d) {
        typeQuantity(d, QStringLiteral("2"));
        answerNextModal(recordTexts(&seen, QStringLiteral("Nie")));
        // Answering Nie keeps the dialog open, and the database has not been touched, as the two
        // checks that follow show.
        d.XiButton1->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(stock(2), QStringLiteral("1.00"));
        EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r")), QStringLiteral("0"));
        // A second save answered with Tak writes the issue, and the stock becomes -1.00.
        answerNextModal(clickButton(QStringLiteral("Tak")));
        d.XiButton1->click();
    });
    EXPECT_TRUE(saved);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Stan części po rozchodzie będzie ujemny: <b>-1 l</b><br>Zapisać rozchód ?")))
        << seen[0].toStdString();
    EXPECT_EQ(stock(2), QStringLiteral("-1.00"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r")), QStringLiteral("1"));
    // The question formats the stock as given (-0.5) and escapes the unit, so <kg> becomes
    // &lt;kg&gt;.
    EXPECT_EQ(Dialog::NegativeStockQuestion(-0.5, QStringLiteral("<kg>")),
              QStringLiteral("Stan części po rozchodzie będzie ujemny: <b>-0.5 &lt;kg&gt;</b><br>Zapisać rozchód ?"));
}

TEST_F(CzesciRozchod, IssuingTenthsDownToZeroAsksNothingAndLeavesZero)
{
    struct Case {
        QStringList quantities;
        const char* question;   // asked at the last issue, answered "Tak"
        const char* stockAfter;
    };
    // Each case starts from a stock of 0.3. In binary doubles, 0.3 − 0.1 − 0.2 comes out as a tiny
    // negative rather than 0, so an exact zero with no question shows the sum is kept at the
    // decimal figure. Only 0.1 + 0.3 really goes below zero, to -0.1.
    const Case cases[] = {
        {{QStringLiteral("0.1"), QStringLiteral("0.2")}, nullptr, "0"},
        {{QStringLiteral("0.1"), QStringLiteral("0.1"), QStringLiteral("0.1")}, nullptr, "0"},
        {{QStringLiteral("0.1"), QStringLiteral("0.3")}, "-0.1 l", "-0.1"},
    };
    for (const Case& c : cases) {
        // The stock is reset before each case, because the cases share one database.
        box().runOnMain({QStringLiteral("update czesci set ile = 0.3 where id = 2")});
        QStringList seen;
        for (const QString& quantity : c.quantities)
            EXPECT_TRUE(run(0, 0, 0, 2, 0, 0, [&](Dialog& d) {
                typeQuantity(d, quantity);
                answerNextModal(recordTexts(&seen, QStringLiteral("Tak")));
                d.XiButton1->click();
                // When no question was asked, the unused Tak answer is discarded so that it cannot
                // answer a later modal.
                clearModalAnswers();   // when no question came
            }));
        if (c.question) {
            ASSERT_EQ(seen.size(), 1) << c.stockAfter;
            EXPECT_TRUE(seen[0].contains(QStringLiteral("ujemny: <b>") + QLatin1String(c.question))) << seen[0].toStdString();
        } else {
            EXPECT_TRUE(seen.isEmpty()) << seen.join(u'|').toStdString();
        }
        // Stored exactly at the figure, not a binary remainder beside it.
        EXPECT_EQ(value(QStringLiteral("select count(*) from czesci where id = 2 and ile = %1").arg(QLatin1String(c.stockAfter))),
                  QStringLiteral("1"))
            << value(QStringLiteral("select ile from czesci where id = 2")).toStdString();
    }
}

TEST_F(CzesciRozchod, AFailingInsertWritesAndLogsNothingAndTheDialogStaysOpen)
{
    // A trigger raises an exception before any insert into czesci_r, so every save of a new issue
    // fails in the database.
    box().runOnMain({
        QStringLiteral("create exception e_no_issue 'odmowa zapisu'"),
        QStringLiteral("create trigger czesci_r_refuse for czesci_r active before insert position 5 as "
                       "begin exception e_no_issue; end"),
    });
    QStringList seen;
    // rID is set to 77 to show that a failed save leaves it alone.
    TD_FO->RV.rID = 77;
    const bool saved = run(0, 0, 0, 1, 0, 0, [&](Dialog& d) {
        typeQuantity(d, QStringLiteral("2"));
        answerNextModal(recordTexts(&seen));
        d.XiButton1->click();
        EXPECT_TRUE(d.isVisible());
        // idd_out stays 0, so no new issue id was taken from the failed insert.
        EXPECT_EQ(d.idd_out, 0);
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(TD_FO->RV.rID, 77);
    ASSERT_EQ(seen.size(), 1);
    // The message combines the generic save failure with the database exception's own text.
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie udało się zapisać rekordu"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("odmowa zapisu"))) << seen[0].toStdString();
    EXPECT_EQ(stock(1), QStringLiteral("10.00"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r")), QStringLiteral("0"));
    EXPECT_TRUE(logs().isEmpty());
}

// The part cannot be read when the dialog opens (a column of its row that
// the engine fails to compute): the read's own error is told, and the box
// stays empty.
TEST_F(CzesciRozchod, APartThatCannotBeReadIsToldWithTheReadsError)
{
    // The computed column divides by zero on every read of a czesci row, so loading the part when
    // the dialog opens fails.
    box().runOnMain({QStringLiteral("alter table czesci add zly computed by (1 / (ile - ile))")});
    QStringList seen;
    // This answer is registered before run's, and it catches the error box that comes up before
    // the dialog shows.
    answerNextModal(recordTexts(&seen));
    const bool saved = run(0, 0, 0, 1, 0, 0, [&](Dialog& d) {
        // By the time the dialog shows, the error has already been recorded, and the part box is
        // empty with Tag 0.
        EXPECT_EQ(seen.size(), 1);
        EXPECT_TRUE(d.MultiEdit2->vString().isEmpty());
        EXPECT_EQ(d.MultiEdit2->Tag, 0);
    });
    // Nothing is typed, so the dialog is cancelled and nothing is saved.
    EXPECT_FALSE(saved);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("divide by zero"), Qt::CaseInsensitive)) << seen[0].toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r")), QStringLiteral("0"));
}

TEST_F(CzesciRozchod, AVanishedPartOrIssueGivesTheDeletedRowText)
{
    const QString deleted = QStringLiteral("Rekord został usunięty przez innego użytkownika");
    box().runOnMain({QStringLiteral("insert into czesci_r (id, typ, id_c, ile, cena, data) "
                                    "values (5, 0, 1, 2, 9, '2024-01-02 10:00')")});
    struct Case {
        int emode;
        bool checked;
        const char* vanishes;
    };
    // A new issue loses its part, with the box checked and unchecked, and an edit loses its issue
    // 5. Each time, the row vanishes after the dialog has loaded it.
    const Case cases[] = {
        {0, true, "delete from czesci where id = 1"},
        {0, false, "delete from czesci where id = 1"},
        {1, true, "delete from czesci_r where id = 5"},
    };
    for (const Case& c : cases) {
        // Part 1 and issue 5 are restored before each case, since the previous case deleted one of
        // them.
        box().runOnMain({QStringLiteral("update or insert into czesci (id, nazwa, symbol, ile, cena, jm) "
                                        "values (1, 'Łożysko', 'L-1', 10, 12.5, 'szt.') matching (id)"),
                         QStringLiteral("update or insert into czesci_r (id, typ, id_c, ile, cena, data) "
                                        "values (5, 0, 1, 2, 9, '2024-01-02 10:00') matching (id)")});
        QStringList seen;
        const bool saved = run(c.emode, 0, 5, 1, 0, 0, [&](Dialog& d) {
            typeQuantity(d, QStringLiteral("1"));
            d.CheckBox1->setChecked(c.checked);
            // The row is deleted while the dialog is open, just before the save.
            box().runOnMain({QString::fromLatin1(c.vanishes)});
            answerNextModal(recordTexts(&seen));
            d.XiButton1->click();
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_FALSE(saved);
        ASSERT_EQ(seen.size(), 1) << c.vanishes;
        EXPECT_TRUE(seen[0].contains(deleted)) << seen[0].toStdString();
        // No new issue was written in any case. Issue 5 is left out of the count because the first
        // two cases keep it.
        EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r where id <> 5")), QStringLiteral("0"));
    }
    EXPECT_TRUE(logs().isEmpty());

    // An issue gone before the edit opens: reported, and the dialog never shows.
    box().runOnMain({QStringLiteral("delete from czesci_r")});
    QStringList seen;
    answerNextModal(recordTexts(&seen));
    TD_FO->RV.rID = 3;
    // Editing an issue that no longer exists reports the deleted-row text and returns false
    // without showing the dialog, and rID is unchanged.
    EXPECT_FALSE(TD_FO->RCzesci(1, 0, 5, 1, 0, 0));
    EXPECT_EQ(TD_FO->RV.rID, 3);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(deleted));
}

// An edit writes only the fields changed in it: another workstation's change
// of another field stays, the same field changed there refuses the save and
// the dialog keeps what was typed.
TEST_F(CzesciRozchod, AnEditKeepsAnotherWorkstationsFieldAndRefusesTheSameOne)
{
    struct Case {
        const char* name;
        const char* meanwhile;
        bool refused;
        const char* after;   // ile|rpodmiot
    };
    // In the first case, the other side changes the reason and this side the quantity, so the
    // merged row has both. In the second, both sides change the quantity: the save is refused and
    // the other side's 7 stays.
    const Case cases[] = {
        {"the reason there, the quantity here", "update czesci_r set rpodmiot = 'Sprzedaż' where id = 5", false,
         "3.00|Sprzedaż"},
        {"the quantity on both sides", "update czesci_r set ile = 7 where id = 5", true, "7.00|Złom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Issue 5 is restored to quantity 2 and reason Złom before each case.
        box().runOnMain({QStringLiteral("update or insert into czesci_r (id, typ, id_c, ile, cena, data, rpodmiot) "
                                        "values (5, 0, 1, 2, 9, '2024-01-02 10:00', 'Złom') matching (id)")});
        QStringList seen;
        double typed = 0;
        const bool saved = run(1, 0, 5, 1, 0, 0, [&](Dialog& d) {
            typeQuantity(d, QStringLiteral("3"));
            box().runOnMain({QString::fromUtf8(c.meanwhile)});
            if (c.refused)
                answerNextModal(recordTexts(&seen));
            d.XiButton1->click();
            EXPECT_EQ(d.isVisible(), c.refused);
            // The typed quantity is read after the click. When the save is refused, the box still
            // holds 3.
            typed = d.MultiEdit3->vFloat();
        });
        EXPECT_EQ(saved, !c.refused);
        ASSERT_EQ(seen.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_TRUE(seen[0].contains(QStringLiteral("Rekord został zmieniony przez innego użytkownika")))
                << seen[0].toStdString();
            // The refusal names the conflicting field by its label, Pobrana ilość.
            EXPECT_TRUE(seen[0].contains(QStringLiteral("Pobrana ilość"))) << seen[0].toStdString();
            EXPECT_EQ(typed, 3.0);
        }
        EXPECT_EQ(value(QStringLiteral("select cast(ile as numeric(9,2)) || '|' || rpodmiot from czesci_r where id = 5")),
                  QString::fromUtf8(c.after));
        // An edit leaves the part's stock alone whether or not it is saved.
        EXPECT_EQ(stock(1), QStringLiteral("10.00"));
    }
}

TEST_F(CzesciRozchod, CancelLeavesRVAndTheDatabase)
{
    // rID is set to 41 to show that cancelling leaves it unchanged.
    TD_FO->RV.rID = 41;
    EXPECT_FALSE(run(0, 0, 0, 1, 0, 0, [](Dialog& d) {
        typeQuantity(d, QStringLiteral("2"));
        d.XiButton2->click();
    }));
    EXPECT_EQ(TD_FO->RV.rID, 41);
    EXPECT_EQ(stock(1), QStringLiteral("10.00"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r")), QStringLiteral("0"));
}

// --- Two workstations -------------------------------------------------------------------------------

tdb::ConnectParams serverParams(const QString& database)
{
    tdb::ConnectParams p;
    p.database = database;
    p.user = FreshDatabases::serverUser();
    p.password = FreshDatabases::serverPassword();
    return p;
}

void exec(tdb::Query& q, const QString& sql)
{
    // Each statement is closed after it runs, so the same query can be reused for the next
    // statement in the same transaction.
    q.setSql(sql);
    q.exec();
    q.close();
}

class CzesciRozchodServer : public CzesciRozchod {
protected:
    void SetUp() override
    {
        CzesciRozchod::SetUp();
        // These tests need the loopback server. Without its prefix they are skipped after the base
        // SetUp has run.
        if (FreshDatabases::serverPrefix().isEmpty())
            GTEST_SKIP() << "no test server (run scripts/test.sh)";
        // The main database is copied to the server, and mine_ (this workstation) and other_ (the
        // other workstation) are two attachments to that copy.
        name_ = fresh_.copyMainToServer(QStringLiteral("issues.fdb"));
        ASSERT_FALSE(name_.isEmpty());
        mine_.connect(serverParams(name_));
        other_.connect(serverParams(name_));
        tdb::Query q(other_);
        // The parts are inserted through other_ and committed, so both attachments see them.
        q.transaction().start();
        exec(q, QStringLiteral("insert into czesci (id, nazwa, symbol, ile, cena, jm) "
                               "values (1, 'Łożysko', 'L-1', 10, 12.5, 'szt.')"));
        exec(q, QStringLiteral("insert into czesci (id, nazwa, symbol, ile, cena, jm) values (2, 'Olej', 'O-2', 1, 4, 'l')"));
        q.transaction().commit();
        // The lock time-out is shortened to 1 so the held-lock case ends quickly. TearDown
        // restores the saved value.
        timeout_ = tdb::defaultLockTimeout();
        tdb::setDefaultLockTimeout(1);
    }
    void TearDown() override
    {
        tdb::setDefaultLockTimeout(timeout_);
        CzesciRozchod::TearDown();
    }

    // From the other workstation: no issues, part 2 (oil) with stock 1.
    void oneLitreOfOilNoIssues()
    {
        tdb::Query reset(other_);
        reset.transaction().start();
        exec(reset, QStringLiteral("delete from czesci_r"));
        exec(reset, QStringLiteral("update czesci set ile = 1 where id = 2"));
        reset.transaction().commit();
    }

    // The dialog on this workstation's attachment, new issue of part.
    void runHere(int part, const std::function<void(Dialog&)>& answer)
    {
        // The dialog is built on mine_ rather than through RCzesci. The preset ids put the part in
        // the third slot, with everything else 0.
        Dialog d(nullptr, mine_);
        TFoPreset p;
        // Only the part is set, so this is a new general issue.
        p.ids = {0, 0, part, 0};
        d.FO_Preset(p);
        answerNextModal([&](QWidget*) {
            answer(d);
            if (d.isVisible())
                d.XiButton2->click();
        });
        d.exec();
    }

    FreshDatabases fresh_;
    QString name_;
    tdb::Database mine_;
    tdb::Database other_;
    int timeout_ = tdb::kDefaultLockTimeout;
};

TEST_F(CzesciRozchodServer, AStockChangedByAnotherWorkstationAfterLoadingIsKept)
{
    runHere(1, [&](Dialog& d) {
        tdb::Query q(other_);
        q.transaction().start();
        exec(q, QStringLiteral("update czesci set ile = 12 where id = 1"));
        q.transaction().commit();
        typeQuantity(d, QStringLiteral("2.5"));
        d.XiButton1->click();
        // The test expects Tag 10 after a save.
        EXPECT_EQ(d.Tag, 10);
    });
    // The stock is 12 − 2.5 = 9.50, not 10 − 2.5. The save subtracts from the stock current at
    // saving, not the one loaded when the dialog opened.
    EXPECT_EQ(stock(1, &other_), QStringLiteral("9.50"));
}

TEST_F(CzesciRozchodServer, TheLastPieceIssuedTwiceAsksTheSecondAfterTheFirstCommits)
{
    struct Case {
        const char* answer;
        const char* stockAfter;
        const char* rows;
    };
    // Nie leaves the stock at 0.00 with only the other workstation's row. Tak saves a second
    // litre, giving -1.00 and two rows.
    const Case cases[] = {{"Nie", "0.00", "1"}, {"Tak", "-1.00", "2"}};
    // The save must outwait the other workstation however slow the machine;
    // the time-out case below keeps the fixture's short one.
    tdb::setDefaultLockTimeout(60);
    for (const Case& c : cases) {
        oneLitreOfOilNoIssues();
        // The other workstation issues the piece and holds its transaction
        // until this one's save waits for the row; then it commits.
        tdb::Query first(other_);
        first.transaction().start();
        // The other workstation's uncommitted update takes the row lock on part 2.
        exec(first, QStringLiteral("update czesci set ile = ile - 1 where id = 2"));
        exec(first, QStringLiteral("insert into czesci_r (typ, id_c, ile) values (0, 2, 1)"));
        std::atomic<bool> committed{false};
        // The committer polls the monitoring tables until some other attachment has an active
        // statement containing RETURNING ile, which is this workstation's save waiting on the
        // lock. Only then does it commit, so the save is known to be waiting first.
        std::thread committer([&] {
            tdb::Database watch;
            watch.connect(serverParams(name_));
            tdb::Query mon(watch);
            for (;;) {
                // A new read-committed transaction is started for each poll, because the
                // monitoring tables show one snapshot per transaction.
                mon.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
                mon.setSql(QStringLiteral("select count(*) from mon$statements where mon$state = 1 and "
                                          "mon$attachment_id <> current_connection and "
                                          "mon$sql_text containing 'RETURNING ile'"));
                mon.exec();
                const bool waiting = mon.field(0).asInt() > 0;
                mon.close();
                mon.transaction().commit();
                if (waiting)
                    break;
                std::this_thread::yield();
            }
            watch.disconnect();
            first.transaction().commit();
            committed = true;
        });
        QStringList seen;
        runHere(2, [&](Dialog& d) {
            typeQuantity(d, QStringLiteral("1"));
            answerNextModal(recordTexts(&seen, QString::fromLatin1(c.answer)));
            d.XiButton1->click();
            // Once the lock is released, the save sees a stock of 0 and asks about -1 l. Nie keeps
            // the dialog open, and Tak closes it.
            EXPECT_EQ(d.isVisible(), QLatin1String(c.answer) == QLatin1String("Nie"));
        });
        committer.join();
        EXPECT_TRUE(committed);
        ASSERT_EQ(seen.size(), 1) << c.answer;
        EXPECT_TRUE(seen[0].contains(QStringLiteral("Stan części po rozchodzie będzie ujemny: <b>-1 l</b>")))
            << seen[0].toStdString();
        EXPECT_EQ(stock(2, &other_), QLatin1String(c.stockAfter)) << c.answer;
        EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r"), &other_), QLatin1String(c.rows)) << c.answer;
    }
}

// The issue and its log line commit together: another workstation sees
// neither before the commit and both after it; a log line the database
// refuses costs the issue nothing and tells the user nothing.
TEST_F(CzesciRozchodServer, TheLogLineCommitsWithTheIssue)
{
    // Counts are read through other_, so they show only what this workstation has committed.
    const auto count = [this](const char* table) {
        return value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)), &other_);
    };
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "log refused" : "log written");
        // In the second round, a trigger refuses every insert into log1.
        if (refused) {
            tdb::Query q(other_);
            q.transaction().start();
            exec(q, QStringLiteral("create exception e_no_log 'odmowa logu'"));
            q.transaction().commit();
            q.transaction().start();
            exec(q, QStringLiteral("create trigger log1_refuse for log1 active before insert position 5 as "
                                   "begin exception e_no_log; end"));
            q.transaction().commit();
        }
        QStringList before;
        QStringList seen;
        runHere(1, [&](Dialog& d) {
            // The hook counts rows just before this workstation commits. They must still show only
            // the earlier round's issue and log line.
            d.OnBeforeCommit = [&] { before << count("czesci_r") << count("log1"); };
            typeQuantity(d, QStringLiteral("1"));
            answerNextModal(recordTexts(&seen));
            d.XiButton1->click();
            EXPECT_EQ(d.Tag, 10);
        });
        clearModalAnswers();
        EXPECT_TRUE(seen.isEmpty()) << seen.join(u'|').toStdString();
        // The second round adds a second issue, but its log line is refused. The log count stays
        // at 1 and the stock goes from 9 to 8.
        const int issues = refused ? 2 : 1;
        // Before the commit: only what the earlier round committed.
        EXPECT_EQ(before, (QStringList{QString::number(issues - 1), refused ? QStringLiteral("1") : QStringLiteral("0")}));
        EXPECT_EQ(count("czesci_r"), QString::number(issues));
        EXPECT_EQ(count("log1"), QStringLiteral("1"));
        EXPECT_EQ(stock(1, &other_), refused ? QStringLiteral("8.00") : QStringLiteral("9.00"));
    }
    // Only the first round's log line exists, with te 4.
    EXPECT_EQ(value(QStringLiteral("select te || ':' || ev from log1"), &other_),
              QStringLiteral("4:R ogólny Łożysko [L-1] ilość:1"));
}

// "Tak" accepts the stock shown: when another workstation's issue took it
// lower before the answer, the lower stock is asked about again.
TEST_F(CzesciRozchodServer, AStockLoweredBetweenTheQuestionAndTheAnswerIsAskedAgain)
{
    struct Case {
        const char* second;
        const char* stockAfter;
        const char* rows;
    };
    // The first question is about 1 − 2 = -1 l. After the other workstation's issue of 2, the
    // stock is -1, so Tak is asked about -3 l. A second Tak saves, giving -3.00 and two rows. Nie
    // leaves only the other's issue, at -1.00 with one row.
    const Case cases[] = {{"Tak", "-3.00", "2"}, {"Nie", "-1.00", "1"}};
    for (const Case& c : cases) {
        oneLitreOfOilNoIssues();
        QStringList seen;
        runHere(2, [&](Dialog& d) {
            typeQuantity(d, QStringLiteral("2"));
            answerNextModal([&](QWidget* w) {
                // While the user reads the question, another workstation issues 2.
                tdb::Query q(other_);
                q.transaction().start();
                exec(q, QStringLiteral("update czesci set ile = ile - 2 where id = 2"));
                exec(q, QStringLiteral("insert into czesci_r (typ, id_c, ile) values (0, 2, 2)"));
                q.transaction().commit();
                // The answer to the repeated question is registered before the first question is
                // answered, so it is queued when the repeat opens.
                answerNextModal(recordTexts(&seen, QString::fromLatin1(c.second)));
                recordTexts(&seen, QStringLiteral("Tak"))(w);
            });
            d.XiButton1->click();
        });
        clearModalAnswers();
        ASSERT_EQ(seen.size(), 2) << c.second;
        EXPECT_TRUE(seen[0].contains(QStringLiteral("ujemny: <b>-1 l</b>"))) << seen[0].toStdString();
        EXPECT_TRUE(seen[1].contains(QStringLiteral("ujemny: <b>-3 l</b>"))) << seen[1].toStdString();
        EXPECT_EQ(stock(2, &other_), QLatin1String(c.stockAfter)) << c.second;
        EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r"), &other_), QLatin1String(c.rows)) << c.second;
    }
}

TEST_F(CzesciRozchodServer, ALockHeldPastTheTimeOutGivesTheLockTextAndWritesNothing)
{
    tdb::Query hold(other_);
    hold.transaction().start();
    // The other workstation holds an uncommitted change to part 1, keeping the row locked for the
    // whole dialog.
    exec(hold, QStringLiteral("update czesci set ile = 3 where id = 1"));
    QStringList seen;
    runHere(1, [&](Dialog& d) {
        // The label shows the committed stock of 10, not the uncommitted 3.
        EXPECT_EQ(d.Label6->text(), QStringLiteral("Aktualna ilość: 10 szt.  Aktualna cena: 12.50"));
        typeQuantity(d, QStringLiteral("1"));
        answerNextModal(recordTexts(&seen));
        // The save waits on the lock for the time-out of 1, then reports the lock conflict text
        // and keeps the dialog open with no id.
        d.XiButton1->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.idd_out, 0);
    });
    // The held change is rolled back, so part 1's stock is still 10 when the checks that follow
    // read it.
    hold.transaction().rollback();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(tdb::Error::lockConflictMessage())) << seen[0].toStdString();
    EXPECT_EQ(stock(1, &other_), QStringLiteral("10.00"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r"), &other_), QStringLiteral("0"));
    EXPECT_TRUE(logs().isEmpty());
}

} // namespace
