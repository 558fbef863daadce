// The generic record editor, driven through the real library's export on a
// scratch table of a fresh embedded database.
#include "dialogs_library/form_probe.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/daycount.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/qstring_print.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <cmath>

using namespace testsupport;

namespace {

// The editor's record with texts that live as long as it does.
struct Record {
    // Tests SimpleSQLEditor, reached through the library's export, against a rec table with its
    // generator and its before-insert trigger in the fixture's embedded database. Record builds
    // the TDLL_ParamsEx description the export reads. Each test queues modal answers that drive
    // the form through its object names and button captions, then reads rec back with row and
    // count. Answers are consumed in the order the dialogs open, and TearDown fails the test if
    // any answer is left over.
    TDLL_ParamsEx p{};
    QList<QByteArray> texts;
    // String slot 1 holds the table and slot 2 the master column; int slots 0, 1 and 2 hold the
    // record id, the mode (0 adds, 1 edits) and the master id.
    Record(const QString& table, int mode, int id = 0, const QString& masterColumn = QString(), int masterId = 0)
    {
        // The slots start cleared, so only the slots set below carry this record's texts.
        DLLClearTexts(p);
        set(1, table);
        set(2, masterColumn);
        set(5, QStringLiteral("Rekord"));
        p.i[0] = id;
        p.i[1] = mode;
        p.i[2] = masterId;
    }
    // The pointer points into the QByteArray's heap data. That data stays where it is when the
    // list grows or the Record is copied, because the buffers are implicitly shared and never
    // modified.
    void set(int slot, const QString& s)
    {
        texts << s.toUtf8();
        p.s[slot] = texts.last().constData();
    }
    // Field k fills string slots 10k..10k+3 (caption, column and the texts "Tak" and "Nie"), int
    // slots 10k (kind) and 10k+1 (maximum length), and bool slots 10k (required) and 10k+1 (start
    // empty). As the tests use them, kind 0 is text, 1 yes/no, 2 date-time and 3 date. Field 1
    // therefore uses slots 10 to 13.
    Record& field(int k, const QString& caption, const QString& column, int kind, int maxLength = 0,
                  bool required = false, bool startEmpty = false)
    {
        set(10 * k, caption);
        set(10 * k + 1, column);
        set(10 * k + 2, QStringLiteral("Tak"));
        set(10 * k + 3, QStringLiteral("Nie"));
        p.i[10 * k] = kind;
        p.i[10 * k + 1] = maxLength;
        p.b[10 * k] = required;
        p.b[10 * k + 1] = startEmpty;
        return *this;
    }
    // The memo's caption and column go in string slots 3 and 4.
    Record& memo(const QString& caption, const QString& column)
    {
        set(3, caption);
        set(4, column);
        return *this;
    }
};

// The library's own copy of the editor class: the same code, reached by name.
TMultiEdit* multi(QWidget* w, int k)
{
    // Widgets are found by name, MultiEdit1 to MultiEdit4. The class is checked by its name
    // string, which also matches the library's copy; static_cast then relies on both copies
    // sharing one layout.
    auto* e = child<QWidget>(w, QStringLiteral("MultiEdit%1").arg(k).toLatin1().constData());
    EXPECT_STREQ(e->metaObject()->className(), "TMultiEdit");
    return static_cast<TMultiEdit*>(e);
}

class RecordEditor : public EmbeddedDb {
protected:
    // The library is started once per suite, before any test's database exists.
    static void SetUpTestSuite() { DLL_Start(nullptr); }
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        // The trigger fills an id that is null or 0 from gen_rec, so adding a record with id 0
        // gets a generated id.
        run({"create generator gen_rec",
             "create table rec (id integer not null primary key, nazwa varchar(50), kod varchar(15), aktywny integer,"
             " data_a timestamp, data_b date, uwagi varchar(1200), id_m integer)",
             "create trigger rec_bi for rec before insert as begin"
             " if (new.id is null or new.id = 0) then new.id = gen_id(gen_rec, 1); end"});
    }
    void TearDown() override
    {
        // An answer left unused means an expected dialog never opened. Clearing the queue keeps it
        // from answering a dialog in the next test.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }
    int edit(const Record& r, ModalAnswer answer)
    {
        // The answer must be queued before the call, since the editor runs modally and blocks
        // until it closes. The return value is the written record's id, or 0 when nothing was
        // written.
        answerNextModal(std::move(answer));
        return SimpleSQLEditor(db.attachment(), r.p);
    }
    // One row of rec as "nazwa|kod|aktywny|data_a|data_b|uwagi|id_m".
    QString row(int id)
    {
        // Reads in a transaction of its own and commits it. A missing row yields "", because eof
        // stops the loop at once.
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select nazwa, kod, aktywny, data_a, data_b, uwagi, id_m from rec where id = :id"));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        QStringList out;
        for (int c = 0; !q.eof() && c < 7; ++c)
            out << (q.field(c).isNull() ? QStringLiteral("NULL") : q.field(c).asString());
        q.transaction().commit();
        return out.join(QLatin1Char('|'));
    }
    int count()
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select count(*) from rec"));
        q.exec();
        const int n = q.field(0).asInt();
        q.transaction().commit();
        return n;
    }
    Record full(int mode, int id = 0)
    {
        // One field of each kind on the master column id_m with master id 77. Field 4 starts
        // empty, and the memo goes into uwagi.
        Record r(QStringLiteral("rec"), mode, id, QStringLiteral("id_m"), 77);
        r.field(1, QStringLiteral("Nazwa"), QStringLiteral("nazwa"), 0, 50)
            .field(2, QStringLiteral("Aktywny"), QStringLiteral("aktywny"), 1)
            .field(3, QStringLiteral("Data"), QStringLiteral("data_a"), 2)
            .field(4, QStringLiteral("Dzień"), QStringLiteral("data_b"), 3, 0, false, true)
            .memo(QStringLiteral("Uwagi"), QStringLiteral("uwagi"));
        return r;
    }
};

