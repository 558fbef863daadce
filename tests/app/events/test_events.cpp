// The event table: the plan-board labels of every writer, the hours of an
// event's times, and the writer on a real embedded database (ids, codes,
// filled columns, failures rolled back whole), with the table's procedures.
#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "app/events/evwriter.h"
#include "framework/core/ln_usr.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/code_ean.h"
#include "framework/util/vsys.h"
#include "support/db_fixture.h"
#include "support/qstring_print.h"

#include <functional>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Builds a time as the framework's day count. Hour, minute and second default to 0, so at(y, m, d)
// gives midnight of that date.
double at(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return Tmytime::EncodeDateTime(y, m, d, h, mi, s); }

// 2024-03-05 is a Tuesday.
const double k0800 = at(2024, 3, 5, 8, 0);
const double k0930 = at(2024, 3, 5, 9, 30);
const double k1200 = at(2024, 3, 5, 12, 0);

// --- Labels ---------------------------------------------------------------------

struct LabelCase {
    const char* name;
    // A lambda per case, so each case calls its own writer with its own arguments when the test
    // runs.
    std::function<ev::TEvLabel()> make;
    // The expected HTML as UTF-8 bytes, turned into a QString for the comparison.
    const char* glabel;
    // The expected plan-board order. It changes with the state, e.g. 5 for an open failure and 40
    // for a finished one.
    int gorder;
};

// Holds < and > and brackets, so every case also shows that the mould name is HTML-escaped while
// the brackets pass unchanged.
const QString kMould = QStringLiteral("Pokrywa <A> [ F-1 ]");
const QString kPerson = QStringLiteral("Kowalski Jan");

