/*
 * Parses script text into numbered command slots and runs them on a Firebird query, writing a text
 * log. compile fills ucommands, with slot 0 taking any text before the first separator. executeupd
 * first lets refused check the whole script, then runs each used slot in a fresh transaction. For
 * each command, S holds a separator, the command's lines and an outcome line. Is_Table and
 * Is_Field are independent of the slots and check the catalogue through exists on a query of their
 * own.
 */
#include "framework/core/ln_updatescript.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QRegularExpression>

#include <ibase.h>

namespace {

const QString kSeparator = QStringLiteral("-------------");
const QString kOk = QStringLiteral(">Ok");
const QString kFailed = QStringLiteral(">Nie wykonano");

// The command text as it is run: lines joined, a trailing ";" dropped.
QString commandText(const TFupdcommand& c)
{
    // The lines are joined with newlines. A text ending in "; ;" loses both semicolons, since the
    // loop trims again after each one it drops.
    QString text = c.select.join(QLatin1Char('\n')).trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    return text;
}

// Gets the statement type that the query reports. Anything not listed, DDL included, makes an
// unnumbered command be refused.
bool isDml(unsigned type)
{
    switch (type) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure:
    case isc_info_sql_stmt_select_for_upd:
        return true;
    default:
        return false;
    }
}

// A fresh transaction on the query: one still running is committed first.
void startFresh(tdb::Query& q)
{
    // The cursor is closed before the commit, and a transaction the caller left open on ibq is
    // committed here before the first command runs.
    q.close();
    if (q.transaction().isActive())
        q.transaction().commit();
    q.transaction().start();
}

// Any database error counts as not found, so these checks never throw. The values are trimmed and
// bound by position, in the order of the SQL's parameters.
bool exists(tdb::Database& db, const QString& sql, const QStringList& values)
{
    try {
        tdb::Query q(db);
        q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
        q.setSql(sql);
        for (int i = 0; i < values.size(); ++i)
            q.setParam(i, values[i].trimmed());
        q.exec();
        const bool found = !q.eof();
        q.close();
        q.transaction().commit();
        return found;
    } catch (const tdb::Error&) {
        return false;
    }
}

} // namespace

