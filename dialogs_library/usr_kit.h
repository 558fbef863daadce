#pragma once
// Pieces the user forms share: the columns their lists select (never the
// password columns), their grid, the photo of a row and the joined text of a
// picked user.
#include <QByteArray>
#include <QString>

class QLabel;
class TVXDBGrid;
namespace tdb { class DataSet; class Database; }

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

// Surname, first name, function and department with two blanks between each.
QString usr_JoinedText(const QString& nazwisko, const QString& imie, const QString& funkcja, const QString& wydzial);

namespace Firebird { class IAttachment; }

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
