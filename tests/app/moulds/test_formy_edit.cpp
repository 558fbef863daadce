// The mould edit dialog on fresh embedded databases with the program's data
// module, shown modally and answered offscreen: its texts by mode, the rows
// it writes on add, edit and clone (stamps, counter history, EAN-13 code),
// the companies, required fields, a failed save, and rights 4 and 5.
#include "app/moulds/formy_edit.h"
#include "app/moulds/parametry_edit.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "support/modal_answer.h"
#include "support/param_grid.h"
#include "support/program_sandbox.h"
#include "support/register_test.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace testsupport;

namespace {

// Turns a label's HTML into plain text through QTextDocument, so message texts compare without
// markup and entities such as &lt; come back as "<".
QString plain(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// Runs each test on a fresh database seeded by Fixture and compares against those rows: three
// companies, and mould 5 with status 2, counter 100, a status stamp, owner, holder and maker 1, 2
// and 3, price 99.5, a document and remarks. Company 1's name holds angle brackets, so the edit
// box must show it unescaped.
class MouldEdit : public RegisterTest {
protected:
    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into firmy (id, nazwa) values (1, 'Właściciel <S.A.>')"),
            QStringLiteral("insert into firmy (id, nazwa) values (2, 'Posiadacz')"),
            QStringLiteral("insert into firmy (id, nazwa) values (3, 'Wytwórca')"),
            QStringLiteral("insert into formy (id, nazwa, kod1, status, counter, statustch, firmaw_id, firmap_id, "
                           "firmaprod_id, k_cena, k_doc, uwagi, fp) values (5, 'Kubek', 'K-5', 2, 100, "
                           "'2026-03-04 05:06:07', 1, 2, 3, 99.5, 'FV 1/2026', 'opis formy', 1)"),
        }};
    }
    // Stops when the base setup already failed fatally. Then it grants right 5 and clears right 4,
    // so every test starts with the counter editable and the bookkeeping tab shown unless it
    // changes them.
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        setRight(5, true);
        setRight(4, false);
    }

    // Writes straight into the current user's rights array at index nr; tests call it before run
    // so the next dialog is built under those rights.
    static void setRight(int nr, bool on) { LorkanPlus->USR->CU.uprawnienia[size_t(nr)] = on; }

    // What exec returned, and the idd and Tag the dialog holds after it closed. Tests read Tag 10
    // as a completed save and 0 as a cancel or refusal.
    struct Result {
        int exec = -1;
        int idd = -1;
        int tag = -1;
    };
    // Shows the dialog in mode for mould idd; work runs on the shown dialog,
    // which "Anuluj" closes when work left it open.
    static Result run(uint8_t mode, int idd, const std::function<void(TFORMY_EDIT*)>& work)
    {
        // The dialog lives on the stack. Mode and idd must be set before exec, which loads and
        // shows it; a mould that cannot be found ends exec with a message.
        TFORMY_EDIT d(nullptr);
        d.mode = mode;
        d.idd = idd;
        // The answer is registered before exec because exec blocks until the dialog closes. The
        // ASSERT ensures the first modal to appear is this dialog and not a message box.
        answerNextModal([&](QWidget* w) {
            ASSERT_EQ(w, &d);
            work(&d);
            // Without this click a work that left the dialog open would keep exec waiting forever.
            if (d.isVisible())
                d.XiButton2->click();
        });
        Result r;
        // The idd and Tag are read after exec returns, so they reflect what OK, Anuluj or the
        // frame left in the dialog.
        r.exec = d.exec();
        r.idd = d.idd;
        r.tag = d.Tag;
        return r;
    }
    // Clicks OK expecting one message box; its text as plain text.
    static QString okShowsMessage(TFORMY_EDIT* d)
    {
        // The default survives when no modal appears, so a comparison fails with a readable text.
        // "?" marks a modal that has no HTMLabel1.
        QString shown = QStringLiteral("no message");
        // Registered before the click, because the message box is modal and blocks inside the OK
        // handler until it is answered.
        answerNextModal([&shown](QWidget* w) {
            auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            shown = label ? plain(label->text()) : QStringLiteral("?");
            // clickButton returns a callable that is applied at once to the message box.
            clickButton(QStringLiteral("OK"))(w);
        });
        d->XiButton1->click();
        return shown;
    }

    // The columns of mould id as texts ("none" without the row; NULL is "").
    static QStringList mould(int id, const QStringList& columns)
    {
        // Reads in a transaction of its own, so it sees only what the dialog committed. With no
        // row every column reads "none"; a NULL reads as an empty string; texts are trimmed.
        tdb::Query q(mainDb());
        q.transaction().start();
        q.setSql(QStringLiteral("select %1 from formy where id = :id").arg(columns.join(u',')));
        q.setParam(0, id);
        q.exec();
        QStringList out;
        for (int i = 0; i < columns.size(); ++i)
            out << (q.eof() ? QStringLiteral("none") : q.field(i).isNull() ? QString() : q.field(i).asString().trimmed());
        q.close();
        q.transaction().commit();
        return out;
    }
    // Returns the first column of the first row: -1 means no row and -2 means NULL, both kept
    // apart from any real count.
    static double number(const QString& sql)
    {
        tdb::Query q(mainDb());
        q.transaction().start();
        q.setSql(sql);
        q.exec();
        const double v = q.eof() ? -1 : q.field(0).isNull() ? -2 : q.field(0).asDouble();
        q.close();
        q.transaction().commit();
        return v;
    }
    // A column read as a day number for comparison with Tmytime::Now and tdb::daysFromDate. A NULL
    // reads as 0, which fails any "stamped after before" check, and no row reads as -1.
    static double days(int id, const char* column)
    {
        tdb::Query q(mainDb());
        q.transaction().start();
        q.setSql(QStringLiteral("select %1 from formy where id = :id").arg(QLatin1String(column)));
        q.setParam(0, id);
        q.exec();
        const double v = q.eof() ? -1 : q.field(0).isNull() ? 0 : q.field(0).asDays();
        q.close();
        q.transaction().commit();
        return v;
    }
    // Counts counter history rows of one mould in formy_liczniki.
    static int historyRows(int id)
    {
        return int(number(QStringLiteral("select count(*) from formy_liczniki where id_f = %1").arg(id)));
    }
    // The expected EAN-13 text for an id, made by the same generator the dialog's row is compared
    // against.
    static QString code(int id) { return Code_Ean->Ean13Create(id); }
    // Name and first code are the two fields a save refuses to leave empty, so every add fills
    // them first.
    static void fillRequired(TFORMY_EDIT* d)
    {
        d->MultiEdit1->setVString(QStringLiteral("Pokrywa"));
        d->MultiEdit2->setVString(QStringLiteral("P-1"));
    }
};

