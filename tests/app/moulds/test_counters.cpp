// The cycle-counter windows on fresh embedded databases with the program's
// data module, opened through the navigation object offscreen: the setting
// window with its dialog, filters and one-transaction write, and the change
// history with its range and mould filters, also opened from a mould's card.
#include "app/moulds/counter_hist.h"
#include "app/moulds/counter_set.h"
#include "app/moulds/counter_set_edit.h"
#include "app/moulds/formy.h"
#include "app/moulds/moulds.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/moulds_fixture.h"
#include "support/own_server.h"
#include "support/plant_rows.h"
#include "support/program_sandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

// The message expected when the typed reading is below the stored counter.
const QString kLower = QStringLiteral("Wprowadzona wartość jest mniejsza od aktualnego stanu licznika");

// What the counter dialog is answered with.
enum class Close { Ok, Cancel, Frame };
struct DialogAnswer {
    // A reading of -1 leaves the value the dialog opened with.
    int reading = -1;      // -1 keeps the shown reading
    // A non-zero increment is put in SpinEdit2 and added with "< +". For example, from 120000 with
    // 5000 the reading becomes 125000.
    int increment = 0;     // "< +" pressed with it when not 0
    QString comment;
    Close close = Close::Ok;
};

// Six moulds. Moulds 1, 3, 4, 5 and 6 have fp 1 and mould 2 has fp 0. Mould 4 has countmode 1 and
// mould 5 has countmode 2. Mould 6's code K-16 also contains "k-1".
class Counters : public MouldsTest {
protected:
    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, kod2, fp, counter, countmode) "
                           "values (1, 'Kubek', 'K-1', 'S-A', 1, 120000, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, kod2, fp, counter, countmode) "
                           "values (2, 'Kubek duży', 'K-2', 'S-B', 0, 50, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, kod2, fp, counter, countmode) "
                           "values (3, 'Pokrywa', 'P-3', 'S-A', 1, 7, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, kod2, fp, counter, countmode) "
                           "values (4, 'Kubek Zorvan', 'K-4', 'S-A', 1, 9, 1)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, kod2, fp, counter, countmode) "
                           "values (5, 'Kubek wyłączony', 'K-5', 'S-A', 1, 9, 2)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, kod2, fp, counter, countmode) "
                           "values (6, 'Kubek stary', 'K-16', 'S-A', 1, 3, 0)"),
        }};
    }

    // Opens window 5 through the navigation object; work runs in its loop.
    static void openSet(const std::function<void(TCOUNTER_SET&)>& work)
    {
        bool ran = false;
        // Queued before the opening; the answer fails the test and closes any other window.
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* s = dynamic_cast<TCOUNTER_SET*>(w);
            if (!s) {
                ADD_FAILURE() << "not the counter window: " << w->metaObject()->className();
                w->close();
                return;
            }
            ran = true;
            work(*s);
            s->close();
        }));
        // Opens the counter-setting window through the navigation object; the queued answer
        // catches it.
        TD_FO->UstawianieLicznikow();
        EXPECT_TRUE(ran);
    }

    // fetchAll() first so every row is counted. Sorting makes the result independent of the grid's
    // order.
    static QList<int> ids(tdb::DataSet& ds)
    {
        QList<int> out;
        ds.fetchAll();
        for (int r = 0; r < ds.rowCount(); ++r)
            out << ds.field(r, QStringLiteral("id")).asInt();
        std::sort(out.begin(), out.end());
        return out;
    }

    // Answers the counter dialog; the reading it showed goes to *shown.
    static ModalAnswer answerDialog(const DialogAnswer& a, int* shown = nullptr, QStringList* texts = nullptr)
    {
        return [a, shown, texts](QWidget* w) {
            auto* d = qobject_cast<TCOUNTERS_SET_EDIT*>(w);
            if (!d) {
                ADD_FAILURE() << "not the counter dialog: " << w->metaObject()->className();
                w->close();
                return;
            }
            if (shown)
                *shown = d->SpinEdit1->value();
            if (texts)
                *texts = {d->windowTitle(), d->Panel2->text(), d->Label1->text(), d->Label2->text(),
                          d->XiButton3->text()};
            if (a.reading >= 0)
                d->SpinEdit1->setValue(a.reading);
            if (a.increment != 0) {
                d->SpinEdit2->setValue(a.increment);
                d->XiButton3->click();
            }
            // The comment is always set, even when empty.
            d->Edit1->setText(a.comment);
            switch (a.close) {
            case Close::Ok: d->XiButton1->click(); break;
            case Close::Cancel: d->XiButton2->click(); break;
            case Close::Frame: d->reject(); break;
            }
        };
    }
};

