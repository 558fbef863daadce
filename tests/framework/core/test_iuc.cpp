// The insert/update controller: its statement texts from the bindings alone,
// then real edit panels, memos and a combo box against a fixture table on a
// fresh embedded database: the id of an inserted row, every mode read back,
// joined and list-id bindings, failures that write nothing and say why
// (a check, a deleted row, a row saved meanwhile on a second connection),
// writes inside a caller's transaction, failed reads, required boxes and
// the text length of a column.
#include "framework/core/iuc.h"
#include "framework/dataui/multiedit.h"
#include "platform/db/daycount.h"
#include "support/db_fixture.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

// Each statement in its own committed transaction of connection d (another workstation).
void commitOn(tdb::Database& d, std::initializer_list<const char*> sqls)
{
    // Each statement runs and commits in its own transaction on d, so a controller on the
    // fixture's connection meets these rows as changes another connection committed after it read.
    for (const char* sql : sqls) {
        tdb::Query q(d);
        q.transaction().start();
        q.setSql(QString::fromUtf8(sql));
        q.exec();
        q.transaction().commit();
    }
}

// The panel is created without a parent, so the caller deletes it; Dialog's destructor does that.
// The name defaults to empty, and the dictionary lookup tested below tells edits apart by name.
TMultiEdit* panel(TMultiEditTyp mode, const char* name = "")
{
    auto* me = new TMultiEdit;
    me->setObjectName(QString::fromLatin1(name));
    me->setMeMode(mode);
    return me;
}

// --- Statements ------------------------------------------------------------------------

