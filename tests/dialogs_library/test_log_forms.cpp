// The event-log viewer, the crash-report settings form and the SQL console,
// driven through the real library's exports on fresh embedded databases.
#include "framework/dataui/multiedit.h"
#include "dialogs_library/form_probe.h"
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/daycount.h"
#include "platform/report/previewwindow.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/qstring_print.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testsupport;

namespace {

bool buttonShown(QWidget* w, const QString& text)
{
    // isVisibleTo checks visibility relative to the form, so a button hidden on the form counts as
    // not shown even if the form itself is not on screen.
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->text() == text && b->isVisibleTo(w))
            return true;
    return false;
}

// The log grid is found by its object name, XDBGrid1.
QTableView* grid(QWidget* w) { return child<QTableView>(w, "XDBGrid1"); }

// Chooses entry index of a combo box as the user does.
void choose(QWidget* w, const char* combo, int index)
{
    auto* c = child<QComboBox>(w, combo);
    c->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which the combo box emits only for user
    // choices. Emitting it by hand runs what the form does when a user picks an entry.
    emit c->activated(index);
}

// Converts a date and time into the day count that Query::setDays takes. The time defaults to
// midnight.
double days(const QDate& d, const QTime& t = QTime(0, 0)) { return tdb::daysFromDate(d, t); }

// The viewer's record: caption, k types with their names and colours.
struct ViewerParams {
    // Value-initialised, so every field not set below starts at zero.
    TDLL_ParamsEx p{};
    QList<QByteArray> texts;
    ViewerParams(const QString& caption, const QStringList& names)
    {
        DLLClearTexts(p);
        // Every colour slot starts at 0xFFFFFF. Tests that want coloured rows overwrite single
        // slots afterwards.
        for (std::size_t k = 0; k < sizeof p.c / sizeof p.c[0]; ++k)
            p.c[k] = 0xFFFFFF;
        set(0, caption);
        // i[0] holds the number of types k. The caption goes in s[0] and the type names in s[1] to
        // s[k], so type t is named by s[t].
        p.i[0] = int32_t(names.size());
        for (int k = 1; k <= names.size(); ++k)
            set(k, names[k - 1]);
    }
    void set(int slot, const QString& s)
    {
        // p.s keeps only raw pointers, so the UTF-8 bytes are held in texts. They live as long as
        // this object, which must outlive the export call that reads p.
        texts << s.toUtf8();
        p.s[slot] = texts.last().constData();
    }
};

class LogViewer : public EmbeddedDb {
protected:
    static void SetUpTestSuite() { DLL_Start(nullptr); }
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        // The first day of the current month, the base for thisMonth and for the ranges the tests
        // check.
        monthStart = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    }
    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    // A log1 row at the given time (the insert trigger stamps the present).
    int row(int te, const QString& ev, const QDateTime& at, tdb::Database* on = nullptr)
    {
        tdb::Query q(on ? *on : db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into log1 (te, usr, ev) values (:te, 'ADMIN', :ev) returning id"));
        q.setParam(QStringLiteral("te"), te);
        q.setParam(QStringLiteral("ev"), ev);
        q.exec();
        const int id = q.field(0).asInt();
        q.setSql(QStringLiteral("update log1 set czas = :c where id = :id"));
        q.setDays(QStringLiteral("c"), days(at.date(), at.time()));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        q.transaction().commit();
        return id;
    }
    // Hour hour on day day of the current month, with day counted from 1.
    QDateTime thisMonth(int day, int hour) const { return QDateTime(monthStart.addDays(day - 1), QTime(hour, 0)); }

    // All ev values in id order, which is the order the rows were inserted.
    QStringList events()
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select ev from log1 order by id"));
        QStringList out;
        for (q.exec(); !q.eof(); q.next())
            out << q.field(0).asString();
        q.transaction().commit();
        return out;
    }

    void view(const ViewerParams& vp, bool allowDelete, ModalAnswer answer)
    {
        // Queued first, because the viewer call blocks until its modal window closes.
        answerNextModal(std::move(answer));
        QDLLLog1View(db.attachment(), vp.p, allowDelete);
    }

    QDate monthStart;
};