// Heading, status line, parameter button and the values shown, by mode.
TEST_F(MouldEdit, ShowsItsModeAndTheMould)
{
    struct Case {
        uint8_t mode;
        const char* heading;
        bool parameters;
        const char* name;
    };
    // Add mode shows an empty name although run passes idd 5; only edit mode shows the parameter
    // button.
    const Case cases[] = {
        {0, "Dodaj nową formę", false, ""},
        {1, "Edytuj formę", true, "Kubek"},
        {2, "Sklonuj formę", false, "Kubek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        run(c.mode, 5, [&](TFORMY_EDIT* d) {
            EXPECT_EQ(d->Label22->text(), QString::fromUtf8(c.heading));
            EXPECT_EQ(d->XiButton9->isVisible(), c.parameters);
            EXPECT_TRUE(d->XiButton9->isEnabled());
            EXPECT_EQ(d->MultiEdit1->vString(), QString::fromUtf8(c.name));
            for (TMultiEdit* company : {d->MultiEdit10, d->MultiEdit11, d->MultiEdit12})
                EXPECT_TRUE(company->button()->isEnabled());
            EXPECT_EQ(d->AdvPageControl1->tabText(0), QStringLiteral("Dane księgowe"));
            EXPECT_EQ(d->AdvPageControl1->tabText(1), QStringLiteral("Opis / uwagi"));
            // Add mode shows no stamp ("----"), the default status "W Eksploatacji" and no owner.
            // The return leaves only this lambda.
            if (c.mode == 0) {
                EXPECT_EQ(d->Panel1Text->text(), QStringLiteral("Ostatnia zmiana: ---- "));
                EXPECT_EQ(d->MultiEdit7->edit()->text(), QStringLiteral("W Eksploatacji"));
                EXPECT_EQ(d->MultiEdit10->vString(), QString());
                return;
            }
            // Edit and clone show the seed's status stamp, and status 2 shows as "Powierzona OD".
            EXPECT_EQ(d->Panel1Text->text(), QStringLiteral("Ostatnia zmiana: 2026-03-04 05:06:07"));
            EXPECT_EQ(d->MultiEdit7->edit()->text(), QStringLiteral("Powierzona OD"));
            EXPECT_EQ(d->MultiEdit10->vString(), QStringLiteral("Właściciel <S.A.>"));
            EXPECT_EQ(d->MultiEdit11->vString(), QStringLiteral("Posiadacz"));
            EXPECT_EQ(d->MultiEdit12->vString(), QStringLiteral("Wytwórca"));
            // Each company box keeps the company id in its Tag and the company name in its text.
            EXPECT_EQ((QList<int>{d->MultiEdit10->Tag, d->MultiEdit11->Tag, d->MultiEdit12->Tag}), (QList<int>{1, 2, 3}));
            EXPECT_EQ(d->MultiEdit20->vInt(), 100);
            EXPECT_EQ(d->AdvMemo1->toPlainText(), QStringLiteral("opis formy"));
        });
    }
    // A mould whose status never changed has no stamp to show.
    box().runOnMain({QStringLiteral("update formy set statustch = null where id = 5")});
    run(1, 5, [](TFORMY_EDIT* d) { EXPECT_EQ(d->Panel1Text->text(), QStringLiteral("Ostatnia zmiana: ")); });
}

