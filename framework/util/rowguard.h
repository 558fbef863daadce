#pragma once
// The guarded write of one row by an editor: only the columns the editor
// changed are written, and a change made meanwhile by another workstation is
// never overwritten. One road for the controller, the event editors and the
// forms that save by themselves.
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
//
// Guard keeps the row as an editor read it and builds the changes of a save
// from what the editor shows now (see the class).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tdb { class Database; class Query; class Transaction; }

namespace rowguard {

struct Change {
    enum Kind {
        Guarded,       // refused when the stored value differs from read
        Unchecked,     // written, never compared
        IfUnchanged,   // written only when still read; else the other's value stays
        Along,         // written, uncompared, only with another column
    };
    QString column;
    QVariant read;    // stored when the editor opened
    QVariant value;   // to store
    Kind kind = Guarded;
    bool asText = false;   // compared as an edit box shows it: NULL equals ""
};

enum class Outcome {
    Written,    // the changed columns are stored (or there were none)
    Collided,   // a changed column was changed meanwhile; nothing written
    Missing,    // the row was deleted meanwhile; nothing written
};

struct Result {
    Outcome outcome = Outcome::Written;
    QStringList collided;   // columns of a collision, in the order given
    QVariantList current;   // the stored value of each change, read under the lock
    bool updated = false;   // an UPDATE ran
};

// q's SQL text and parameters are replaced.
Result writeChanged(tdb::Query& q, const QString& table, int id, const std::vector<Change>& changes);

// writeChanged in a transaction of its own on db, committed when written:
// empty then, else the refusal (refusalText) or the database's error, as
// mini-HTML.
QString writeAlone(tdb::Database& db, const QString& table, int id, const std::vector<Change>& changes);

// The columns of row id read WITH LOCK in q's transaction, in the order
// given; none when the row is gone. No columns reads the key alone.
std::optional<QVariantList> readLocked(tdb::Query& q, const QString& table, int id, const QStringList& columns);

// The map of columns to values (same order, lengths equal).
QVariantMap columnMap(const QStringList& columns, const QVariantList& values);

// Stored values equal as the guard compares them (NULL equals only NULL).
bool sameValue(const QVariant& a, const QVariant& b);

// The controller's texts of a refused save.
QString changedText();
QString deletedText();
// The text of a refusal (Collided or Missing) as mini-HTML: the deleted
// text, or the changed text with the colliding fields (names escaped).
QString refusalText(Outcome outcome, const QStringList& fields);

// The save of an editor of one table row.
//
// The editor gives, once its controls are filled (opened):
//   stored  column -> value as its own read of the row gave it;
//   shown   column -> value it would write with nothing touched.
// The keys of shown are the guarded columns (case does not matter); stored
// may hold more (they are left out); a column stored lacks is written when
// changed but never compared.
//
// update(tra, id, now) in the caller's active transaction: a column is
// changed when its value in now differs from shown. Changed columns are
// written, and one the editor sets by itself (equal to shown, not to the row
// as read) unless it was changed meanwhile; `always`, the writer's own
// columns, go with them when anything is written. A changed column whose
// stored value differs from the one read at open collides: nothing is
// written and error() says the changed text and names the colliding columns
// by caption. The guard then takes those values as read, so a repeated save
// writes what was typed. A row gone gives the deleted text. After a written
// update the baseline is the row as written; rolledBack() restores the one
// before it when the caller's transaction is rolled back.
class Guard {
public:
    explicit Guard(const QString& table = QString());

    // The name of column in the refusal; the column itself when none.
    void setCaption(const QString& column, const QString& caption);
    void opened(const QVariantMap& stored, const QVariantMap& shown);
    // stored taken from the current row of q, for the keys of shown.
    void opened(const tdb::Query& q, const QVariantMap& shown);
    bool isOpened() const { return opened_; }

    // The columns of now that differ from shown.
    QStringList changed(const QVariantMap& now) const;
    // False with error() when the row is gone, a changed column collides or
    // a statement fails (nothing written; the transaction left to the caller).
    bool update(tdb::Transaction& tra, int id, const QVariantMap& now, const QVariantMap& always = {});
    void rolledBack();

    const QString& error() const { return error_; }
    // Of the last update: Missing, Collided, or Written (also after a failing statement).
    Outcome outcome() const { return outcome_; }
    // The colliding columns of the last refusal.
    const QStringList& collided() const { return collided_; }

private:
    struct Baseline {
        QVariantMap stored;   // lower-case columns
        QVariantMap shown;
    };
    QString caption(const QString& column) const;

    QString table_;
    QHash<QString, QString> captions_;
    Baseline base_;
    Baseline before_;
    bool opened_ = false;
    QString error_;
    Outcome outcome_ = Outcome::Written;
    QStringList collided_;
};

} // namespace rowguard
