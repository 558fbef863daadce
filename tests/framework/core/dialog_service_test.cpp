// Dialog service wrappers through the real LRV_Forms: each wrapper's slots
// reach the library's dialog and its result comes back; the edit-panel hooks
// and the neutral parameter record.
#include "framework/core/dll_params.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/registerquery.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/myfibdatabase.h"
#include "framework/dataui/multiedit.h"
#include "platform/db/dberror.h"
#include "support/lost_connection.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <firebird/Interface.h>
#include <ibase.h>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// What the dialog showed.
struct Shown {
    // Caption of the dialog's window.
    QString title;
    // Every label's text is followed by '|', so contains() looks in all labels at once.
    QString labels; // every label's text, joined
};

// Records the title and labels before the answer acts. If the answer leaves the dialog open, the
// case fails and the dialog is closed, so the modal loop cannot hang.
ModalAnswer watch(Shown* shown, ModalAnswer then)
{
    return [=](QWidget* w) {
        shown->title = w->windowTitle();
        for (auto* l : w->findChildren<QLabel*>())
            shown->labels += l->text() + QLatin1Char('|');
        then(w);
        if (w->isVisible()) {
            ADD_FAILURE() << "dialog stayed open: " << w->objectName().toStdString();
            w->close();
        }
    };
}

// First visible edit that accepts typing, in findChildren order; nullptr when the form has none.
QLineEdit* firstEdit(QWidget* w)
{
    for (auto* e : w->findChildren<QLineEdit*>())
        if (e->isVisible() && !e->isReadOnly())
            return e;
    return nullptr;
}

// Selects everything first so the keys replace the edit's initial text. The keys are typed as key
// events, so the edit's own filtering applies: "a-b;c_!" comes back as "abc_!" and "tajne" as
// "TAJNE".
ModalAnswer type(const QString& text, ModalAnswer then)
{
    return [=](QWidget* w) {
        QLineEdit* e = firstEdit(w);
        if (!e) {
            ADD_FAILURE() << "no edit on " << w->objectName().toStdString();
            w->close();
            return;
        }
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        then(w);
    };
}

ModalAnswer pressEnter()
{
    return [](QWidget* w) {
        // Enter is the form's shortcut: the form must be the active window.
        QApplication::setActiveWindow(w);
        // Sends Return to the first writable edit when there is one, else to the form itself.
        QWidget* target = firstEdit(w) ? static_cast<QWidget*>(firstEdit(w)) : w;
        QTest::keyClick(target, Qt::Key_Return);
    };
}

// Clicks the buttons in order (calculator keys, then "OK").
ModalAnswer keys(const QStringList& captions)
{
    return [=](QWidget* w) {
        for (const QString& c : captions)
            clickButton(c)(w);
    };
}

// Uses 12 significant digits, so 4.5 prints as "4.5", 90060 as "90060" and bools as "1" or "0".
// This lets several values be joined into one expected string.
QString num(double v) { return QString::number(v, 'g', 12); }

class DialogService : public ::testing::Test {
protected:
    void TearDown() override { clearModalAnswers(); }
    TLN_Dialog D;
};

} // namespace