// --- Setting a counter ----------------------------------------------------------------------------------

struct SetCase {
    const char* name;
    DialogAnswer answer;
    // Mould 1's counter as stored afterwards.
    int counter;           // mould 1's counter afterwards
    bool history;          // a history row was written
    QString message;       // shown instead of a write
};

TEST_F(Counters, TheDialogsAnswerDecidesWhatIsWritten)
{
    // User 1 holding right 5, which the window needs before it opens the dialog.
    loginUser(1, {5});
    // Zero, an equal reading, Anuluj and the frame close all write nothing and say nothing. A
    // lower reading writes nothing and shows kLower. A higher reading or "< +" writes the counter
    // and one history row, with the comment stored as typed, markup included.
    const SetCase cases[] = {
        {"zero", {0, 0, QStringLiteral("x"), Close::Ok}, 120000, false, {}},
        {"the same reading", {120000, 0, QStringLiteral("x"), Close::Ok}, 120000, false, {}},
        {"lower", {119999, 0, QStringLiteral("x"), Close::Ok}, 120000, false, kLower},
        {"Anuluj", {130000, 0, QStringLiteral("x"), Close::Cancel}, 120000, false, {}},
        {"frame", {130000, 0, QStringLiteral("x"), Close::Frame}, 120000, false, {}},
        {"higher", {130000, 0, QStringLiteral("wymiana <gniazda>"), Close::Ok}, 130000, true, {}},
        {"< +", {-1, 5000, QStringLiteral("przegląd"), Close::Ok}, 125000, true, {}},
    };
    for (const SetCase& c : cases) {
        // Each case starts again from counter 120000, no time stamp, no history and no messages.
        sql(QStringLiteral("update formy set counter = 120000, counttch = null where id = 1"));
        sql(QStringLiteral("delete from formy_liczniki"));
        msgs.texts.clear();
        int shown = -1;
        QStringList texts;
        openSet([&](TCOUNTER_SET& s) {
            // Puts dataset 1 on mould 1 so the click acts on it.
            ASSERT_TRUE(s.DSA->LocateId(1, 1));
            answerNextModal(answerDialog(c.answer, &shown, &texts));
            // The message answer is queued only for the case that shows a message.
            if (!c.message.isEmpty())
                answerNextModal(msgs.record());
            s.XiButton1Click();
            // The list is read again and stands on the mould.
            EXPECT_EQ(s.DSA->ID(1), 1) << c.name;
            EXPECT_EQ(s.DSA->FBNI(1, QStringLiteral("counter")), c.counter) << c.name;
        });
        // The dialog opens on the stored 120000 in every case, including those that write nothing.
        EXPECT_EQ(shown, 120000) << c.name;
        EXPECT_EQ(texts, (QStringList{QStringLiteral("aktualizacja stanu licznika cykli"),
                                      QStringLiteral(" Nowy stan licznika cykli"), QStringLiteral("Licznik"),
                                      QStringLiteral("Komentarz"), QStringLiteral("< +")}))
            << c.name;
        // The message is compared after conversion by richtext::toQt.
        EXPECT_EQ(msgs.texts, c.message.isEmpty() ? QStringList() : QStringList{richtext::toQt(c.message)}) << c.name;
        EXPECT_EQ(count(QStringLiteral("select counter from formy where id = 1")), c.counter) << c.name;
        // The single history row: mould, new reading, old reading, comment, id_p and lm.
        const QStringList h = row(QStringLiteral("select id_f, stan, ostan, opis, id_p, lm from formy_liczniki"));
        if (c.history) {
            EXPECT_EQ(h, (QStringList{QStringLiteral("1"), QString::number(c.counter), QStringLiteral("120000"),
                                      c.answer.comment, QStringLiteral("77"), QStringLiteral("0")}))
                << c.name;
            const QStringList stamp = row(QStringLiteral("select cast(counttch as date) from formy where id = 1"));
            // A write stamps counttch with today's date.
            EXPECT_EQ(stamp.value(0), QDate::currentDate().toString(Qt::ISODate)) << c.name;
        } else {
            EXPECT_TRUE(h.isEmpty()) << c.name;
            // Without a write, counttch stays NULL, which row() gives as the text "NULL".
            EXPECT_EQ(row(QStringLiteral("select counttch from formy where id = 1")).value(0), QStringLiteral("NULL"))
                << c.name;
        }
    }
}