const QStringList kTypes = {QStringLiteral("Wydanie części"), QStringLiteral("Przyjęcie części")};

TEST_F(LogViewer, ListsByTypeAndPeriodNewestFirst)
{
    // The last day of the previous month.
    const QDate lastMonthEnd = monthStart.addDays(-1);
    row(1, QStringLiteral("m1 rano"), thisMonth(1, 8));
    row(2, QStringLiteral("m2"), thisMonth(1, 9));
    row(1, QStringLiteral("m1 później"), thisMonth(1, 10));
    // Types 0 and 3 have no name among kTypes, yet "wszystko" lists them too.
    row(0, QStringLiteral("typ zero"), thisMonth(1, 7));
    row(3, QStringLiteral("typ spoza listy"), thisMonth(1, 6));
    row(1, QStringLiteral("ostatnia sekunda"), QDateTime(lastMonthEnd, QTime(23, 59, 30)));
    row(1, QStringLiteral("poprzedni miesiąc"), QDateTime(lastMonthEnd.addDays(-2), QTime(12, 0)));

    struct Case {
        int type;              // index of the type box
        bool lastMonth;        // the custom range over last month, else the current month
        QStringList listed;    // newest first
    };
    // Each list follows czas descending. In the first case that is 10:00, 9:00, 8:00, 7:00, 6:00
    // on day 1.
    const Case cases[] = {
        {0, false, {"m1 później", "m2", "m1 rano", "typ zero", "typ spoza listy"}},
        {1, false, {"m1 później", "m1 rano"}},
        {2, false, {"m2"}},
        // The picker gives dates; the stop's whole day is in the range.
        {1, true, {"ostatnia sekunda", "poprzedni miesiąc"}},
        {0, true, {"ostatnia sekunda", "poprzedni miesiąc"}},
    };
    view(ViewerParams(QStringLiteral("Log operacji"), kTypes), false, [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Log operacji"));
        auto* types = child<QComboBox>(w, "ComboBox1");
        // Three entries: "wszystko" at index 0, then type t at index t.
        ASSERT_EQ(types->count(), 3);
        EXPECT_EQ(types->itemText(0), QStringLiteral("wszystko"));
        EXPECT_EQ(types->itemText(2), kTypes[1]);
        // The period box starts on index 1, which lists the current month.
        EXPECT_EQ(child<QComboBox>(w, "HTMLComboBox1")->currentIndex(), 1);
        EXPECT_FALSE(buttonShown(w, QStringLiteral("Usuń wszytskie widoczne rekordy")));
        // The time column shows the newest row first, in the form dd.MM.yyyy, four spaces, hh:mm.
        EXPECT_EQ(column(grid(w), QStringLiteral("Czas")).value(0),
                  thisMonth(1, 10).toString(QStringLiteral("dd.MM.yyyy    hh:mm")));
        EXPECT_EQ(column(grid(w), QStringLiteral("Typ zdarzenia")),
                  (QStringList{kTypes[0], kTypes[1], kTypes[0], QString(), QString()}));
        bool onLastMonth = false;
        for (const Case& c : cases) {
            // Entry 15 opens the date picker, so it is chosen only once, at the first last-month
            // case. Later cases change only the type box.
            if (c.lastMonth && !onLastMonth) {
                answerNextModal([&](QWidget* picker) {
                    const QDate from(lastMonthEnd.year(), lastMonthEnd.month(), 1);
                    // The range runs from the first to the last day of the previous month.
                    // "ostatnia sekunda" at 23:59:30 on that last day is still listed.
                    child<QCalendarWidget>(picker, "Calendar1")->setSelectedDate(from);
                    child<QCalendarWidget>(picker, "Calendar2")->setSelectedDate(lastMonthEnd);
                    press(picker, QStringLiteral("OK"));
                });
                choose(w, "HTMLComboBox1", 15);
                onLastMonth = true;
            }
            choose(w, "ComboBox1", c.type);
            EXPECT_EQ(column(grid(w), QStringLiteral("Zdarzenie")), c.listed) << c.type << " " << c.lastMonth;
        }
        // A cancelled picker keeps the range and the entry.
        answerNextModal(clickButton(QStringLiteral("Anuluj")));
        choose(w, "HTMLComboBox1", 15);
        EXPECT_EQ(child<QComboBox>(w, "HTMLComboBox1")->currentIndex(), 15);
        EXPECT_EQ(column(grid(w), QStringLiteral("Zdarzenie")), cases[4].listed);
        // Another entry: the current year.
        choose(w, "HTMLComboBox1", 0);
        // The year holds all 7 rows. In January the two rows from last month fall in the previous
        // year, which leaves 5.
        EXPECT_EQ(column(grid(w), QStringLiteral("Zdarzenie")).size(), 7 - (monthStart.month() == 1 ? 2 : 0));
        w->close();
    });
    // The next viewer starts on the current month again.
    view(ViewerParams(QStringLiteral("Log"), kTypes), false, [&](QWidget* w) {
        EXPECT_EQ(child<QComboBox>(w, "HTMLComboBox1")->currentIndex(), 1);
        EXPECT_EQ(column(grid(w), QStringLiteral("Zdarzenie")), cases[0].listed);
        w->close();
    });
}

