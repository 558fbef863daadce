/*
 * Writes EV rows, one transaction per call. inTransaction clears the last error, rolls back any
 * transaction the query still holds, runs the steps and commits, or rolls back and keeps the
 * exception text. insertRow prepares the INSERT text and reads the mould counter first, then runs
 * the caller's leading statements, binds the caller's values and the parameters it fills itself,
 * inserts, and stamps the new id's EAN-13 barcode. The updates and confirmRow turn a vanished or
 * changed row into an error. copyOrder clones an order through a procedure and stamps the copy
 * like an insert.
 */
#include "app/events/evwriter.h"

#include "app/events/evcodes.h"
#include "framework/core/ln_usr.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/charcut.h"
#include "framework/util/code_ean.h"
#include "framework/util/rowguard.h"
#include "framework/util/vsys.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"

namespace ev {

// Used when a statement changes no row or confirmRow finds the row missing.
const QString kRowDeletedText = QStringLiteral("Rekord został usunięty przez innego użytkownika");

int mouldCounter(tdb::Query& q, int idf)
{
    return Vsys->myFib.GetInteger(q, idf, QStringLiteral("formy"), QStringLiteral("counter"));
}

} // namespace ev

TEvWriter::Station TEvWriter::Station::thisComputer()
{
    return {Vsys->mySystem.GetNetworkName(), Vsys->mySystem.GetNetUser()};
}

TEvWriter::TEvWriter(tdb::Database& db, Station station) : q_(db), station_(std::move(station)) {}

// Static, so callers can turn day counts into bound values before any write.
QVariant TEvWriter::timeValue(double days) { return tdb::dateTimeFromDays(days); }

template <typename Steps>
bool TEvWriter::inTransaction(Steps&& steps)
{
    lastError_.clear();
    tdb::Transaction& t = q_.transaction();
    // The query is closed, and a transaction left active by an earlier call is rolled back, so
    // every call starts its own transaction.
    q_.close();
    if (t.isActive())
        t.rollbackQuietly();
    try {
        t.start();
        steps();
        q_.close();
        t.commit();
        return true;
    } catch (const std::exception& e) {
        // The exception text becomes lastError_, and nothing the steps wrote is kept.
        lastError_ = QString::fromUtf8(e.what());
        q_.close();
        t.rollbackQuietly();
        return false;
    }
}

void TEvWriter::setText(const QStringList& lines) { q_.setSql(lines.join(u'\n')); }