// One or more cases per label writer. An end time of 0 leaves its line empty ("Zk: <br>"), and a
// start of 0 does the same for "Rp:". The order value follows state: exploitation 10 open and 45
// finished, formal activity 30 planned and 50 finished, order 5 unless finished (40).
const LabelCase kLabels[] = {
    {"failureOpenWithoutEnd", [] { return ev::failureLabel(kMould, kPerson, QStringLiteral("Wyciek"), k0800, k0930, 0, false); },
     "Forma: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Pracownik: <b>Kowalski Jan</b><br>Awaria: Wyciek<br>"
     "Zg: 2024-03-05(Wt) 08:00:00<br>Rp: 2024-03-05(Wt) 09:30:00<br>Zk: <br>",
     5},
    {"failureFinished", [] { return ev::failureLabel(kMould, kPerson, QStringLiteral("a < b"), k0800, k0930, k1200, true); },
     "Forma: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Pracownik: <b>Kowalski Jan</b><br>Awaria: a &lt; b<br>"
     "Zg: 2024-03-05(Wt) 08:00:00<br>Rp: 2024-03-05(Wt) 09:30:00<br>Zk: 2024-03-05(Wt) 12:00:00<br>",
     40},
    {"exploitationOpen", [] { return ev::exploitationLabel(kMould, kPerson, QStringLiteral("Czyszczenie"), k0800, 0, 0, false); },
     "Forma: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Pracownik: <b>Kowalski Jan</b><br>Czynność: Czyszczenie<br>"
     "Zg: 2024-03-05(Wt) 08:00:00<br>Rp: <br>Zk: <br>",
     10},
    {"exploitationFinished", [] { return ev::exploitationLabel(kMould, kPerson, QStringLiteral("Czyszczenie"), k0800, k0930, k1200, true); },
     "Forma: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Pracownik: <b>Kowalski Jan</b><br>Czynność: Czyszczenie<br>"
     "Zg: 2024-03-05(Wt) 08:00:00<br>Rp: 2024-03-05(Wt) 09:30:00<br>Zk: 2024-03-05(Wt) 12:00:00<br>",
     45},
    {"installation", [] { return ev::installationLabel(QStringLiteral("Kubek [K-7]"), QStringLiteral("Nowak Ewa"), ev::etyp::Instalacja, k0930); },
     "Forma: <b>Kubek [K-7]</b><br>Pracownik: <b>Nowak Ewa</b><br>Czynność: <b>Instalacja formy</b><br>"
     "Zg: 2024-03-05(Wt) 09:30:00<br>",
     10},
    {"removalOfAMissingMould", [] { return ev::installationLabel(QString(), QStringLiteral("Nowak Ewa"), ev::etyp::Deinstalacja, k0930); },
     "Forma: <b></b><br>Pracownik: <b>Nowak Ewa</b><br>Czynność: <b>Deinstalacja formy</b><br>"
     "Zg: 2024-03-05(Wt) 09:30:00<br>",
     10},
    {"warning", [] { return ev::warningLabel(kMould, kPerson, QStringLiteral("Pęknięcie"), k1200); },
     "Forma: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Pracownik: <b>Kowalski Jan</b><br>Treść: Pęknięcie<br>"
     "CZ: 2024-03-05(Wt) 12:00:00<br>",
     20},
    {"orderFinished", [] { return ev::orderLabel(QStringLiteral("Przegląd"), ev::podmiot::Forma, kMould, kPerson, k0800, at(2024, 3, 7), ev::status::Zakonczone); },
     "<b>Przegląd</b><br>Podmiot: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Pracownik: <b>Kowalski Jan</b><br>"
     "CP: 2024-03-05<br>CZ: 2024-03-07<br>",
     40},
    {"orderSetBackInProgress", [] { return ev::orderLabel(QStringLiteral("Przegląd"), ev::podmiot::Forma, kMould, kPerson, k0800, at(2024, 3, 7), ev::status::WRealizacji); },
     "<b>Przegląd</b><br>Podmiot: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Pracownik: <b>Kowalski Jan</b><br>"
     "CP: 2024-03-05<br>",
     5},
    {"orderOfAGroup", [] { return ev::orderLabel(QStringLiteral("Smarowanie"), ev::podmiot::GrupaForm, QStringLiteral("Kubki"), kPerson, k0800, 0, ev::status::Zaplanowane); },
     "<b>Smarowanie</b><br>Podmiot: Grupa <b>Kubki</b><br>Pracownik: <b>Kowalski Jan</b><br>CP: 2024-03-05<br>",
     5},
    {"generalOrder", [] { return ev::orderLabel(QStringLiteral("Sprzątanie"), ev::podmiot::Ogolne, QString(), kPerson, k0800, 0, ev::status::Zaplanowane); },
     "<b>Sprzątanie</b><br>Podmiot: <b>Ogólne</b><br>Pracownik: <b>Kowalski Jan</b><br>CP: 2024-03-05<br>",
     5},
    {"orderCopy", [] { return ev::orderCopyLabel(QStringLiteral("Przegląd"), kMould, kPerson, at(2024, 4, 1)); },
     "<b>Przegląd</b><br>Podmiot: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Pracownik: <b>Kowalski Jan</b><br>"
     "CP: <b>2024-04-01</b><br>",
     5},
    {"formalPlanned", [] { return ev::formalActivityLabel(kMould, QStringLiteral("Odbiór"), kPerson, k0800, ev::status::Zaplanowane); },
     "Forma: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Czynność: <b>Odbiór</b><br>Pracownik: <b>Kowalski Jan</b><br>"
     "CP: 2024-03-05<br>",
     30},
    {"formalFinished", [] { return ev::formalActivityLabel(kMould, QStringLiteral("Odbiór"), kPerson, k0800, ev::status::Zakonczone); },
     "Forma: <b>Pokrywa &lt;A&gt; [ F-1 ]</b><br>Czynność: <b>Odbiór</b><br>Pracownik: <b>Kowalski Jan</b><br>"
     "CP: 2024-03-05<br>",
     50},
};

TEST(EventLabels, EveryWriterGivesItsLinesAndOrder)
{
    for (const LabelCase& c : kLabels) {
        const ev::TEvLabel l = c.make();
        // Each mismatch is tagged with the case name, so a failure points to the writer that
        // broke.
        EXPECT_EQ(l.glabel, QString::fromUtf8(c.glabel)) << c.name;
        EXPECT_EQ(l.gorder, c.gorder) << c.name;
    }
    // Only the finished status gives orderOk 1; the in-progress status gives 0.
    EXPECT_EQ(ev::orderOk(ev::status::Zakonczone), 1);
    EXPECT_EQ(ev::orderOk(ev::status::WRealizacji), 0);
}