TEST_F(RecordEditor, RowsAndWidthsFollowTheDescription)
{
    struct Case {
        const char* what;
        Record record;
        QList<int> widths;   // of the shown fields 1..4
        bool memo;
    };
    Record one(QStringLiteral("rec"), 0);
    one.field(1, QStringLiteral("Nazwa"), QStringLiteral("nazwa"), 0, 8);
    Record four(QStringLiteral("rec"), 0);
    four.field(1, QStringLiteral("Kod"), QStringLiteral("kod"), 0, 15)
        .field(2, QStringLiteral("Aktywny"), QStringLiteral("aktywny"), 1)
        .field(3, QStringLiteral("Data"), QStringLiteral("data_a"), 2)
        .field(4, QStringLiteral("Dzień"), QStringLiteral("data_b"), 3)
        .memo(QStringLiteral("Uwagi"), QStringLiteral("uwagi"));
    Record wide(QStringLiteral("rec"), 0);
    wide.field(1, QStringLiteral("Nazwa"), QStringLiteral("nazwa"), 0, 25).field(3, QStringLiteral("Uwagi"), QStringLiteral("uwagi"), 0, 0);
    // "one" has a maximum length of 8 and gets 100 pixels, and "four" gets 160, 100, 200 and 150.
    // "wide" shows only fields 1 and 3: field 1 (length 25) gets 230, and the unbounded text field
    // 3 is only required to be wider than that, as the -1 marks.
    const Case cases[] = {{"one", one, {100}, false}, {"four", four, {160, 100, 200, 150}, true}, {"wide", wide, {230, -1}, false}};
    QList<int> heights;
    for (const Case& c : cases) {
        edit(c.record, [&](QWidget* w) {
            QList<int> widths;
            int fullWidth = 0;
            // All four editors exist in every form; only the visible ones add to the widths.
            for (int k = 1; k <= 4; ++k) {
                TMultiEdit* e = multi(w, k);
                if (e->isVisibleTo(w))
                    widths << e->width();
                fullWidth = std::max(fullWidth, e->x() + e->width());
            }
            // widths.value(1) is the second visible field, which for "wide" is field 3.
            if (c.widths.contains(-1))
                EXPECT_GT(widths.value(1), 230) << c.what;
            else
                EXPECT_EQ(widths, c.widths) << c.what;
            EXPECT_EQ(child<QPlainTextEdit>(w, "Memo1")->isVisibleTo(w), c.memo) << c.what;
            heights << w->height();
            // kod was given a maximum length of 15, so the 16-character text is cut to 15 by the
            // line edit.
            if (QString::fromLatin1(c.what) == QStringLiteral("four")) {
                QLineEdit* box = multi(w, 1)->edit();
                box->setText(QString(16, QLatin1Char('k')));
                EXPECT_EQ(box->text().size(), 15);
            }
            press(w, QStringLiteral("Anuluj"));
        });
    }
    // The expected height order is one < wide < four.
    ASSERT_EQ(heights.size(), 3);
    // One row and the bar; four rows and the memo make it higher.
    EXPECT_LT(heights[0], heights[2]);
    EXPECT_LT(heights[2], heights[1]);
    // Every case was cancelled, so rec stays empty.
    EXPECT_EQ(count(), 0);
}