void TFUpdateScript::compile(const QStringList& s)
{
    // All 201 slots are reset, slot 0 included, so a shorter script leaves nothing of an earlier
    // one.
    for (TFupdcommand& c : ucommands)
        c = TFupdcommand();
    int k = 0;
    for (const QString& line : s) {
        if (line.startsWith(QLatin1String("//")))
            continue;
        if (line.startsWith(QLatin1String("##"))) {
            // k counts separators: the first "##" selects slot 1, and the 201st ends the loop, so
            // its lines and everything after them are dropped.
            if (++k > kMaxCommands)
                break;
            bool ok = false;
            // For "##    12 file.sql", mid(6, 3) is "12 ", which reads as 12, and mid(9) gives the
            // name "file.sql". A zero or unreadable number leaves the slot unnumbered.
            const int nr = line.mid(6, 3).trimmed().toInt(&ok);
            if (ok && nr > 0) {
                ucommands[size_t(k)].nrw = nr;
                ucommands[size_t(k)].name = line.mid(9).trimmed();
            }
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        // Lines before any separator land in slot 0, which executeupd never runs.
        ucommands[size_t(k)].use = true;
        ucommands[size_t(k)].select << line;
    }
}

bool TFUpdateScript::refused(QStringList& S)
{
    // The pattern is anchored at the line start and the word has to be followed by a blank, ";" or
    // the end, so a line beginning "commitment" is not refused.
    static const QRegularExpression kTransactionControl(
        QStringLiteral("^\\s*(commit|rollback|set\\s+autoddl)(\\s|;|$)"), QRegularExpression::CaseInsensitiveOption);
    int lastNr = 0;
    QStringList reasons;
    for (int i = 1; i <= kMaxCommands; ++i) {
        const TFupdcommand& c = ucommands[size_t(i)];
        if (!c.use)
            continue;
        for (const QString& line : c.select)
            if (kTransactionControl.match(line).hasMatch()) {
                reasons << QStringLiteral("polecenie %1: skrypt nie może zawierać COMMIT, ROLLBACK ani SET AUTODDL").arg(i);
                break;
            }
        // Unnumbered slots skip the number checks and leave lastNr alone: the numbers 3, none, 5
        // pass, while 5 followed by 4 is refused.
        if (c.nrw == 0)
            continue;
        if (c.name.isEmpty())
            reasons << QStringLiteral("polecenie %1: skrypt %2 bez nazwy pliku").arg(i).arg(c.nrw);
        if (c.nrw <= lastNr)
            reasons << QStringLiteral("polecenie %1: numer skryptu %2 nie jest większy od %3").arg(i).arg(c.nrw).arg(lastNr);
        lastNr = c.nrw;
    }
    if (reasons.isEmpty())
        return false;
    S << QStringLiteral("Skrypt odrzucony, nic nie wykonano:");
    S << reasons;
    return true;
}

bool TFUpdateScript::executeupd(tdb::Query& ibq, QStringList& S)
{
    // The log and every err flag are reset even when the script is then refused.
    S.clear();
    for (TFupdcommand& c : ucommands)
        c.err = false;
    if (refused(S))
        return false;
    bool allOk = true;
    for (int i = 1; i <= kMaxCommands; ++i) {
        TFupdcommand& c = ucommands[size_t(i)];
        if (!c.use)
            continue;
        S << kSeparator;
        S << c.select;
        tdb::Transaction& tra = ibq.transaction();
        try {
            startFresh(ibq);
            if (c.nrw > 0) {
                ibq.setSql(QStringLiteral("select 1 from SCHEMA_SCRIPTS where NR = :nr"));
                ibq.setParam(0, c.nrw);
                ibq.exec();
                const bool done = !ibq.eof();
                ibq.close();
                // The number is already recorded: only the check's transaction is committed, and
                // the command does not run again.
                if (done) {
                    tra.commit();
                    S << QStringLiteral(">Ok (już wykonano)");
                    continue;
                }
                // The command and its SCHEMA_SCRIPTS row share one transaction, so both are
                // committed or neither is.
                ibq.setSql(commandText(c));
                ibq.exec();
                ibq.close();
                ibq.setSql(QStringLiteral("insert into SCHEMA_SCRIPTS (NR, NAME) values (:nr, :name)"));
                ibq.setParam(0, c.nrw);
                ibq.setParam(1, c.name);
                ibq.exec();
                tra.commit();
                S << kOk;
                continue;
            }
            ibq.setSql(commandText(c));
            // The type is checked before exec, so a refused statement never runs; its transaction
            // is rolled back and the next command still runs.
            if (!isDml(ibq.statementType())) {
                tra.rollbackQuietly();
                c.err = true;
                allOk = false;
                S << QStringLiteral(">Nie wykonano: zmiana schematu wymaga numeru skryptu");
                continue;
            }
            ibq.exec();
            ibq.close();
            if (tra.isActive())
                tra.commit();
            S << kOk;
        } catch (const tdb::Error& e) {
            // Any failure rolls back the command's transaction. A numbered command also ends the
            // run here, so later commands are neither run nor logged.
            ibq.close();
            tra.rollbackQuietly();
            c.err = true;
            allOk = false;
            S << kFailed << e.message();
            if (c.nrw > 0) {
                S << QStringLiteral("Skrypt %1 wycofano; dalsze polecenia nie zostały wykonane").arg(c.nrw);
                return false;
            }
        }
    }
    // False also when an unnumbered command failed or was refused, even though every later command
    // ran.
    return allOk;
}

bool TFUpdateScript::Is_Table(tdb::Database& ibdb, const QString& tabela)
{
    // User tables only. Both sides are trimmed and uppercased because the catalogue holds
    // blank-padded names. The cast gives the parameter a type.
    return exists(ibdb,
                  QStringLiteral("select 1 from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                 "and upper(trim(RDB$RELATION_NAME)) = upper(cast(:t as varchar(63)))"),
                  {tabela});
}

bool TFUpdateScript::Is_Field(tdb::Database& ibdb, const QString& tabela, const QString& pole)
{
    return exists(ibdb,
                  QStringLiteral("select 1 from RDB$RELATION_FIELDS f join RDB$RELATIONS r "
                                 "on r.RDB$RELATION_NAME = f.RDB$RELATION_NAME "
                                 "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 "
                                 "and upper(trim(f.RDB$RELATION_NAME)) = upper(cast(:t as varchar(63))) "
                                 "and upper(trim(f.RDB$FIELD_NAME)) = upper(cast(:f as varchar(63)))"),
                  {tabela, pole});
}

TFUpdateScript& FUpdateScript()
{
    // Created on the heap and never deleted, so the object is still usable during static
    // destruction.
    static auto* const script = new TFUpdateScript;
    return *script;
}