// A new mould: the status and counter stamps and the history row only when
// they differ from 0, the EAN-13 code of the new id always.
TEST_F(MouldEdit, AddStampsWhatChangedAndGivesTheCode)
{
    struct Case {
        const char* what;
        int status;
        int counter;
        bool statusStamp;
        bool counterStamp;
    };
    const Case cases[] = {
        {"plain", 0, 0, false, false},
        {"status", 3, 0, true, false},
        {"counter", 0, 500, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the dialog, so any stamp written at save time is at least this value. The
        // 1e-5 day tolerance is about 0.86 seconds (1e-5 × 86400).
        const double before = Tmytime::Now();
        // Add mode ignores idd 5 and saves a new row; r.idd then holds the new id, which the next
        // asserts check.
        const Result r = run(0, 5, [&](TFORMY_EDIT* d) {
            fillRequired(d);
            d->MultiEdit7->SetIDSList(c.status);
            d->MultiEdit20->setVInt(c.counter);
            d->XiButton1->click();
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(r.tag, 10);
        ASSERT_GT(r.idd, 0);
        ASSERT_NE(r.idd, 5);
        EXPECT_EQ(mould(r.idd, {"nazwa", "kod1", "status", "counter", "barcodean"}),
                  (QStringList{"Pokrywa", "P-1", QString::number(c.status), QString::number(c.counter), code(r.idd)}));
        // A stamp is expected only where the case changed the value from 0: status 3 stamps
        // statustch, and counter 500 stamps counttch.
        EXPECT_EQ(days(r.idd, "statustch") >= before - 1e-5, c.statusStamp);
        EXPECT_EQ(days(r.idd, "counttch") >= before - 1e-5, c.counterStamp);
        EXPECT_EQ(historyRows(r.idd), c.counterStamp ? 1 : 0);
        if (c.counterStamp) {
            // Packs the new and old counter into one number: stan 500 and ostan 0 give 500 × 1000
            // + 0 = 500000.
            EXPECT_EQ(number(QStringLiteral("select stan * 1000 + ostan from formy_liczniki where id_f = %1").arg(r.idd)),
                      500000);
            // The history row names the current user in id_p, has lm 0 and carries the fixed
            // description.
            EXPECT_EQ(number(QStringLiteral("select count(*) from formy_liczniki where id_f = %1 and id_p = %2 and lm = 0 "
                                            "and opis = 'Edycja parametrów formy'")
                                 .arg(r.idd)
                                 .arg(LorkanPlus->USR->CU.id)),
                      1);
        }
    }
}

// After the special service login no user stands behind the change: the
// history row names user 0.
TEST_F(MouldEdit, HistoryAfterASpecialLoginNamesNoUser)
{
    // Logs out, then logs in with the deployment's special password; em_pass marks that login.
    LorkanPlus->USR->wyloguj();
    const QString special = TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("special_password"));
    ASSERT_FALSE(special.isEmpty());
    ASSERT_TRUE(LorkanPlus->USR->logowanie_s(special));
    ASSERT_TRUE(LorkanPlus->USR->CU.em_pass);
    const Result r = run(1, 5, [](TFORMY_EDIT* d) {
        d->MultiEdit20->setVInt(101);
        d->XiButton1->click();
    });
    ASSERT_EQ(r.tag, 10);
    // Packs user and counter: id_p 0 and stan 101 give 101, while any user id of 1 or more would
    // give at least 1101.
    EXPECT_EQ(number(QStringLiteral("select id_p * 1000 + stan from formy_liczniki where id_f = 5")), 101);
}

// Every field of a new mould reaches its column and comes back in edit mode.
TEST_F(MouldEdit, EveryFieldRoundTrips)
{
    // Dates go to the date boxes as day numbers, the same unit days() returns.
    const double prod = tdb::daysFromDate(QDate(2024, 5, 6));
    const double bought = tdb::daysFromDate(QDate(2025, 1, 31));
    const Result r = run(0, 0, [&](TFORMY_EDIT* d) {
        fillRequired(d);
        d->MultiEdit3->setVString(QStringLiteral("SYM"));
        d->MultiEdit4->setVString(QStringLiteral("NF-1"));
        d->MultiEdit5->setVString(QStringLiteral("NE-2"));
        d->MultiEdit6->setVString(QStringLiteral("krótki"));
        d->MultiEdit7->SetIDSList(9);
        d->MultiEdit8->setVBool(true);
        d->MultiEdit9->setVString(QStringLiteral("5901234123457"));
        // The holder is set as a picker would set it, by name and by Tag 2. The owner and maker
        // stay empty and must come back as 0 ids.
        d->MultiEdit11->setVString(QStringLiteral("Posiadacz"));
        d->MultiEdit11->Tag = 2;
        d->MultiEdit13->setVDate(prod);
        d->MultiEdit14->setVDate(bought);
        d->MultiEdit15->setVFloat(1234567.89);
        d->MultiEdit16->setVString(QStringLiteral("FV 7"));
        d->MultiEdit19->setVString(QStringLiteral("uwagi księgowe"));
        d->MultiEdit17->setVInt(77);
        d->MultiEdit47->setVString(QStringLiteral("Regał 4"));
        d->MultiEdit18->SetIDSList(2);
        d->AdvMemo1->setPlainText(QStringLiteral("długi opis\ndruga linia"));
        d->XiButton1->click();
    });
    ASSERT_EQ(r.tag, 10);
    // The expected values show the bool box written as "1" and an empty owner or maker written as
    // "0".
    EXPECT_EQ(mould(r.idd, {"kod2", "nrf", "nre", "kopis", "status", "fp", "barcod", "firmaw_id", "firmap_id",
                            "firmaprod_id", "k_doc", "k_uwagi", "id_zorvan", "lokalizacja", "countmode", "uwagi"}),
              (QStringList{"SYM", "NF-1", "NE-2", "krótki", "9", "1", "5901234123457", "0", "2", "0", "FV 7",
                           "uwagi księgowe", "77", "Regał 4", "2", "długi opis\ndruga linia"}));
    // The price is compared as a double, so the check does not depend on how the column formats as
    // text.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select k_cena from formy where id = %1").arg(r.idd)), 1234567.89);
    EXPECT_DOUBLE_EQ(days(r.idd, "dataprod"), prod);
    EXPECT_DOUBLE_EQ(days(r.idd, "k_data"), bought);

    // Reopening in edit mode shows the saved values loaded back: status 9 reads "Zamówiona" and
    // count mode 2 reads "Licznik WYŁĄCZONY".
    run(1, r.idd, [&](TFORMY_EDIT* d) {
        EXPECT_DOUBLE_EQ(d->MultiEdit15->vFloat(), 1234567.89);
        EXPECT_DOUBLE_EQ(d->MultiEdit14->vDate(), bought);
        EXPECT_EQ(d->MultiEdit7->edit()->text(), QStringLiteral("Zamówiona"));
        EXPECT_EQ(d->MultiEdit18->edit()->text(), QStringLiteral("Licznik WYŁĄCZONY"));
        EXPECT_EQ(d->MultiEdit11->vString(), QStringLiteral("Posiadacz"));
        EXPECT_TRUE(d->MultiEdit8->vBool());
    });
}

// An edit without changes rewrites the same code and stamps nothing; a
// cleared company and a changed status and counter are written and stamped.
TEST_F(MouldEdit, EditWritesChangesAndStampsOnlyThem)
{
    // Clearing barcodean first shows that even a save without changes writes the code.
    box().runOnMain({QStringLiteral("update formy set barcodean = null where id = 5")});
    Result r = run(1, 5, [](TFORMY_EDIT* d) { d->XiButton1->click(); });
    EXPECT_EQ(r.tag, 10);
    EXPECT_EQ(r.idd, 5);
    // counttch stays NULL ("") and statustch keeps the seed stamp exactly, because neither value
    // changed.
    EXPECT_EQ(mould(5, {"barcodean", "status", "counter", "firmaw_id", "firmap_id", "firmaprod_id", "counttch"}),
              (QStringList{code(5), "2", "100", "1", "2", "3", ""}));
    EXPECT_EQ(days(5, "statustch"), tdb::daysFromDate(QDate(2026, 3, 4), QTime(5, 6, 7)));
    EXPECT_EQ(historyRows(5), 0);

    const double before = Tmytime::Now();
    r = run(1, 5, [](TFORMY_EDIT* d) {
        // XiButton4 clears the holder box, which is saved as firmap_id 0 while the owner and maker
        // stay.
        d->XiButton4->click();   // the holder's "X"
        EXPECT_EQ(d->MultiEdit11->vString(), QString());
        d->MultiEdit7->SetIDSList(0);
        d->MultiEdit20->setVInt(150);
        d->XiButton1->click();
    });
    EXPECT_EQ(r.tag, 10);
    EXPECT_EQ(mould(5, {"barcodean", "status", "counter", "firmaw_id", "firmap_id", "firmaprod_id"}),
              (QStringList{code(5), "0", "150", "1", "0", "3"}));
    EXPECT_GE(days(5, "statustch"), before - 1e-5);
    EXPECT_GE(days(5, "counttch"), before - 1e-5);
    // The new counter 150 and the old 100 give 150 × 1000 + 100 = 150100.
    EXPECT_EQ(number(QStringLiteral("select stan * 1000 + ostan from formy_liczniki where id_f = 5")), 150100);
}

// A clone is a new row with a new code; the source's status and counter
// count as unchanged.
TEST_F(MouldEdit, CloneMakesANewMouldWithoutStamps)
{
    // Only the first code changes; every other value is copied from mould 5.
    const Result r = run(2, 5, [](TFORMY_EDIT* d) {
        d->MultiEdit2->setVString(QStringLiteral("K-6"));
        d->XiButton1->click();
    });
    ASSERT_EQ(r.tag, 10);
    ASSERT_NE(r.idd, 5);
    // Both stamps are empty because the status and counter equal the source's; the clone still
    // gets a code of its own id.
    EXPECT_EQ(mould(r.idd, {"nazwa", "kod1", "status", "counter", "firmaw_id", "k_doc", "barcodean", "statustch",
                            "counttch"}),
              (QStringList{"Kubek", "K-6", "2", "100", "1", "FV 1/2026", code(r.idd), "", ""}));
    EXPECT_EQ(historyRows(r.idd), 0);
    // The source keeps its code K-5, and its barcodean stays NULL as seeded.
    EXPECT_EQ(mould(5, {"kod1", "barcodean"}), (QStringList{"K-5", ""}));
}

// A required field left empty: the message, nothing written, the dialog open.
TEST_F(MouldEdit, EmptyNameOrCodeIsRefused)
{
    // A pointer to member steps over the two required fields, emptying one at a time.
    for (TMultiEdit* TFORMY_EDIT::*field : {&TFORMY_EDIT::MultiEdit1, &TFORMY_EDIT::MultiEdit2}) {
        const Result r = run(0, 0, [&](TFORMY_EDIT* d) {
            fillRequired(d);
            (d->*field)->setVString(QString());
            // The message text ends with two spaces, and the comparison expects them.
            EXPECT_EQ(okShowsMessage(d), QStringLiteral("Oznaczone pola nie mogą być puste!  "));
            EXPECT_TRUE(d->isVisible());
        });
        // Add mode leaves both Tag and idd at 0 on a refusal, and a count of 1 means only the seed
        // row exists.
        EXPECT_EQ(r.tag, 0);
        EXPECT_EQ(r.idd, 0);
        EXPECT_EQ(number(QStringLiteral("select count(*) from formy")), 1);
    }
}

// A number box in error (red frame), typed or pasted: "OK" names its field,
// brings it to view, keeps the dialog open and writes nothing.
TEST_F(MouldEdit, ANumberBoxInErrorIsNamedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        TMultiEdit* TFORMY_EDIT::*field;
        const char* text;
        bool typed;   // else pasted
        const char* caption;
    };
    // Typing 99999999999 exceeds the int range (2147483647), and "1e400" exceeds the largest
    // double (about 1.8e308). The other cases are non-numeric texts brought in by paste.
    const Case cases[] = {
        {"counter typed beyond an integer", &TFORMY_EDIT::MultiEdit20, "99999999999", true, "Licznik cykli"},
        {"counter pasted text", &TFORMY_EDIT::MultiEdit20, "abc", false, "Licznik cykli"},
        {"Zorvan id pasted half a number", &TFORMY_EDIT::MultiEdit17, "12abc", false, "Nr ID z systemu Zorvan"},
        {"price pasted text", &TFORMY_EDIT::MultiEdit15, "abc", false, "Cena zakupu / sprzedaży"},
        {"price pasted beyond a double", &TFORMY_EDIT::MultiEdit15, "1e400", false, "Cena zakupu / sprzedaży"},
    };
    const QStringList columns{"nazwa", "counter", "id_zorvan", "k_cena"};
    const QStringList before = mould(5, columns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(1, 5, [&](TFORMY_EDIT* d) {
            // The name changes too, so an unchanged row proves the whole save was refused and not
            // only the number.
            d->MultiEdit1->setVString(QStringLiteral("Zmieniona"));
            TMultiEdit* box = d->*c.field;
            // Cleared first, so the box holds exactly the case text.
            box->edit()->clear();
            if (c.typed) {
                QTest::keyClicks(box->edit(), QString::fromLatin1(c.text));
            } else {
                QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
                box->edit()->paste();
            }
            // An ASSERT here leaves only the lambda, and run then closes the dialog with Anuluj.
            ASSERT_TRUE(box->num_error);
            // Moves away from the first tab, so a box on that tab is visible afterwards only if OK
            // brings it back into view.
            d->AdvPageControl1->setCurrentIndex(1);
            const QString shown = okShowsMessage(d);
            EXPECT_TRUE(shown.contains(QStringLiteral("W polu %1 nie ma poprawnej liczby").arg(QString::fromUtf8(c.caption))))
                << shown.toStdString();
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(box->isVisible());
        });
        EXPECT_EQ(r.tag, 0);
        // before was read once ahead of the loop, so every case is compared with the seed values.
        EXPECT_EQ(mould(5, columns), before);
        EXPECT_EQ(historyRows(5), 0);
    }
}

// A history row the database refuses takes the whole save back: no change,
// no stamp, no code, the dialog open with the caller's idd; a later save of
// the same dialog succeeds.
TEST_F(MouldEdit, FailedHistoryRowTakesTheWholeSaveBack)
{
    // The check constraint makes a history row with stan 5000 fail while 900 passes.
    box().runOnMain({QStringLiteral("alter table formy_liczniki add constraint fl_test check (stan < 1000)")});
    // barcodean is cleared, so a code write that was taken back reads as "".
    box().runOnMain({QStringLiteral("update formy set barcodean = null where id = 5")});
    const Result r = run(1, 5, [&](TFORMY_EDIT* d) {
        d->MultiEdit1->setVString(QStringLiteral("Kubek nowy"));
        d->MultiEdit7->SetIDSList(4);
        d->MultiEdit20->setVInt(5000);
        const QString shown = okShowsMessage(d);
        // The refusal names the failing constraint, reported in capitals.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Nie udało się zapisać rekordu"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("FL_TEST"))) << shown.toStdString();
        EXPECT_TRUE(d->isVisible());
        // idd is still 5, so a later save updates the same row instead of adding one.
        EXPECT_EQ(d->idd, 5);
        // Read through a separate transaction: the name, status, counter and stamps were not
        // committed.
        EXPECT_EQ(mould(5, {"nazwa", "status", "counter", "counttch", "barcodean"}),
                  (QStringList{"Kubek", "2", "100", "", ""}));
        EXPECT_EQ(days(5, "statustch"), tdb::daysFromDate(QDate(2026, 3, 4), QTime(5, 6, 7)));
        EXPECT_EQ(historyRows(5), 0);

        // A message here would be a second failure.
        QStringList late;
        // recordTexts collects the text of any modal that appears; an empty list means the second
        // save showed nothing.
        answerNextModal(recordTexts(&late));
        // 900 satisfies the constraint; the name and status typed for the failed save are still in
        // the boxes and are written now.
        d->MultiEdit20->setVInt(900);
        d->XiButton1->click();
        EXPECT_EQ(late, QStringList{});
        EXPECT_FALSE(d->isVisible());
        // Drops the unused answer so it cannot answer a modal in a later step.
        clearModalAnswers();
    });
    EXPECT_EQ(r.tag, 10);
    EXPECT_EQ(mould(5, {"nazwa", "status", "counter", "barcodean"}), (QStringList{"Kubek nowy", "4", "900", code(5)}));
    EXPECT_EQ(historyRows(5), 1);
}

// Without right 5 the counter is locked and written back unchanged; under
// restriction 4 the bookkeeping tab is gone and its values stay.
TEST_F(MouldEdit, RightsLockTheCounterAndHideTheBookkeeping)
{
    struct Case {
        bool counterRight;
        bool hideBookkeeping;
    };
    // Two cases: no counter right with the bookkeeping shown, and the counter right with the
    // bookkeeping hidden.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.counterRight ? "bookkeeping hidden" : "no counter right");
        setRight(5, c.counterRight);
        setRight(4, c.hideBookkeeping);
        const Result r = run(1, 5, [&](TFORMY_EDIT* d) {
            // ROnly follows right 5; right 4 hides only the bookkeeping tab, never the remarks
            // tab.
            EXPECT_EQ(d->MultiEdit20->ROnly(), !c.counterRight);
            QTabWidget* tabs = d->AdvPageControl1;
            EXPECT_EQ(tabs->isTabVisible(tabs->indexOf(d->TabKsiega)), !c.hideBookkeeping);
            EXPECT_EQ(tabs->isTabVisible(tabs->indexOf(d->TabOpis)), true);
            if (!c.counterRight)
                d->MultiEdit20->setVInt(777);   // past the locked box
            d->XiButton1->click();
        });
        EXPECT_EQ(r.tag, 10);
        // With the tab hidden the bookkeeping document and price keep their seed values.
        EXPECT_EQ(mould(5, {"counter", "k_doc", "counttch"}), (QStringList{"100", "FV 1/2026", ""}));
        EXPECT_DOUBLE_EQ(number(QStringLiteral("select k_cena from formy where id = 5")), 99.5);
        EXPECT_EQ(historyRows(5), 0);
    }
}