TEST(EventLabels, EscapedLabelIsCutToTheColumnBetweenCharacters)
{
    // Each escaped character, shifted so that the column's end falls on every
    // place inside its entity once.
    const QRegularExpression brokenEnd(QStringLiteral("&[A-Za-z#0-9]*$|<[^>]*$"));
    for (const QChar c : {u'<', u'&', u'"', u'>'}) {
        for (int shift = 0; shift < 6; ++shift) {
            // 2500 copies of one character escape to at least 10,000 characters (&lt; is 4, &quot;
            // is 6), so the column's end always falls inside the escaped description. The x prefix
            // moves that end one place per shift; six shifts cover every place in the longest
            // entity.
            const QString name = QString(shift, u'x') + QString(2500, c);   // over 10,000 characters escaped
            const ev::TEvLabel l = ev::failureLabel(kMould, kPerson, name, k0800, 0, 0, false);
            SCOPED_TRACE(QString(c).toStdString() + " shifted " + std::to_string(shift));
            // The label must fit kLabelLength yet lose fewer than 6 characters, the length of the
            // longest entity. So a cut drops at most one partial entity and nothing more.
            EXPECT_LE(l.glabel.size(), ev::kLabelLength);
            EXPECT_GT(l.glabel.size(), ev::kLabelLength - 6);
            EXPECT_FALSE(brokenEnd.match(l.glabel).hasMatch()) << l.glabel.right(12).toStdString();
            // A raw run of the character would show as "<<" or "&&". Their absence shows the cut
            // text was escaped and not cut back to raw characters.
            EXPECT_FALSE(l.glabel.contains(c == u'<' ? QStringLiteral("<<") : QStringLiteral("&&")));
        }
    }
}

TEST(EventCodes, KindsWithoutANameAndNamesWithBlanks)
{
    EXPECT_EQ(ev::modeName(ev::mode::CzynnoscFP), QStringLiteral("Zakończona czynność FP "));
    // Modes with no name, including the out-of-range 11 and -1, give an empty text rather than
    // failing.
    for (int m : {5, 6, 11, -1})
        EXPECT_EQ(ev::modeName(m), QString()) << m;
    EXPECT_EQ(ev::wagaName(ev::waga::Brak), QString());
    // mouldText puts the code in brackets padded by a blank on each side: name, " [ ", code, " ]".
    EXPECT_EQ(ev::mouldText(QStringLiteral("Kubek"), QStringLiteral("K-7")), QStringLiteral("Kubek [ K-7 ]"));
    // podmiotText prefixes the tool kind's upper-case word and a colon to the name.
    EXPECT_EQ(ev::podmiotText(ev::podmiot::Narzedzie, QStringLiteral("Klucz")), QStringLiteral("NARZĘDZIE: Klucz"));
    // A worker without a first name (IMIE NULL reads as an empty text) is the surname alone.
    EXPECT_EQ(ev::personText(QStringLiteral("Nowak"), QString()), QStringLiteral("Nowak"));
    EXPECT_EQ(ev::personText(QStringLiteral("Nowak"), QStringLiteral("Jan")), QStringLiteral("Nowak Jan"));
}

// --- Hours ------------------------------------------------------------------------

TEST(EventHours, FromTheThreeTimesOnlyWhenBothAreGiven)
{
    // kosztc is start minus report (09:30 − 08:00 = 1.5), godzinp is end minus start (12:00 −
    // 09:30 = 2.5), and downtime is end minus report (4.0).
    const ev::TEvHours h = ev::eventHours(k0800, k0930, k1200);
    EXPECT_EQ(h.kosztc, 1.5);
    EXPECT_EQ(h.godzinp, 2.5);
    EXPECT_EQ(h.downtime, 4.0);

    const double start = at(2024, 1, 1, 6, 0, 0);
    // With a start of 0 only downtime is computed: 100 days and 1 s is 8,640,001 s, or 8,640,001 /
    // 3600 h. Exact equality shows the single second is not rounded away.
    const ev::TEvHours longOne = ev::eventHours(start, 0, at(2024, 4, 10, 6, 0, 1));   // 100 days and 1 s
    EXPECT_EQ(longOne.downtime, (100.0 * 86400.0 + 1.0) / 3600.0);
    EXPECT_FALSE(longOne.godzinp.has_value());
    EXPECT_FALSE(longOne.kosztc.has_value());
    // A first time of 0 gives no value at all, not a span counted from day zero.
    EXPECT_FALSE(ev::hoursBetween(0, k1200).has_value());
}

// --- Writer -------------------------------------------------------------------------

const QStringList kInsert{
    QStringLiteral("Insert into EV"),
    QStringLiteral(" (id_p,m,mode,state,ok,id_m,id_pw,id_po,timea,timeb,timee,name,ex,fp,pp,compname,username,"
                   "glabel,gorder,acount)"),
    QStringLiteral("Values (:id_p,:m,:mode,:state,:ok,:id_m,:id_pw,:id_po,:timea,:timeb,:timee,:name,:ex,:fp,:pp,"
                   ":compname,:username,:glabel,:gorder,:acount)"),
};

