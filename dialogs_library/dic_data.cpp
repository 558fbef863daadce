/*
 * Builds the list statements of the dictionary forms and runs their writes. List statements come
 * back as text plus named parameters, with the filter boxes' texts added as case-insensitive
 * containing conditions. Inserts and plain writes go through write, edits through writeGuarded,
 * which hands only the changed texts to the row guard, and deletes through the statement helper of
 * Vsys->myFib. Every writer reports in a TDicWrite, and the failed* texts turn its error into a
 * stop message.
 */
#include "dialogs_library/dic_data.h"

#include "framework/util/myfibdatabase.h"
#include "framework/util/rowguard.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QStringList>

#include <functional>

namespace {

const QString kLnDict = QStringLiteral("ln_dict");

// Runs one write in a transaction of its own; read() takes the new id of a
// statement that returns it.
TDicWrite write(tdb::Database& db, const QString& sql, const QVector<std::pair<QString, QVariant>>& params,
                bool returnsId)
{
    // w starts as not ok with id 0, so every early return reports failure.
    TDicWrite w;
    tdb::Transaction tra(db);
    try {
        tra.start();
        tdb::Query q(db, tra);
        q.setSql(sql);
        for (const auto& [name, value] : params)
            q.setParam(name, value);
        q.exec();
        // An update of a row another workstation deleted changes nothing: refused.
        if (!returnsId && q.rowsAffected() == 0) {
            q.close();
            tra.rollbackQuietly();
            w.error = rowguard::deletedText();
            return w;
        }
        if (returnsId)
            w.id = q.field(0).asInt();
        q.close();
        tra.commit();
        w.ok = true;
    } catch (const tdb::Error& e) {
        tra.rollbackQuietly();
        w.error = e.message();
        // A failed insert never reports an id, even if one was read before the error.
        w.id = 0;
    }
    return w;
}

// One statement helper call on a query of its own.
TDicWrite helper(tdb::Database& db, const std::function<bool(TmyFibDataBase&, tdb::Query&)>& call)
{
    // The helper is called on a query of the database with no transaction opened here; a false
    // result takes its message from the helper's lastError.
    tdb::Query q(db);
    TDicWrite w;
    w.ok = call(Vsys->myFib, q);
    if (!w.ok)
        w.error = Vsys->myFib.lastError();
    return w;
}

QString failed(const char* what, const QString& error)
{
    // The reason is escaped before it joins the HTML text, so characters like "<" in a database
    // message show as typed.
    return QString::fromUtf8(what) + QStringLiteral("<br>") + richtext::escape(error);
}

} // namespace

TDicMode dic_Mode(qint64 slot)
{
    // Any slot other than 1 or 2, zero and negatives included, selects ln_dict.
    switch (slot) {
    case 1: return TDicMode::CallerSql;
    case 2: return TDicMode::Slownik;
    default: return TDicMode::LnDict;
    }
}

TDicListSql dic_LnDictSql(int nr, const TDicFilter& filter)
{
    TDicListSql s;
    // The conditions of the boxes that hold text go between the dictionary's test and the
    // ordering; with kod "ab" and fraza empty the parameters are nr and ss, and the lines joined
    // by line breaks add one "containing" condition.
    QStringList lines{QStringLiteral("Select * from ln_dict where  typ = :nr")};
    s.params.append({QStringLiteral("nr"), nr});
    if (!filter.kod.isEmpty()) {
        // Putting upper on both sides makes the match ignore case.
        lines << QStringLiteral("and upper(kod) containing upper(:ss) ");
        s.params.append({QStringLiteral("ss"), filter.kod});
    }
    if (!filter.fraza.isEmpty()) {
        lines << QStringLiteral("and upper(fraza) containing upper(:ss2) ");
        s.params.append({QStringLiteral("ss2"), filter.fraza});
    }
    lines << QStringLiteral("order by upper(FRAZA) ");
    s.text = lines.join(QLatin1Char('\n'));
    return s;
}