TEST_F(LogViewer, RowsOfAKnownTypeHaveItsColours)
{
    row(1, QStringLiteral("a"), thisMonth(1, 10));
    row(2, QStringLiteral("b"), thisMonth(1, 9));
    row(0, QStringLiteral("c"), thisMonth(1, 8));
    row(3, QStringLiteral("d"), thisMonth(1, 7));
    ViewerParams vp(QStringLiteral("Log"), kTypes);
    // Type 1 sorts first by time and becomes the current row, so its own colour is covered by the
    // selection.
    vp.p.c[1] = 0x0000FF;    // red rows, type 1
    vp.p.c[21] = 0xFFFFFF;
    vp.p.c[2] = 0x00FF00;    // green rows, type 2
    vp.p.c[22] = 0x000000;
    QList<QColor> backgrounds;
    view(vp, false, [&](QWidget* w) {
        QTableView* g = grid(w);
        const int ev = columnTitled(g, QStringLiteral("Zdarzenie"));
        // The viewport is grabbed once, and every cell is sampled from that one image.
        const QImage shot = g->viewport()->grab().toImage();
        for (int r = 0; r < 4; ++r) {
            const QRect cell = g->visualRect(g->model()->index(r, ev));
            // Each sample is 4 pixels inside the cell's right edge, on the cell's middle line.
            backgrounds << shot.pixelColor(cell.right() - 4, cell.center().y());
        }
        w->close();
    });
    ASSERT_EQ(backgrounds.size(), 4);
    // Row 0 is the current one: white on blue.
    EXPECT_EQ(backgrounds[0], QColor(Qt::blue));
    EXPECT_EQ(backgrounds[1], QColor(0, 0xFF, 0));
    // Types 0 and k + 1 keep the grid's own background.
    EXPECT_EQ(backgrounds[2], backgrounds[3]);
    // Rows of types 0 and 3 must not take either of the colours set for the known types.
    EXPECT_NE(backgrounds[2], QColor(0, 0xFF, 0));
    EXPECT_NE(backgrounds[2], QColor(0xFF, 0, 0));
}

