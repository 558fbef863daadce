/*
 * Saves one table row while detecting columns another transaction changed since the editor read
 * it. opened records a baseline of stored and shown values, keyed in lower case; update re-reads
 * the row under a lock, compares it with the baseline, and either refuses or writes only the
 * changed columns, then moves the baseline on. before_ holds the baseline as it was before the
 * last update, so rolledBack can restore it when the caller's transaction fails. opened must come
 * before update.
 */
#include "framework/util/columnguard.h"

#include "framework/util/myfibdatabase.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

const QString TColumnGuard::kChangedText = QStringLiteral("Rekord został zmieniony przez innego użytkownika.");
const QString TColumnGuard::kDeletedText = QStringLiteral("Rekord został usunięty przez innego użytkownika");

namespace {

// When two keys differ only in case, the one iterated last wins.
QVariantMap lowered(const QVariantMap& m)
{
    QVariantMap out;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        out.insert(it.key().toLower(), it.value());
    return out;
}

} // namespace

TColumnGuard::TColumnGuard(const QString& table) : table_(table) {}

void TColumnGuard::setCaption(const QString& column, const QString& caption) { captions_.insert(column.toLower(), caption); }

// Captions are stored under lower-case keys, matching the lower-case column names in collided_.
QString TColumnGuard::caption(const QString& column) const
{
    const QString c = captions_.value(column);
    return c.isEmpty() ? column : c;
}

void TColumnGuard::opened(const QVariantMap& stored, const QVariantMap& shown)
{
    const QVariantMap all = lowered(stored);
    base_ = {{}, lowered(shown)};
    // Only the columns of shown keep a stored value; other stored entries are dropped, and a shown
    // column absent from stored is never compared.
    for (auto it = base_.shown.cbegin(); it != base_.shown.cend(); ++it)
        if (all.contains(it.key()))
            base_.stored.insert(it.key(), all.value(it.key()));
    // Until the first save, a rollback returns to the state at open.
    before_ = base_;
    opened_ = true;
}

void TColumnGuard::opened(const tdb::Query& q, const QVariantMap& shown)
{
    QVariantMap stored;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        stored.insert(it.key(), q.field(it.key()).asVariant());
    opened(stored, shown);
}

QStringList TColumnGuard::changed(const QVariantMap& now) const
{
    QStringList out;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const QString column = it.key().toLower();
        // A column that shown lacks always counts as changed.
        if (!base_.shown.contains(column) || base_.shown.value(column) != it.value())
            out << column;
    }
    return out;
}

QVariantMap TColumnGuard::readLocked(tdb::Transaction& tra, int id, bool& exists) const
{
    QString list;
    for (auto it = base_.stored.cbegin(); it != base_.stored.cend(); ++it)
        list += (list.isEmpty() ? QString() : QStringLiteral(",")) + TmyFibDataBase::checkedName(it.key());
    // With no compared columns the select still needs a column, and it still tells whether the row
    // exists.
    if (list.isEmpty())
        list = QStringLiteral("id");
    tdb::Query q(tra.database(), tra);
    q.setSql(QStringLiteral("select ") + list + QStringLiteral(" from ") + TmyFibDataBase::checkedName(table_)
             + QStringLiteral(" where id = :id with lock"));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    QVariantMap row;
    exists = !q.eof();
    if (exists)
        for (auto it = base_.stored.cbegin(); it != base_.stored.cend(); ++it)
            row.insert(it.key(), q.field(it.key()).asVariant());
    q.close();
    return row;
}

bool TColumnGuard::update(tdb::Transaction& tra, int id, const QVariantMap& typed, const QVariantMap& always)
{
    const QVariantMap now = lowered(typed);
    error_.clear();
    collided_.clear();
    try {
        if (!opened_)
            throw tdb::Error(QStringLiteral("Rekord %1 tabeli %2 nie został odczytany przed zapisem.").arg(id).arg(table_));
        bool exists = false;
        const QVariantMap current = readLocked(tra, id, exists);
        if (!exists) {
            error_ = kDeletedText;
            return false;
        }
        const QStringList columns = changed(now);
        // A collision needs both a change here and a change there: stored price 10, committed
        // meanwhile as 12, typed 15, collides; a price left untouched keeps the other's 12.
        for (const QString& column : columns)
            if (base_.stored.contains(column) && current.value(column) != base_.stored.value(column))
                collided_ << column;
        if (!collided_.isEmpty()) {
            QStringList names;
            for (const QString& column : collided_) {
                names << caption(column);
                // Taking the current values as the baseline makes a repeated save see no collision
                // and write the typed values.
                base_.stored.insert(column, current.value(column));
            }
            before_ = base_;
            error_ = kChangedText + QStringLiteral(" Pola zmienione także przez niego: ") + names.join(QStringLiteral(", "))
                + QStringLiteral(". Ponowny zapis zastąpi jego zmiany wpisanymi wartościami.");
            return false;
        }
        // The snapshot for rolledBack is taken before this save moves the baseline on.
        before_ = base_;
        QVariantMap written;
        for (const QString& column : columns)
            written.insert(column, now.value(column));
        // A value the editor sets without the user (a normalised column) goes
        // in only over the row as read; a change meanwhile keeps the other's.
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const QString& column = it.key();
            if (!written.contains(column) && base_.stored.contains(column) && it.value() != base_.stored.value(column)
                && current.value(column) == base_.stored.value(column))
                written.insert(column, it.value());
        }
        // With nothing changed, no statement runs and the `always` columns are not written.
        if (written.isEmpty())
            return true;
        for (auto it = always.cbegin(); it != always.cend(); ++it)
            written.insert(it.key().toLower(), it.value());
        QString set;
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            const QString& n = TmyFibDataBase::checkedName(it.key());
            set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + n + QStringLiteral(" = :") + n;
        }
        tdb::Query q(tra.database(), tra);
        q.setSql(QStringLiteral("update ") + TmyFibDataBase::checkedName(table_) + QStringLiteral(" set ") + set
                 + QStringLiteral(" where id = :id"));
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        q.close();
        // The row as written is what the next save of this editor compares with.
        const QVariantMap after = readLocked(tra, id, exists);
        base_.stored = after;
        // What was just written becomes the unchanged state for the next comparison of typed
        // values.
        base_.shown = now;
        return true;
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
        return false;
    }
}

// The caller calls this after rolling back, so the next save compares against the row as it stood
// before the undone write.
void TColumnGuard::rolledBack() { base_ = before_; }
