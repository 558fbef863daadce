/*
 * Saves a record's edits without overwriting another user's changes. Guard::opened records the
 * values read (stored) and shown when the editor opens. Guard::update turns the typed values into
 * Change entries and calls writeChanged. writeChanged re-reads the row with a lock, refuses
 * Guarded columns that differ from what was read, skips IfUnchanged ones that differ, and updates
 * the rest. After a successful write the row is read again as the new base. The caller owns the
 * transaction, so after a rollback it must call rolledBack to restore the base.
 */
#include "framework/util/rowguard.h"

#include "framework/util/myfibdatabase.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace rowguard {

namespace {

QString changedSentence() { return QStringLiteral("Rekord został zmieniony przez innego użytkownika."); }

// Keys that differ only in case merge into one; the value sorting later in the map wins.
QVariantMap lowered(const QVariantMap& m)
{
    QVariantMap out;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        out.insert(it.key().toLower(), it.value());
    return out;
}

} // namespace

QVariantMap columnMap(const QStringList& columns, const QVariantList& values)
{
    QVariantMap out;
    // Pairs up to the shorter list. A repeated column keeps its last value.
    for (int i = 0; i < int(columns.size()) && i < int(values.size()); ++i)
        out.insert(columns.at(i), values.at(i));
    return out;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // An invalid value equals only another invalid value, so two missing values count as the same.
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a == b;
}

QString changedText() { return changedSentence() + QStringLiteral(" Zamknij okno i otwórz rekord ponownie."); }

QString deletedText() { return QStringLiteral("Rekord został usunięty przez innego użytkownika"); }

QString refusalText(Outcome outcome, const QStringList& fields)
{
    // A missing row gives the deletion text whatever the fields are.
    if (outcome == Outcome::Missing)
        return deletedText();
    if (fields.isEmpty())
        return changedText();
    QStringList shown;
    for (const QString& f : fields)
        shown << f.toHtmlEscaped();
    return changedText() + QStringLiteral("<br>") + shown.join(QStringLiteral(", "));
}

std::optional<QVariantList> readLocked(tdb::Query& q, const QString& table, int id, const QStringList& columns)
{
    // id is selected first, so column i is field i+1. Every table and column name goes through
    // TmyFibDataBase::checkedName before it enters the SQL.
    QStringList names{QStringLiteral("id")};
    for (const QString& c : columns)
        names << TmyFibDataBase::checkedName(c);
    q.setSql(QStringLiteral("select ") + names.join(u',') + QStringLiteral(" from ") + TmyFibDataBase::checkedName(table)
             + QStringLiteral(" where id = :id with lock"));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    // No row gives nullopt, which writeChanged reports as Missing.
    if (q.eof()) {
        q.close();
        return std::nullopt;
    }
    QVariantList row;
    for (int i = 0; i < int(columns.size()); ++i)
        row << q.field(i + 1).asVariant();
    q.close();
    return row;
}

Result writeChanged(tdb::Query& q, const QString& table, int id, const std::vector<Change>& changes)
{
    QStringList columns;
    for (const Change& c : changes)
        columns << c.column;

    Result result;
    const std::optional<QVariantList> row = readLocked(q, table, id, columns);
    if (!row) {
        result.outcome = Outcome::Missing;
        return result;
    }
    result.current = *row;
    std::vector<size_t> written;
    bool any = false;
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        // With asText both sides are compared as text, so the number 5 and the string "5" count as
        // the same.
        const bool same = c.asText ? row->at(int(i)).toString() == c.read.toString() : sameValue(row->at(int(i)), c.read);
        // A Guarded column that differs collides and is not written. A differing IfUnchanged
        // column is skipped silently. Unchecked and Along columns are always written. Only written
        // columns other than Along set any.
        if (c.kind == Change::Guarded && !same)
            result.collided << c.column;
        else if (c.kind != Change::IfUnchanged || same) {
            written.push_back(i);
            any = any || c.kind != Change::Along;
        }
    }
    // One collision refuses the whole write, and nothing is updated.
    if (!result.collided.isEmpty()) {
        result.outcome = Outcome::Collided;
        return result;
    }
    // When nothing but Along values would be written, no update is sent, so those values never
    // change the row on their own.
    if (!any)
        return result;

    QStringList sets;
    for (size_t i : written)
        sets << TmyFibDataBase::checkedName(changes[i].column) + QStringLiteral(" = :v") + QString::number(i);
    q.setSql(QStringLiteral("update ") + TmyFibDataBase::checkedName(table) + QStringLiteral(" set ")
             + sets.join(u',') + QStringLiteral(" where id = :id"));
    for (size_t i : written)
        q.setParam(QStringLiteral("v") + QString::number(i), changes[i].value);
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    // Marked as updated even when no row was affected, the case handled just below.
    result.updated = true;
    // The row is locked: it cannot have gone since the select.
    if (q.rowsAffected() == 0)
        result.outcome = Outcome::Missing;
    return result;
}

QString writeAlone(tdb::Database& db, const QString& table, int id, const std::vector<Change>& changes)
{
    // Uses its own query and transaction, and commits only on Written. It returns an empty text on
    // success and an HTML-escaped text otherwise.
    tdb::Query q(db);
    try {
        q.transaction().start();
        const Result r = writeChanged(q, table, id, changes);
        if (r.outcome == Outcome::Written) {
            q.transaction().commit();
            return {};
        }
        q.transaction().rollback();
        return refusalText(r.outcome, {});
    } catch (const std::exception& e) {
        q.close();
        q.transaction().rollbackQuietly();
        return QString::fromUtf8(e.what()).toHtmlEscaped();
    }
}