TEST_F(RecordEditor, AddAndEditRoundTripOfEachKind)
{
    // Another workstation moves the generator on first.
    run({"insert into rec (nazwa) values ('obca')"});
    // The -1 starts show whether the answer ran at all.
    double startA = -1, startB = -1;
    // Now is taken before the form opens, and the date-time field must start no more than a second
    // earlier. The start-empty date field must start at 0.
    const double before = Tmytime::Now();
    const int id = edit(full(0), [&](QWidget* w) {
        startA = multi(w, 3)->vDateTime();
        startB = multi(w, 4)->vDate();
        EXPECT_FALSE(multi(w, 2)->vBool());
        multi(w, 1)->setVString(QStringLiteral("Prasa"));
        multi(w, 2)->setVBool(true);
        // daysFromDate gives the same day-count values the fields hold, here with 14:30 as the
        // time of day.
        multi(w, 3)->setVDateTime(tdb::daysFromDate(QDate(2024, 3, 5), QTime(14, 30)));
        multi(w, 4)->setVDate(tdb::daysFromDate(QDate(2024, 4, 1)));
        child<QPlainTextEdit>(w, "Memo1")->setPlainText(QStringLiteral("uwaga"));
        press(w, QStringLiteral("OK"));
    });
    EXPECT_GE(startA, before - 1.0 / 86400);
    EXPECT_EQ(startB, 0);
    // The id has to come above the foreign row that took id 1; ASSERT stops here because row(id)
    // would be meaningless after a failed write.
    ASSERT_GT(id, 1);
    // kod has no field, so it stays NULL; aktywny is 1 from the yes/no field, and id_m is the
    // master id 77.
    EXPECT_EQ(row(id), QStringLiteral("Prasa|NULL|1|2024-03-05 14:30:00|2024-04-01|uwaga|77"));

    // Edit: loaded by kind, written back, the master column left alone.
    run({"update rec set id_m = 5 where nazwa = 'Prasa'"});
    QString loaded;
    // Mode 1 with the id loads the row into each field by its kind.
    EXPECT_EQ(edit(full(1, id), [&](QWidget* w) {
        loaded = multi(w, 1)->vString() + (multi(w, 2)->vBool() ? "|tak|" : "|nie|")
            + child<QPlainTextEdit>(w, "Memo1")->toPlainText();
        multi(w, 1)->setVString(QStringLiteral("Wtryskarka"));
        multi(w, 2)->setVBool(false);
        press(w, QStringLiteral("OK"));
    }), id);
    EXPECT_EQ(loaded, QStringLiteral("Prasa|tak|uwaga"));
    // id_m stays 5 although full() passes 77, because editing leaves the master column alone.
    EXPECT_EQ(row(id), QStringLiteral("Wtryskarka|NULL|0|2024-03-05 14:30:00|2024-04-01|uwaga|5"));
    // Cancelled: nothing written, 0.
    EXPECT_EQ(edit(full(0), clickButton(QStringLiteral("Anuluj"))), 0);
    // The foreign row and the added one.
    EXPECT_EQ(count(), 2);
}