TEST(IucStatements, TextsFollowTheBindings)
{
    // When error is empty, select, update and insert give the expected lines of the three
    // statements. Otherwise all three statements must come back with no lines and an error text
    // containing error.
    struct Case {
        const char* name;
        std::function<void(TIUC&, TMultiEdit*)> bind;
        QString select;
        QStringList update;
        QStringList insert;
        QString error;   // part of the reason when no statement is built
    };
    // Every expected update ends with upd as its own line. Every insert ends with ret unless the
    // id comes from a generator.
    const QString upd = QStringLiteral("WHERE id = :id");
    const QString ret = QStringLiteral(" RETURNING ID");
    const Case cases[] = {
        {"three plain bindings",
         [](TIUC& c, TMultiEdit* me) {
             int i = 0;
             c.As_me(i, "NAZWA", me);
             c.As_me(i, "KOD", me);
             c.As_me(i, "ILOSC", me);
             // Each As_me takes index i and advances it, so three bindings leave i at 3.
             EXPECT_EQ(i, 3);
         },
         "select NAZWA,KOD,ILOSC from T where id=:id",
         {"update T set NAZWA = :NAZWA,KOD = :KOD,ILOSC = :ILOSC", upd},
         {"insert into T ( NAZWA, KOD, ILOSC)", "VALUES ( :NAZWA, :KOD, :ILOSC)", ret},
         {}},
        {"the id from a generator",
         [](TIUC& c, TMultiEdit* me) {
             // With use_g the insert lists ID first and binds :ID, and no RETURNING line is added.
             c.use_g = true;
             int i = 0;
             c.As_me(i, "NAZWA", me);
             c.As_me(i, "KOD", me);
         },
         "select NAZWA,KOD from T where id=:id",
         {"update T set NAZWA = :NAZWA,KOD = :KOD", upd},
         {"insert into T ( ID,NAZWA, KOD)", "VALUES (:ID, :NAZWA, :KOD)"},
         {}},
        {"an owner column, in the insert only",
         [](TIUC& c, TMultiEdit* me) {
             // The owner column is appended last to the insert only. The select and update never
             // name it.
             c.id_key_field = "FORMA_ID";
             int i = 0;
             c.As_me(i, "NAZWA", me);
             c.As_vInt(i, "STAN");
         },
         "select NAZWA,STAN from T where id=:id",
         {"update T set NAZWA = :NAZWA,STAN = :STAN", upd},
         {"insert into T ( NAZWA, STAN, FORMA_ID)", "VALUES ( :NAZWA, :STAN, :FORMA_ID)", ret},
         {}},
        {"a skipped index leaves no trace",
         [](TIUC& c, TMultiEdit* me) {
             int i = 0;
             c.As_me(i, "NAZWA", me);
             ++i;
             // Without advancing, the next binding takes the same index.
             c.As_me(i, "KOD", me, true);
             c.As_me(i, "UWAGI", me);
             // NAZWA sits at 0 and index 1 stays empty. KOD, bound without advancing, is replaced
             // at 2 by UWAGI, so i ends at 3 and KOD is in no statement.
             EXPECT_EQ(i, 3);
         },
         "select NAZWA,UWAGI from T where id=:id",
         {"update T set NAZWA = :NAZWA,UWAGI = :UWAGI", upd},
         {"insert into T ( NAZWA, UWAGI)", "VALUES ( :NAZWA, :UWAGI)", ret},
         {}},
        {"a joined binding reads text and id and writes the id",
         [](TIUC& c, TMultiEdit* me) {
             int i = 0;
             c.As_me(i, "NAZWA", me);
             // The select reads both the text and the id columns. The update and insert write only
             // FIRMA_ID.
             c.As_me_join(i, "FIRMA", "FIRMA_ID", me);
         },
         "select NAZWA,FIRMA,FIRMA_ID from T where id=:id",
         {"update T set NAZWA = :NAZWA,FIRMA_ID = :FIRMA_ID", upd},
         {"insert into T ( NAZWA, FIRMA_ID)", "VALUES ( :NAZWA, :FIRMA_ID)", ret},
         {}},
        {"a bad column name builds nothing",
         [](TIUC& c, TMultiEdit* me) {
             int i = 0;
             c.As_me(i, "NAZWA", me);
             // A column name holding spaces, '=' or a comment mark builds no statement, and the
             // error quotes the name.
             c.As_me(i, "KOD = 1; --", me);
         },
         {}, {}, {}, "KOD = 1"},
        {"a bad table name builds nothing",
         [](TIUC& c, TMultiEdit* me) {
             // The table name is checked the same way: anything beyond a plain name builds no
             // statement.
             c.tabela = "T where 1=1";
             int i = 0;
             c.As_me(i, "NAZWA", me);
         },
         {}, {}, {}, "T where"},
        {"a joined binding at 0 breaks the controller",
         [](TIUC& c, TMultiEdit* me) {
             int i = 0;
             // A joined binding taking index 0 fails all three statements, and the reason names
             // its id column.
             c.As_me_join(i, "FIRMA", "FIRMA_ID", me);
             c.As_me(i, "NAZWA", me);
         },
         {}, {}, {}, "FIRMA_ID"},
    };
    // The database is never connected here; the texts come from the bindings alone.
    tdb::Database db;
    for (const Case& c : cases) {
        // A fresh controller and panel per case keep one case's bindings and table name out of the
        // next.
        TIUC iuc(db);
        iuc.tabela = "T";
        TMultiEdit me;
        c.bind(iuc, &me);
        const TIUCSql s = iuc.SelectSQL(), u = iuc.UpdateSQL(), n = iuc.InsertSQL();
        if (c.error.isEmpty()) {
            EXPECT_EQ(s.lines, QStringList{c.select}) << c.name;
            EXPECT_EQ(u.lines, c.update) << c.name;
            EXPECT_EQ(n.lines, c.insert) << c.name;
        } else {
            // In a failing case, each of the three results carries the reason itself, not just the
            // first one built.
            for (const TIUCSql* t : {&s, &u, &n}) {
                EXPECT_TRUE(t->lines.isEmpty()) << c.name;
                EXPECT_TRUE(t->error.contains(c.error)) << c.name << ": " << t->error.toStdString();
            }
        }
    }
}

// The dictionary of the last binding whose edit is the panel or bears its name.
TEST(IucStatements, TheDictionaryIsThatOfTheLastBindingOfTheEdit)
{
    tdb::Database db;
    TIUC iuc(db);
    iuc.tabela = "T";
    TMultiEdit a, b, twin, unnamed, stranger;
    // a and twin share the name "meFirma" but hold different dictionaries (3 and 7), so the lookup
    // by name can be told apart from the lookup by pointer.
    a.setObjectName("meFirma");
    twin.setObjectName("meFirma");
    b.setObjectName("meKod");
    a.dbi_sl = 3;
    twin.dbi_sl = 7;
    b.dbi_sl = 5;
    unnamed.dbi_sl = 9;
    int i = 0;
    iuc.As_me(i, "NAZWA", &b);
    iuc.As_me_join(i, "FIRMA", "FIRMA_ID", &a);
    iuc.As_me(i, "FIRMA2", &twin);
    iuc.As_me(i, "UWAGI", &unnamed);
    // a gives 7, not its own 3, because twin is bound after it under the same name and the last
    // matching binding wins.
    EXPECT_EQ(iuc.slownikNr(&a), 7);
    EXPECT_EQ(iuc.slownikNr(&b), 5);
    // unnamed is found by pointer. stranger, just as unnamed, never matches it through their
    // shared empty name and gets 0.
    EXPECT_EQ(iuc.slownikNr(&unnamed), 9);
    EXPECT_EQ(iuc.slownikNr(&stranger), 0);   // no name, never bound
    EXPECT_EQ(iuc.slownikNr(nullptr), 0);
}