TEST_F(DialogService, wrappersReachTheirDialogAndReturnItsResult)
{
    // call turns the wrapper's result into text. An empty result is used for wrappers that return
    // nothing. title and labelPart are checked only when they are non-empty.
    struct Case {
        const char* name;
        ModalAnswer answer;
        std::function<QString(TLN_Dialog&)> call;
        QString result;
        QString title;       // empty: not checked
        QString labelPart;   // empty: not checked
    };
    const QString none;
    // Cancelling keeps the start value: GetInteger gives 5, GetIntegerAnswer gives no value
    // (printed as -1) and GetFloat gives 2.75. GetDate's "450000" is the date 45000 followed by
    // abort 0, while cancelling sets abort to 1. GetMc returns 4 for 3 when the dialog is
    // rejected. IniEdytor returns 1 on OK and 0 on Anuluj.
    const Case cases[] = {
        {"OK_Note", clickButton("OK"), [](TLN_Dialog& d) { d.OK_Note("Zapisano dane"); return QString(); }, none, "!", "Zapisano dane"},
        {"OK_Info", clickButton("OK"), [](TLN_Dialog& d) { d.OK_Info("Informacja A"); return QString(); }, none, "!", "Informacja A"},
        {"OK_Stop", clickButton("OK"), [](TLN_Dialog& d) { d.OK_Stop("Błąd zapisu"); return QString(); }, none, "!", "Błąd zapisu"},
        {"YesNo yes", clickButton("Tak"), [](TLN_Dialog& d) { return num(d.YesNo("Usunąć?")); }, "1", "?", "Usunąć?"},
        {"YesNo red no", clickButton("Nie"), [](TLN_Dialog& d) { return num(d.YesNo("Na pewno?", true)); }, "0", "?", "Na pewno?"},
        {"InfoBox", clickButton("OK"), [](TLN_Dialog& d) { d.InfoBox("Opis <b>formy</b>", "Forma", 0); return QString(); }, none, "Forma", "formy"},
        {"GetPassword", type("tajne", clickButton("OK")), [](TLN_Dialog& d) { return d.GetPassword("", "Podaj hasło"); }, "TAJNE", "Hasło", "Podaj hasło"},
        {"GetPassword cancel", type("tajne", clickButton("Anuluj")), [](TLN_Dialog& d) { return d.GetPassword("", "Podaj hasło"); }, "", "Hasło", none},
        {"GetText", clickButton("OK"), [](TLN_Dialog& d) { return d.GetText("abc", "Nazwa", "Podaj nazwę", 10, 0, false); }, "abc", "Nazwa", "Podaj nazwę"},
        {"GetText symbols", type("a-b;c_!", clickButton("OK")), [](TLN_Dialog& d) { return d.GetText("", "Nazwa", "", 20, 0, true); }, "abc_!", "Nazwa", none},
        {"GetBarCode", type("2000000000017", pressEnter()), [](TLN_Dialog& d) { return d.GetBarCode("Kod części"); }, "2000000000017", "Kod części", none},
        {"LCDKey", type("abc", clickButton("OK")), [](TLN_Dialog& d) { return d.LCDKey("Klawiatura", false); }, "abc", "Klawiatura", none},
        {"GetInteger cancelled", clickButton("Anuluj"), [](TLN_Dialog& d) { return num(double(d.GetInteger("Ilość", "Sztuk", 5, 0, 10))); }, "5", none, none},
        {"GetIntegerAnswer cancelled", clickButton("Anuluj"), [](TLN_Dialog& d) { return QString::number(d.GetIntegerAnswer("Ilość", "Sztuk", 5, 0, 10).value_or(-1)); }, "-1", none, none},
        {"GetIntegerAnswer ok", clickButton("OK"), [](TLN_Dialog& d) { return QString::number(d.GetIntegerAnswer("Ilość", "Sztuk", 5, 0, 10).value_or(-1)); }, "5", none, none},
        {"GetFloat cancelled", clickButton("Anuluj"), [](TLN_Dialog& d) { return num(d.GetFloat("Masa", "kg", 2.75, 0, 10)); }, "2.75", none, none},
        {"GetFloat ok", clickButton("OK"), [](TLN_Dialog& d) { return num(d.GetFloat("Masa", "kg", 2.75, 0, 10)); }, "2.75", none, none},
        {"DGMToSec", clickButton("OK"), [](TLN_Dialog& d) { return num(d.DGMToSec("Czas", "Czas pracy", 90060)); }, "90060", "Czas", none},
        {"MiniCalc", keys({"AC", "4", ".", "5", "OK"}), [](TLN_Dialog& d) { return num(d.MiniCalc("Kalkulator", 12)); }, "4.5", "Kalkulator", none},
        {"LCDCalc", keys({"OK"}), [](TLN_Dialog& d) { return num(d.LCDCalc("Kalkulator", 7.5, 0, 100)); }, "7.5", "Kalkulator", none},
        {"LCDCalcInt", keys({"OK"}), [](TLN_Dialog& d) { return num(d.LCDCalcInt("Kalkulator", 8, 0, 100)); }, "8", "Kalkulator", none},
        {"GetDate", clickButton("OK"), [](TLN_Dialog& d) { return num(d.GetDate("Data przeglądu", 45000)) + num(d.DT_Return.abort); }, "450000", none, "Data przeglądu"},
        {"GetDate cancelled", clickButton("Anuluj"), [](TLN_Dialog& d) { d.GetDate("Data", 45000); return num(d.DT_Return.abort); }, "1", none, none},
        {"GetDateZ", clickButton("OK"),
         [](TLN_Dialog& d) {
             // "45000=450100" traces as start 45000, then "=" because the returned record equals
             // DT_Return, then stop 45010 and abort 0.
             const TDLL_DTR r = d.GetDateZ("Okres", 45000, 45010);
             const bool copied = r.startdt == d.DT_Return.startdt && r.stopdt == d.DT_Return.stopdt;
             return num(r.startdt) + (copied ? "=" : "!") + num(int(r.stopdt)) + num(r.abort);
         },
         "45000=450100", none, none},
        {"GetFromYear cancelled", clickButton("Anuluj"),
         [](TLN_Dialog& d) {
             // DT_Return is filled with non-neutral values first. So "00000" proves that a
             // cancelled GetFromYear returns false and zeroes all four fields.
             d.DT_Return = TDLL_DTR{1, 2, true, true};
             const bool ok = d.GetFromYear(2024, false);
             return num(ok) + num(d.DT_Return.startdt) + num(d.DT_Return.stopdt) + num(d.DT_Return.abort) + num(d.DT_Return.d_zero);
         },
         "00000", "Rok", none},
        {"GetMc closed", rejectModal(), [](TLN_Dialog& d) { return num(d.GetMc(3)); }, "4", none, none},
        {"GetIEAdress", clickButton("OK"),
         [](TLN_Dialog& d) {
             // The address comes from the clipboard, and the result is the same address in lower
             // case.
             QApplication::clipboard()->setText("https://Normalia.PL/Katalog");
             return d.GetIEAdress("Adres strony");
         },
         "https://normalia.pl/katalog", "Adres strony", none},
        {"GetNewPass", [](QWidget* w) {
             // The first edit gets "nowe" and every other edit gets "NOWE". The expected result is
             // "NOWE".
             const auto edits = w->findChildren<QLineEdit*>();
             for (auto* e : edits)
                 QTest::keyClicks(e, e == edits.first() ? "nowe" : "NOWE");
             clickButton("OK")(w);
         },
         [](TLN_Dialog& d) { return d.GetNewPass(); }, "NOWE", "Nowe Hasło", none},
        {"IniEdytor", clickButton("OK"), [](TLN_Dialog& d) { return num(d.IniEdytor("Plik", "Serwer", "/brak/serwer.ini", false)); }, "1", "Serwer", none},
        {"IniEdytor cancelled", clickButton("Anuluj"), [](TLN_Dialog& d) { return num(d.IniEdytor("Plik", "Serwer", "/brak/serwer.ini", false)); }, "0", "Serwer", none},
        {"DBError", clickButton("OK"), [](TLN_Dialog& d) { d.DBError("Baza", "srv:/formy_db.fdb", "brak sieci", "/brak.ini"); return QString(); }, none, "Baza", "brak sieci"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        answerNextModal(watch(&shown, c.answer));
        EXPECT_EQ(c.call(D), c.result);
        // A count of zero proves the dialog opened and consumed its answer.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        if (!c.title.isEmpty()) {
            EXPECT_EQ(shown.title, c.title);
        }
        if (!c.labelPart.isEmpty()) {
            EXPECT_TRUE(shown.labels.contains(c.labelPart)) << shown.labels.toStdString();
        }
    }
}

