// The failure, exploitation and warning editors on fresh embedded databases
// with the program's data module, opened through the navigation object and
// answered offscreen: their texts in both modes, the error list, the hours
// and durations, the rows they write, failed writes and reads, the editor
// after a mould installation, the mould pick and the outside company's choice.
#include "app/events/evlabels.h"
#include "app/events/evwriter.h"
#include "app/maintenance/ev_awaria_set.h"
#include "app/maintenance/ev_ekspl_set.h"
#include "app/maintenance/ev_o_set.h"
#include "app/maintenance/maintenance.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_tools.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "support/event_register.h"
#include "support/modal_answer.h"
#include "support/mould_register.h"
#include "support/register_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QTableView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace testsupport;

namespace {

// The three editors under test: failure, exploitation and warning.
enum class Kind { Awaria, Ekspl, Ostrz };

// 2026-03-02 at a time of day.
double at(int h, int m, int s = 0) { return tdb::daysFromDate(QDate(2026, 3, 2), QTime(h, m, s)); }
// Splits a day count into date and time and keeps the time, so the tests can check that additions
// land on exact clock times.
QTime timeOf(double days)
{
    QDate d;
    QTime t;
    tdb::dateAndTimeFromDays(days, &d, &t);
    return t;
}

// The plain text of a box's label: one line per error.
QString plain(const QString& html)
{
    // HTML is laid out by QTextDocument, so <br> becomes a line break and each picture becomes the
    // U+FFFC object character that the error lines expect.
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().trimmed();
}

class Editors : public RegisterTest {
protected:
    // Registers the maintenance module once for the suite. Fixture() seeds mould 5 (counter
    // 12345), machine 3 holding no mould, and dictionary entries 61 and 62 that the failure editor
    // shows as category and cause.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MaintenanceModule}); }

    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, counter) values (5, 'Kubek', 'K-7', 12345)"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (3, 'Wtryskarka', 'W-3', 0)"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (61, 16, 'M', 'Mechaniczna')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (62, 18, 'Z', 'Zużycie')"),
        }};
    }

    static const TLN_USR_c& cu() { return LorkanPlus->USR->CU; }

    // Opens the editor of kind in mode 0 (id 0) or 1 (id given) through TD_FO;
    // `work` runs on the shown editor. The editor's result.
    static int open(Kind kind, int id, const std::function<void(TEV_SET_BASE*)>& work)
    {
        // The answer is queued before the call because the editor is modal: the TD_FO call returns
        // only after work has run and the editor has closed.
        answerNextModal(editorAnswer(work));
        switch (kind) {
        // An id of 0 opens the add form and any other id edits that row. The result is 0 when
        // nothing is saved and the event's id after a save.
        case Kind::Awaria: return id ? TD_FO->Awaria_Edit(id) : TD_FO->Nowa_Awaria(0);
        case Kind::Ekspl: return id ? TD_FO->ExploatacjaEdit(id) : TD_FO->NowaEksploatacja();
        case Kind::Ostrz: return id ? TD_FO->OstrzezenieEdit(id) : TD_FO->NoweOstrzezenie();
        }
        // Reached only by a value outside the three kinds.
        return -1;
    }

    static void setMould(TEV_SET_BASE* e)
    {
        e->MultiEdit1->setVString(QStringLiteral("Kubek [ K-7 ]"));
        // The Tag carries the mould id. The text has the same form as mouldText gives.
        e->MultiEdit1->Tag = 5;
    }
    // Clicks OK expecting the information box; its text as plain lines.
    static QString okShowsBox(TEV_SET_BASE* e)
    {
        // Stays "no box" when no modal appears, so a missing box fails the caller's comparison.
        QString shown = QStringLiteral("no box");
        answerNextModal([&shown](QWidget* w) {
            auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            shown = label ? plain(label->text()) : QStringLiteral("?");
            clickButton(QStringLiteral("OK"))(w);
        });
        // XiButton1 is the save button; the box it raises is answered by the handler queued just
        // above.
        e->XiButton1->click();
        return shown;
    }

    // The columns of event id as texts, NULL as "null", each "none" when there is no row.
    static QStringList evRow(int id, const QStringList& columns)
    {
        // One query reads all the columns. Every entry reads "none" when the row is missing.
        tdb::Query q(mainDb());
        q.transaction().start();
        q.setSql(QStringLiteral("select %1 from ev where id = :id").arg(columns.join(u',')));
        q.setParam(0, id);
        q.exec();
        QStringList out;
        for (int i = 0; i < columns.size(); ++i)
            out << (q.eof() ? QStringLiteral("none") : q.field(i).isNull() ? QStringLiteral("null") : q.field(i).asString());
        q.transaction().commit();
        return out;
    }
    static double days(int id, const char* column)
    {
        tdb::Query q(mainDb());
        q.transaction().start();
        q.setSql(QStringLiteral("select %1 from ev where id = :id").arg(QLatin1String(column)));
        q.setParam(0, id);
        q.exec();
        // -1 marks a missing row.
        const double d = q.eof() ? -1 : q.field(0).asDays();
        q.transaction().commit();
        return d;
    }
    // Counts the ev rows through the program's own query object, so the count sees what the
    // editors wrote.
    static int events() { return Vsys->myFib.AllRecordInTable(*LorkanPlus->CFG->DB.TOOLIBQ, QStringLiteral("ev")); }
};

// Every label, group and check box text of a window.
QStringList textsOf(QWidget* w)
{
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        out << l->text();
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        out << g->title();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        out << b->text();
    return out;
}

struct TextCase {
    Kind kind;
    const char* caption;
    const char* addHeading;
    const char* editHeading;
    const char* secondLine;
    std::vector<const char*> texts;   // captions and items the editor shows
};