// An embedded database holding mould 5 (counter 12345) and machine 3. The current user id is set
// to 7 so that id_pw can be checked, and it is put back to 0 afterwards because the user object is
// global.
class Writer : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        // The writer fills id_pw from this id, whatever the caller passes (99 in values()).
        LorkanPlus->USR->CU.id = 7;
        run({"insert into formy (id, nazwa, kod1, counter) values (5, 'Kubek', 'K-7', 12345)",
             "insert into maszyny (id, nazwa, symbol1) values (3, 'Wtryskarka', 'W-3')"});
    }
    void TearDown() override { LorkanPlus->USR->CU.id = 0; }

    // run takes C strings, so the statement goes through a UTF-8 buffer that lives until run
    // returns.
    void runText(const QString& statement)
    {
        const QByteArray text = statement.toUtf8();
        run({text.constData()});
    }

    // The caller's values of kInsert, the ones the writer fills given wrong.
    static QVariantMap values(int mode, const QString& name = QStringLiteral("Wyciek"), double timea = k0800)
    {
        // Values the writer must override: m, state, ex, fp and pp are given as 1 and stored as 0;
        // id_pw 99 becomes the current user; compname and username "x" become the station; acount
        // 1 becomes the mould's counter in modes 0 and 1. id_po 8 passes through unchanged.
        return {{"id_p", 0}, {"m", 1}, {"mode", mode}, {"state", 1}, {"ok", 0}, {"id_m", 5}, {"id_pw", 99},
                {"id_po", 8}, {"timea", TEvWriter::timeValue(timea)}, {"timeb", TEvWriter::timeValue(0)},
                {"timee", TEvWriter::timeValue(0)}, {"name", name}, {"ex", 1}, {"fp", 1}, {"pp", 1},
                {"compname", "x"}, {"username", "x"}, {"glabel", "<b>x</b>"}, {"gorder", 5}, {"acount", 1}};
    }

    // One column of row id ("null" for NULL, "none" when there is no row).
    QString col(int id, const char* column)
    {
        // Each read starts and commits its own transaction, so it sees what the writer has
        // committed.
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select %1 from ev where id = :id").arg(QLatin1String(column)));
        q.setParam(0, id);
        q.exec();
        // Three outcomes are kept apart: no row ("none"), NULL ("null"), or the value as text.
        const QString v = q.eof() ? QStringLiteral("none")
            : q.field(0).isNull() ? QStringLiteral("null") : q.field(0).asString();
        q.close();
        q.transaction().commit();
        return v;
    }
    // The confirmation of row id as a list shows it.
    QVariantMap confirmation(int id)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select fp, fp_idp, fp_time, fp_name from ev where id = :id"));
        q.setParam(0, id);
        q.exec();
        // A missing row leaves the map empty, because every column is skipped at eof.
        QVariantMap out;
        for (const char* column : {"fp", "fp_idp", "fp_time", "fp_name"})
            if (!q.eof())
                out.insert(QLatin1String(column), q.field(QLatin1String(column)).asVariant());
        q.close();
        q.transaction().commit();
        return out;
    }
    int rows()
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select count(*) from ev"));
        q.exec();
        // count(*) always yields one row, so field 0 can be read without an eof check.
        return q.field(0).asInt();
    }

    // A 130-character computer name, so the tests can see it cut to the 100 characters kept in
    // compname.
    const TEvWriter::Station longStation{QString(130, QLatin1Char('k')), QStringLiteral("operator")};
};

