#pragma once
// TEvWriter: writes rows of the event table EV for every event editor and
// for the mould installation, on a query and read-write transaction of its own.
//
// A new row: the caller's INSERT lines and values (by parameter name; times
// as QDateTime, see timeValue). Where the text names them, the writer fills
// m, state, ex, fp and pp with 0, compname and username with this
// workstation's names (cut to 100), id_pw with the logged-in user, and for
// modes 0 and 1 acount with the mould's shot counter read just before the
// insert. The row's id is the drawn GEN_EV_ID value bound to :id, or the one
// the database gave it (RETURNING ID, added when the text lacks it); never the
// table's highest id. Its EAN-13 code goes into barcode in the same
// transaction, together with any statements the caller puts first: either
// all of it is committed or nothing is.
//
// An update: one UPDATE by :idd (id_pw filled as above); compname, username,
// acount and barcode keep their first values. An update that changes no row
// fails: the row was deleted meanwhile. An editor's update goes through its
// rowguard::Guard: the changed columns and id_pw, refused as the guard says.
//
// Each call returns whether it was committed; lastError() holds the reason of
// a failure, which is rolled back whole.
#include "platform/db/query.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace rowguard { class Guard; }
namespace tdb { class Database; }

namespace ev {

// The error of an update whose row no longer exists.
extern const QString kRowDeletedText;

// The mould's shot counter (formy.counter); -1 when there is no such mould
// or on an error.
int mouldCounter(tdb::Query& q, int idf);

} // namespace ev

class TEvWriter {
public:
    // The workstation that writes: its network name and operating-system user.
    struct Station {
        QString compname;
        QString username;
        static Station thisComputer();
    };
    // A statement run in the insert's transaction before the row is written;
    // it must change at least one row.
    struct Statement {
        QStringList lines;
        QVariantMap values;
    };

    explicit TEvWriter(tdb::Database& db, Station station = Station::thisComputer());

    // A date-time value of a day count (0: the time 1899-12-30 00:00, not given).
    static QVariant timeValue(double days);

    // mode and idf: the row's mode and mould (for acount); drawnId: a
    // GEN_EV_ID value the text binds as :id, 0 when the database gives the id.
    bool insertRow(const QStringList& lines, const QVariantMap& values, int mode, int idf, int drawnId = 0,
                   const QList<Statement>& first = {});
    // The id of the row the last successful insertRow wrote; 0 after a failure.
    int newId() const { return newId_; }

    bool updateRow(const QStringList& lines, const QVariantMap& values, int idd);
    // values by column, as the guard was opened with.
    bool updateRow(rowguard::Guard& guard, const QVariantMap& values, int idd);
    // Formal confirmation: fp 1, the confirming user, the date and the formula,
    // only over the confirmation as shown (fp, fp_idp, fp_time, fp_name as the
    // caller read them): one another workstation wrote or took meanwhile is
    // refused with the guard's changed text, a row deleted meanwhile as above.
    bool confirmRow(int idd, const QVariantMap& shown, int fp_idp, double fp_time, const QString& fp_name);
    // A copy of order idz planned at newDate with the card label html
    // (KLONUJ_S_ZLECENIA, its checklist with it), its EAN-13 code and this
    // workstation and user as its writer, in one transaction; newId() is the
    // copy's id. A source that is not an order fails.
    bool copyOrder(int idz, double newDate, const QString& html);

    const QString& lastError() const { return lastError_; }

private:
    // Runs `steps` in a fresh transaction of the query and commits; any error
    // is rolled back and kept in lastError_.
    template <typename Steps>
    bool inTransaction(Steps&& steps);
    void setText(const QStringList& lines);
    bool named(const QString& param) const;
    void bind(const QVariantMap& values);
    // exec(), and an error when no row changed.
    void execChangingARow();

    tdb::Query q_;
    Station station_;
    QString lastError_;
    int newId_ = 0;
};