TEST_F(Editors, OpenInBothModesWithTheirTexts)
{
    // Row 71 is a finished failure of mould 5 with weight 2, category 61, cause 62, exploitation
    // type 2 and an outside company named but not taken from the company base.
    box().runOnMain({
        QStringLiteral("insert into ev (id, mode, ok, id_m, id_po, name, txt1, uwagiw, kategoria, a_typ, a_waga, e_typ,"
                       " timea, timeb, timee, godzinp, fz, fz_id, fz_name, bw)"
                       " values (71, 0, 1, 5, 0, 'Pęknięcie', 'opis', 'uwaga', 61, 62, 2, 2,"
                       " '2026-03-02 08:00', '2026-03-02 09:30', '2026-03-02 12:00', 2.5, 1, 0, 'Serwis', 1)"),
    });
    const TextCase cases[] = {
        {Kind::Awaria, "awarie", "Dodaj awarię ", "Edytuj awarię",
         "niespodziewane zdarzenie: awaria, usterka, postój z przyczyn technicznych itp.",
         {"Forma", "Pracownik", "Pracę wykonała firma obca", "BF", "Opis zdarzenia", "Kategoria ", "Przyczyna",
          "Waga zdarzenia", "Status zdarzenia", "Czas zgłoszenia zdarzenia", "Czas rozpoczęcia obsługi zdarzenia",
          "Czas zakończenia obsługi zdarzenia", "Szacowany koszt obsługi zdarzenia", "Szacowany czas    (roboczogodziny)",
          "Oczekiwania", "Pracy", "Przestoju", "Szczegółowy opis", "Baza Wiedzy", "Uwagi dla przełożonych",
          "Przeliczaj puste wartości  po zamknięciu  okna", ">", "OK", "Anuluj"}},
        {Kind::Ekspl, "eksploatacjia", "Dodaj Informację o czynnosciach eksploatacyjnych",
         "Edytuj informację o czynnościach eksploatacyjnych",
         "Czynności nie będące obsługą awarii a planowanymi czynnościami eksploatacji",
         {"Forma", "Pracownik", "Kategoria eksploatacji", "Instalacja formy ", "Deinstalacja formy", "Próba formy",
          "Inna czyność eksploatacyjna", "Opis zdarzenia / zadania", "Status zadania", "Szczegółowy opis ",
          "Oczekiwania", "Pracy", "Przestoju", "Baza Wiedzy", ">"}},
        {Kind::Ostrz, "sstrzeżenie", "Dodaj ostrzeżenie", "Edytuj ostrzeżenie",
         "informacje o potencjalnych zagrożeniach, przewidywanych usterkach, nieprawidłowościach w pracy etc.",
         {"Forma", "Pracownik", "Opis zdarzenia", "Czas zgłoszenia zdarzenia", "Szczegółowy opis zdarzenia",
          "Uwagi dla przełożonych"}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each editor is opened both new (0) and on row 71, whatever kind the editor is.
        for (int id : {0, 71}) {
            QStringList texts;
            QString heading, second, title, person, mould, status;
            double timea = 0;
            bool personButton = true;
            const int result = open(c.kind, id, [&](TEV_SET_BASE* e) {
                texts = textsOf(e);
                heading = e->Label22->text();
                second = e->Label23->text();
                title = e->windowTitle();
                person = e->MultiEdit2->vString();
                mould = e->MultiEdit1->vString();
                timea = e->MultiEdit6->vDateTime();
                personButton = e->MultiEdit2->button()->isEnabled();
                // The status box is read only where the editor has one; the warning case never
                // checks it.
                if (e->MultiEdit9)
                    status = e->MultiEdit9->edit()->text();
                if (auto* a = qobject_cast<TEV_AWARIA_SET*>(e)) {
                    // Four weights; the row's a_waga 2 selects index 2, and a new event starts at
                    // index 0.
                    EXPECT_EQ(a->HTMLComboBox1->count(), 4);
                    EXPECT_TRUE(a->HTMLComboBox1->itemText(0).startsWith(QStringLiteral("WAGA 1")));
                    EXPECT_TRUE(a->HTMLComboBox1->itemText(3).startsWith(QStringLiteral("WAGA 4")));
                    EXPECT_EQ(a->HTMLComboBox1->currentIndex(), id ? 2 : 0);
                    EXPECT_EQ(a->MultiEdit4->vString(), id ? QStringLiteral("Mechaniczna") : QString());
                    EXPECT_EQ(a->MultiEdit4->Tag, id ? 61 : 0);
                    EXPECT_EQ(a->MultiEdit5->Tag, id ? 62 : 0);
                    EXPECT_EQ(a->MultiEdit13->vString(), id ? QStringLiteral("Serwis") : QString());
                    // The company name box is enabled only when the outside-company flag is on, as
                    // it is for row 71.
                    EXPECT_EQ(a->MultiEdit13->isEnabled(), id != 0);
                    // Label51 stays hidden because the row's company has fz_id 0.
                    EXPECT_FALSE(a->Label51->isVisibleTo(a));
                    if (!id) {
                        // A new failure remembers its first report time in old_timea.
                        EXPECT_EQ(a->old_timea, a->MultiEdit6->vDateTime());
                    }
                }
                if (auto* x = qobject_cast<TEV_EKSPL_SET*>(e)) {
                    // The exploitation type 2 of row 71 selects the third category button.
                    EXPECT_EQ(x->rg1Index(), id ? 2 : 0);
                }
            });
            // Nothing is saved, so the editor returns 0.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(title, QString::fromUtf8(c.caption));
            EXPECT_EQ(heading, QString::fromUtf8(id ? c.editHeading : c.addHeading));
            EXPECT_EQ(second, QString::fromUtf8(c.secondLine));
            for (const char* t : c.texts)
                EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
            // Whether the person button is enabled depends on the mode and the current user's
            // profile, as PersonPickAllowed decides.
            EXPECT_EQ(personButton, TEV_SET_BASE::PersonPickAllowed(id ? 1 : 0, cu().profil));
            if (id) {
                EXPECT_EQ(mould, QStringLiteral("Kubek [ K-7 ]"));
                EXPECT_EQ(timea, at(8, 0));
                if (c.kind != Kind::Ostrz) {
                    // Row 71 has ok 1, so the status reads finished; the "NIE" form is the
                    // unfinished one.
                    EXPECT_TRUE(status.endsWith(QStringLiteral("ZAKOŃCZONE")) && !status.contains(QStringLiteral("NIE")));
                }
            } else {
                EXPECT_EQ(person, cu().user2);
                // A new event's report time is now, within one minute (1/1440 of a day).
                EXPECT_NEAR(timea, Tmytime::Now(), 1.0 / 1440);
                if (c.kind != Kind::Ostrz) {
                    EXPECT_TRUE(status.contains(QStringLiteral("NIE ZAKOŃCZONE"))) << status.toStdString();
                }
            }
        }
    }
    // Of these cases, the pick is refused only for profile 4 adding a new event.
    EXPECT_FALSE(TEV_SET_BASE::PersonPickAllowed(0, 4));
    EXPECT_TRUE(TEV_SET_BASE::PersonPickAllowed(1, 4));
    EXPECT_TRUE(TEV_SET_BASE::PersonPickAllowed(0, 1));
}

// Report, start and end time; all 0 leaves the new event's own.
struct Times {
    double a = 0, b = 0, e = 0;
};

struct ErrorCase {
    // Which box each flag fills: mould, description, the outside-company flag and the company
    // name.
    const char* name;
    Kind kind;
    bool mould, description, companyOn, companyName;
    Times times;
    // The expected box lines, one per error, in the editor's order.
    const char* lines;
};

TEST_F(Editors, ErrorsAreListedTogetherAndNothingIsWritten)
{
    const Times none;
    // Report at 08:00, start at 10:00 and end at 09:00: only end before start is wrong.
    const Times endBeforeStart{at(8, 0), at(10, 0), at(9, 0)};
    // Errors are listed together in a fixed order: object, description, company, then end before
    // start, start before report and end before report. The exploitation and warning editors word
    // the missing-mould line differently from the failure editor.
    const ErrorCase cases[] = {
        {"failure: no mould", Kind::Awaria, false, true, false, false, none, "Nie wybrano obiektu"},
        {"failure: no description", Kind::Awaria, true, false, false, false, none, "Nie podano opisu zdarzenia"},
        {"failure: company not named", Kind::Awaria, true, true, true, false, none,
         "Wybrano firmę zewnętrzną ale jej nie określono"},
        {"failure: all", Kind::Awaria, false, false, true, false, endBeforeStart,
         "Nie wybrano obiektu\nNie podano opisu zdarzenia\nWybrano firmę zewnętrzną ale jej nie określono\n"
         "Czas zakończenia jest wcześniejszy niż czas rozpoczęcia."},
        {"failure: end before start", Kind::Awaria, true, true, true, true, endBeforeStart,
         "Czas zakończenia jest wcześniejszy niż czas rozpoczęcia."},
        {"failure: start before the report", Kind::Awaria, true, true, false, false, {at(10, 0), at(9, 30), at(11, 0)},
         "Czas rozpoczęcia jest wcześniejszy niż czas zgłoszenia."},
        {"exploitation: end before the report", Kind::Ekspl, true, true, false, false, {at(10, 0), 0, at(9, 0)},
         "Czas zakończenia jest wcześniejszy niż czas zgłoszenia."},
        {"failure: every time before the one it follows", Kind::Awaria, true, true, false, false,
         {at(11, 0), at(10, 0), at(9, 0)},
         "Czas zakończenia jest wcześniejszy niż czas rozpoczęcia.\nCzas rozpoczęcia jest wcześniejszy niż czas "
         "zgłoszenia.\nCzas zakończenia jest wcześniejszy niż czas zgłoszenia."},
        {"exploitation: no mould", Kind::Ekspl, false, true, false, false, none, "Nie wybrano maszyny"},
        {"exploitation: all", Kind::Ekspl, false, false, false, false, endBeforeStart,
         "Nie wybrano maszyny\nNie podano opisu zdarzenia\nCzas zakończenia jest wcześniejszy niż czas rozpoczęcia."},
        {"warning: no mould", Kind::Ostrz, false, true, false, false, none, "Nie wybrano maszyny"},
        {"warning: both", Kind::Ostrz, false, false, false, false, none, "Nie wybrano maszyny\nNie podano opisu zdarzenia"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        bool stayed = false;
        const int result = open(c.kind, 0, [&](TEV_SET_BASE* e) {
            if (c.mould)
                setMould(e);
            // Two blanks count as no description, so the check ignores surrounding blanks.
            e->MultiEdit3->setVString(c.description ? QStringLiteral("Wyciek") : QStringLiteral("  "));
            if (auto* a = qobject_cast<TEV_AWARIA_SET*>(e)) {
                a->MultiEdit12->setVBool(c.companyOn);
                a->MultiEdit13->setVString(c.companyName ? QStringLiteral("Serwis") : QString());
            }
            if (c.times.a != 0) {
                e->MultiEdit6->setVDateTime(c.times.a);
                // The finished flag is set so the end time takes part in the checks.
                e->MultiEdit9->setVBool(true);
                e->MultiEdit7->setVDateTime(c.times.b);
                e->MultiEdit8->setVDateTime(c.times.e);
            }
            shown = okShowsBox(e);
            stayed = e->isVisible();
        });
        // Each line after its picture.
        QStringList lines = QString::fromUtf8(c.lines).split(u'\n');
        // Each line is expected to follow the picture's object character and a blank.
        for (QString& l : lines)
            l.prepend(QStringLiteral("\uFFFC "));
        EXPECT_EQ(shown, lines.join(u'\n'));
        // A box with errors keeps the editor open, returns 0 and writes no row.
        EXPECT_TRUE(stayed);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(events(), 0);
    }
}

TEST_F(Editors, HoursFromTheTimes)
{
    // Saving recomputes the empty hours only; a preset 3 stays.
    // A finished failure reported 08:00, started 09:30, ended 12:00.
    const auto fill = [](TEV_SET_BASE* e) {
        setMould(e);
        e->MultiEdit3->setVString(QStringLiteral("Wyciek"));
        e->MultiEdit9->setVBool(true);
        e->MultiEdit6->setVDateTime(at(8, 0));
        e->MultiEdit7->setVDateTime(at(9, 30));
        e->MultiEdit8->setVDateTime(at(12, 0));
    };
    // With all three times given, saving fills 1.5 waiting, 2.5 work and 4 downtime hours.
    int id = open(Kind::Awaria, 0, [&](TEV_SET_BASE* e) {
        fill(e);
        e->XiButton1->click();
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(evRow(id, {"kosztc", "godzinp", "downtime"}), (QStringList{"1.5", "2.5", "4"}));

    id = open(Kind::Awaria, 0, [&](TEV_SET_BASE* e) {
        fill(e);
        // MultiEdit14 is the work hours box. Its preset 3 is kept on save, while the other two
        // empty boxes are computed.
        e->MultiEdit14->setVFloat(3);
        e->XiButton1->click();
    });
    EXPECT_EQ(evRow(id, {"kosztc", "godzinp", "downtime"}), (QStringList{"1.5", "3", "4"}));

    // ">" replaces all; without a start, waiting and work stay as typed.
    open(Kind::Ekspl, 0, [&](TEV_SET_BASE* e) {
        fill(e);
        e->MultiEdit14->setVFloat(3);
        // Recompute overwrites all three boxes, including the preset 3.
        e->RecomputeButton->click();
        EXPECT_EQ(e->MultiEdit17->vFloat(), 1.5);
        EXPECT_EQ(e->MultiEdit14->vFloat(), 2.5);
        EXPECT_EQ(e->MultiEdit15->vFloat(), 4.0);
        // Without a start, waiting and work cannot be computed, so the typed 7 and 8 stay.
        // Downtime (12:00 − 08:00) is still 4.
        e->MultiEdit7->setVDateTime(0);
        e->MultiEdit17->setVFloat(7);
        e->MultiEdit14->setVFloat(8);
        e->RecomputeButton->click();
        EXPECT_EQ(e->MultiEdit17->vFloat(), 7);
        EXPECT_EQ(e->MultiEdit14->vFloat(), 8);
        EXPECT_EQ(e->MultiEdit15->vFloat(), 4.0);
    });
}

// Answers the duration dialog with days, hours and minutes; records its start.
ModalAnswer duration(int d, int h, int m, int* startSeconds)
{
    return [=](QWidget* w) {
        auto spin = [w](const char* name) { return w->findChild<QSpinBox*>(QLatin1String(name)); };
        ASSERT_TRUE(spin("SpinEdit1") && spin("SpinEdit2") && spin("SpinEdit3"));
        // Records where the dialog opened, in seconds: 0 d 1 h 30 min is 5400.
        if (startSeconds)
            *startSeconds = spin("SpinEdit1")->value() * 86400 + spin("SpinEdit2")->value() * 3600
                + spin("SpinEdit3")->value() * 60;
        spin("SpinEdit1")->setValue(d);
        spin("SpinEdit2")->setValue(h);
        spin("SpinEdit3")->setValue(m);
        clickButton(QStringLiteral("OK"))(w);
    };
}

TEST_F(Editors, DurationButtonsAddExactSeconds)
{
    for (Kind kind : {Kind::Awaria, Kind::Ekspl}) {
        open(kind, 0, [](TEV_SET_BASE* e) {
            // Not finished: no end time.
            EXPECT_FALSE(e->MultiEdit8->isEnabled());
            EXPECT_FALSE(e->EndDurationButton->isEnabled());
            e->MultiEdit9->setVBool(true);
            EXPECT_TRUE(e->MultiEdit8->isEnabled());
            EXPECT_TRUE(e->EndDurationButton->isEnabled());

            e->MultiEdit6->setVDateTime(at(8, 0));
            int start = -1;
            answerNextModal(duration(0, 1, 30, &start));
            e->StartDurationButton->click();
            // The first dialog opens at 0, and 1 h 30 min added to 08:00 gives exactly 09:30.
            EXPECT_EQ(start, 0);
            EXPECT_EQ(e->MultiEdit7->vDateTime(), at(9, 30));
            EXPECT_EQ(timeOf(e->MultiEdit7->vDateTime()), QTime(9, 30));
            // Reopened, the dialog starts at the span.
            answerNextModal(duration(0, 1, 30, &start));
            e->StartDurationButton->click();
            // Reopened, the dialog starts at the current span between report and start, 5400 s.
            EXPECT_EQ(start, 5400);

            answerNextModal(duration(30, 0, 0, &start));
            e->EndDurationButton->click();
            EXPECT_EQ(start, 0);
            // Thirty days added to the start gives an end exactly 2,592,000 s later. Rounding the
            // seconds absorbs floating-point noise.
            EXPECT_EQ(std::llround((e->MultiEdit8->vDateTime() - e->MultiEdit7->vDateTime()) * 86400), 30LL * 86400);
            EXPECT_EQ(timeOf(e->MultiEdit8->vDateTime()), QTime(9, 30));

            // A base of 0 changes nothing.
            QStringList seen;
            // With a report time of 0 the start button only shows a message. With a start of 0 the
            // end button does the same, and the end set earlier stays.
            e->MultiEdit6->setVDateTime(0);
            answerNextModal(recordTexts(&seen));
            e->StartDurationButton->click();
            e->MultiEdit7->setVDateTime(0);
            answerNextModal(recordTexts(&seen));
            e->EndDurationButton->click();
            ASSERT_EQ(seen.size(), 2);
            EXPECT_TRUE(seen[0].contains(QStringLiteral("Najpierw podaj czas zgłoszenia zdarzenia")));
            EXPECT_TRUE(seen[1].contains(QStringLiteral("Najpierw podaj czas rozpoczęcia obsługi zdarzenia")));
            EXPECT_EQ(e->MultiEdit7->vDateTime(), 0);
            EXPECT_GT(e->MultiEdit8->vDateTime(), 0);
        });
    }
}

TEST_F(Editors, ASpanIsAddedToABaseWithMillisecondsExactly)
{
    for (Kind kind : {Kind::Awaria, Kind::Ekspl}) {
        QString shown, mould, person;
        const int id = open(kind, 0, [&](TEV_SET_BASE* e) {
            // A new event's report time is whole seconds.
            const double now = e->MultiEdit6->vDateTime();
            // Within 1e-4 s of a whole second.
            EXPECT_NEAR(now * 86400, std::round(now * 86400), 1e-4);

            setMould(e);
            mould = e->MultiEdit1->vString();
            person = e->MultiEdit2->vString();
            e->MultiEdit3->setVString(QStringLiteral("Wyciek"));
            // A report time at 08:00:00.600. Adding 1 h 30 min keeps the 600 ms, so the start is
            // shown as 09:30:00 and stored 5400 s after the report within 1 ms.
            e->MultiEdit6->setVDateTime(tdb::daysFromDate(QDate(2026, 3, 2), QTime(8, 0, 0, 600)));
            answerNextModal(duration(0, 1, 30, nullptr));
            e->StartDurationButton->click();
            shown = e->MultiEdit7->edit()->text();
            e->XiButton1->click();
        });
        ASSERT_GT(id, 0);
        EXPECT_TRUE(shown.contains(QStringLiteral("09:30:00"))) << shown.toStdString();
        EXPECT_NEAR((days(id, "timeb") - days(id, "timea")) * 86400, 5400, 1e-3);
        const QString glabel = evRow(id, {"glabel"}).value(0);
        // The stored label shows the start as 09:30:00, just before the end line.
        EXPECT_TRUE(glabel.contains(QStringLiteral(" 09:30:00<br>Zk: "))) << glabel.toStdString();
    }
}

TEST_F(Editors, TheDescriptionMemoTakesAtMostItsColumn)
{
    for (Kind kind : {Kind::Awaria, Kind::Ekspl, Kind::Ostrz}) {
        open(kind, 0, [](TEV_SET_BASE* e) {
            QPlainTextEdit* memo = e->AdvMemo1;
            // A paste of 3201 characters is cut to the 3200 the column holds.
            QGuiApplication::clipboard()->setText(QString(3201, u'a'));
            memo->paste();
            EXPECT_EQ(memo->toPlainText(), QString(3200, u'a'));
            // Typed or pasted inside, the text stays at the limit and keeps its end.
            memo->moveCursor(QTextCursor::Start);
            // Keys typed into a full memo are dropped rather than pushing text out.
            QTest::keyClicks(memo, QStringLiteral("bc"));
            EXPECT_EQ(memo->toPlainText(), QString(3200, u'a'));
            memo->setPlainText(QStringLiteral("xyz"));
            QGuiApplication::clipboard()->setText(QString(3195, u'ł') + QStringLiteral("koniec"));
            memo->moveCursor(QTextCursor::Start);
            memo->paste();
            // A paste of 3201 characters into "xyz" keeps all three existing characters. It is cut
            // to 3195 + 2 so the total is 3200, so "koniec" loses its last four letters.
            EXPECT_EQ(memo->toPlainText(), QString(3195, u'ł') + QStringLiteral("koxyz"));
        });
    }
}

TEST_F(Editors, ANumberBoxInErrorIsListedAndNothingIsWritten)
{
    struct Case {
        const char* name;
        Kind kind;
        // A pointer to member picks the number box that each case breaks.
        TMultiEdit* TEV_SET_BASE::*box;
        const char* pasted;
        const char* line;
    };
    const Case cases[] = {
        {"failure: cost", Kind::Awaria, &TEV_SET_BASE::MultiEdit16, "abc",
         "W polu Szacowany koszt obsługi zdarzenia nie ma poprawnej liczby z dozwolonego zakresu."},
        {"failure: downtime", Kind::Awaria, &TEV_SET_BASE::MultiEdit15, "1e400",
         "W polu Przestoju nie ma poprawnej liczby z dozwolonego zakresu."},
        {"exploitation: work", Kind::Ekspl, &TEV_SET_BASE::MultiEdit14, "2h",
         "W polu Pracy nie ma poprawnej liczby z dozwolonego zakresu."},
    };
    // Row 96 is the failure edited in the edit-mode runs. Its columns are read before and after,
    // to show a refused save leaves it untouched.
    box().runOnMain({QStringLiteral("insert into ev (id, mode, ok, id_m, name, timea, godzinp, koszt, downtime)"
                                    " values (96, 0, 0, 5, 'Stara', '2026-03-02 08:00', 1, 2, 3)")});
    const QStringList columns{"name", "godzinp", "koszt", "downtime", "kosztc"};
    const QStringList before = evRow(96, columns);
    for (const Case& c : cases) {
        for (int id : {0, 96}) {
            // Only the failure cases are also run on row 96.
            if (id && c.kind != Kind::Awaria)
                continue;
            SCOPED_TRACE(std::string(c.name) + (id ? " edited" : " new"));
            const int count = events();
            QString shown;
            bool stayed = false;
            const int result = open(c.kind, id, [&](TEV_SET_BASE* e) {
                setMould(e);
                e->MultiEdit3->setVString(QStringLiteral("Wyciek"));
                TMultiEdit* b = e->*c.box;
                b->edit()->clear();
                QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
                b->edit()->paste();
                // Pasting a non-number, or a number such as 1e400 beyond the double range, flags
                // the box.
                ASSERT_TRUE(b->num_error);
                shown = okShowsBox(e);
                stayed = e->isVisible();
            });
            EXPECT_EQ(shown, QStringLiteral("\uFFFC ") + QString::fromUtf8(c.line));
            EXPECT_TRUE(stayed);
            EXPECT_EQ(result, 0);
            // No new rows, and row 96 is unchanged.
            EXPECT_EQ(events(), count);
            EXPECT_EQ(evRow(96, columns), before);
        }
    }
}

struct WrittenCase {
    const char* name;
    Kind kind;
    int id;        // 0 new, else the row edited
    QStringList columns;
    QStringList expected;
    const char* person = nullptr;   // the person the editor shows, where it is fixed
};

TEST_F(Editors, WrittenRows)
{
    // Row 81 is an exploitation row still carrying a failure's category, cause and weight. Row 82
    // is a warning with times and hours. User 50 has no first name and is the person of failure
    // 83.
    box().runOnMain({
        // A failure switched to an exploitation event, with a category.
        QStringLiteral("insert into ev (id, mode, ok, id_m, name, kategoria, a_typ, a_waga, e_typ, timea, acount, barcode,"
                       " compname) values (81, 1, 0, 5, 'Przełączona', 61, 62, 1, -1, '2026-03-02 08:00', 7, 'B81', 'PC1')"),
        // A warning.
        QStringLiteral("insert into ev (id, mode, ok, id_m, name, e_typ, a_waga, timea, timeb, timee, godzinp, koszt,"
                       " downtime, kategoria) values (82, 2, 1, 5, 'Luz', -1, -1, '2026-03-02 08:00',"
                       " '2026-03-02 09:00', '2026-03-02 10:00', 1, 2, 3, 61)"),
        // A failure of a user without a first name.
        QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) values (50, 'Nowak', null, 1, 'N50', 0)"),
        QStringLiteral("insert into ev (id, mode, ok, id_m, id_po, name, timea) values (83, 0, 0, 5, 50, 'Stara', '2026-03-02 08:00')"),
    });
    const QString uid = QString::number(cu().id);
    const QStringList cols{"mode", "ok", "id_m", "id_pw", "id_po", "name", "txt1", "uwagiw", "kategoria", "a_typ",
                           "e_typ", "a_kod", "a_waga", "gorder", "godzinp", "koszt", "downtime", "kosztc", "fz",
                           "fz_id", "fz_name", "bw", "acount", "m", "state", "ex", "fp", "pp"};
    // A new failure stores the weight index 3 as a_waga 3, gorder 40 (finished) and the company
    // with fz_id 0. A new exploitation has e_typ 2 from the third category button, no category and
    // gorder 45. The warning editor has no status box, so its times, cost and CheckBox1 are never
    // set: hours stay NULL, bw 0 and gorder 20.
    const WrittenCase cases[] = {
        {"new failure", Kind::Awaria, 0, cols,
         {"0", "1", "5", uid, uid, "Wyciek", "Długi opis", "Pilne", "61", "62", "-1", "0", "3", "40", "2.5", "120.5",
          "4", "1.5", "1", "0", "Serwis", "1", "999", "0", "0", "0", "0", "0"}},
        {"new exploitation", Kind::Ekspl, 0, cols,
         {"1", "1", "5", uid, uid, "Wyciek", "Długi opis", "Pilne", "0", "0", "2", "0", "-1", "45", "2.5", "120.5",
          "4", "1.5", "0", "0", "null", "1", "999", "0", "0", "0", "0", "0"}},
        {"new warning", Kind::Ostrz, 0, cols,
         {"2", "1", "5", uid, uid, "Wyciek", "Długi opis", "Pilne", "0", "0", "-1", "0", "-1", "20", "null", "null",
          "null", "null", "0", "0", "null", "0", "0", "0", "0", "0", "0", "0"}},
        // Saved here, the switched failure loses its category; counter and station stay.
        {"switched failure edited", Kind::Ekspl, 81, {"mode", "kategoria", "a_typ", "e_typ", "a_waga", "acount", "barcode", "compname", "gorder"},
         {"1", "null", "0", "2", "-1", "7", "B81", "PC1", "45"}},
        {"warning edited", Kind::Ostrz, 82, {"mode", "ok", "timeb", "timee", "godzinp", "koszt", "downtime", "kategoria", "gorder", "name"},
         {"2", "1", "1899-12-30 00:00:00", "1899-12-30 00:00:00", "null", "null", "null", "null", "20", "Wyciek"}},
        {"failure of a user without a first name edited", Kind::Awaria, 83, {"id_po", "id_pw"}, {"50", uid}, "Nowak"},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is reset to 12345 before each case and set to 999 while the editor is open.
        // So acount 999 on new rows shows it is read at save time; edited row 81 keeps 7.
        box().runOnMain({QStringLiteral("update formy set counter = 12345 where id = 5")});
        QString mould, person;
        const int id = open(c.kind, c.id, [&](TEV_SET_BASE* e) {
            setMould(e);
            mould = e->MultiEdit1->vString();
            person = e->MultiEdit2->vString();
            e->MultiEdit3->setVString(QStringLiteral("Wyciek"));
            e->AdvMemo1->setPlainText(QStringLiteral("Długi opis"));
            e->MultiEdit10->setVString(QStringLiteral("Pilne"));
            e->MultiEdit6->setVDateTime(at(8, 0));
            if (e->MultiEdit9) {
                e->MultiEdit9->setVBool(true);
                e->MultiEdit7->setVDateTime(at(9, 30));
                e->MultiEdit8->setVDateTime(at(12, 0));
                e->MultiEdit16->setVFloat(120.5);
                e->CheckBox1->setChecked(true);
            }
            if (auto* a = qobject_cast<TEV_AWARIA_SET*>(e)) {
                a->MultiEdit4->setVString(QStringLiteral("Mechaniczna"));
                a->MultiEdit4->Tag = 61;
                a->MultiEdit5->Tag = 62;
                a->HTMLComboBox1->setCurrentIndex(3);
                a->MultiEdit12->setVBool(true);
                a->MultiEdit13->setVString(QStringLiteral("Serwis"));
            }
            if (auto* x = qobject_cast<TEV_EKSPL_SET*>(e))
                x->setRg1Index(2);
            // The counter is read when the row is written.
            box().runOnMain({QStringLiteral("update formy set counter = 999 where id = 5")});
            e->XiButton1->click();
            // A successful save closes the editor.
            EXPECT_FALSE(e->isVisible());
        });
        ASSERT_GT(id, 0);
        if (c.person) {
            EXPECT_EQ(person, QString::fromUtf8(c.person));
        }
        if (c.id)
            EXPECT_EQ(id, c.id);
        else
            EXPECT_EQ(evRow(id, {"barcode"}), QStringList{Code_Ean->Ean13Create(id)});
        EXPECT_EQ(evRow(id, c.columns), c.expected);
        // The expected label is rebuilt by the label writers from the mould and person the editor
        // showed.
        const ev::TEvLabel label = c.kind == Kind::Awaria ? ev::failureLabel(mould, person, "Wyciek", at(8, 0), at(9, 30), at(12, 0), true)
            : c.kind == Kind::Ekspl                        ? ev::exploitationLabel(mould, person, "Wyciek", at(8, 0), at(9, 30), at(12, 0), true)
                                                           : ev::warningLabel(mould, person, "Wyciek", at(8, 0));
        EXPECT_EQ(evRow(id, {"glabel"}), QStringList{label.glabel});
        EXPECT_EQ(days(id, "timea"), at(8, 0));
    }
}

TEST_F(Editors, FailedWritesAndReadsAreReported)
{
    // The constraint refuses the description "Zły", making inserts fail. Row 91 is deleted while
    // its editor is open.
    box().runOnMain({
        QStringLiteral("alter table ev add constraint ev_test check (name <> 'Zły')"),
        QStringLiteral("insert into ev (id, mode, ok, id_m, name, timea) values (91, 0, 0, 5, 'Stara', '2026-03-02 08:00')"),
    });
    struct Case {
        const char* name;
        Kind kind;
        int id;
        const char* description;
        const char* reason;
    } cases[] = {
        {"failing insert", Kind::Awaria, 0, "Zły", "EV_TEST"},
        {"failing insert of a warning", Kind::Ostrz, 0, "Zły", "EV_TEST"},
        {"update of a deleted row", Kind::Awaria, 91, "Nowa", "usunięty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = events();
        QStringList seen;
        bool stayed = false;
        const int result = open(c.kind, c.id, [&](TEV_SET_BASE* e) {
            setMould(e);
            e->MultiEdit3->setVString(QString::fromUtf8(c.description));
            // The row is deleted from outside while the editor shows it, so the update finds no
            // row.
            if (c.id)
                box().runOnMain({QStringLiteral("delete from ev where id = %1").arg(c.id)});
            answerNextModal(recordTexts(&seen));
            e->XiButton1->click();
            stayed = e->isVisible();
            // A failed save leaves no output id.
            EXPECT_EQ(e->idd_out, 0);
        });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(stayed);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie udało się zapisać rekordu"))) << seen[0].toStdString();
        EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.reason))) << seen[0].toStdString();
        // The deleted row is the only change: one row fewer for that case and the same count for
        // the refused inserts.
        EXPECT_EQ(events(), c.id ? before - 1 : before);
    }

    // A row that is gone: the message, and the editor does not show.
    for (Kind kind : {Kind::Awaria, Kind::Ekspl, Kind::Ostrz}) {
        QStringList seen;
        answerNextModal(recordTexts(&seen));
        // A missing id gives one message and result 0 without showing the editor.
        const int result = kind == Kind::Awaria ? TD_FO->Awaria_Edit(404)
            : kind == Kind::Ekspl              ? TD_FO->ExploatacjaEdit(404)
                                               : TD_FO->OstrzezenieEdit(404);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie znaleziono zdarzenia nr 404"))) << seen[0].toStdString();
    }
}

TEST_F(Editors, InstallationOpensItsEventInTheExploitationEditor)
{
    // The administrator as the set-up tool makes it: a surname, no first name.
    QString person;
    double timea = 0;
    int category = -2, shownId = 0;
    answerNextModal([&](QWidget* w) {
        auto* e = qobject_cast<TEV_EKSPL_SET*>(w);
        ASSERT_TRUE(e);
        person = e->MultiEdit2->vString();
        timea = e->MultiEdit6->vDateTime();
        category = e->rg1Index();
        shownId = e->idd;
        EXPECT_EQ(e->Label22->text(), QStringLiteral("Edytuj informację o czynnościach eksploatacyjnych"));
        EXPECT_EQ(e->rg1->checkedButton()->text(), QStringLiteral("Instalacja formy "));
        e->XiButton2->click();
    });
    // Putting mould 5 on machine 3 writes one event and opens it at once, in the exploitation
    // editor's edit form, on the installation category.
    ASSERT_TRUE(TD_Tools->FormaNaMaszynie(0, 5, 3, 0));
    ASSERT_EQ(events(), 1);
    EXPECT_GT(shownId, 0);
    EXPECT_EQ(category, 0);
    EXPECT_EQ(person, cu().user2);
    // The person is the current user's user2 text as the set-up tool made it.
    EXPECT_EQ(person, QStringLiteral("Administrator"));
    EXPECT_EQ(timea, days(shownId, "timea"));
}

TEST_F(Editors, MouldButtonPicksFromTheMouldRegister)
{
    box().runOnMain({QStringLiteral("insert into formy (id, nazwa, kod1) values (6, 'Pokrywa', 'P-1')")});
    // The installation registers every window again, into empty slots.
    resetWindowSlots();
    const MouldRegisterInstalled reg(true);
    for (Kind kind : {Kind::Awaria, Kind::Ekspl, Kind::Ostrz}) {
        int shownOn = -1;
        open(kind, 0, [&](TEV_SET_BASE* e) {
            setMould(e);
            // The picker opens on the current mould 5. Picking 0 keeps mould 5 and its text.
            answerNextModal(pickMould(0, &shownOn));
            e->MultiEdit1->button()->click();
            EXPECT_EQ(shownOn, 5);
            EXPECT_EQ(e->MultiEdit1->Tag, 5);
            EXPECT_EQ(e->MultiEdit1->vString(), QStringLiteral("Kubek [ K-7 ]"));
            answerNextModal(pickMould(6));
            e->MultiEdit1->button()->click();
            EXPECT_EQ(e->MultiEdit1->Tag, 6);
            // A picked mould's text has no blanks inside the brackets, unlike the text set by
            // setMould.
            EXPECT_EQ(e->MultiEdit1->vString(), QStringLiteral("Pokrywa [P-1]"));
        });
    }
    EXPECT_EQ(TestMouldRegister::seen.value(0), QStringLiteral("find 5 select 1 Wybierz formę"));
    // Two picks in each of the three editors.
    EXPECT_EQ(TestMouldRegister::seen.size(), 6);
}

TEST_F(Editors, OutsideCompanyTypedOrKept)
{
    // Row 95 names a company from the company base (fz_id 7), so Label51 shows.
    box().runOnMain({
        QStringLiteral("insert into ev (id, mode, ok, id_m, name, timea, fz, fz_id, fz_name) values"
                       " (95, 0, 0, 5, 'Z firmy', '2026-03-02 08:00', 1, 7, 'Firma z bazy')"),
    });
    // Chooses "Wpisz ręcznie" in the pop-up, then types `typed` into the text dialog.
    const auto typeCompany = [](TEV_AWARIA_SET* a, const QString& typed, QStringList* entries) {
        // Queued with a zero timeout so that it runs inside the pop-up menu's own loop. It records
        // the entries and triggers the second one.
        QTimer::singleShot(0, [entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction* act : menu->actions())
                *entries << act->text().remove(QLatin1Char('&'));
            menu->actions().value(1)->trigger();
            menu->hide();
        });
        answerNextModal([typed](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->maxLength(), 200);
            edit->setText(typed);
            clickButton(QStringLiteral("OK"))(w);
        });
        a->MultiEdit13->button()->click();
    };
    open(Kind::Awaria, 95, [&](TEV_SET_BASE* e) {
        auto* a = qobject_cast<TEV_AWARIA_SET*>(e);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->Label51->isVisibleTo(a));
        EXPECT_EQ(a->MultiEdit13->Tag, 7);
        QStringList entries;
        // An empty typed name keeps the company, its Tag 7 and the label.
        typeCompany(a, QString(), &entries);
        EXPECT_EQ(entries, (QStringList{"Z bazy firm", "Wpisz ręcznie"}));
        EXPECT_EQ(a->MultiEdit13->vString(), QStringLiteral("Firma z bazy"));
        EXPECT_EQ(a->MultiEdit13->Tag, 7);
        EXPECT_TRUE(a->Label51->isVisibleTo(a));
        typeCompany(a, QStringLiteral("Serwis Kowalski"), &entries);
        EXPECT_EQ(a->MultiEdit13->vString(), QStringLiteral("Serwis Kowalski"));
        // A typed name clears the base link (Tag 0) and hides the label.
        EXPECT_EQ(a->MultiEdit13->Tag, 0);
        EXPECT_FALSE(a->Label51->isVisibleTo(a));
        a->XiButton1->click();
    });
    // Saving stores the typed company with fz_id 0.
    EXPECT_EQ(evRow(95, {"fz", "fz_id", "fz_name"}), (QStringList{"1", "0", "Serwis Kowalski"}));
}

} // namespace

