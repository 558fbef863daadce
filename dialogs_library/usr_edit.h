#pragma once
// Edit form of one program user (TQ_DLL_USR_List_Edit), opened by the user
// administration: names, department, contacts, status, profile, the 30
// right flags, photo and the two passwords (login and bar code).
//
// Passwords are set, never shown: the login password through the
// new-password dialog, the bar code through its own masked box (empty keeps
// the stored value, the clear button removes it). Each new one is stored as
// its H and refused when any row already matches it. The logged-in user's
// own row keeps its profile, status and rights: those boxes are read-only
// and "OK" writes them as stored. An edit writes only the columns the form
// changed (a password or bar code only when set or cleared here) and is
// refused, the form staying open, when one of them was changed or the row
// deleted by another workstation meanwhile.
#include "dialogs_library/usr_editform.h"
#include "dialogs_library/usr_kit.h"

#include <QHash>
#include <QVariant>

#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TXiButton;
class TxiEdit;
namespace Firebird { class IAttachment; }

class TQ_DLL_USR_List_Edit : public TUsrEditForm {
    Q_OBJECT
public:
    TQ_DLL_USR_List_Edit();

    int mode = 0;             // 0 add, 1 edit, 2 clone
    bool resetuj_img = false; // the photo was removed
    int profil_no_for_new = 0;
    bool use_profil = true;

    // The photo limit: a JPEG of this many bytes or more is refused.
    static constexpr qsizetype PhotoLimit = 500000;

    // Fills the form for mode m on row id (add: id is not read).
    void BuildForm(Firebird::IAttachment* att, const TUsrModel& model, int m, int id);

    // The handlers of the buttons.
    void passClick();               // "..." of the login password
    void passaClear();              // removes the bar code
    void departmentClick();
    bool loadPhoto(const QString& file);   // false when the file is no picture
    void photoAddClick();
    void photoRemove();
    void rememberRights();
    void recallRights();
    void okClick() override;

    // The row is the logged-in user's own.
    bool ownRow() const { return mode == 1 && model_.own_id > 0 && idd == model_.own_id; }
    // A password is set (stored or chosen here).
    bool hasPass() const { return !pass_.isEmpty(); }
    bool hasPassa() const { return !passa_.isEmpty(); }

    QLabel* Label_header;
    QLineEdit* Edit_nazwisko;
    QLineEdit* Edit_imie;
    QLineEdit* Edit_funkcja;
    QLineEdit* Edit_wydzial;
    TXiButton* XiButton_wydzial;
    QComboBox* ComboBox_status;
    QLineEdit* Edit_k1;
    QLineEdit* Edit_k2;
    QPlainTextEdit* Memo_opis;
    QLabel* Label_pass;
    TXiButton* XiButton_pass;
    TxiEdit* Edit_passa;
    QLabel* Label_passa;
    TXiButton* XiButton_passa_clear;
    QComboBox* ComboBox_profil;
    QLabel* Label_profil_note;
    QLabel* Label_rights;
    QListWidget* CheckList_rights;
    TXiButton* XiButton_opcje;
    QLabel* Image1;
    TXiButton* XiButton_foto_add;
    TXiButton* XiButton_foto_del;

private:
    void readRow(int id);
    void showPassLabels();
    void profileChanged();
    // H of a new password, or empty (shown) when taken or not made.
    QString newPassword(const QString& typed);
    std::array<bool, 31> rightsChecked() const;
    // The columns as the form would store them, named as in LN_USERS.
    std::vector<std::pair<QString, QVariant>> columns(const QString& passaValue, const QByteArray& photo) const;
    // An edit writes only the columns changed since the form opened and is
    // refused (reported, false) when one of them was changed or the row
    // deleted meanwhile.
    bool write(const QString& passaValue, const QByteArray& photo);

    TUsrModel model_;
    Firebird::IAttachment* att_ = nullptr;
    QString pass_;     // stored value of the login password ("" none)
    QString passa_;    // stored value of the bar code ("" none)
    int w_id_ = 0;
    QByteArray photo_;          // the picture as shown (file or stored bytes)
    // The own row's stored profile, status and rights.
    int storedProfil_ = 0, storedStatus_ = 0;
    std::array<bool, 31> storedRights_{};
    QHash<QString, QVariant> opened_;   // columns() when the form opened
};