TEST_F(LogViewer, DeleteRemovesWhatWasListedOnly)
{
    const QDate lastMonth = monthStart.addDays(-1);
    row(1, QStringLiteral("t1"), thisMonth(1, 8));
    row(2, QStringLiteral("t2"), thisMonth(1, 9));
    row(2, QStringLiteral("t2 drugi"), thisMonth(1, 10));
    row(1, QStringLiteral("przed okresem"), QDateTime(lastMonth, QTime(12, 0)));
    // A second connection to the main database, used to write a row that the open viewer has not
    // read.
    tdb::Database second;
    tdb::ConnectParams cp;
    cp.database = fresh.mainPath();
    cp.user = "SYSDBA";
    second.connect(cp);

    view(ViewerParams(QStringLiteral("Log"), kTypes), true, [&](QWidget* w) {
        // Type 2 only.
        choose(w, "ComboBox1", 2);
        answerNextModal(clickButton(QStringLiteral("Tak")));
        press(w, QStringLiteral("Usuń wszytskie widoczne rekordy"));
        EXPECT_EQ(column(grid(w), QStringLiteral("Zdarzenie")), QStringList());
        EXPECT_EQ(events(), (QStringList{"t1", "przed okresem"}));

        // "wszystko"; a row written elsewhere after the list was read stays.
        choose(w, "ComboBox1", 0);
        // "wszystko" covers only the current month, so "przed okresem" is not listed and not
        // deleted.
        EXPECT_EQ(column(grid(w), QStringLiteral("Zdarzenie")), QStringList{"t1"});
        // Inserted after the list was read, so it is not among the listed rows. The later delete
        // leaves it, and the reload then shows it.
        row(2, QStringLiteral("z innej stacji"), thisMonth(1, 11), &second);
        // "Nie" deletes nothing.
        answerNextModal(clickButton(QStringLiteral("Nie")));
        press(w, QStringLiteral("Usuń wszytskie widoczne rekordy"));
        // "Nie" deletes nothing: t1, przed okresem and the new row make 3.
        EXPECT_EQ(events().size(), 3);
        answerNextModal(clickButton(QStringLiteral("Tak")));
        press(w, QStringLiteral("Usuń wszytskie widoczne rekordy"));
        EXPECT_EQ(events(), (QStringList{"przed okresem", "z innej stacji"}));
        EXPECT_EQ(column(grid(w), QStringLiteral("Zdarzenie")), QStringList{"z innej stacji"});
        w->close();
    });
}

TEST_F(LogViewer, RefusedDeleteShowsTheReasonAndKeepsTheRows)
{
    row(1, QStringLiteral("chroniony"), thisMonth(1, 8));
    // The trigger raises the exception on every delete from log1, so the library's delete fails
    // with that text.
    run({"create exception log1_keep 'Log jest chroniony'",
         "create trigger log1_bd for log1 before delete as begin exception log1_keep; end"});
    QStringList texts;
    view(ViewerParams(QStringLiteral("Log"), kTypes), true, [&](QWidget* w) {
        // The answers are used in order: "Tak" for the confirmation, then the error message, whose
        // text is recorded before "OK" is pressed.
        answerNextModal(clickButton(QStringLiteral("Tak")));
        answerNextModal(messageText(&texts, QStringLiteral("OK")));
        press(w, QStringLiteral("Usuń wszytskie widoczne rekordy"));
        EXPECT_EQ(column(grid(w), QStringLiteral("Zdarzenie")), QStringList{"chroniony"});
        w->close();
    });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się usunąć rekordów<br>"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Log jest chroniony"))) << texts[0].toStdString();
    EXPECT_EQ(events(), QStringList{"chroniony"});
}