// The dialog alone, without a database row. 2147480000 + 5000 would pass the int maximum, so "< +"
// stops at 2147483647. A 250-character comment is cut to 200 characters.
TEST_F(Counters, TheReadingAndTheCommentStopAtWhatTheirColumnsHold)
{
    TCOUNTERS_SET_EDIT d(nullptr);
    d.SpinEdit1->setValue(2147480000);
    d.SpinEdit2->setValue(5000);
    d.XiButton3->click();
    EXPECT_EQ(d.SpinEdit1->value(), 2147483647);
    d.Edit1->setText(QString(250, u'x'));
    EXPECT_EQ(d.Edit1->text().size(), 200);
}

TEST_F(Counters, ACounterChangedMeanwhileOrARefusedHistoryRowWritesNothingAndSaysSo)
{
    loginUser(1, {5});
    struct Case {
        const char* name;
        // Statements that stand for another user, run after the window listed the moulds and
        // before the click.
        QStringList before;   // run after the window listed the moulds
        QString message;      // its start
        int counter;          // stored afterwards
        bool listed;          // still in the list read again
    };
    // A changed counter, a switch to countmode 1, a deleted row and a trigger that refuses the
    // history insert all write neither the counter nor the history. The refused case shows that
    // the counter and the history row are written together or not at all.
    const Case cases[] = {
        {"changed by another user",
         {QStringLiteral("update formy set counter = 125000 where id = 1")},
         QStringLiteral("Stan licznika został w międzyczasie zmieniony. Lista zostanie odświeżona."), 125000, true},
        {"switched to Zorvan", {QStringLiteral("update formy set countmode = 1 where id = 1")},
         QStringLiteral("Stan licznika został w międzyczasie zmieniony. Lista zostanie odświeżona."), 120000, false},
        {"deleted by another user", {QStringLiteral("delete from formy where id = 1")},
         QStringLiteral("Stan licznika został w międzyczasie zmieniony. Lista zostanie odświeżona."), -1, false},
        {"history refused",
         {QStringLiteral("create exception E_HIST_REFUSED 'odmowa historii'"),
          QStringLiteral("create trigger T_HIST_REFUSED for formy_liczniki before insert as begin "
                         "exception E_HIST_REFUSED; end")},
         QStringLiteral("Nie udało się zapisać stanu licznika"), 120000, true},
    };
    for (const Case& c : cases) {
        msgs.texts.clear();
        openSet([&](TCOUNTER_SET& s) {
            ASSERT_TRUE(s.DSA->LocateId(1, 1));
            // Runs the other user's change after the list was read, so the window still holds
            // 120000.
            for (const QString& st : c.before)
                sql(st);
            answerNextModal(answerDialog({130000, 0, QStringLiteral("x"), Close::Ok}));
            answerNextModal(msgs.record());
            s.XiButton1Click();
            // The list is read again: it shows what is stored.
            const bool listed = s.DSA->LocateId(1, 1);
            EXPECT_EQ(listed, c.listed) << c.name;
            if (listed) {
                EXPECT_EQ(s.DSA->FBNI(1, QStringLiteral("counter")), c.counter) << c.name;
            }
        });
        ASSERT_EQ(msgs.texts.size(), 1) << c.name;
        EXPECT_TRUE(msgs.texts[0].startsWith(c.message)) << c.name << " " << msgs.texts[0].toStdString();
        // The refusal message carries the database exception's text.
        if (QLatin1String(c.name) == QLatin1String("history refused")) {
            EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("odmowa historii"))) << msgs.texts[0].toStdString();
        }
        // For the deleted mould the expected value is -1, which is what count() gives here when
        // the row no longer exists.
        EXPECT_EQ(count(QStringLiteral("select counter from formy where id = 1")), c.counter) << c.name;
        EXPECT_EQ(count(QStringLiteral("select count(*) from formy_liczniki")), 0) << c.name;
        // The default "NULL" covers the deleted mould, where no row is returned.
        EXPECT_EQ(row(QStringLiteral("select counttch from formy where id = 1")).value(0, QStringLiteral("NULL")),
                  QStringLiteral("NULL"))
            << c.name;
        // Restores mould 1 for the next case, recreating it after the delete.
        sql(QStringLiteral("update or insert into formy (id, nazwa, kod1, kod2, fp, counter, countmode) "
                           "values (1, 'Kubek', 'K-1', 'S-A', 1, 120000, 0) matching (id)"));
    }
}

