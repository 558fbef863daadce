#pragma once
// TColumnGuard: the save of an editor of one table row that neither undoes a
// change another workstation committed meanwhile nor writes over a row
// deleted meanwhile.
//
// The editor gives, once its controls are filled (opened):
//   stored  column -> value as its own read of the row gave it;
//   shown   column -> value it would write with nothing touched.
// The keys of shown are the guarded columns (case does not matter); stored
// may hold more (they are left out); a column stored lacks is written when
// changed but never compared.
//
// update(tra, id, now) in the caller's active transaction: reads the row
// with a lock; a column is changed when its value in now differs from
// shown. Changed columns are written, and one the editor sets by itself
// (equal to shown, not to the row as read) unless it was changed meanwhile;
// `always`, the writer's own columns, go with them when anything is written. A changed column whose stored value differs
// from the one read at open collides: nothing is written and error() says
// kChangedText and names the colliding columns by caption. The guard then
// takes those values as read, so a repeated save writes what was typed. A
// row gone gives kDeletedText. After a written update the baseline is the
// row as written; rolledBack() restores the one before it when the caller's
// transaction is rolled back.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace tdb { class Query; class Transaction; }

class TColumnGuard {
public:
    static const QString kChangedText;
    static const QString kDeletedText;

    explicit TColumnGuard(const QString& table);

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
    // The colliding columns of the last refusal.
    const QStringList& collided() const { return collided_; }

private:
    struct Baseline {
        QVariantMap stored;   // lower-case columns
        QVariantMap shown;
    };
    QString caption(const QString& column) const;
    QVariantMap readLocked(tdb::Transaction& tra, int id, bool& exists) const;

    QString table_;
    QHash<QString, QString> captions_;
    Baseline base_;
    Baseline before_;
    bool opened_ = false;
    QString error_;
    QStringList collided_;
};