Guard::Guard(const QString& table) : table_(table) {}

// Captions are keyed by the lowered column name. caption() looks the column up as passed, and
// update passes lowered names.
void Guard::setCaption(const QString& column, const QString& caption) { captions_.insert(column.toLower(), caption); }

QString Guard::caption(const QString& column) const
{
    const QString c = captions_.value(column);
    return c.isEmpty() ? column : c;
}

void Guard::opened(const QVariantMap& stored, const QVariantMap& shown)
{
    // Only columns that are also shown get a stored value to guard. before_ takes the starting
    // snapshot for rolledBack.
    const QVariantMap all = lowered(stored);
    base_ = {{}, lowered(shown)};
    for (auto it = base_.shown.cbegin(); it != base_.shown.cend(); ++it)
        if (all.contains(it.key()))
            base_.stored.insert(it.key(), all.value(it.key()));
    before_ = base_;
    opened_ = true;
}

void Guard::opened(const tdb::Query& q, const QVariantMap& shown)
{
    QVariantMap stored;
    // Each field is read by the key as written in shown, before lowering.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        stored.insert(it.key(), q.field(it.key()).asVariant());
    opened(stored, shown);
}

// A column counts as changed when it was not shown at open or its value differs from the shown
// one.
QStringList Guard::changed(const QVariantMap& now) const
{
    QStringList out;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const QString column = it.key().toLower();
        if (!base_.shown.contains(column) || base_.shown.value(column) != it.value())
            out << column;
    }
    return out;
}

bool Guard::update(tdb::Transaction& tra, int id, const QVariantMap& typed, const QVariantMap& always)
{
    const QVariantMap now = lowered(typed);
    error_.clear();
    collided_.clear();
    outcome_ = Outcome::Written;
    try {
        if (!opened_)
            throw tdb::Error(QStringLiteral("Rekord %1 tabeli %2 nie został odczytany przed zapisem.").arg(id).arg(table_));
        const QStringList columns = changed(now);
        std::vector<Change> changes;
        for (const QString& column : columns) {
            // A changed column with a value read at open is Guarded. One without such a value is
            // Unchecked and always written.
            const bool known = base_.stored.contains(column);
            changes.push_back({column, base_.stored.value(column), now.value(column),
                               known ? Change::Guarded : Change::Unchecked});
        }
        // A value the editor sets without the user (a normalised column) goes
        // in only over the row as read; a change meanwhile keeps the other's.
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!columns.contains(it.key()) && base_.stored.contains(it.key())
                && !sameValue(it.value(), base_.stored.value(it.key())))
                changes.push_back({it.key(), base_.stored.value(it.key()), it.value(), Change::IfUnchanged});
        // An always value replaces the value of an existing change of that column and keeps its
        // kind. Otherwise it is added as Along, with no read value.
        for (auto it = always.cbegin(); it != always.cend(); ++it) {
            const QString column = it.key().toLower();
            auto same = std::find_if(changes.begin(), changes.end(), [&](const Change& c) { return c.column == column; });
            if (same != changes.end())
                same->value = it.value();
            else
                changes.push_back({column, {}, it.value(), Change::Along});
        }

        // Runs on the caller's transaction. Commit and rollback stay with the caller, which is why
        // rolledBack exists.
        tdb::Query q(tra.database(), tra);
        const Result r = writeChanged(q, table_, id, changes);
        outcome_ = r.outcome;
        if (r.outcome == Outcome::Missing) {
            error_ = deletedText();
            return false;
        }
        if (r.outcome == Outcome::Collided) {
            QStringList names;
            for (size_t i = 0; i < changes.size(); ++i)
                if (r.collided.contains(changes[i].column)) {
                    collided_ << changes[i].column;
                    names << caption(changes[i].column);
                    base_.stored.insert(changes[i].column, r.current.at(int(i)));
                }
            before_ = base_;
            error_ = changedSentence() + QStringLiteral(" Pola zmienione także przez niego: ") + names.join(QStringLiteral(", "))
                + QStringLiteral(". Ponowny zapis zastąpi jego zmiany wpisanymi wartościami.");
            return false;
        }
        // The snapshot is taken before the base is replaced. If the caller then rolls back,
        // rolledBack returns to the row as it was before this write.
        before_ = base_;
        // No update was sent, so the base stays as it is.
        if (!r.updated)
            return true;
        // The row as written is what the next save of this editor compares with.
        const QStringList keys = base_.stored.keys();
        // Read again in the same transaction, where the row is already locked. If the row is gone,
        // stored ends up empty.
        const std::optional<QVariantList> after = readLocked(q, table_, id, keys);
        base_.stored.clear();
        for (int i = 0; after && i < int(keys.size()); ++i)
            base_.stored.insert(keys.at(i), after->at(i));
        base_.shown = now;
        return true;
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
        return false;
    }
}

// Call this after the caller's transaction has rolled back. It restores the base from the last
// snapshot, so the next save compares with what the database still holds.
void Guard::rolledBack() { base_ = before_; }

} // namespace rowguard