TEST_F(DialogService, editPanelHooksUseCalculatorAndDatePicker)
{
    // Installs the four edit-panel hooks that the assertion below expects.
    D.RegisterDialogForComponents();
    ASSERT_TRUE(MultiEditIntCalcHook && MultiEditFloatCalcHook && MultiEditDateHook && MultiEditDateTimeHook);

    // The integer hook rounds the calculator value half to even (2.5→2, 3.5→4) and rounds other
    // values to the nearest (7.4→7, 7.6→8). The float hook returns the typed value as it is.
    struct Case {
        const char* typed;
        int asInt;
    } cases[] = {{"2.5", 2}, {"3.5", 4}, {"7.4", 7}, {"7.6", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // AC first clears the shown start value 1 before the digits are keyed.
        QStringList k{"AC"};
        for (QChar ch : QString::fromLatin1(c.typed))
            k << QString(ch);
        k << "OK";
        answerNextModal(keys(k));
        EXPECT_EQ(MultiEditIntCalcHook("Kalkulator", 0, 90000, 1), c.asInt);
        answerNextModal(keys(k));
        EXPECT_DOUBLE_EQ(MultiEditFloatCalcHook("Kalkulator", 0, 90000, 1), QString::fromLatin1(c.typed).toDouble());
    }

    Shown shown;
    answerNextModal(watch(&shown, clickButton("OK")));
    EXPECT_DOUBLE_EQ(MultiEditDateHook("Podaj datę", 45123), 45123);
    EXPECT_TRUE(shown.labels.contains("Podaj datę")) << shown.labels.toStdString();
    answerNextModal(clickButton("OK"));
    // The tolerance is one minute as a fraction of a day.
    EXPECT_NEAR(MultiEditDateTimeHook("Podaj datę", 45123.5), 45123.5, 1.0 / 1440);
    EXPECT_EQ(pendingModalAnswers(), 0);
}

// The root object makes the dialog service show the statement helpers'
// errors: a stop message with the database's text shown literally.
TEST_F(DialogService, statementErrorsAreStopMessages)
{
    // SelectSQLErrorHook is set up by the root object, so it must exist before the test can run.
    ASSERT_TRUE(LorkanPlus && SelectSQLErrorHook);
    Shown shown;
    answerNextModal(watch(&shown, clickButton("OK")));
    SelectSQLErrorHook("Column unknown <NOSUCH>", false);
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(shown.title, "!");
    // The database text arrives with < and > as entities, so the label shows them literally
    // instead of reading them as markup.
    EXPECT_TRUE(shown.labels.contains("Column unknown &lt;NOSUCH&gt;")) << shown.labels.toStdString();
    EXPECT_FALSE(shown.labels.contains(TLN_Dialog::kConnectionLost)) << shown.labels.toStdString();
}

// A lost connection is told by the Polish line: in a register's handler guard
// above the engine's text, in the statement helpers' hook and in a writer's
// own message alone.
TEST_F(DialogService, aLostConnectionIsToldInPolishFirst)
{
    ASSERT_TRUE(testsupport::lostConnectionError().isConnectionLost());
    // engine is the part of the engine's text that must appear after the Polish line. When engine
    // is empty, the network text must not appear at all. lost expects exactly one Polish line.
    struct Case {
        const char* name;
        std::function<void()> show;
        QString engine;   // part of the engine's text as shown, after the Polish line
        bool lost;
    };
    const QString network = QStringLiteral("Unable to complete network request");
    const Case cases[] = {
        {"guardLost", [] { RegisterHandlerGuard([] { throw testsupport::lostConnectionError(); }); }, network, true},
        {"guardOther", [] { RegisterHandlerGuard([] { throw tdb::Error("Column unknown <NOSUCH>"); }); },
         "Column unknown &lt;NOSUCH&gt;", false},
        {"hookLost", [] { SelectSQLErrorHook(testsupport::lostConnectionError().message(), true); }, {}, true},
        {"writer",
         [] { LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu ") + testsupport::lostConnectionError().message()); },
         {}, true},
    };
    for (const Case& c : cases) {
        Shown shown;
        answerNextModal(watch(&shown, clickButton("OK")));
        c.show();
        EXPECT_EQ(pendingModalAnswers(), 0) << c.name;
        // indexOf gives -1 when the Polish line is absent. Both the order checks and the "not
        // lost" check rely on that.
        const qsizetype polish = shown.labels.indexOf(TLN_Dialog::kConnectionLost);
        EXPECT_EQ(shown.labels.count(TLN_Dialog::kConnectionLost), c.lost ? 1 : 0) << c.name;
        if (c.engine.isEmpty()) {
            EXPECT_FALSE(shown.labels.contains(network)) << c.name << ": " << shown.labels.toStdString();
            continue;
        }
        const qsizetype text = shown.labels.indexOf(c.engine);
        EXPECT_GE(text, 0) << c.name << ": " << shown.labels.toStdString();
        if (c.lost) {
            EXPECT_GE(polish, 0) << c.name << ": " << shown.labels.toStdString();
            EXPECT_LT(polish, text) << c.name;
        } else {
            EXPECT_LT(polish, 0) << c.name;
        }
    }
}

TEST(DialogServiceRecords, InitDLLParamsExSetsNeutralValues)
{
    TDLL_ParamsEx r;
    // Fills every byte with 0x7F, so any field InitDLLParamsEx does not set keeps a value that
    // fails the checks.
    std::memset(&r, 0x7F, sizeof r);
    // Taken before the call, so the day count it stores lies close to this value.
    const double before = QDateTime::currentDateTime().toMSecsSinceEpoch() / 86400000.0 + 25569.0;
    InitDLLParamsEx(r);
    // Slots are read by value: the record is packed.
    for (int k = 0; k < 65; ++k) {
        const char* s = r.s[k];
        ASSERT_NE(s, nullptr) << k;
        EXPECT_STREQ(s, "") << k;
        EXPECT_EQ(int32_t(r.i[k]), 0) << k;
        EXPECT_FALSE(bool(r.b[k])) << k;
        EXPECT_EQ(int32_t(r.c[k]), 0xFFFFFF) << k;
    }
    for (int k = 0; k < 17; ++k) {
        EXPECT_EQ(int64_t(r.l[k]), 0) << k;
        // Local time as a day count: within a day of the UTC estimate.
        EXPECT_NEAR(double(r.d[k]), before, 1.0) << k;
        // Every date slot must equal the first, so one timestamp is written to all 17 slots.
        EXPECT_EQ(double(r.d[k]), double(r.d[0])) << k;
    }
}