// A counter never filled (NULL) is listed as 0: a reading is stored against
// it, and a reading stored meanwhile by another user is still a conflict.
TEST_F(Counters, AMouldWithoutACounterGetsItsFirstReading)
{
    loginUser(1, {5});
    // The NULL-counter mould is listed as 0, so the dialog shows 0 in both cases.
    struct Case {
        const char* name;
        QString meanwhile;   // run after the window listed the moulds
        int counter;         // stored afterwards
        int history;         // history rows written
        bool conflict;
    };
    // With nothing stored meanwhile, 500 is written with old value 0 and one history row. A
    // reading of 10 stored meanwhile makes the 500 a conflict: 10 stays and no history row is
    // written.
    const Case cases[] = {
        {"first reading", QString(), 500, 1, false},
        {"read meanwhile", QStringLiteral("update formy set counter = 10 where id = 7"), 10, 0, true},
    };
    for (const Case& c : cases) {
        // Mould 7 is recreated with NULL columns for each case, and its history is cleared.
        sql(QStringLiteral("delete from formy where id = 7"));
        sql(plantrows::mouldWithNulls(7, QStringLiteral("Kubek importowany"), QStringLiteral("K-7")));
        sql(QStringLiteral("delete from formy_liczniki"));
        msgs.texts.clear();
        int shown = -1;
        openSet([&](TCOUNTER_SET& s) {
            ASSERT_TRUE(s.DSA->LocateId(1, 7)) << c.name;
            if (!c.meanwhile.isEmpty())
                sql(c.meanwhile);
            answerNextModal(answerDialog({500, 0, QStringLiteral("pierwszy odczyt"), Close::Ok}, &shown));
            if (c.conflict)
                answerNextModal(msgs.record());
            s.XiButton1Click();
        });
        EXPECT_EQ(shown, 0) << c.name;
        EXPECT_EQ(msgs.texts.size(), c.conflict ? 1 : 0) << c.name;
        if (c.conflict && !msgs.texts.isEmpty()) {
            EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Stan licznika został w międzyczasie zmieniony")))
                << msgs.texts[0].toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("select counter from formy where id = 7")), c.counter) << c.name;
        EXPECT_EQ(count(QStringLiteral("select count(*) from formy_liczniki")), c.history) << c.name;
        if (c.history) {
            EXPECT_EQ(row(QStringLiteral("select id_f, stan, ostan, opis from formy_liczniki")),
                      (QStringList{QStringLiteral("7"), QStringLiteral("500"), QStringLiteral("0"),
                                   QStringLiteral("pierwszy odczyt")}))
                << c.name;
        }
    }
}

TEST_F(Counters, WithoutRightFiveChangeRefusesBeforeTheDialog)
{
    // The user has no rights, so the click shows the refusal and no dialog answer is queued.
    loginUser(1, {});
    openSet([&](TCOUNTER_SET& s) {
        ASSERT_TRUE(s.DSA->LocateId(1, 1));
        answerNextModal(msgs.record());
        s.XiButton1Click();
    });
    EXPECT_EQ(msgs.texts, QStringList{richtext::toQt(QStringLiteral("Nie masz uprawnień !!! "))});
    EXPECT_EQ(count(QStringLiteral("select counter from formy where id = 1")), 120000);
    EXPECT_EQ(count(QStringLiteral("select count(*) from formy_liczniki")), 0);
}