// --- Against a fixture table ------------------------------------------------------------

// Every kind of binding over one table, as an edit dialog would hold them.
struct Dialog {
    Dialog()
    {
        // The list's third item, "trzecia", belongs to id 2 in the insert test below.
        lista->setVList({"pierwsza", "druga", "trzecia"});
        rodzaj->addItems({"zero", "jeden", "dwa"});
    }
    // Every widget is created without a parent, so each one is deleted here.
    ~Dialog()
    {
        for (QWidget* w : std::initializer_list<QWidget*>{nazwa, ilosc, cena, dzien, czas, flaga, firma, lista, opis,
                                                          rodzaj})
            delete w;
    }
    // The bindings follow the order of the helpers, each taking the next index from i, as an edit
    // dialog would set them up.
    void bind(TIUC& c)
    {
        c.tabela = "IUC_T";
        int i = 0;
        c.As_me(i, "NAZWA", nazwa);
        c.As_me(i, "ILOSC", ilosc);
        c.As_me(i, "CENA", cena);
        c.As_me(i, "DZIEN", dzien);
        c.As_me(i, "CZAS", czas);
        c.As_me(i, "FLAGA", flaga);
        c.As_me_join(i, "FIRMA", "FIRMA_ID", firma);
        c.As_me_slid(i, "LISTA", lista);
        c.As_memo(i, "OPIS", opis);
        // The combo box has no helper: its binding is filled directly into the slot at i, and i++
        // moves past it.
        TCg& cb = c.C[size_t(i++)];
        cb.use = true;
        cb.mode = 2;
        cb.field = "RODZAJ";
        cb.w = std::make_unique<TComboBinding>(rodzaj, "RODZAJ");
        // The index of the vInt binding is kept so tests can set and read its vint, which no
        // widget shows.
        stala = i;
        c.As_vInt(i, "STALA");
    }

    // Default member initializers run before the constructor body, so the panels and boxes already
    // exist when it fills the list and the combo.
    TMultiEdit* nazwa = panel(meString, "nazwa");
    TMultiEdit* ilosc = panel(meInteger);
    TMultiEdit* cena = panel(meFloat);
    TMultiEdit* dzien = panel(meDate);
    TMultiEdit* czas = panel(meDateTime);
    TMultiEdit* flaga = panel(meBool);
    TMultiEdit* firma = panel(meString, "firma");
    TMultiEdit* lista = panel(meStringList);
    QPlainTextEdit* opis = new QPlainTextEdit;
    QComboBox* rodzaj = new QComboBox;
    int stala = 0;
};

class Iuc : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        // The identity id gives inserted rows their ids. The check on ilosc lets the failure tests
        // force a refused write by setting -1. Columns m and owner_id are never bound by Dialog.
        run({"create table IUC_T (id integer generated by default as identity primary key,"
             " nazwa varchar(50), ilosc integer, cena double precision, dzien date, czas timestamp,"
             " flaga smallint, firma varchar(60), firma_id integer, lista integer, opis blob sub_type text,"
             " rodzaj integer, stala integer, owner_id integer, m integer default 0,"
             " constraint iuc_t_ilosc check (ilosc is null or ilosc >= 0))"});
        run({// A row with a high id: a new row's id must not be taken as the highest.
             "insert into IUC_T (id, nazwa, ilosc) values (1000, 'Stary', 1)",
             "insert into IUC_T (id, nazwa, ilosc, firma, firma_id) values (20, 'Kubek', 5, 'Firma A', 3)"});
    }

    // The first column of the first row is read in its own committed transaction. It gives "none"
    // when there is no row, and tests use that to see a deleted or rolled-back row.
    QString text(const QString& sql)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(sql);
        q.exec();
        const QString v = q.eof() ? QStringLiteral("none") : q.field(0).asString();
        q.transaction().commit();
        return v;
    }
    int rows() { return text("select count(*) from IUC_T").toInt(); }
    QString nazwaOf(int id) { return text(QStringLiteral("select nazwa from IUC_T where id = %1").arg(id)); }

    // An edit controller on row id, read.
    void openEdit(TIUC& c, Dialog& d, int id)
    {
        // The dialog is bound before mode and idd are set, and GetData then fills every control
        // from row id.
        d.bind(c);
        c.mode = 1;
        c.idd = id;
        ASSERT_TRUE(c.GetData()) << c.lastError().toStdString();
    }
};