bool dic_CallerSqlFilterable(const QString& sql, const QString& kodField, const QString& frazaField, bool usedKod)
{
    // Without a "#" there is nowhere to put the conditions, so the statement is used unfiltered.
    if (!sql.contains(QLatin1Char('#')))
        return false;
    try {
        // checkedName throws a tdb::Error for a name it refuses, which here means not filterable;
        // the code column is checked only when usedKod.
        TmyFibDataBase::checkedName(frazaField);
        if (usedKod)
            TmyFibDataBase::checkedName(kodField);
    } catch (const tdb::Error&) {
        return false;
    }
    return true;
}

TDicListSql dic_CallerSql(const QString& sql, const QString& kodField, const QString& frazaField,
                          const TDicFilter& filter, bool filterable)
{
    TDicListSql s;
    QString conditions;
    if (filterable) {
        if (!filter.kod.isEmpty()) {
            conditions += QStringLiteral(" and upper(") + kodField + QStringLiteral(") containing upper(:ss) ");
            s.params.append({QStringLiteral("ss"), filter.kod});
        }
        if (!filter.fraza.isEmpty()) {
            conditions += QStringLiteral("and upper(") + frazaField + QStringLiteral(") containing upper(:ss2) ");
            s.params.append({QStringLiteral("ss2"), filter.fraza});
        }
    }
    // Every "#" is replaced by the same conditions, and by nothing when filterable is false or
    // both boxes are empty; for "select * from t where 1=1 #" and kod "x" the result ends in "1=1
    // and upper(K) containing upper(:ss) " with K the kod column.
    s.text = QString(sql).replace(QLatin1Char('#'), conditions);
    return s;
}

TDicListSql dic_SlownikSql(int nr)
{
    return {QStringLiteral("Select * from slownik where  typ = :nr"), {{QStringLiteral("nr"), nr}}};
}

TDicListSql dic_Level2Sql(int nr, int owner)
{
    // id_o ties a second-level entry to its first-level entry.
    return {QStringLiteral("Select * from ln_dict where  typ = :nr and id_o =:owner\norder by upper(FRAZA) "),
            {{QStringLiteral("nr"), nr}, {QStringLiteral("owner"), owner}}};
}

TDicWrite dic_Insert(tdb::Database& db, TDicMode mode, int typ, const QString& kod, const QString& fraza,
                     const QString& uwagi)
{
    // A slownik row takes only the dictionary number and the phrase, so kod and uwagi are dropped
    // in this mode.
    if (mode == TDicMode::Slownik)
        return write(db, QStringLiteral("insert into slownik ( typ,fraza ) \nVALUES ( :typ,:fraza  ) \nreturning id"),
                     {{QStringLiteral("typ"), typ}, {QStringLiteral("fraza"), fraza}}, true);
    // An ln_dict entry always starts with kolor 0.
    return write(db,
                 QStringLiteral("insert into ln_dict ( typ,kod,fraza,uwagi,kolor ) \n"
                                "VALUES ( :typ,:kod,:fraza,:uwagi,0  ) \nreturning id"),
                 {{QStringLiteral("typ"), typ},
                  {QStringLiteral("kod"), kod},
                  {QStringLiteral("fraza"), fraza},
                  {QStringLiteral("uwagi"), uwagi}},
                 true);
}

TDicWrite dic_InsertLevel2(tdb::Database& db, int typ, int idO, const QString& fraza)
{
    // A second-level entry is stored with empty kod and uwagi.
    return write(db,
                 QStringLiteral("INSERT INTO LN_DICT (kod,fraza,uwagi,typ, id_o )\n"
                                "VALUES (:kod,:fraza,:uwagi,:typ, :id_o )\nreturning id"),
                 {{QStringLiteral("kod"), QString()},
                  {QStringLiteral("fraza"), fraza},
                  {QStringLiteral("uwagi"), QString()},
                  {QStringLiteral("typ"), typ},
                  {QStringLiteral("id_o"), idO}},
                 true);
}