TEST_F(LogViewer, PrintShowsTheListedRowsUnderTheCaption)
{
    row(1, QStringLiteral("pierwszy"), thisMonth(1, 8));
    row(2, QStringLiteral("drugi"), thisMonth(1, 9));
    row(1, QStringLiteral("inny typ"), thisMonth(1, 10));
    int rows = -1;
    QStringList texts;
    QColor heading;
    view(ViewerParams(QStringLiteral("Log operacji na częściach"), kTypes), false, [&](QWidget* w) {
        // "wszystko", so all three rows of the month are printed.
        choose(w, "ComboBox1", 0);
        answerNextModal([&](QWidget* p) {
            ASSERT_STREQ(p->metaObject()->className(), "report::PreviewWindow");
            // The library's own copy of the class: the same code, read through inline members.
            const report::PreparedReport& r = static_cast<report::PreviewWindow*>(p)->preview()->prepared();
            rows = int(r.rows.size());
            // QList::value gives an empty page when there is none, so a report with no pages
            // leaves texts empty instead of failing.
            for (const report::DrawnItem& it : r.pages.value(0).items) {
                texts << it.text;
                if (it.text == QStringLiteral("Log operacji na częściach"))
                    heading = it.color;
            }
            p->close();
        });
        press(w, QStringLiteral("Drukuj"));
        w->close();
    });
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(heading, QColor(0x80, 0, 0));
    for (const char* t : {"Czas", "Użytkownik", "Zdarzenie", "pierwszy", "drugi", "inny typ", "ADMIN"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // The order of drawn items follows the grid: "inny typ" at 10:00 comes before "pierwszy" at
    // 8:00.
    EXPECT_LT(texts.indexOf(QStringLiteral("inny typ")), texts.indexOf(QStringLiteral("pierwszy")));
}

TEST_F(LogViewer, NoAttachmentOpensNothing)
{
    // Neither call below may open a window, so this answer is never used. It is cleared by hand so
    // that TearDown's check passes.
    answerNextModal([](QWidget* w) { w->close(); });
    QDLLLog1View(nullptr, ViewerParams(QStringLiteral("Log"), kTypes).p, true);
    QDLLEdytorSQL(nullptr);
    EXPECT_EQ(pendingModalAnswers(), 1);
    clearModalAnswers();
}

// --- Crash-report settings ------------------------------------------------------

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Returns empty bytes when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CrashSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DLL_Start(nullptr); }
    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }
    bool edit(const QString& path, ModalAnswer answer)
    {
        answerNextModal(std::move(answer));
        // The path is passed as UTF-8. The result tells whether the settings were written.
        return QDLLLOG_EUREKASET(path.toUtf8().constData());
    }
    QTemporaryDir dir;
    // Initialised after dir, because members are built in declaration order and dir comes first.
    QString path = dir.filePath(QStringLiteral("tandrel.ini"));
};

TEST_F(CrashSettings, DefaultsAndASaveOfAllNineKeys)
{
    // A comment line, another section and CRLF endings. These bytes must survive the save
    // unchanged, at the start of the file.
    const QByteArray other = "; ustawienia programu\r\n[Inne]\r\nklucz = wartość  ;x\r\n\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(other);
    }
    const bool saved = edit(path, [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("EurekaLog dla oprogramowania Varlen"));
        EXPECT_EQ(child<QLabel>(w, "Image_logo")->toolTip(), path);
        EXPECT_EQ(child<QComboBox>(w, "lmode")->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(w, "mailmode")->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(w, "mailmode")->itemText(2),
                  QStringLiteral("Wyślij na mój adres - sam wyśle do producenta"));
        EXPECT_EQ(child<QSpinBox>(w, "port")->value(), 25);
        // The port box accepts up to INT_MAX.
        EXPECT_EQ(child<QSpinBox>(w, "port")->maximum(), std::numeric_limits<int>::max());
        EXPECT_EQ(child<QLineEdit>(w, "pass")->echoMode(), QLineEdit::Password);
        // Pressing OK asks a question first. Only "Tak" writes the file.
        answerNextModal(clickButton(QStringLiteral("Tak")));
        press(w, QStringLiteral("OK"));
    });
    EXPECT_TRUE(saved);
    const QByteArray written = readAll(path);
    EXPECT_TRUE(written.startsWith(other)) << written.toStdString();
    const QString text = QString::fromUtf8(written);
    // Each key must start a line and end it, so empty values appear as exact "key=" lines. \r?\n
    // accepts either line ending.
    for (const char* key : {"lmode=1", "userpath=", "mailmode=0", "mail=", "smail=", "host=", "port=25", "login=",
                            "pass="})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)") + QString::fromLatin1(key)
                                                     + QStringLiteral("\\r?\\n"))))
            << key << "\n" << text.toStdString();
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the owner may read and write the saved file, which holds the pass key.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Read back as written; a change of each control reaches its key.
    EXPECT_TRUE(edit(path, [&](QWidget* w) {
        EXPECT_EQ(child<QComboBox>(w, "lmode")->currentIndex(), 1);
        child<QComboBox>(w, "lmode")->setCurrentIndex(4);
        child<QLineEdit>(w, "userpath")->setText(QStringLiteral("/srv/log"));
        child<QComboBox>(w, "mailmode")->setCurrentIndex(2);
        child<QLineEdit>(w, "host")->setText(QStringLiteral("smtp.example.pl"));
        // QSpinBox::setValue clamps to the box's range, so "port=-3" below also shows that the
        // minimum allows -3.
        child<QSpinBox>(w, "port")->setValue(-3);
        child<QLineEdit>(w, "pass")->setText(QStringLiteral("Tajne#1"));
        answerNextModal(clickButton(QStringLiteral("Tak")));
        press(w, QStringLiteral("OK"));
    }));
    const QString again = QString::fromUtf8(readAll(path));
    for (const char* key : {"lmode=4", "userpath=/srv/log", "mailmode=2", "host=smtp.example.pl", "port=-3",
                            "pass=Tajne#1"})
        EXPECT_TRUE(again.contains(QString::fromLatin1(key))) << key;
}