// "Anuluj" gives 0; closing by the frame keeps the caller's idd; a mould
// that is gone is reported and the dialog does not show.
TEST_F(MouldEdit, CancelCloseAndAMissingMould)
{
    // Anuluj resets idd to 0, while closing by the frame leaves the caller's 5; neither sets Tag.
    Result r = run(1, 5, [](TFORMY_EDIT* d) { d->XiButton2->click(); });
    EXPECT_EQ(r.idd, 0);
    EXPECT_EQ(r.tag, 0);
    r = run(1, 5, [](TFORMY_EDIT* d) { d->close(); });
    EXPECT_EQ(r.idd, 5);
    EXPECT_EQ(r.tag, 0);

    QStringList seen;
    // The recorded answer is taken by the "not found" message box, because the dialog itself never
    // shows for id 99.
    answerNextModal(recordTexts(&seen));
    TFORMY_EDIT d(nullptr);
    d.mode = 1;
    d.idd = 99;
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie znaleziono formy nr 99"))) << seen[0].toStdString();
}

} // namespace

// The parameter editor opened from the dialog writes its columns; the dialog's
// own save afterwards keeps them, and another user's change of a field the
// dialog shows is still refused.
TEST_F(MouldEdit, ParametersSavedFromTheDialogStayAndAnotherUsersChangeIsStillRefused)
{
    // Opens the parameter editor from XiButton9, types the cavities into cell (1, 0) of sg3,
    // confirms it, and returns the editor's title, which carries the mould's name and first code.
    const auto saveParameters = [](TFORMY_EDIT* d, const QString& cavities) {
        QString title;
        answerNextModal([&](QWidget* w) {
            auto* ed = qobject_cast<TFORMA_PARAMETRY_EDIT*>(w);
            ASSERT_NE(ed, nullptr);
            title = ed->windowTitle();
            // typeIntoParamCell reports false when the text could not be typed into that cell.
            ASSERT_TRUE(typeIntoParamCell(*ed->sg3, 1, 0, cavities));
            ed->XiButton1->click();
        });
        d->XiButton9->click();
        return title;
    };

    // The parameter save runs first; the dialog's later save keeps gniazd 8 beside the new name.
    Result r = run(1, 5, [&](TFORMY_EDIT* d) {
        EXPECT_EQ(saveParameters(d, QStringLiteral("8")), QStringLiteral("Parametry Kubek  K-5"));
        d->MultiEdit1->setVString(QStringLiteral("Kubek duży"));
        d->XiButton1->click();
    });
    EXPECT_EQ(r.tag, 10);
    EXPECT_EQ(mould(5, {"nazwa", "gniazd"}), (QStringList{"Kubek duży", "8"}));

    QString shown;
    r = run(1, 5, [&](TFORMY_EDIT* d) {
        saveParameters(d, QStringLiteral("6"));
        // A name change by another session after the dialog loaded, followed by a change to the
        // same field here, must be refused.
        box().runOnMain({QStringLiteral("update formy set nazwa = 'Kubek obcy' where id = 5")});
        d->MultiEdit1->setVString(QStringLiteral("Kubek mały"));
        shown = okShowsMessage(d);
    });
    EXPECT_NE(r.tag, 10);
    EXPECT_TRUE(shown.contains(QStringLiteral("zmieniony przez innego użytkownika"))) << shown.toStdString();
    // The other session's name stays, and gniazd 6, written by the parameter editor's own save,
    // stays although the dialog's save was refused.
    EXPECT_EQ(mould(5, {"nazwa", "gniazd"}), (QStringList{"Kubek obcy", "6"}));
}