TEST_F(Writer, NewRowGetsItsOwnIdCodeAndTheColumnsTheWriterFills)
{
    // Another workstation's row with a higher id comes first.
    run({"insert into ev (id, mode, name) values (1000, 1, 'obcy')"});
    TEvWriter w(db, longStation);
    ASSERT_TRUE(w.insertRow(kInsert, values(ev::mode::Eksploatacja), ev::mode::Eksploatacja, 5)) << w.lastError().toStdString();
    const int id = w.newId();
    // The new row gets id 1 from the generator, not max(id) + 1 = 1001. Only this row gets a
    // barcode; the foreign row 1000 keeps NULL.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(col(id, "barcode"), QStringLiteral("2000000000015"));
    EXPECT_EQ(col(1000, "barcode"), QStringLiteral("null"));
    for (const char* zero : {"m", "state", "ex", "fp", "pp"})
        EXPECT_EQ(col(id, zero), QStringLiteral("0")) << zero;
    // The station name is stored cut to its first 100 characters.
    EXPECT_EQ(col(id, "compname"), QString(100, QLatin1Char('k')));
    EXPECT_EQ(col(id, "username"), QStringLiteral("operator"));
    EXPECT_EQ(col(id, "id_pw"), QStringLiteral("7"));
    EXPECT_EQ(col(id, "id_po"), QStringLiteral("8"));
    // acount is read from the mould's counter (12345), not taken from the caller's 1.
    EXPECT_EQ(col(id, "acount"), QStringLiteral("12345"));
    // dz, mc and rok are the day, month and year of timea, joined here: 5, 3 and 2024 give
    // "532024".
    EXPECT_EQ(col(id, "dz") + col(id, "mc") + col(id, "rok"), QStringLiteral("532024"));

    // A warning keeps the caller's counter: only modes 0 and 1 read it.
    ASSERT_TRUE(w.insertRow(kInsert, values(ev::mode::Ostrzezenie), ev::mode::Ostrzezenie, 5));
    EXPECT_EQ(col(w.newId(), "acount"), QStringLiteral("1"));
    // The code is the EAN-13 that Code_Ean makes from the row's own id.
    EXPECT_EQ(col(w.newId(), "barcode"), Code_Ean->Ean13Create(w.newId()));
}

TEST_F(Writer, DrawnIdIsTheRowsIdAndItsCode)
{
    // The caller draws an id from GEN_EV_ID itself and passes it in. The statement is rewritten to
    // insert it as the id column, so the writer must report and code that id rather than draw
    // another.
    tdb::Query gen(db);
    const int drawn = int(Vsys->myFib.GetGenerator(gen, QStringLiteral("GEN_EV_ID"), 1));
    ASSERT_GT(drawn, 0);
    QStringList text = kInsert;
    text[1].replace(QStringLiteral(" (id_p,"), QStringLiteral(" (id,id_p,"));
    text[2].replace(QStringLiteral("Values (:id_p,"), QStringLiteral("Values (:id,:id_p,"));
    TEvWriter w(db);
    ASSERT_TRUE(w.insertRow(text, values(ev::mode::Przeglad), ev::mode::Przeglad, 5, drawn)) << w.lastError().toStdString();
    EXPECT_EQ(w.newId(), drawn);
    EXPECT_EQ(col(drawn, "barcode"), Code_Ean->Ean13Create(drawn));
    // A single row shows the drawn id was used, not a second one.
    EXPECT_EQ(rows(), 1);
}

struct FailureCase {
    const char* name;
    const char* constraint;         // a test constraint on EV and its check
    const char* check;
    // Statements run before the insert in the same transaction, so a later failure must undo them
    // as well.
    QList<TEvWriter::Statement> first;
    // A piece of lastError() that must appear, compared without regard to case.
    const char* errorPart;
};

TEST_F(Writer, FailedInsertLeavesNothingAndSaysWhy)
{
    // Sets machine 3's formaz to 5. The same update aimed at id 404 changes no row.
    const TEvWriter::Statement machine{{QStringLiteral("UPDATE maszyny set formaz = :f WHERE id = :id")},
                                       {{"f", 5}, {"id", 3}}};
    const TEvWriter::Statement noMachine{{QStringLiteral("UPDATE maszyny set formaz = :f WHERE id = :id")},
                                         {{"f", 5}, {"id", 404}}};
    // insertRefused fails at the insert itself. codeRefused lets the insert pass but refuses
    // setting a barcode, so it fails at the later step that writes the code.
    // firstStatementChangedNoRow fails before the insert, because the first statement touched no
    // row, and reports the deleted-row message.
    const FailureCase cases[] = {
        {"insertRefused", "ev_test_name", "name <> 'zły'", {machine}, "EV_TEST_NAME"},
        {"codeRefused", "ev_test_code", "barcode is null", {machine}, "EV_TEST_CODE"},
        {"firstStatementChangedNoRow", nullptr, nullptr, {noMachine}, "usunięty przez innego użytkownika"},
    };
    for (const FailureCase& c : cases) {
        const QString constraint = QString::fromLatin1(c.constraint);
        // A constraint is added only for cases that name one and dropped at the end of the case,
        // so each case starts from the bare table.
        if (c.constraint)
            runText(QStringLiteral("alter table ev add constraint %1 check (%2)").arg(constraint, QString::fromUtf8(c.check)));
        TEvWriter w(db);
        EXPECT_FALSE(w.insertRow(kInsert, values(ev::mode::Eksploatacja, QStringLiteral("zły")), ev::mode::Eksploatacja,
                                 5, 0, c.first)) << c.name;
        EXPECT_TRUE(w.lastError().contains(QString::fromUtf8(c.errorPart), Qt::CaseInsensitive))
            << c.name << ": " << w.lastError().toStdString();
        // After any failure there is no new id and no row.
        EXPECT_EQ(w.newId(), 0) << c.name;
        EXPECT_EQ(rows(), 0) << c.name;
        tdb::Query q(db);
        // formaz still 0 proves the machine update was rolled back with the rest.
        EXPECT_EQ(Vsys->myFib.GetInteger(q, 3, QStringLiteral("maszyny"), QStringLiteral("formaz")), 0) << c.name;
        if (c.constraint)
            runText(QStringLiteral("alter table ev drop constraint %1").arg(constraint));
    }
}