TEST_F(Iuc, AnInsertGivesItsOwnRowAndEveryModeReadsBack)
{
    // Dates and timestamps travel as day counts from daysFromDate, the form the panels take and
    // give back.
    const double day = tdb::daysFromDate(QDate(2024, 3, 15));
    const double moment = tdb::daysFromDate(QDate(2023, 11, 2), QTime(10, 30, 15));
    int id = 0;
    {
        Dialog d;
        TIUC c(db);
        d.bind(c);
        d.nazwa->setVString("Forma zębata");
        d.ilosc->setVInt(12);
        d.cena->setVFloat(1234567.89);
        d.dzien->setVDate(day);
        d.czas->setVDateTime(moment);
        d.flaga->setVBool(true);
        d.firma->Tag = 5;
        d.lista->SetIDSList(2);
        d.opis->setPlainText("linia 1\nlinia 2");
        d.rodzaj->setCurrentIndex(1);
        // The vint binding has no widget, so its value is put straight into the controller's slot.
        c.C[size_t(d.stala)].vint = 7;
        // mode is left as constructed, and OK inserts, returning the new row's id or 0 with
        // lastError set.
        id = c.OK();
        ASSERT_GT(id, 0) << c.lastError().toStdString();
        EXPECT_TRUE(c.lastError().isEmpty());
    }
    // Row 1000 exists, so an id equal to it would mean the highest id was taken instead of the
    // inserted row's own.
    EXPECT_NE(id, 1000);
    EXPECT_EQ(nazwaOf(id), QStringLiteral("Forma zębata"));
    // The joined panel writes its Tag, not its text. The list panel writes the id given to
    // SetIDSList.
    EXPECT_EQ(text(QStringLiteral("select firma_id from IUC_T where id = %1").arg(id)), "5");
    EXPECT_EQ(text(QStringLiteral("select lista from IUC_T where id = %1").arg(id)), "2");

    // A new dialog and controller read the row back from the database, not from the writing
    // controls.
    Dialog d;
    TIUC c(db);
    openEdit(c, d, id);
    EXPECT_EQ(d.nazwa->vString(), QStringLiteral("Forma zębata"));
    EXPECT_EQ(d.ilosc->vInt(), 12);
    EXPECT_EQ(d.cena->vFloat(), 1234567.89);
    EXPECT_EQ(d.dzien->vDate(), day);
    // The timestamp is compared within floating-point tolerance. The price above must match
    // exactly.
    EXPECT_DOUBLE_EQ(d.czas->vDateTime(), moment);
    EXPECT_TRUE(d.flaga->vBool());
    EXPECT_EQ(d.firma->Tag, 5);
    EXPECT_EQ(d.lista->idd, 2);
    // Id 2 reads back as the list's third entry, "trzecia", set in Dialog's constructor.
    EXPECT_EQ(d.lista->edit()->text(), QStringLiteral("trzecia"));
    EXPECT_EQ(d.opis->toPlainText(), QStringLiteral("linia 1\nlinia 2"));
    EXPECT_EQ(d.rodzaj->currentIndex(), 1);
    EXPECT_EQ(c.C[size_t(d.stala)].vint, 7);

    // Saved again unchanged, the price stays exact to the cent.
    EXPECT_EQ(c.OK(), id) << c.lastError().toStdString();
    // The saved price is read back through its text and compared exactly, so any rounding on the
    // way would show.
    EXPECT_EQ(text(QStringLiteral("select cena from IUC_T where id = %1").arg(id)).toDouble(), 1234567.89);
    // And a second save from the same dialog compares with its own version.
    d.ilosc->setVInt(13);
    // Had the controller kept comparing with the version it first read, its own earlier save would
    // look like another user's change, and this save would be refused.
    EXPECT_EQ(c.OK(), id) << c.lastError().toStdString();
}

