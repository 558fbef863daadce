// The urgent-work report on a fresh embedded database, offscreen: which
// rows each list takes at one present moment, the headings and rows as the
// prepared pages show them, subjects named once per object, the snapshot,
// a list that cannot be read, "Drukuj" and the opening roads.
#include "app/maintenance/harmonogram.h"
#include "app/maintenance/maintenance.h"
#include "app/maintenance/zpilne.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "platform/report/previewwidget.h"
#include "platform/report/previewwindow.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"
#include "support/register_test.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace testsupport;

namespace {

// The fixed present moment of every window opened by show. Each row's offset in days counts from
// it: the row at -2 days lands on 2026-03-09 15:00, which is the time printed for "zgłoszenie"
// below.
const double kNow = Tmytime::FromQDateTime(QDateTime(QDate(2026, 3, 11), QTime(15, 0)));
// Seven copies of the 28-character phrase give 196 characters, so left(200) keeps the whole text.
// It is long enough that its cell must wrap onto more than one line.
const QString kLongName = QStringLiteral("bardzo długa nazwa zlecenia ").repeated(7).left(200);

// The five section headings in the order the report prints them. read() uses them to find where
// each section starts, and the fourth heading's "10 dni" matches the alarm_dni set in SetUp.
const QStringList kHeadings = {
    QStringLiteral("Niezatwierdzone zgłoszenia awarii"), QStringLiteral("Niezakończone awarie"),
    QStringLiteral("Zadania i zlecenia w toku"), QStringLiteral("Zadania i zlecenia zaplanowane na 10 dni"),
    QStringLiteral("Zadania i zlecenia przeterminowane")};

// One row of EV: mode, p_status, ok, p_podmiot, planned at kNow + days.
void event(int id, int mode, int status, int ok, int subject, double days, const QString& name,
           const QString& more = QString(), const QString& values = QString())
{
    // The query runs on the same base database the window reads.
    tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
    // Each insert commits in its own transaction, so the row is visible to the window's own
    // reading, whether at opening or after a refresh.
    q.transaction().start();
    // more and values go into the column and value lists at %1 and %2, so each must start with a
    // comma, as in ", id_t" with ", 501". Every row gets id_m 1 and p_idi 71, which are the mould
    // and the dictionary group made by Fixture.
    q.setSql(QStringLiteral("insert into ev (id, mode, p_status, ok, p_podmiot, id_m, p_idi, timea, name%1) "
                            "values (:id, :mode, :st, :ok, :pod, 1, 71, :t, :name%2)")
                 .arg(more, values));
    q.setParam(QStringLiteral("id"), id);
    q.setParam(QStringLiteral("mode"), mode);
    q.setParam(QStringLiteral("st"), status);
    q.setParam(QStringLiteral("ok"), ok);
    q.setParam(QStringLiteral("pod"), subject);
    // Planned time is kNow plus days, converted from the day count to a database date-time. For
    // example -1.0/1440 is one minute before kNow.
    q.setParam(QStringLiteral("t"), tdb::dateTimeFromDays(kNow + days));
    q.setParam(QStringLiteral("name"), name);
    q.exec();
    q.transaction().commit();
}

// What the prepared pages show: per heading the rows (left, middle, right cell) in order.
struct Printed {
    QStringList headings;
    // A heading with no rows still has an entry here, because read() creates one for it.
    std::map<QString, QList<QStringList>> rows;   // by heading
    // Keyed by the right cell's text, which is the row's name; a later row with the same name
    // replaces an earlier one.
    std::map<QString, const report::DrawnItem*> nameItems;
};

// Gathers the text items of all pages in drawing order, then walks them. A heading starts a
// section and the four items of its column-heading line are skipped. Within a section, items are
// taken three at a time as the left, middle and right cell of one row.
Printed read(const report::PreparedReport& p)
{
    Printed out;
    QList<const report::DrawnItem*> texts;
    for (const report::PreparedPage& page : p.pages)
        for (const report::DrawnItem& it : page.items)
            if (it.kind == report::DrawnItem::Kind::Text)
                texts << &it;
    QString heading;
    for (int i = 0; i < texts.size(); ++i) {
        const QString t = texts[i]->text;
        // The prefix test catches the planned-work heading whatever day count it shows.
        if (kHeadings.contains(t) || t.startsWith(QStringLiteral("Zadania i zlecenia zaplanowane"))) {
            heading = t;
            out.headings << t;
            // Creates an empty list, so p.rows.at works for a section that printed no rows.
            out.rows[heading];
            // Together with the loop's ++i this moves past the heading and the four items after
            // it.
            i += 4;   // the column heading line: three captions and its bottom rule
            continue;
        }
        // Items before any heading, items too close to the end to make three cells, and items
        // wider than 140 are not taken as row cells.
        if (heading.isEmpty() || i + 2 >= texts.size() || texts[i]->rect.width() > 140)
            continue;
        // A row: left, middle, right, one after another.
        const QStringList row{t, texts[i + 1]->text, texts[i + 2]->text};
        out.rows[heading] << row;
        out.nameItems[row[2]] = texts[i + 2];
        // With the loop's ++i this steps past all three cells of the row.
        i += 2;
    }
    return out;
}

// A RegisterTest fixture. Its Fixture rows supply the objects that the event rows name as their
// subjects.
class Zpilne : public RegisterTest {
protected:
    // Registers MaintenanceModule with TD_FO once for the suite, before any test opens a
    // maintenance window through it.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MaintenanceModule}); }