TEST_F(Writer, UpdateKeepsTheFirstValuesAndFailsForADeletedRow)
{
    TEvWriter first(db, longStation);
    ASSERT_TRUE(first.insertRow(kInsert, values(ev::mode::Awaria), ev::mode::Awaria, 5));
    const int id = first.newId();
    const QString code = col(id, "barcode");

    // The counter and the current user change after the insert, to show which columns the update
    // rewrites and which stay.
    run({"update formy set counter = 99 where id = 5"});
    LorkanPlus->USR->CU.id = 9;
    TEvWriter other(db, {QStringLiteral("inny"), QStringLiteral("ktos")});
    const QStringList update{QStringLiteral("UPDATE ev set  id_pw=:id_pw, name=:name, timea=:timea "),
                             QStringLiteral("WHERE id = :idd")};
    // The caller gives no id_pw, yet the writer fills it with the current user, 9. compname,
    // acount and barcode set by the insert stay as they were. dz, mc and rok follow the new timea,
    // 2025-12-31 23:00, giving "31122025".
    ASSERT_TRUE(other.updateRow(update, {{"name", "Naprawa"}, {"timea", TEvWriter::timeValue(at(2025, 12, 31, 23))}}, id))
        << other.lastError().toStdString();
    EXPECT_EQ(col(id, "name"), QStringLiteral("Naprawa"));
    EXPECT_EQ(col(id, "id_pw"), QStringLiteral("9"));
    EXPECT_EQ(col(id, "compname"), QString(100, QLatin1Char('k')));
    EXPECT_EQ(col(id, "acount"), QStringLiteral("12345"));
    EXPECT_EQ(col(id, "barcode"), code);
    EXPECT_EQ(col(id, "dz") + col(id, "mc") + col(id, "rok"), QStringLiteral("31122025"));

    // A snapshot of the unconfirmed state, passed back later as what the user saw.
    const QVariantMap unconfirmed = confirmation(id);
    // A confirmation by user 4 sets fp to 1 and stores the user, time and text.
    ASSERT_TRUE(other.confirmRow(id, unconfirmed, 4, at(2026, 1, 2), QStringLiteral("Potwierdzam")));
    EXPECT_EQ(col(id, "fp") + "/" + col(id, "fp_idp") + "/" + col(id, "fp_name"), QStringLiteral("1/4/Potwierdzam"));
    EXPECT_TRUE(col(id, "fp_time").startsWith(QStringLiteral("2026-01-02")));
    // A confirmation over one another workstation replaced meanwhile is refused; its own stays.
    const QVariantMap shown = confirmation(id);
    // Another connection replaces the confirmation, so the snapshot taken just before no longer
    // matches the row.
    testsupport::runElsewhere(fresh.mainPath(), {QStringLiteral("update ev set fp_idp = 5, fp_name = 'Cudze' where id = %1").arg(id)});
    TEvWriter late(db);
    // Refused with the "changed by another user" message, and the other connection's values stay.
    EXPECT_FALSE(late.confirmRow(id, shown, 9, at(2026, 1, 3), QStringLiteral("Później")));
    EXPECT_TRUE(late.lastError().startsWith(QStringLiteral("Rekord został zmieniony przez innego użytkownika")))
        << late.lastError().toStdString();
    EXPECT_EQ(col(id, "fp") + "/" + col(id, "fp_idp") + "/" + col(id, "fp_name"), QStringLiteral("1/5/Cudze"));
    // Over the confirmation as now shown, a second one replaces it.
    ASSERT_TRUE(late.confirmRow(id, confirmation(id), 9, at(2026, 1, 3), QStringLiteral("Później")));
    EXPECT_EQ(col(id, "fp_idp") + "/" + col(id, "fp_name"), QStringLiteral("9/Później"));

    // After the row is deleted, both update and confirm fail with exactly kRowDeletedText.
    runText(QStringLiteral("execute procedure DELETE_EV(%1)").arg(id));
    EXPECT_EQ(col(id, "id"), QStringLiteral("none"));
    EXPECT_FALSE(other.updateRow(update, {{"name", "Znowu"}, {"timea", TEvWriter::timeValue(k0800)}}, id));
    EXPECT_EQ(other.lastError(), ev::kRowDeletedText);
    EXPECT_FALSE(other.confirmRow(id, unconfirmed, 4, k0800, QStringLiteral("x")));
    EXPECT_EQ(other.lastError(), ev::kRowDeletedText);
}

