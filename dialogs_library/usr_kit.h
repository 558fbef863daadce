#pragma once
// Pieces the user forms share: the columns their lists select (never the
// password columns), their grid, the photo of a row and the joined text of a
// picked user.
#include "framework/util/rowguard.h"
#include "framework/util/userpass.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

class QLabel;
class TVXDBGrid;
namespace tdb { class DataSet; class Database; class Query; class Transaction; }

// The columns of LN_USERS the lists and the card read.
extern const char* const usr_ListColumns;

// The list grid: "ID" (idWidth), "Nazwisko", "Imie", "Funkcja", "Wydział",
// "Profil"; style 1 with header drawing; status 1 rows bold blue, status 2
// bold red, the selected row white on dark blue.
void usr_SetUpGrid(TVXDBGrid* grid, tdb::DataSet* ds, int idWidth);

// The photo of row id ("bl" of "ln_users"); empty when there is none or it
// cannot be read.
QByteArray usr_ReadPhoto(tdb::Database& db, int id);
// Shows JPEG bytes (or any picture Qt reads); empty or unreadable bytes clear it.
void usr_ShowPhoto(QLabel* label, const QByteArray& bytes);

// The selected row of a list white on dark blue.
class QStyleOptionViewItem;
void usr_SelectionColours(QStyleOptionViewItem& o);

// The four local orders of the user lists: "Nazwisko", "Wydział, Nazwisko",
// "Funkcja, Nazwisko", "Numer ID"; the data set's rows sorted by order k
// (columns id, nazwisko, wydzial, funkcja).
class QComboBox;
void usr_AddSortOrders(QComboBox* box);
void usr_SortRows(tdb::DataSet& ds, int k);
// Opens a list statement (bind sets its parameters) with controls disabled,
// sorted by order k, on its first row; a failed read is shown
// ("Nie można odczytać listy użytkowników") and leaves the list closed.
void usr_OpenSortedList(tdb::DataSet& ds, const QString& sql, int k,
                        const std::function<void(tdb::DataSet&)>& bind = {});
// Puts the current row on id (0: leaves it); a failed read is only logged.
void usr_Relocate(tdb::DataSet& ds, int id);
// The id (first column) of the current row; 0 without one.
int usr_CurrentId(const tdb::DataSet* ds);

// Surname, first name, function and department with two blanks between each.
QString usr_JoinedText(const QString& nazwisko, const QString& imie, const QString& funkcja, const QString& wydzial);

namespace Firebird { class IAttachment; }
struct TDLL_UserResult;

// A person or user result: id 0 and three empty texts, or the row picked
// (its texts kept until the library's next export call).
void usr_ClearResult(TDLL_UserResult* r);
// The current row of a person or user list as a pick (columns id first, then
// nazwisko, imie, funkcja, wydzial by name); false without a current row.
bool usr_ReadPick(const tdb::DataSet* ds, int& id, QString& nazwisko, QString& imie, QString& full);
void usr_PutResult(TDLL_UserResult* r, int id, const QString& nazwisko, const QString& imie, const QString& full);

// What the host passed about its rights and departments.
struct TUsrModel {
    int profil_c = 0;               // number of profiles
    QString profil_n[21];           // profile names 1..20
    int listau_c = 0;               // number of rights (kept only)
    QString listau_n[31];           // right names 1..30
    bool listau_mode[31] = {};      // the right is a restriction
    bool profil_pomocniczo = false;
    int w_sl = 0;                   // department dictionary
    QString w_sl_wname, w_sl_fraza, w_sl_kod;
    int own_id = 0;                 // the logged-in user's row; 0: none
};

// The department picker (QDLLDICF1 in dictionary mode); true with a picked
// entry's id and phrase, false when cancelled.
bool usr_PickDepartment(Firebird::IAttachment* att, const TUsrModel& m, int& id, QString& fraza);

// The information shown when a new password is refused because some row holds it.
extern const char* const usr_PasswordTaken;

// The H to store for a newly typed password or bar code, checked against every
// row of the stores; empty when it is taken (usr_PasswordTaken), or when the
// salt cannot be read or the query fails (each shown), or no key can be made.
QString usr_NewPassword(tdb::Database& db, const QString& typed, const QVector<userpass::Store>& stores);
// A new password asked twice (the new-password dialog at the cursor), then as
// usr_NewPassword; empty when cancelled or empty too.
QString usr_AskNewPassword(tdb::Database& db, const QVector<userpass::Store>& stores);

// The guarded update of a user or person row in the started tra (see
// framework/util/rowguard.h): committed and true when written; otherwise
// rolled back, the refusal shown after "Nie udało się zapisać rekordu", false.
// A database error throws.
bool usr_WriteChanged(tdb::Transaction& tra, tdb::Query& q, const QString& table, int id,
                      const std::vector<rowguard::Change>& changes);