    // One mould, dictionary group 71, tool 501 and card 601. The expected subject texts come from
    // these rows: "Kubek [ K-1 ]", "GRUPA: Kubki", "NARZĘDZIE: Wkrętarka" and "OPOMIAROWANIE:
    // Suwmiarka".
    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1) values (1, 'Kubek', 'K-1')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (71, 1, 'G', 'Kubki')"),
            QStringLiteral("insert into tools (id, nazwa) values (501, 'Wkrętarka')"),
            QStringLiteral("insert into pp_karta (id, nazwa) values (601, 'Suwmiarka')"),
        }};
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // If the base setup already failed, the test stops here without touching td_set.
        if (HasFatalFailure())
            return;
        // A ten-day horizon for the planned list. With it, a row 10.5 days ahead is still listed,
        // a row 12 days ahead is left out, and the heading reads "10 dni".
        td_set.alarm_dni = 10;
    }

    // The window at kNow; work runs in its own loop, then it closes.
    static void show(const std::function<void(TZPILNE&)>& work)
    {
        TZPILNE w(nullptr);
        // Replacing the clock makes the window's present moment kNow instead of the wall time.
        // Every expected date and every list split below depends on this.
        w.clock = [] { return kNow; };
        bool ran = false;
        // The answer runs in its own event loop once the window shows. work reads or drives it,
        // and reject() ends w.exec().
        answerNextModal(inItsOwnLoop([&](QWidget*) {
            ran = true;
            work(w);
            w.reject();
        }));
        // exec() blocks until the answer rejects the window; ran proves the answer ran at all.
        w.exec();
        EXPECT_TRUE(ran);
    }
};