TEST_F(RecordEditor, DateButtonsAskTheLibrarysPicker)
{
    struct Case {
        int k;            // the date-time field 3 or the date field 4
        const char* button;
        double expected;  // 0: the value stays
    };
    const double chosen = tdb::daysFromDate(QDate(2023, 7, 9));
    // The cases run in order in one form. OK on field 4 sets the chosen day. Cancelling field 4
    // then keeps that day, because before is read again each time. Cancelling field 3 keeps its
    // starting now.
    const Case cases[] = {{4, "OK", chosen}, {4, "Anuluj", 0}, {3, "Anuluj", 0}};
    edit(full(0), [&](QWidget* w) {
        for (const Case& c : cases) {
            TMultiEdit* e = multi(w, c.k);
            const double before = c.k == 3 ? e->vDateTime() : e->vDate();
            QString label = QStringLiteral("?");
            // The picker's answer is queued before the button is clicked, since the click opens
            // the picker modally.
            answerNextModal([&](QWidget* picker) {
                label = child<QLabel>(picker, "Label1")->text();
                if (QString::fromLatin1(c.button) == QStringLiteral("OK"))
                    child<QCalendarWidget>(picker, "Calendar1")->setSelectedDate(QDate(2023, 7, 9));
                press(picker, QString::fromLatin1(c.button));
            });
            e->button()->click();
            const double after = c.k == 3 ? e->vDateTime() : e->vDate();
            // An expected value of 0 means the field must keep its value from before the click.
            EXPECT_EQ(after, c.expected != 0 ? c.expected : before) << c.k << c.button;
            // The label starts as "?", so a picker that never opened fails here as well as one
            // showing any text.
            EXPECT_EQ(label, QString()) << c.k;
        }
        press(w, QStringLiteral("Anuluj"));
    });
}

TEST_F(RecordEditor, RefusalsWriteNothing)
{
    Record r(QStringLiteral("rec"), 0);
    r.field(1, QStringLiteral("Nazwa"), QStringLiteral("nazwa"), 0, 50)
        .field(2, QStringLiteral("Kod"), QStringLiteral("kod"), 0, 15, true);
    QStringList texts;
    EXPECT_EQ(edit(r, [&](QWidget* w) {
        // Each OK press shows one message. The first names Nazwa; once Nazwa is filled, the second
        // names Kod, and the form stays open.
        answerNextModal(messageText(&texts, QStringLiteral("OK")));
        press(w, QStringLiteral("OK"));
        multi(w, 1)->setVString(QStringLiteral("Prasa"));
        answerNextModal(messageText(&texts, QStringLiteral("OK")));
        press(w, QStringLiteral("OK"));
        EXPECT_TRUE(w->isVisible());
        press(w, QStringLiteral("Anuluj"));
    }), 0);
    EXPECT_EQ(texts, (QStringList{"Pole Nazwa jest wymagane", "Pole Kod jest wymagane"}));
    EXPECT_EQ(count(), 0);

    // A name that is no identifier: the message, no form.
    texts.clear();
    // The ';' makes the table name invalid. The editor refuses before any form opens, so the only
    // answer needed is the message.
    Record bad(QStringLiteral("rec;drop"), 0);
    bad.field(1, QStringLiteral("Nazwa"), QStringLiteral("nazwa"), 0);
    EXPECT_EQ(edit(bad, messageText(&texts, QStringLiteral("OK"))), 0);
    EXPECT_EQ(texts, QStringList{"Niepoprawna definicja formularza<br>rec;drop"});

    // A missing row is not opened for editing.
    texts.clear();
    // No row has id 999. The message starts with the fixed prefix, and the rest is not checked.
    EXPECT_EQ(edit(full(1, 999), messageText(&texts, QStringLiteral("OK"))), 0);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się odczytać rekordu<br>"))) << texts[0].toStdString();
}