// Posted after a close of w: a loop still running for the hidden window, no
// other modal window above it, would wait for ever; it fails the test and
// is ended here by a show and a close.
void failALoopThatOutlivesTheClose(QWidget* w, int openerLevel)
{
    QPointer<QWidget> p(w);
    // The timer's context is w, so a pending check is dropped once w is destroyed.
    QTimer::singleShot(0, w, [p, openerLevel] {
        if (!p)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        // A loop level above openerLevel means some nested loop opened after the opener is still
        // running.
        if (QThread::currentThread()->loopLevel() > openerLevel && !p->isVisible() && (!modal || modal == p)) {
            ADD_FAILURE() << "the closed window is still in its modal loop";
            p->show();
            p->close();
            return;
        }
        // Nothing is wrong yet, so the check is posted again for the next turn.
        failALoopThatOutlivesTheClose(p, openerLevel);
    });
}

// The window closed while it still shows, before its own loop runs: at its
// first turn (its first activation runs pending events), or from the
// message of a first read that met the stopped server. The opening returns
// at once; after the server is back the window opens and lists again.
TEST_F(Counters, AWindowClosedWhileItShowsEndsItsOpening)
{
    // The loop level of the opener, which every check compares against.
    const int level = QThread::currentThread()->loopLevel();
    // The window is closed by the first answer, as soon as it shows.
    answerNextModal([level](QWidget* w) {
        w->close();
        failALoopThatOutlivesTheClose(w, level);
    });
    TD_FO->UstawianieLicznikow();
    // After an opening that ended at once, window 5 has no live instance left.
    EXPECT_EQ(LorkanPlus->WF->L[5].licznik_instancji, 0);

    if (!OwnServer::available())
        GTEST_SKIP() << "no test server script (run scripts/test.sh)";
    OwnServer server;
    ASSERT_TRUE(server.startWithMainDatabase());
    tdb::Database& db = *LorkanPlus->CFG->DB.BaseDataBase;
    // The main database is pointed at the test server, with auto-reconnect on, so it can recover
    // after the server is stopped and started again.
    tdb::ConnectParams p = db.params();
    p.database = server.databaseName();
    p.user = QStringLiteral("SYSDBA");
    p.password = server.password();
    db.disconnect();
    db.connect(p);
    db.setAutoReconnect(true);
    sql(QStringLiteral("insert into formy (id, nazwa, kod1, counter, countmode) values (1, 'Kubek', 'K-1', 5, 0)"));
    // With the server stopped, the window's first read fails and shows the connection-lost
    // message.
    server.stop();

    QPointer<QWidget> window;
    // The first answer only remembers the window. The second records the message, then closes the
    // window from inside the message's handling.
    answerNextModal([&](QWidget* w) { window = w; });
    answerNextModal([&](QWidget* message) {
        msgs.record()(message);
        if (window) {
            window->close();
            failALoopThatOutlivesTheClose(window, level);
        }
    });
    TD_FO->UstawianieLicznikow();
    EXPECT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts.value(0).contains(richtext::toQt(TLN_Dialog::kConnectionLost)))
        << msgs.texts.value(0).toStdString();

    // With the server back, a new opening lists mould 1, the only mould stored on it.
    ASSERT_TRUE(server.start());
    openSet([](TCOUNTER_SET& s) { EXPECT_EQ(ids(*s.DSA->A[1].DS), QList<int>{1}); });
    // Auto-reconnect is switched off and the connection dropped, leaving the main database as the
    // test found it.
    db.setAutoReconnect(false);
    db.disconnect();
}

struct FilterCase {
    const char* name;
    const char* nazwa;
    const char* kod1;
    const char* kod2;
    bool production;
    QList<int> listed;
};