TEST_F(Zpilne, EachListTakesItsRowsUnderItsHeadingNewestFirst)
{
    // more and values are the extra column and value text passed on to event().
    struct Row {
        int id, mode, status, ok, subject;
        double days;
        const char* name;
        const char* more;
        const char* values;
    };
    // Rows 31 (12 days ahead), 35 and 38 (ok 1) and 44 (status 2, ok 1) are expected in no list.
    // Row 32, one minute overdue, is already in the overdue list. The rows with status 1 are in
    // progress whatever their dates: 400 days ago and 300 days ahead.
    const Row rows[] = {
        {30, 7, 0, 0, 0, 10.5, "za dziesięć i pół", "", ""},
        {31, 7, 0, 0, 0, 12, "za dwanaście", "", ""},
        {32, 7, 0, 0, 2, -1.0 / 1440, "minutę temu", "", ""},
        {33, 7, 1, 0, 1, -400, "w toku dawno", "", ""},
        {34, 7, 1, 0, 0, 300, "w toku kiedyś", "", ""},
        {35, 3, 0, 1, 0, -1, "zgłoszenie zatwierdzone", "", ""},
        {36, 3, 0, 0, 0, -2, "zgłoszenie", "", ""},
        {37, 0, 0, 0, 0, -3, "awaria", "", ""},
        {38, 0, 0, 1, 0, -4, "awaria zakończona", "", ""},
        {39, 9, 0, 0, 4, 2, "narzędzie", ", id_t", ", 501"},
        {40, 10, 0, 0, 5, -2, "karta", ", id_op", ", 601"},
        {41, 7, 0, 0, 3, 1, "podmiot trzy", "", ""},
        {42, 8, 0, 0, 0, 3, "<b>x", "", ""},
        {43, 7, 0, 0, 0, -3, "", "", ""},
        {44, 7, 2, 1, 0, -5, "zakończone", "", ""},
    };
    // The long name is built at run time, so row 43 takes kLongName; the other names are converted
    // from UTF-8.
    for (const Row& r : rows)
        event(r.id, r.mode, r.status, r.ok, r.subject, r.days,
              r.id == 43 ? kLongName : QString::fromUtf8(r.name), QLatin1String(r.more), QLatin1String(r.values));
    // With no planned time, the failure row prints an empty time cell.
    sql(QStringLiteral("update ev set timea = null where id = 37"));
    show([](TZPILNE& w) {
        const Printed p = read(w.frxPreview1->prepared());
        // All five headings print, in this order, including any that would have no rows.
        EXPECT_EQ(p.headings, kHeadings);
        // names(i) gives the right-hand cells, the row names, of section i in printed order.
        const auto names = [&](int heading) {
            QStringList out;
            for (const QStringList& r : p.rows.at(kHeadings[heading]))
                out << r[2];
            return out;
        };
        EXPECT_EQ(names(0), (QStringList{"zgłoszenie"}));
        EXPECT_EQ(names(1), (QStringList{"awaria"}));
        // Newest first means later planned time first. The row 300 days ahead comes before the one
        // 400 days back.
        EXPECT_EQ(names(2), (QStringList{"w toku kiedyś", "w toku dawno"}));
        // 10.5, 3, 2 and 1 days ahead, latest first. The name "<b>x" prints as typed rather than
        // being read as markup.
        EXPECT_EQ(names(3), (QStringList{"za dziesięć i pół", "<b>x", "narzędzie", "podmiot trzy"}));
        // The overdue rows are one minute, two days and three days back, ordered newest first.
        EXPECT_EQ(names(4), (QStringList{"minutę temu", "karta", kLongName}));
        // Subjects and times as printed.
        const std::map<QString, QStringList> expected = {
            {"zgłoszenie", {"2026-03-09 15:00", "Kubek [ K-1 ]"}},
            {"awaria", {"", "Kubek [ K-1 ]"}},
            {"w toku dawno", {"2025-02-04", "GRUPA: Kubki"}},
            {"za dziesięć i pół", {"2026-03-22", "Kubek [ K-1 ]"}},
            {"narzędzie", {"2026-03-13", "NARZĘDZIE: Wkrętarka"}},
            {"podmiot trzy", {"2026-03-12", ""}},
            {"minutę temu", {"2026-03-11", "Zadanie ogólne"}},
            {"karta", {"2026-03-09", "OPOMIAROWANIE: Suwmiarka"}},
        };
        // Checks the name wherever it is printed. The lists themselves were already checked above,
        // so a missing name cannot pass unnoticed.
        for (const auto& [name, cells] : expected)
            for (const auto& [heading, list] : p.rows)
                for (const QStringList& r : list)
                    if (r[2] == name) {
                        EXPECT_EQ(r.mid(0, 2), cells) << name.toStdString();
                    }
        // Rows grow to their text; a short one keeps one line.
        ASSERT_TRUE(p.nameItems.count(kLongName));
        EXPECT_TRUE(p.nameItems.at(kLongName)->wrap);
        // More than 20 units tall means the long name wrapped onto more than one line.
        EXPECT_GT(p.nameItems.at(kLongName)->rect.height(), 20);
        // A short name keeps one line, at most 18 units tall.
        EXPECT_LE(p.nameItems.at(QStringLiteral("narzędzie"))->rect.height(), 18);
    });
}