TEST_F(Iuc, EmptyFieldsLeftAloneStayNull)
{
    // Row 20 holds NULL in cena, dzien and czas; row 21 a day-0 date and a NULL count.
    run({"insert into IUC_T (id, nazwa, ilosc, dzien) values (21, 'Dzbanek', null, '1899-12-30')"});
    // Each of ilosc, cena times ten as an integer, dzien and czas is shown as text, or N for NULL,
    // joined by colons. For example, "5:N:N:N" is a count of 5 with the rest NULL.
    const auto nulls = [this](int id) {
        return text(QStringLiteral("select coalesce(cast(ilosc as varchar(12)), 'N') || ':'"
                                   " || coalesce(cast(cast(cena * 10 as integer) as varchar(12)), 'N') || ':'"
                                   " || coalesce(cast(dzien as varchar(30)), 'N') || ':'"
                                   " || coalesce(cast(czas as varchar(30)), 'N') from IUC_T where id = %1").arg(id));
    };
    // Only the name is changed on each row, so every other column is saved as it was read.
    for (const int id : {20, 21}) {
        Dialog d;
        TIUC c(db);
        openEdit(c, d, id);
        EXPECT_EQ(d.cena->edit()->text(), "");
        // A NULL date and row 21's day-0 date both read as 0 in the date panel.
        EXPECT_EQ(d.dzien->vDate(), 0);
        d.nazwa->setVString("Tylko nazwa");
        ASSERT_EQ(c.OK(), id) << c.lastError().toStdString();
    }
    EXPECT_EQ(nulls(20), "5:N:N:N");
    // Row 21 loses its day-0 date to NULL: the panel held 0 for it, and 0 is written back as NULL.
    // Its NULL count also stays NULL.
    EXPECT_EQ(nulls(21), "N:N:N:N");

    // A value typed into a box that held NULL is written.
    Dialog d;
    TIUC c(db);
    openEdit(c, d, 21);
    // Typing into the boxes, as a user would, rather than calling setters, checks that an edited
    // box that held NULL is written.
    QTest::keyClicks(d.ilosc->edit(), "3");
    // With a comma as the decimal mark, "2,5" is stored as 2.5, which nulls shows as 25.
    QTest::keyClicks(d.cena->edit(), "2,5");
    ASSERT_EQ(c.OK(), 21) << c.lastError().toStdString();
    // The typed count 3 and price 2.5 are written, while the dates left untouched stay NULL.
    EXPECT_EQ(nulls(21), "3:25:N:N");
}

TEST_F(Iuc, AJoinedBindingShowsTheTextAndWritesOnlyTheId)
{
    Dialog d;
    TIUC c(db);
    openEdit(c, d, 20);
    // The panel shows the joined text and keeps the id in Tag.
    EXPECT_EQ(d.firma->vString(), QStringLiteral("Firma A"));
    EXPECT_EQ(d.firma->Tag, 3);
    d.firma->Tag = 9;
    d.firma->setVString("Firma B");
    ASSERT_EQ(c.OK(), 20) << c.lastError().toStdString();
    // Only the id column changes: the text column keeps "Firma A", though the panel now shows
    // "Firma B".
    EXPECT_EQ(text("select firma || ':' || firma_id from IUC_T where id = 20"), QStringLiteral("Firma A:9"));
}

TEST_F(Iuc, FailedWritesGiveZeroWithTheReasonAndWriteNothing)
{
    tdb::Database other;
    // A second connection with the same parameters plays the other workstation.
    other.connect(db.params());
    const auto otherRuns = [&other](const char* sql) { commitOn(other, {sql}); };
    struct Case {
        const char* name;
        // A mode of 0 inserts and 1 updates. An ilosc of -1 breaks the check iuc_t_ilosc.
        uint8_t mode;
        std::function<void()> meanwhile;
        int ilosc;
        QString reason;
        QString nazwaAfter;   // of row 20
    };
    const Case cases[] = {
        {"an insert refused by a check", 0, {}, -1, "CHECK", "Kubek"},
        {"an update refused by a check", 1, {}, -1, "CHECK", "Kubek"},
        {"an update of a row deleted meanwhile", 1, [&] { otherRuns("delete from IUC_T where id = 20"); }, 6,
         "Rekord został usunięty przez innego użytkownika", "none"},
        {"an update of a column saved meanwhile", 1,
         [&] { otherRuns("update IUC_T set nazwa = 'Druga' where id = 20"); }, 6,
         "Rekord został zmieniony przez innego użytkownika. Pola zmienione także przez niego: nazwa.", "Druga"},
    };
    for (const Case& k : cases) {
        // Row 20 is recreated per case, since a case may have deleted it or left other values.
        run({"delete from IUC_T where id = 20",
             "insert into IUC_T (id, nazwa, ilosc, firma, firma_id) values (20, 'Kubek', 5, 'Firma A', 3)"});
        const int before = rows();
        Dialog d;
        TIUC c(db);
        openEdit(c, d, 20);
        // The mode is set after the read, so the insert case writes a new row from values read
        // from row 20.
        c.mode = k.mode;
        d.nazwa->setVString("Zapisana");
        d.ilosc->setVInt(k.ilosc);
        if (k.meanwhile)
            k.meanwhile();
        // The count is taken after the other connection's change, so a row it deleted is not
        // blamed on the controller.
        const int expectedRows = rows();
        EXPECT_EQ(c.OK(), 0) << k.name;
        EXPECT_TRUE(c.lastError().contains(k.reason)) << k.name << ": " << c.lastError().toStdString();
        // A failed OK leaves the row count as it was, so no row was added by a partial write.
        EXPECT_EQ(rows(), expectedRows) << k.name;
        EXPECT_LE(rows(), before) << k.name;
        // Row 20 keeps its name, holds the other's name, or is gone ("none"), and never holds
        // "Zapisana".
        EXPECT_EQ(nazwaOf(20), k.nazwaAfter) << k.name;
        // After a failure the controller's own query is not left inside an open transaction.
        EXPECT_FALSE(c.Q.transaction().isActive()) << k.name;
    }
}