TEST_F(Counters, BoxesAndTheProductionBoxNarrowTheHandCountedMoulds)
{
    // The boxes match case-insensitively on parts of the text: "k-1" finds K-1 and K-16. The
    // production box keeps fp 1 moulds, so mould 2 drops out. Moulds 4 and 5 never appear.
    const FilterCase cases[] = {
        {"none", "", "", "", false, {1, 2, 3, 6}},
        {"name", "kubek", "", "", false, {1, 2, 6}},
        {"code", "", "k-1", "", false, {1, 6}},
        {"symbol", "", "", "s-b", false, {2}},
        {"all three", "kub", "k-1", "s-a", false, {1, 6}},
        {"production only", "", "", "", true, {1, 3, 6}},
        {"name and production", "kubek", "", "", true, {1, 6}},
    };
    openSet([&](TCOUNTER_SET& s) {
        // Modes 1 and 2 are never listed; the mode column names mode 0.
        ASSERT_TRUE(s.DSA->LocateId(1, 1));
        // Countmode 0 is named "W. Ręcznie" in the list.
        EXPECT_EQ(s.DSA->FBN(1, QStringLiteral("cCMode")), QStringLiteral("W. Ręcznie"));
        EXPECT_EQ(s.VXDBGrid1->orderFields(), QStringLiteral("nazwa DESC"));
        for (const FilterCase& c : cases) {
            // "X" empties the boxes before each case, so cases do not narrow each other.
            s.XiButton2->click();
            s.CheckBox1->setChecked(c.production);
            s.Edit1->setText(QString::fromUtf8(c.nazwa));
            s.Edit2->setText(QString::fromUtf8(c.kod1));
            s.Edit3->setText(QString::fromUtf8(c.kod2));
            EXPECT_EQ(ids(*s.DSA->A[1].DS), c.listed) << c.name;
        }
        // "X" clears the three boxes with one query; the production box stays.
        s.XiButton2->click();
        EXPECT_TRUE(s.Edit1->text().isEmpty() && s.Edit2->text().isEmpty() && s.Edit3->text().isEmpty());
        // The production box stays ticked after "X", so mould 2 is still left out.
        EXPECT_EQ(ids(*s.DSA->A[1].DS), (QList<int>{1, 3, 6}));
    });
}

// --- History --------------------------------------------------------------------------------------------

class CounterHistory : public Counters {
protected:
    // Adds history rows 11, 12 and 14 for moulds 1, 3 and 4 on the first day of the current month,
    // and row 13 for mould 1 on 15 June of last year. The current-month default therefore always
    // holds exactly 11, 12 and 14.
    void SetUp() override
    {
        Counters::SetUp();
        const QDate today = QDate::currentDate();
        const QString thisMonth = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
        const QString lastYear = QDate(today.year() - 1, 6, 15).toString(Qt::ISODate);
        sql(QStringLiteral("insert into formy_liczniki (id, id_f, tchange, stan, ostan, opis) "
                           "values (11, 1, '%1 08:00:00', 121000, 120000, 'a')").arg(thisMonth));
        sql(QStringLiteral("insert into formy_liczniki (id, id_f, tchange, stan, ostan, opis) "
                           "values (12, 3, '%1 09:00:00', 8, 7, 'b')").arg(thisMonth));
        sql(QStringLiteral("insert into formy_liczniki (id, id_f, tchange, stan, ostan, opis) "
                           "values (13, 1, '%1 10:00:00', 119000, 100, 'c')").arg(lastYear));
        sql(QStringLiteral("insert into formy_liczniki (id, id_f, tchange, stan, ostan, opis) "
                           "values (14, 4, '%1 11:00:00', 9, 1, 'd')").arg(thisMonth));
    }

    // Opens the history, plainly or locked on a mould; work runs in its loop.
    static void openHist(const std::function<void()>& opener, const std::function<void(TCOUNTER_HIST&)>& work)
    {
        bool ran = false;
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* h = dynamic_cast<TCOUNTER_HIST*>(w);
            if (!h) {
                ADD_FAILURE() << "not the history: " << w->metaObject()->className();
                w->close();
                return;
            }
            ran = true;
            work(*h);
            h->close();
        }));
        opener();
        EXPECT_TRUE(ran);
    }
};