TEST_F(Zpilne, SubjectNamesComeWithTheListsAndTheWindowIsASnapshot)
{
    // A tool row and a card row, one day ahead, so both fall in the planned list.
    event(50, 9, 0, 0, 4, 1, "n1", QStringLiteral(", id_t"), QStringLiteral(", 501"));
    event(51, 10, 0, 0, 5, 1, "k1", QStringLiteral(", id_op"), QStringLiteral(", 601"));
    tdb::Database& db = *LorkanPlus->CFG->DB.BaseDataBase;
    // Counts the statements executed while the window is opened, reads its lists and closes.
    const auto executes = [&] {
        db.setCountStatements(true);
        show([](TZPILNE&) {});
        db.setCountStatements(false);
        return db.statementCounts().executes;
    };
    // The baseline with two named subjects.
    const quint64 two = executes();
    // Orders of other tools and cards, of ones that are gone: no statement per name.
    for (int id = 52; id < 60; ++id) {
        const bool card = id % 2;
        sql(QStringLiteral("insert into %1 (id, nazwa) values (%2, '%3 %2')")
                .arg(card ? QStringLiteral("pp_karta") : QStringLiteral("tools"))
                .arg(id + 600)
                .arg(card ? QStringLiteral("Karta") : QStringLiteral("Narzędzie")));
        event(id, card ? 10 : 9, 0, 0, card ? 5 : 4, 1 + id / 100.0, QStringLiteral("więcej %1").arg(id),
              card ? QStringLiteral(", id_op") : QStringLiteral(", id_t"), QStringLiteral(", %1").arg(id + 600));
    }
    // Tool 999 does not exist. Its row is still listed, with an empty name after "NARZĘDZIE: ".
    event(60, 9, 0, 0, 4, 2, "usunięte", QStringLiteral(", id_t"), QStringLiteral(", 999"));
    // Eleven named rows must take as many statements as two did, so subject names are not fetched
    // one statement per row.
    EXPECT_EQ(executes(), two) << "no statement per name";
    show([](TZPILNE& w) {
        std::map<QString, QString> subjects;
        Printed p = read(w.frxPreview1->prepared());
        for (const QStringList& r : p.rows[kHeadings[3]])
            subjects[r[2]] = r[1];
        EXPECT_EQ(subjects[QStringLiteral("n1")], QStringLiteral("NARZĘDZIE: Wkrętarka"));
        EXPECT_EQ(subjects[QStringLiteral("k1")], QStringLiteral("OPOMIAROWANIE: Suwmiarka"));
        EXPECT_EQ(subjects[QStringLiteral("więcej 52")], QStringLiteral("NARZĘDZIE: Narzędzie 652"));
        EXPECT_EQ(subjects[QStringLiteral("więcej 53")], QStringLiteral("OPOMIAROWANIE: Karta 653"));
        EXPECT_EQ(subjects[QStringLiteral("usunięte")], QStringLiteral("NARZĘDZIE: "));
        // 11 rows: n1, k1, the eight "więcej" rows and "usunięte".
        EXPECT_EQ(subjects.size(), 11u);
    });

    // A failure stored while the window is shown does not appear even after the preview is
    // refreshed: the window keeps what it read when it opened.
    show([](TZPILNE& w) {
        event(70, 0, 0, 0, 0, -1, "później");
        w.frxPreview1->refresh();
        EXPECT_EQ(read(w.frxPreview1->prepared()).rows[kHeadings[1]].size(), 0);
    });
    // The next opening reads the row stored by the previous test step.
    show([](TZPILNE& w) {
        EXPECT_EQ(read(w.frxPreview1->prepared()).rows[kHeadings[1]].size(), 1);
    });
}