TEST_F(Iuc, ChangesMeanwhileToColumnsTheDialogDoesNotBindAreNoConflict)
{
    tdb::Database other;
    other.connect(db.params());
    const auto otherRuns = [&other](std::initializer_list<const char*> sqls) { commitOn(other, sqls); };
    struct Case {
        const char* name;
        std::initializer_list<const char*> meanwhile;
        // The value m:owner_id of row 20 after the save. Only unbound columns, or a bound one
        // written with its old value, change meanwhile.
        const char* after;   // m:owner_id of row 20
    };
    const Case cases[] = {
        {"a marker set", {"update IUC_T set m = 1 where id = 20"}, "1:0"},
        {"a marker set, then all markers reset",
         {"update IUC_T set m = 1 where id = 20", "update IUC_T set m = 0 where m <> 0"}, "0:0"},
        {"another unbound column", {"update IUC_T set owner_id = 44 where id = 20"}, "0:44"},
        {"a bound column written with the value read", {"update IUC_T set nazwa = 'Kubek' where id = 20"}, "0:0"},
    };
    // m and owner_id are columns Dialog never binds. nazwa, rewritten with the value read, also
    // differs from nothing the controller holds, so no case is a conflict.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        run({"delete from IUC_T where id = 20",
             "insert into IUC_T (id, nazwa, ilosc, firma, firma_id, owner_id) values (20, 'Kubek', 5, 'Firma A', 3, 0)"});
        Dialog d;
        TIUC c(db);
        openEdit(c, d, 20);
        d.nazwa->setVString("Zapisana");
        otherRuns(k.meanwhile);
        ASSERT_EQ(c.OK(), 20) << c.lastError().toStdString();
        EXPECT_EQ(nazwaOf(20), QStringLiteral("Zapisana"));
        // The other connection's values in the unbound columns survive the dialog's save.
        EXPECT_EQ(text("select m || ':' || owner_id from IUC_T where id = 20"), QString::fromLatin1(k.after));
        // The next save of the same dialog compares with the row it wrote.
        d.ilosc->setVInt(6);
        // The second save compares with the row the first save wrote, so the first save's change
        // to nazwa is not taken as someone else's.
        EXPECT_EQ(c.OK(), 20) << c.lastError().toStdString();
        otherRuns({"update IUC_T set nazwa = 'Obca' where id = 20"});
        d.nazwa->setVString("Trzecia");
        // A name changed here and by the other connection since the last save is refused, and
        // "Obca" stays.
        EXPECT_EQ(c.OK(), 0);
        EXPECT_EQ(nazwaOf(20), QStringLiteral("Obca"));
    }
}