TEST_F(Writer, OrderCopyIsPlannedAgainAndOnlyOrdersAreCopied)
{
    // Row 50 is a mode-7 order with every copied or cleared column set; row 51 is a mode-0
    // failure.
    run({"insert into ev (id, mode, id_m, m, ok, id_po, timea, timeb, timee, name, txt1, txt2, godzinp, downtime,"
         " kosztc, koszt, fp, fp_idp, fp_time, fp_name, barcode, p_status, p_prior, p_count, p_cm, pdowntime, gorder)"
         " values (50, 7, 5, 1, 1, 8, '2024-03-05', '2024-03-06', '2024-03-07', 'Przegląd', 'opis', 'koniec', 1, 2,"
         " 3, 4, 1, 4, '2024-03-08', 'ok', '2000000000503', 2, 2, 5000, 1, 6.5, 40)",
         "insert into ev (id, mode, name) values (51, 0, 'awaria')"});
    // Runs the copy procedure for idz with the new date 2024-04-01 and the label to store. It
    // returns the new id, or 0 when nothing was copied.
    const auto copy = [this](int idz) {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("execute procedure KLONUJ_S_ZLECENIA(:idz,:new_date,:html)"));
        q.setParam(QStringLiteral("idz"), idz);
        q.setParam(QStringLiteral("new_date"), TEvWriter::timeValue(at(2024, 4, 1)));
        q.setParam(QStringLiteral("html"), QStringLiteral("<b>Przegląd</b><br>"));
        q.exec();
        const int id = q.field(0).asInt();
        q.transaction().commit();
        return id;
    };
    const int id = copy(50);
    ASSERT_GT(id, 0);
    EXPECT_NE(id, 51);
    // The copy keeps what defines the order (mode, mould, person, name, txt1, priority, count,
    // p_cm, pdowntime). It resets the outcome: m, ok, hours, costs, confirmation and status go to
    // 0, txt2, fp_name and barcode to empty, gorder to 5. glabel is the text passed in, and dz, mc
    // and rok come from the new date.
    const std::pair<const char*, const char*> expected[] = {
        {"mode", "7"}, {"id_m", "5"}, {"m", "0"}, {"ok", "0"}, {"id_po", "8"}, {"name", "Przegląd"}, {"txt1", "opis"},
        {"txt2", ""}, {"godzinp", "0"}, {"downtime", "0"}, {"kosztc", "0"}, {"koszt", "0"}, {"fp", "0"},
        {"fp_idp", "0"}, {"fp_name", ""}, {"barcode", ""}, {"p_status", "0"}, {"p_prior", "2"}, {"p_count", "5000"},
        {"p_cm", "1"}, {"pdowntime", "6.5"}, {"gorder", "5"}, {"glabel", "<b>Przegląd</b><br>"},
        {"dz", "1"}, {"mc", "4"}, {"rok", "2024"},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(col(id, column), QString::fromUtf8(value)) << column;
    // Cleared times are set to day zero, not NULL.
    for (const char* cleared : {"timeb", "timee", "fp_time"})
        EXPECT_TRUE(col(id, cleared).startsWith(QStringLiteral("1899-12-30"))) << cleared;
    EXPECT_TRUE(col(id, "timea").startsWith(QStringLiteral("2024-04-01")));

    // A non-order and a missing id both give 0. Three rows in total shows neither call made a row.
    EXPECT_EQ(copy(51), 0);
    EXPECT_EQ(copy(404), 0);
    EXPECT_EQ(rows(), 3);
}