// Another workstation on a second attachment: a counter reading taken while
// the name is being edited stays beside the new name; the name changed on
// both sides, or the mould deleted, refuses the save and the dialog keeps
// the typed name.
TEST_F(MouldEdit, ACounterReadingDuringANameEditKeepsBothAndACollisionKeepsTheTyping)
{
    // A second attachment to the main database file stands for another workstation.
    tdb::Database other;
    other.connect({box().mainPath(), QStringLiteral("SYSDBA"), QString(), 3});
    // Each statement is committed at once on the other attachment, so the dialog's save meets it
    // as another user's change.
    const auto otherRuns = [&other](const QString& sql) {
        tdb::Query q(other);
        q.transaction().start();
        q.setSql(sql);
        q.exec();
        q.transaction().commit();
    };
    struct Case {
        const char* name;
        QString meanwhile;
        QString refusal;   // empty: saved
        QStringList after;   // nazwa, counter
    };
    // The counter reading touches only counter and counttch and must be kept; a changed name or a
    // deleted row must refuse the save.
    const Case cases[] = {
        {"a counter reading", QStringLiteral("update formy set counter = 1500, counttch = current_timestamp where id = 5"),
         {}, {"Kubek duży", "1500"}},
        {"the name on both sides", QStringLiteral("update formy set nazwa = 'Kubek obcy' where id = 5"),
         QStringLiteral("Rekord został zmieniony przez innego użytkownika. Pola zmienione także przez niego: Nazwa."),
         {"Kubek obcy", "100"}},
        {"the mould deleted", QStringLiteral("delete from formy where id = 5"),
         QStringLiteral("Rekord został usunięty przez innego użytkownika"), {"none", "none"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Resets the row each round, since an earlier case changed the name or counter.
        box().runOnMain({QStringLiteral("update formy set nazwa = 'Kubek', counter = 100 where id = 5")});
        QString shown;
        QString typed;
        const Result r = run(1, 5, [&](TFORMY_EDIT* d) {
            d->MultiEdit1->setVString(QStringLiteral("Kubek duży"));
            // Runs after the dialog loaded and after the name was typed, before OK.
            otherRuns(k.meanwhile);
            if (k.refusal.isEmpty()) {
                d->XiButton1->click();
                return;
            }
            shown = okShowsMessage(d);
            EXPECT_TRUE(d->isVisible());
            typed = d->MultiEdit1->vString();
        });
        EXPECT_EQ(mould(5, {"nazwa", "counter"}), k.after);
        if (k.refusal.isEmpty()) {
            EXPECT_EQ(r.tag, 10);
            // No history row: the dialog neither wrote its loaded counter 100 over 1500 nor
            // counted a change.
            EXPECT_EQ(number("select count(*) from formy_liczniki where id_f = 5"), 0);
            continue;
        }
        EXPECT_NE(r.tag, 10);
        EXPECT_TRUE(shown.contains(k.refusal)) << shown.toStdString();
        EXPECT_EQ(typed, QStringLiteral("Kubek duży"));
        // The deleted case restores mould 5 with its seed values.
        if (k.after[0] == "none")
            box().runOnMain({QStringLiteral("insert into formy (id, nazwa, kod1, status, counter) values (5, 'Kubek', 'K-5', 2, 100)")});
    }
}