namespace {

// The changed texts of row id, guarded against a change or a delete meanwhile,
// in a transaction of its own; along go with them when anything is written.
TDicWrite writeGuarded(tdb::Database& db, const QString& table, int id, const QVector<rowguard::Change>& texts,
                       const QVector<rowguard::Change>& along = {})
{
    std::vector<rowguard::Change> changes;
    // A text counts as changed only when its string forms differ, so a NULL read as empty and an
    // empty new text is no change.
    for (rowguard::Change c : texts)
        if (c.read.toString() != c.value.toString()) {
            c.asText = true;
            changes.push_back(c);
        }
    // The along columns are added only when some text really changed, so an edit that changes
    // nothing never touches them.
    if (!changes.empty())
        for (rowguard::Change c : along) {
            c.kind = rowguard::Change::Along;
            changes.push_back(c);
        }
    TDicWrite w;
    // An edit reports the edited row's id even when it is refused.
    w.id = id;
    tdb::Transaction tra(db);
    try {
        tra.start();
        tdb::Query q(db, tra);
        const rowguard::Result r = rowguard::writeChanged(q, table, id, changes);
        // Any outcome other than Written, such as a text changed or a row deleted by someone else,
        // rolls the whole transaction back and reports the row guard's refusal text.
        if (r.outcome != rowguard::Outcome::Written) {
            tra.rollbackQuietly();
            w.error = rowguard::refusalText(r.outcome, {});
            return w;
        }
        tra.commit();
        w.ok = true;
    } catch (const tdb::Error& e) {
        tra.rollbackQuietly();
        w.error = e.message();
    }
    return w;
}

} // namespace

TDicWrite dic_Update(tdb::Database& db, TDicMode mode, int id, const TDicRow& read, const QString& kod,
                     const QString& fraza, const QString& uwagi)
{
    if (mode == TDicMode::Slownik)
        return writeGuarded(db, QStringLiteral("slownik"), id, {{QStringLiteral("fraza"), read.fraza, fraza}});
    // An ln_dict edit that changes any text also sets kolor back to 0.
    return writeGuarded(db, kLnDict, id,
                        {{QStringLiteral("fraza"), read.fraza, fraza},
                         {QStringLiteral("kod"), read.kod, kod},
                         {QStringLiteral("uwagi"), read.uwagi, uwagi}},
                        {{QStringLiteral("kolor"), {}, 0}});
}

TDicWrite dic_UpdateFraza(tdb::Database& db, int id, const QString& read, const QString& fraza)
{
    return writeGuarded(db, kLnDict, id, {{QStringLiteral("fraza"), read, fraza}});
}

TDicWrite dic_UpdateSnippet(tdb::Database& db, int id, const QString& readName, const QString& readText,
                            const QString& name, const QString& text)
{
    return writeGuarded(db, QStringLiteral("sspec"), id,
                        {{QStringLiteral("name"), readName, name}, {QStringLiteral("sx"), readText, text}});
}

TDicWrite dic_Delete(tdb::Database& db, TDicMode mode, int id)
{
    // Both modes delete through dic_DeleteRow, with the table picked by mode.
    return dic_DeleteRow(db, mode == TDicMode::Slownik ? QStringLiteral("slownik") : kLnDict, id);
}

TDicWrite dic_Write(tdb::Database& db, const QString& sql, const QVector<std::pair<QString, QVariant>>& params,
                    bool returnsId)
{
    return write(db, sql, params, returnsId);
}

TDicWrite dic_DeleteRow(tdb::Database& db, const QString& table, int id)
{
    return helper(db, [&](TmyFibDataBase& f, tdb::Query& q) { return f.DeleteRecords(q, id, table); });
}

TDicWrite dic_HasChildren(tdb::Database& db, int id, bool& has)
{
    TDicWrite w;
    // has is reset first, so a failed read leaves it false together with ok false.
    has = false;
    // A read-only, read-committed transaction is enough for a single existence check.
    tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
    try {
        tra.start();
        tdb::Query q(db, tra);
        // One row is enough to prove that a child exists.
        q.setSql(QStringLiteral("select first 1 id from ln_dict where id_o = :id"));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        has = !q.eof();
        q.close();
        tra.commit();
        w.ok = true;
    } catch (const tdb::Error& e) {
        tra.rollbackQuietly();
        w.error = e.message();
    }
    return w;
}

QString dic_SaveFailedText(const QString& error) { return failed("Nie udało się zapisać rekordu", error); }
QString dic_DeleteFailedText(const QString& error) { return failed("Nie udało się usunąć rekordu", error); }
QString dic_ReadFailedText(const QString& error) { return failed("Nie udało się odczytać listy", error); }
