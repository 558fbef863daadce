#pragma once
// The guarded write of one row by an editor that saves without the
// controller: only the columns the editor changed are written, and a change
// made meanwhile by another workstation is never overwritten.
//
// writeChanged runs in the caller's transaction (started by the caller, who
// commits on Written and rolls back otherwise). It locks the row
// (SELECT … WITH LOCK), compares the stored value of every changed column
// with the value the editor read when it opened, and only when all still
// match UPDATEs those columns alone. A column the editor did not change is
// not named: it keeps whatever was stored meanwhile. NULL is an invalid
// QVariant on both sides. A lock held by another open transaction, or a
// failing UPDATE, throws tdb::Error. Table and column names pass the
// identifier check.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tdb { class Query; }

namespace rowguard {

struct Change {
    QString column;
    QVariant read;    // stored when the editor opened
    QVariant value;   // to store
};

enum class Outcome {
    Written,    // the changed columns are stored (or there were none)
    Collided,   // a changed column was changed meanwhile; nothing written
    Missing,    // the row was deleted meanwhile; nothing written
};

struct Result {
    Outcome outcome = Outcome::Written;
    QStringList collided;   // columns of a collision, in the order given
};

// q's SQL text and parameters are replaced.
Result writeChanged(tdb::Query& q, const QString& table, int id, const std::vector<Change>& changes);

// Stored values equal as the guard compares them (NULL equals only NULL).
bool sameValue(const QVariant& a, const QVariant& b);

// The controller's texts of a refused save.
QString changedText();
QString deletedText();
// The text of a refusal (Collided or Missing) as mini-HTML: the deleted
// text, or the changed text with the colliding fields (names escaped).
QString refusalText(Outcome outcome, const QStringList& fields);

} // namespace rowguard