TEST_F(RecordEditor, AFailedWriteKeepsTheEditorOpenWithTheValues)
{
    // The extra trigger raises rec_no on every insert, so each add fails with that text.
    run({"create exception rec_no 'Zapis zablokowany'",
         "create trigger rec_bi_no for rec before insert position 5 as begin exception rec_no; end"});
    QStringList texts;
    QString kept;
    EXPECT_EQ(edit(full(0), [&](QWidget* w) {
        multi(w, 1)->setVString(QStringLiteral("Prasa"));
        answerNextModal(messageText(&texts, QStringLiteral("OK")));
        press(w, QStringLiteral("OK"));
        EXPECT_TRUE(w->isVisible());
        kept = multi(w, 1)->vString();
        press(w, QStringLiteral("Anuluj"));
    }), 0);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu<br>"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Zapis zablokowany")));
    // The typed value survives the failed write.
    EXPECT_EQ(kept, QStringLiteral("Prasa"));
    EXPECT_EQ(count(), 0);
}

TEST_F(RecordEditor, AnEditMeetsAnotherWorkstationsChangeOrDelete)
{
    struct Case {
        const char* name;
        const char* meanwhile;
        const char* refusal;   // nullptr: written, the editor closes
        // Compared against sections 0 and 5 of row(), which are nazwa and uwagi.
        const char* after;     // nazwa|uwagi, "" when gone
    };
    const Case cases[] = {
        {"deleted", "delete from rec", "Rekord został usunięty przez innego użytkownika", ""},
        {"the same field", "update rec set nazwa = 'Inna'",
         "Rekord został zmieniony przez innego użytkownika. Pola zmienione także przez niego: Nazwa.", "Inna|uwaga"},
        {"another field", "update rec set uwagi = 'inna uwaga'", nullptr, "Prasa 2|inna uwaga"},
    };
    for (const Case& c : cases) {
        // Each case starts from a single known row.
        run({"delete from rec", "insert into rec (nazwa, aktywny, uwagi) values ('Prasa', 1, 'uwaga')"});
        const int id = firstInt(db, QStringLiteral("select max(id) from rec"));
        QStringList texts;
        QString kept;
        EXPECT_EQ(edit(full(1, id), [&](QWidget* w) {
            // The change is committed through another connection to the same database while the
            // form holds the values it loaded.
            runElsewhere(fresh.mainPath(), {QString::fromUtf8(c.meanwhile)});
            multi(w, 1)->setVString(QStringLiteral("Prasa 2"));
            // Only a refused write shows a message, so its answer is queued just before OK.
            if (c.refusal)
                answerNextModal(messageText(&texts, QStringLiteral("OK")));
            press(w, QStringLiteral("OK"));
            if (c.refusal) {
                EXPECT_TRUE(w->isVisible()) << c.name;
                kept = multi(w, 1)->vString();
                press(w, QStringLiteral("Anuluj"));
            }
        }), c.refusal ? 0 : id) << c.name;
        ASSERT_EQ(texts.size(), c.refusal ? 1 : 0) << c.name;
        if (c.refusal) {
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu<br>"))) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains(QString::fromUtf8(c.refusal))) << texts[0].toStdString();
            EXPECT_EQ(kept, QStringLiteral("Prasa 2")) << c.name;
        }
        const QString r = row(id);
        // A deleted row compares as "". For "another field" only the edited nazwa is written, so
        // the other workstation's uwagi survives as "Prasa 2|inna uwaga". For "the same field" the
        // write is refused, naming Nazwa, and their value stays.
        EXPECT_EQ(r.isEmpty() ? r : r.section(u'|', 0, 0) + u'|' + r.section(u'|', 5, 5), QString::fromUtf8(c.after))
            << c.name;
    }
}

} // namespace