// A mould's own events (modes 0, 1, 2, 7, 8) count as its use and are deleted
// with it; rows of outside systems and of other moulds stay.
TEST_F(Writer, AMouldsOwnEventsAreItsUseAndGoWithIt)
{
    // Mould 5 sits on machine 3 and has a formy_l row and counter history. Mould 6 has one own
    // event (70), and mould 8 has nothing.
    run({"insert into formy (id, nazwa, kod1) values (6, 'Pokrywa', 'P-6')",
         "insert into formy (id, nazwa, kod1) values (8, 'Nowa', 'N-8')",
         "update maszyny set formaz = 5 where id = 3",
         "insert into formy_l (idf, ids) values (5, 1)",
         "insert into formy_liczniki (id_f, stan, ostan) values (5, 10, 0)",
         "insert into ev (id, mode, id_m) values (70, 0, 6)"});
    // Mould 5 gets one event per mode 0 to 10 except 5 and 6, with id 100 + mode.
    for (int mode : {0, 1, 2, 3, 4, 7, 8, 9, 10})
        runText(QStringLiteral("insert into ev (id, mode, id_m) values (%1, %2, 5)").arg(100 + mode).arg(mode));
    const auto scalar = [this](const QString& sql) {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(sql);
        q.exec();
        const int v = q.eof() ? -1 : q.field(0).asInt();
        q.close();
        q.transaction().commit();
        return v;
    };
    const auto inUse = [&](int id) { return scalar(QStringLiteral("select r from ID_FORMY_IN_USE(%1)").arg(id)); };
    EXPECT_EQ(inUse(5), 1 + 1 + 5);   // counter history, machine, own events
    EXPECT_EQ(inUse(6), 1);
    EXPECT_EQ(inUse(8), 0);

    // Deleting the mould also removes its formy_l and counter rows. It clears formaz on the
    // machine that held it and sets formazdt there.
    runText(QStringLiteral("execute procedure DELETE_FORMY(5)"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from formy where id = 5")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from formy_l where idf = 5")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from formy_liczniki where id_f = 5")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select formaz from maszyny where id = 3")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from maszyny where id = 3 and formazdt is not null")), 1);
    for (int mode : {0, 1, 2, 3, 4, 7, 8, 9, 10})
        EXPECT_EQ(col(100 + mode, "id") != QStringLiteral("none"), mode == 3 || mode == 4 || mode >= 9) << mode;
    EXPECT_EQ(col(70, "id"), QStringLiteral("70"));
    // Mould 6 and its own event are untouched by the deletion.
    EXPECT_EQ(inUse(6), 1);
}

} // namespace

// --- Days to the planned date --------------------------------------------------------------

TEST(EventDays, ByCalendarDatesFromThePresent)
{
    struct Case {
        const char* name;
        double timea;
        double now;
        const char* text;
    };
    // Each case pairs a planned time with the present. Midnight plans read by whole days, e.g.
    // 2023-12-31 against 2024-01-02 12:00 gives minus 2. A copy planned at 15:00 today reads as
    // one day ahead on that day, and as one day back once now has passed midnight.
    const Case cases[] = {
        {"tomorrowAt1500", at(2024, 3, 6), at(2024, 3, 5, 15), "Za 1 dni"},
        {"yesterdayAt1500", at(2024, 3, 4), at(2024, 3, 5, 15), "Minus 1 dni"},
        {"todayAt1500", at(2024, 3, 5), at(2024, 3, 5, 15), "Dzisiaj "},
        {"tomorrowAt0900", at(2024, 3, 6), at(2024, 3, 5, 9), "Za 1 dni"},
        {"yesterdayAt0900", at(2024, 3, 4), at(2024, 3, 5, 9), "Minus 1 dni"},
        // A copy planned at 15:00 of today, before and after midnight.
        {"copyToday", at(2024, 3, 5, 15), at(2024, 3, 5, 15), "Za 1 dni"},
        {"copyAfterMidnight", at(2024, 3, 5, 15), at(2024, 3, 6, 0, 5), "Minus 1 dni"},
        {"inTenDays", at(2024, 3, 15, 8), at(2024, 3, 5, 23), "Za 10 dni"},
        {"acrossAYear", at(2023, 12, 31), at(2024, 1, 2, 12), "Minus 2 dni"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ev::sZaText(c.timea, c.now), QString::fromUtf8(c.text)) << c.name;
}