TEST_F(Editors, PersonButtonPicksAWorkingUserAndACancelKeepsThePerson)
{
    // User 50 is working (status 0) and user 51 is blocked (status 1); the picker must list only
    // the first.
    box().runOnMain({
        QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (50, 'Nowak', 'Ewa', 2, 0)"),
        QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (51, 'Zablokowany', 'Jan', 2, 1)"),
    });
    // The picker's row of surname, confirmed; or cancelled (empty surname).
    const auto pickUser = [](const QString& surname, QStringList* listed) {
        return [surname, listed](QWidget* w) {
            auto* g = w->findChild<QTableView*>(QStringLiteral("XDBGrid1"));
            ASSERT_TRUE(g);
            QAbstractItemModel* m = g->model();
            // Rows are matched by the column headed "Nazwisko", and every surname listed is
            // recorded.
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Nazwisko")) {
                        listed->append(m->index(r, c).data().toString());
                        if (m->index(r, c).data().toString() == surname)
                            g->setCurrentIndex(m->index(r, c));
                    }
            // An empty surname cancels the picker instead of confirming it.
            clickButton(surname.isEmpty() ? QStringLiteral("Anuluj") : QStringLiteral("OK"))(w);
        };
    };
    for (Kind kind : {Kind::Awaria, Kind::Ekspl, Kind::Ostrz}) {
        QStringList listed;
        open(kind, 0, [&](TEV_SET_BASE* e) {
            answerNextModal(pickUser(QStringLiteral("Nowak"), &listed));
            e->MultiEdit2->button()->click();
            EXPECT_EQ(e->MultiEdit2->vString(), QStringLiteral("Nowak Ewa"));
            EXPECT_EQ(e->MultiEdit2->Tag, 50);
            answerNextModal(pickUser(QString(), &listed));
            e->MultiEdit2->button()->click();
            // A cancelled pick keeps the person and the Tag 50 chosen before.
            EXPECT_EQ(e->MultiEdit2->vString(), QStringLiteral("Nowak Ewa"));
            EXPECT_EQ(e->MultiEdit2->Tag, 50);
        });
        EXPECT_TRUE(listed.contains(QStringLiteral("Nowak")));
        EXPECT_FALSE(listed.contains(QStringLiteral("Zablokowany")));
    }
}