TEST_F(Zpilne, AListThatCannotBeReadIsReportedOnceAndTheWindowCloses)
{
    // A database without the event table and the dictionary.
    FreshDatabases scratch;
    ASSERT_TRUE(scratch.ok());
    tdb::Database other;
    other.connect({scratch.photoPath()});
    tdb::Database* const main = LorkanPlus->CFG->DB.BaseDataBase;
    // The window is built while the global base database is the scratch one. The pointer is put
    // back right after, so everything else, teardown included, uses the main database.
    LorkanPlus->CFG->DB.BaseDataBase = &other;
    QStringList seen;
    {
        TZPILNE w(nullptr);
        LorkanPlus->CFG->DB.BaseDataBase = main;
        w.clock = [] { return kNow; };
        // The window shows first; its first activation brings the message.
        answerNextModal([](QWidget*) {});
        answerNextModal(recordTexts(&seen));
        // The failed read must not throw out of exec(). The window ends rejected and hidden.
        EXPECT_NO_THROW(w.exec());
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_FALSE(w.isVisible());
    }
    // Drops any answers left unused so they cannot answer windows in later tests.
    clearModalAnswers();
    // Exactly one message, however many lists failed.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie udało się odczytać danych raportu"))) << seen[0].toStdString();
}

TEST_F(Zpilne, PrintShowsThePreviewWindowThenTheEmbeddedPreviewAgain)
{
    // One planned row makes a one-page report.
    event(30, 7, 0, 0, 0, 1, "jutro");
    show([](TZPILNE& w) {
        EXPECT_FALSE(w.CheckBox1->isChecked());
        bool previewed = false;
        // The print button opens a preview window. It counts as previewed only if it is a
        // PreviewWindow with one page, and it is then rejected.
        answerNextModal([&](QWidget* m) {
            auto* pw = dynamic_cast<report::PreviewWindow*>(m);
            previewed = pw && pw->preview()->pageCount() == 1;
            rejectModal()(m);
        });
        w.XiButton_print->click();
        EXPECT_TRUE(previewed);
        // After the preview window closes, the embedded preview shows the window's own report
        // again, still one page.
        EXPECT_EQ(w.frxPreview1->report(), w.frxReport1.get());
        EXPECT_EQ(w.frxPreview1->pageCount(), 1);
        // Ticking CheckBox1 moves the zoom away from 1.0, and unticking it brings it back to 1.0.
        w.CheckBox1->click();
        EXPECT_NE(w.frxPreview1->zoom(), 1.0);
        w.CheckBox1->click();
        EXPECT_EQ(w.frxPreview1->zoom(), 1.0);
    });
}

TEST_F(Zpilne, TheScheduleRegistersAlarmButtonOpensIt)
{
    bool opened = false;
    // HarmonogramView opens the register window. Inside its loop, the answer for the next window
    // is queued before the alarm button is clicked, and that window must be the urgent-work window
    // with its title.
    answerNextModal(inItsOwnLoop([&](QWidget* w) {
        auto* reg = dynamic_cast<THARMONOGRAM*>(w);
        ASSERT_NE(reg, nullptr) << w->metaObject()->className();
        answerNextModal(inItsOwnLoop([&](QWidget* z) {
            opened = dynamic_cast<TZPILNE*>(z) != nullptr && z->windowTitle() == QStringLiteral("Lista zadań pilnych i przeterminowanych");
            z->close();
        }));
        reg->XiButton_Alarmy->click();
        reg->close();
    }));
    // Blocks until both nested windows have closed.
    TD_FO->HarmonogramView(0);
    EXPECT_TRUE(opened);
}

} // namespace