TEST_F(CrashSettings, NoKeepsItOpenAndCancelWritesNothing)
{
    int questions = 0;
    const bool saved = edit(path, [&](QWidget* w) {
        // Counts how many times the question is asked. "Nie" must leave the form open.
        answerNextModal([&](QWidget* q) {
            ++questions;
            press(q, QStringLiteral("Nie"));
        });
        press(w, QStringLiteral("OK"));
        EXPECT_TRUE(w->isVisible());
        press(w, QStringLiteral("Anuluj"));
    });
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(saved);
    // Neither the refusal nor the cancel created the file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CrashSettings, AFailedWriteSaysSoAndKeepsTheFormOpen)
{
    // A folder where the file should be: it cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tandrel.ini")));
    QStringList texts;
    const bool saved = edit(path, [&](QWidget* w) {
        answerNextModal(clickButton(QStringLiteral("Tak")));
        answerNextModal(messageText(&texts, QStringLiteral("OK")));
        press(w, QStringLiteral("OK"));
        // The failed write leaves the form open, and only "Anuluj" closes it, with false as the
        // result.
        EXPECT_TRUE(w->isVisible());
        press(w, QStringLiteral("Anuluj"));
    });
    EXPECT_FALSE(saved);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się zapisać ustawień<br>"))) << texts[0].toStdString();
    // The message is longer than its prefix, so some reason follows the <br>.
    EXPECT_GT(texts[0].size(), QStringLiteral("Nie udało się zapisać ustawień<br>").size());
}

// --- SQL console ------------------------------------------------------------------

class SqlConsole : public LogViewer {
protected:
    // Runs statement in the first box; the grid's column `title` and the message box.
    struct Outcome {
        QStringList column;
        QString message;
        QColor messageColour;
        int columns = 0;
    };
    // Both editors must start with "select * from ". With pdt1 non-zero, MultiEdit1 is set to that
    // day count first; zero leaves it unchanged. The statement goes into AdvMemo1 and is run by
    // XiButton_run1.
    Outcome runFirst(const QString& statement, const QString& title, double pdt1 = 0)
    {
        Outcome o;
        answerNextModal([&](QWidget* w) {
            EXPECT_EQ(child<QPlainTextEdit>(w, "AdvMemo1")->toPlainText(), QStringLiteral("select * from "));
            EXPECT_EQ(child<QPlainTextEdit>(w, "AdvMemo2")->toPlainText(), QStringLiteral("select * from "));
            if (pdt1 != 0) {
                QWidget* e = child<QWidget>(w, "MultiEdit1");
                // The class name is checked before the static_cast, so the cast is reached only
                // for a TMultiEdit.
                ASSERT_STREQ(e->metaObject()->className(), "TMultiEdit");
                static_cast<TMultiEdit*>(e)->setVDateTime(pdt1);
            }
            child<QPlainTextEdit>(w, "AdvMemo1")->setPlainText(statement);
            press(w, QStringLiteral("XiButton_run1"));
            o.column = column(grid(w), title);
            o.columns = grid(w)->model()->columnCount();
            auto* m = child<QPlainTextEdit>(w, "Memo_msg");
            o.message = m->toPlainText();
            // The text colour tells an error message from a normal one: 0x800000 is expected for
            // errors.
            o.messageColour = m->palette().color(QPalette::Text);
            w->close();
        });
        QDLLEdytorSQL(db.attachment());
        return o;
    }
};

TEST_F(SqlConsole, TableListAndParameters)
{
    QStringList tables;
    answerNextModal([&](QWidget* w) {
        press(w, QStringLiteral("Lista tabel"));
        // The list shows user tables, such as LOG1, and leaves out system tables such as
        // RDB$RELATIONS.
        tables = column(grid(w), QStringLiteral("RDB$RELATION_NAME"));
        w->close();
    });
    QDLLEdytorSQL(db.attachment());
    EXPECT_TRUE(tables.contains(QStringLiteral("LOG1"))) << tables.join(',').toStdString();
    EXPECT_FALSE(tables.contains(QStringLiteral("RDB$RELATIONS")));

    // 5 March 2024, 14:07:09, as a day count. The first case shows it back as "05.03.2024
    // 14:07:09".
    const double at = days(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Case {
        const char* statement;
        QString shown;
    };
    // :pdt1 is bound to MultiEdit1's value, but not inside quotes or comments. In the third case,
    // :pdt2 in a line comment leaves the query to return x.
    const Case cases[] = {
        {"select cast(:pdt1 as timestamp) as A from rdb$database", QStringLiteral("05.03.2024 14:07:09")},
        {"select ':pdt1' as A from rdb$database", QStringLiteral(":pdt1")},
        {"select 'x' as A from rdb$database -- :pdt2", QStringLiteral("x")},
        // Any value of the second editor; the first's name in a comment binds nothing.
        {"select cast(:pdt2 as timestamp) as A from rdb$database where 1 = 1 /* :pdt1 */", QString()},
    };
    for (const Case& c : cases) {
        const Outcome o = runFirst(QString::fromUtf8(c.statement), QStringLiteral("A"), at);
        EXPECT_EQ(o.message, QString()) << c.statement;
        ASSERT_EQ(o.column.size(), 1) << c.statement;
        // An empty shown string means only the row count is checked.
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(o.column[0], c.shown) << c.statement;
        }
    }
}

TEST_F(SqlConsole, ChangesAndErrorsFailIntoTheMessageBox)
{
    row(1, QStringLiteral("bez zmian"), thisMonth(1, 8));
    struct Case {
        const char* statement;
        const char* inMessage;
    };
    // Changes are refused as read-only, and a misspelled keyword fails with the parser's "Token
    // unknown".
    const Case cases[] = {
        {"update log1 set ev = 'zmienione'", "read-only"},
        {"delete from log1", "read-only"},
        {"selec * from log1", "Token unknown"},
    };
    for (const Case& c : cases) {
        const Outcome o = runFirst(QString::fromUtf8(c.statement), QStringLiteral("EV"));
        EXPECT_TRUE(o.message.contains(QString::fromLatin1(c.inMessage), Qt::CaseInsensitive))
            << c.statement << ": " << o.message.toStdString();
        EXPECT_EQ(o.messageColour, QColor(0x80, 0, 0));
        EXPECT_EQ(o.column, QStringList()) << c.statement;
    }
    // Neither the update nor the delete changed log1.
    EXPECT_EQ(events(), QStringList{"bez zmian"});
    // A good statement after a failed one shows its rows and no message.
    const Outcome ok = runFirst(QStringLiteral("select ev from log1"), QStringLiteral("EV"));
    // The message box is cleared by a successful run after an error.
    EXPECT_EQ(ok.column, QStringList{"bez zmian"});
    EXPECT_EQ(ok.message, QString());
}

} // namespace