// Only the columns the dialog changed are written and compared: a column
// changed meanwhile that the dialog left alone keeps the other's value; one
// both changed is refused by name, the controls keep the typing, and a
// repeated save, after that refusal, writes it.
TEST_F(Iuc, OnlyColumnsChangedOnBothSidesCollide)
{
    tdb::Database other;
    other.connect(db.params());
    const auto row = [this] {
        // nazwa:ilosc:firma_id:opis of row 20, with a NULL opis shown as empty. The seeded row
        // gives "Kubek:5:3:".
        return text("select nazwa || ':' || ilosc || ':' || firma_id || ':' || coalesce(opis, '') from IUC_T where id = 20");
    };
    struct Case {
        const char* name;
        std::function<void(Dialog&)> type;
        std::initializer_list<const char*> meanwhile;
        const char* refusedNaming;   // null: saved
        const char* after;
    };
    const Case cases[] = {
        {"other columns on each side", [](Dialog& d) { d.nazwa->setVString("Nowa"); },
         {"update IUC_T set ilosc = 9, firma_id = 4 where id = 20"}, nullptr, "Nowa:9:4:"},
        {"a memo here, a number there", [](Dialog& d) { d.opis->setPlainText("Opis"); },
         {"update IUC_T set ilosc = 9 where id = 20"}, nullptr, "Kubek:9:3:Opis"},
        {"the same column", [](Dialog& d) { d.nazwa->setVString("Nowa"); d.ilosc->setVInt(7); },
         {"update IUC_T set nazwa = 'Obca' where id = 20"}, "nazwa", "Obca:5:3:"},
        {"two joined ids", [](Dialog& d) { d.firma->Tag = 8; d.nazwa->setVString("Nowa"); },
         {"update IUC_T set firma_id = 4, ilosc = 1 where id = 20"}, "firma_id", "Kubek:1:4:"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        run({"delete from IUC_T where id = 20",
             "insert into IUC_T (id, nazwa, ilosc, firma, firma_id) values (20, 'Kubek', 5, 'Firma A', 3)"});
        Dialog d;
        TIUC c(db);
        openEdit(c, d, 20);
        k.type(d);
        // The name in the box is kept before the save, to check that a refusal leaves the typing
        // in place.
        const QString typed = d.nazwa->vString();
        commitOn(other, k.meanwhile);
        if (!k.refusedNaming) {
            ASSERT_EQ(c.OK(), 20) << c.lastError().toStdString();
            // Each side's columns are kept: "Nowa:9:4:" holds the dialog's name and the other's
            // ilosc and firma_id.
            EXPECT_EQ(row(), QString::fromUtf8(k.after));
            continue;
        }
        EXPECT_EQ(c.OK(), 0);
        EXPECT_TRUE(c.lastError().startsWith("Rekord został zmieniony przez innego użytkownika."));
        // The refusal lists the colliding column after a colon, e.g. ": nazwa." or ": firma_id."
        // for the joined id.
        EXPECT_TRUE(c.lastError().contains(QStringLiteral(": %1.").arg(QLatin1String(k.refusedNaming))))
            << c.lastError().toStdString();
        // Nothing of the refused save is written: the row holds only the other connection's
        // change.
        EXPECT_EQ(row(), QString::fromUtf8(k.after));
        EXPECT_EQ(d.nazwa->vString(), typed);
        // A repeated save after the refusal succeeds and writes the name still in the box.
        ASSERT_EQ(c.OK(), 20) << c.lastError().toStdString();
        EXPECT_TRUE(row().startsWith(typed + u':')) << row().toStdString();
    }
}

TEST_F(Iuc, WritesInTheCallersTransactionStayOpenUntilItEnds)
{
    for (const bool commit : {false, true}) {
        const int before = rows();
        tdb::Transaction tra(db);
        tra.start();
        Dialog d;
        TIUC c(db);
        d.bind(c);
        d.nazwa->setVString(commit ? "Zatwierdzona" : "Wycofana");
        // OK writes in the caller's transaction and returns the new id without ending it.
        const int id = c.OK(&tra);
        ASSERT_GT(id, 0) << c.lastError().toStdString();
        // A follow-up write of the same dialog, in the same transaction.
        tdb::Query q(db, tra);
        q.setSql("update IUC_T set stala = 99 where id = :id");
        q.setParam(0, id);
        q.exec();
        // The transaction is still open after OK and the follow-up write, so the caller alone
        // decides.
        ASSERT_TRUE(tra.isActive());
        commit ? tra.commit() : tra.rollback();
        EXPECT_EQ(rows(), before + (commit ? 1 : 0));
        // After a rollback, neither the insert nor the follow-up write survives, and the row reads
        // as "none".
        EXPECT_EQ(text(QStringLiteral("select stala from IUC_T where id = %1").arg(id)), commit ? "99" : "none");
    }
}

TEST_F(Iuc, FailedReadsSayWhy)
{
    struct Case {
        const char* name;
        int idd;
        std::function<void(TIUC&, TMultiEdit*)> bind;
        QString reason;
    };
    const Case cases[] = {
        {"no such row", 999, [](TIUC& c, TMultiEdit* me) { int i = 0; c.As_me(i, "NAZWA", me); }, "999"},
        {"no such column", 20,
         [](TIUC& c, TMultiEdit* me) {
             int i = 0;
             c.As_me(i, "NAZWA", me);
             c.As_me(i, "NIEMA", me);
         },
         "NIEMA"},
        {"a joined binding at 0", 20,
         [](TIUC& c, TMultiEdit* me) { int i = 0; c.As_me_join(i, "FIRMA", "FIRMA_ID", me); }, "FIRMA_ID"},
    };
    for (const Case& k : cases) {
        TMultiEdit me;
        TIUC c(db);
        c.tabela = "IUC_T";
        k.bind(c, &me);
        c.mode = 1;
        c.idd = k.idd;
        // GetData fails, and each reason names the row id or the offending column.
        EXPECT_FALSE(c.GetData()) << k.name;
        EXPECT_TRUE(c.lastError().contains(k.reason)) << k.name << ": " << c.lastError().toStdString();
        // After a failed read, OK refuses too, and the error stays non-empty.
        EXPECT_EQ(c.OK(), 0) << k.name;
        EXPECT_FALSE(c.lastError().isEmpty()) << k.name;
    }
    // None of the failed cases touched row 20.
    EXPECT_EQ(nazwaOf(20), QStringLiteral("Kubek"));
}

TEST_F(Iuc, RequiredBoxesFailOnlyWhenEmptyAndTurnRed)
{
    struct Case {
        TMultiEditTyp mode;
        std::function<void(TMultiEdit*)> fill;
        bool required;
        bool fails;
    };
    const auto none = [](TMultiEdit*) {};
    // Only empty text, date and date-time boxes fail when required. Number, flag and list panels
    // never fail, even when empty and required.
    const Case cases[] = {
        {meString, none, true, true},
        {meString, [](TMultiEdit* m) { m->setVString("x"); }, true, false},
        {meString, none, false, false},
        {meDate, none, true, true},
        {meDate, [](TMultiEdit* m) { m->setVDate(45000); }, true, false},
        {meDateTime, none, true, true},
        {meDateTime, [](TMultiEdit* m) { m->setVDateTime(45000.5); }, true, false},
        {meInteger, none, true, false},
        {meFloat, none, true, false},
        {meBool, none, true, false},
        {meStringList, none, true, false},
    };
    // The shade a required panel takes when it fails.
    const QColor red(0xFF, 0x8C, 0x8C);
    for (const Case& k : cases) {
        TMultiEdit me;
        me.setMeMode(k.mode);
        me.setDbi_notnull(k.required);
        k.fill(&me);
        TIUC c(db);
        c.tabela = "IUC_T";
        int i = 0;
        c.As_me(i, "NAZWA", &me);
        QPlainTextEdit memo;
        // An empty memo is bound in every case. Cases expected not to fail show that it never
        // makes the test fail.
        c.As_memo(i, "OPIS", &memo);
        // ME_NotNullTest reports a failure exactly when the panel is also coloured red.
        EXPECT_EQ(c.ME_NotNullTest(), k.fails) << int(k.mode) << " required " << k.required;
        EXPECT_EQ(me.boxColor() == red, k.fails) << int(k.mode);
    }
}

TEST_F(Iuc, ATextHoldsTheColumnsLengthInPolishLetters)
{
    // "źdźbło żółć " is 12 characters; five copies make 60, cut to 50, the length of the nazwa
    // column.
    const QString fifty = QString(QStringLiteral("źdźbło żółć ")).repeated(5).left(50);
    ASSERT_EQ(fifty.size(), 50);
    run({"update IUC_T set nazwa = 'x' where id = 20"});
    Dialog d;
    TIUC c(db);
    openEdit(c, d, 20);
    QLineEdit* box = d.nazwa->edit();
    // The box's maximum length comes from varchar(50), counted in characters, not bytes.
    EXPECT_EQ(box->maxLength(), 50);
    box->clear();
    // Each character is sent as a key press, as a typing user would, so the length limit acts on
    // typing. The 51st, "ą", is past it.
    for (QChar ch : fifty + QStringLiteral("ą")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
    }
    // The 51st character was refused, and the box holds exactly the fifty.
    EXPECT_EQ(d.nazwa->vString(), fifty);
    ASSERT_EQ(c.OK(), 20) << c.lastError().toStdString();
    // All fifty Polish characters are stored and read back whole.
    EXPECT_EQ(nazwaOf(20), fifty);
}

} // namespace