bool TEvWriter::named(const QString& param) const
{
    // Names are matched without regard to case against the text's parsed parameters, so the writer
    // fills only the parameters the caller's SQL actually names.
    for (int i = 0; i < q_.paramCount(); ++i)
        if (q_.paramName(i).compare(param, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TEvWriter::bind(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q_.setParam(it.key(), it.value());
}

void TEvWriter::execChangingARow()
{
    q_.exec();
    // Zero affected rows means the targeted row is gone. The error rolls back the whole
    // transaction, including earlier steps.
    if (q_.rowsAffected() == 0)
        throw tdb::Error(ev::kRowDeletedText);
}

bool TEvWriter::insertRow(const QStringList& lines, const QVariantMap& values, int mode, int idf, int drawnId,
                          const QList<Statement>& first)
{
    // Reset first, so a failed insert leaves newId() at 0.
    newId_ = 0;
    QStringList text = lines;
    // Only the trimmed last line is checked, without regard to case. A text ending "... )
    // returning id" is left alone, and with a drawn id nothing is appended because the id is bound
    // instead.
    const bool returnsId =
        !text.isEmpty() && text.last().trimmed().endsWith(QLatin1String("RETURNING ID"), Qt::CaseInsensitive);
    if (drawnId <= 0 && !returnsId)
        text << QStringLiteral("RETURNING ID");

    // The counter is read before the transaction starts, on the same query.
    q_.setSql(text.join(u'\n'));
    // named() reads the INSERT text set just above, so the counter is read only for modes 0 and 1
    // whose text binds :acount. Because mouldCounter runs on the same query, setText sets the
    // INSERT text again inside the transaction.
    const bool wantsCounter = (mode == ev::mode::Awaria || mode == ev::mode::Eksploatacja) && named(QStringLiteral("acount"));
    const int counter = wantsCounter ? ev::mouldCounter(q_, idf) : 0;

    int id = 0;
    const bool ok = inTransaction([&] {
        // Leading statements run in order, and each must change a row; otherwise the insert is
        // never attempted and all of it rolls back.
        for (const Statement& s : first) {
            setText(s.lines);
            bind(s.values);
            execChangingARow();
        }
        setText(text);
        bind(values);
        // Set after bind, so these zeros override any caller value of the same name. A text that
        // writes these columns as literals, like the failure INSERT, is unaffected.
        for (const char* zero : {"m", "state", "ex", "fp", "pp"})
            if (named(QLatin1String(zero)))
                q_.setParam(QLatin1String(zero), 0);
        if (named(QStringLiteral("compname")))
            q_.setParam(QStringLiteral("compname"), leftChars(station_.compname, ev::kStationLength));
        if (named(QStringLiteral("username")))
            q_.setParam(QStringLiteral("username"), leftChars(station_.username, ev::kStationLength));
        if (named(QStringLiteral("id_pw")))
            q_.setParam(QStringLiteral("id_pw"), LorkanPlus->USR->CU.id);
        if (wantsCounter)
            q_.setParam(QStringLiteral("acount"), counter);
        // A drawn id needs a :id parameter in the text; without one the call fails before exec and
        // rolls back.
        if (drawnId > 0) {
            if (!named(QStringLiteral("id")))
                throw tdb::Error(QStringLiteral("Polecenie zapisu zdarzenia nie zawiera parametru :id."));
            q_.setParam(QStringLiteral("id"), drawnId);
        }
        q_.exec();
        // Without a drawn id, the first field of the RETURNING ID result is the new id.
        id = drawnId > 0 ? drawnId : q_.field(0).asInt();
        q_.close();

        // The barcode update runs in the same transaction, so the row and its barcode commit or
        // roll back together.
        q_.setSql(QStringLiteral("UPDATE EV set barcode = :barcode WHERE id = :id"));
        q_.setParam(QStringLiteral("barcode"), Code_Ean->Ean13Create(id));
        q_.setParam(QStringLiteral("id"), id);
        execChangingARow();
    });
    if (ok)
        newId_ = id;
    return ok;
}

bool TEvWriter::updateRow(const QStringList& lines, const QVariantMap& values, int idd)
{
    return inTransaction([&] {
        setText(lines);
        bind(values);
        // idd is bound after the caller's values, so it overrides any idd key in them.
        q_.setParam(QStringLiteral("idd"), idd);
        if (named(QStringLiteral("id_pw")))
            q_.setParam(QStringLiteral("id_pw"), LorkanPlus->USR->CU.id);
        execChangingARow();
    });
}

bool TEvWriter::updateRow(rowguard::Guard& guard, const QVariantMap& values, int idd)
{
    bool refused = false;
    const bool ok = inTransaction([&] {
        // The guard writes through this query's transaction, with id_pw as an extra column beside
        // the changed values.
        if (!guard.update(q_.transaction(), idd, values, {{QStringLiteral("id_pw"), LorkanPlus->USR->CU.id}})) {
            // Marks the guard's own refusal, so that only a failure the guard did not cause calls
            // rolledBack().
            refused = true;
            throw tdb::Error(guard.error());
        }
    });
    // A write the commit lost leaves the guard where it was.
    if (!ok && !refused)
        guard.rolledBack();
    return ok;
}

bool TEvWriter::confirmRow(int idd, const QVariantMap& shown, int fp_idp, double fp_time, const QString& fp_name)
{
    // Each change pairs the value the caller showed with the new one: fp becomes 1, fp_time is
    // converted to a date-time, and fp_name is cut to kNameLength (200).
    const std::vector<rowguard::Change> changes{
        {QStringLiteral("fp"), shown.value(QStringLiteral("fp")), 1},
        {QStringLiteral("fp_idp"), shown.value(QStringLiteral("fp_idp")), fp_idp},
        {QStringLiteral("fp_time"), shown.value(QStringLiteral("fp_time")), timeValue(fp_time)},
        {QStringLiteral("fp_name"), shown.value(QStringLiteral("fp_name")), leftChars(fp_name, ev::kNameLength)},
    };
    return inTransaction([&] {
        const rowguard::Result r = rowguard::writeChanged(q_, QStringLiteral("EV"), idd, changes);
        // Missing and Collided become errors that roll back; any other outcome commits.
        if (r.outcome == rowguard::Outcome::Missing)
            throw tdb::Error(ev::kRowDeletedText);
        if (r.outcome == rowguard::Outcome::Collided)
            throw tdb::Error(rowguard::changedText());
    });
}

bool TEvWriter::copyOrder(int idz, double newDate, const QString& html)
{
    newId_ = 0;
    int id = 0;
    const bool ok = inTransaction([&] {
        q_.setSql(QStringLiteral("execute procedure KLONUJ_S_ZLECENIA(:idz,:new_date,:html)"));
        q_.setParam(QStringLiteral("idz"), idz);
        q_.setParam(QStringLiteral("new_date"), timeValue(newDate));
        q_.setParam(QStringLiteral("html"), html);
        q_.exec();
        // The procedure's first result field is the copy's id. No row, or an id of 0 or less,
        // means the source is absent or not an order, and the call fails and rolls back.
        id = q_.eof() ? 0 : q_.field(0).asInt();
        q_.close();
        if (id <= 0)
            throw tdb::Error(QStringLiteral("Zlecenie %1 nie istnieje.").arg(idz));
        // The barcode, station names and user of the copy are set in the same transaction as the
        // clone, and execChangingARow fails if the copy is not found.
        q_.setSql(QStringLiteral("UPDATE EV set barcode = :barcode, compname = :compname, username = :username, "
                                 "id_pw = :id_pw WHERE id = :id"));
        q_.setParam(QStringLiteral("barcode"), Code_Ean->Ean13Create(id));
        q_.setParam(QStringLiteral("compname"), leftChars(station_.compname, ev::kStationLength));
        q_.setParam(QStringLiteral("username"), leftChars(station_.username, ev::kStationLength));
        q_.setParam(QStringLiteral("id_pw"), LorkanPlus->USR->CU.id);
        q_.setParam(QStringLiteral("id"), id);
        execChangingARow();
    });
    if (ok)
        newId_ = id;
    return ok;
}