TEST_F(CounterHistory, RangeAndMouldFilterNarrowTheRows)
{
    openHist([] { TD_FO->LicznikiHistoria(); }, [&](TCOUNTER_HIST& h) {
        tdb::DataSet& ds = *h.DSA->A[1].DS;
        // The current month by default, every mould.
        EXPECT_EQ(ids(ds), (QList<int>{11, 12, 14}));
        EXPECT_TRUE(h.MultiFiltr1->isEnabled());
        ASSERT_TRUE(h.DSA->LocateId(1, 14));
        // Countmode 1 is shown as "Zorvan" and countmode 0 as "Ręczna".
        EXPECT_EQ(h.DSA->FBN(1, QStringLiteral("cCmode")), QStringLiteral("Zorvan"));
        EXPECT_EQ(h.DSA->FBN(1, QStringLiteral("jNazwa")), QStringLiteral("Kubek Zorvan"));
        ASSERT_TRUE(h.DSA->LocateId(1, 11));
        EXPECT_EQ(h.DSA->FBN(1, QStringLiteral("cCmode")), QStringLiteral("Ręczna"));
        struct Case {
            const char* name;
            int mould;      // 0: no mould filter
            bool rangeOff;  // the time filter switched off
            QList<int> listed;
        };
        // Mould 1 within the month gives only row 11. Switching the range off adds last year's row
        // 13, and with no mould filter all four rows are listed.
        const Case cases[] = {
            {"month, mould 1", 1, false, {11}},
            {"no range, mould 1", 1, true, {11, 13}},
            {"no range, every mould", 0, true, {11, 12, 13, 14}},
        };
        for (const Case& c : cases) {
            if (c.mould)
                h.MultiFiltr1->set_filtr(QStringLiteral("Kubek [K-1]"), c.mould);
            else
                h.MultiFiltr1->reset_filtr();
            if (c.rangeOff)
                h.DTSelect1.SetOff();
            else
                h.DTSelect1.SetBM(true);
            // Filter and range take effect only on this refresh.
            h.Button_GoRefreshClick();
            EXPECT_EQ(ids(ds), c.listed) << c.name;
        }
    });
}

TEST_F(CounterHistory, TheCardsCountLinkOpensTheHistoryLockedOnTheMould)
{
    bool opened = false;
    answerNextModal(inItsOwnLoop([&](QWidget* w) {
        auto* r = dynamic_cast<TFORMY*>(w);
        if (!r) {
            ADD_FAILURE() << w->metaObject()->className();
            w->close();
            return;
        }
        // Puts the card on mould 1 before its COUNT link is clicked.
        ASSERT_TRUE(r->DSA->LocateId(1, 1));
        answerNextModal(inItsOwnLoop([&](QWidget* hw) {
            auto* h = dynamic_cast<TCOUNTER_HIST*>(hw);
            if (!h) {
                ADD_FAILURE() << hw->metaObject()->className();
                hw->close();
                return;
            }
            opened = true;
            // Locked on mould 1: the filter cannot be changed, and only this month's row 11 is
            // listed.
            EXPECT_FALSE(h->MultiFiltr1->isEnabled());
            EXPECT_EQ(h->MultiFiltr1->idd, 1);
            EXPECT_EQ(h->MultiFiltr1->filtr_txt(), QStringLiteral("Kubek [K-1]"));
            EXPECT_EQ(ids(*h->DSA->A[1].DS), (QList<int>{11}));
            // "FD" keeps the locked mould.
            h->XiButton_FDClick();
            EXPECT_EQ(h->MultiFiltr1->idd, 1);
            h->close();
        }));
        r->sgvgAnchorClick(QStringLiteral("COUNT"));
        r->close();
    }));
    // Opens mould 1's card through the navigation object.
    TD_FO->BazaForm(1);
    EXPECT_TRUE(opened);
}

TEST_F(CounterHistory, AMouldNameIsShownAsTyped)
{
    sql(QStringLiteral("update formy set nazwa = 'Pokrywa <A>' where id = 3"));
    // The mould label is given raw. The filter text shows it escaped, so "<A>" appears as typed
    // instead of being read as markup.
    openHist([] { TD_FO->LicznikiHistoriaKF(3, QStringLiteral("Pokrywa <A> [P-3]")); }, [&](TCOUNTER_HIST& h) {
        EXPECT_EQ(h.MultiFiltr1->filtr_txt(), QStringLiteral("Pokrywa &lt;A&gt; [P-3]"));
        // Only row 12 is mould 3's within the current month.
        EXPECT_EQ(ids(*h.DSA->A[1].DS), (QList<int>{12}));
    });
}

} // namespace
