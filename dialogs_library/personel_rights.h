#pragma once
// Rights form of one person (TQ_DLL_User_Uprawnienia): the 30 rights of the
// rights definition (dll_uprawnienia), its four lists and the bar code that
// logs the person in instead of the password. "OK" writes the person's
// UPRAWNIENIA row (updated, or inserted when there is none); "Anuluj" writes
// nothing. An update goes through the row guard: the rights and the bar
// code are written only when changed in this form, refused when another
// workstation changed the same one meanwhile (the form stays open) or
// deleted the row.
//
// The bar code is set, never shown: empty keeps the stored value, a typed one
// is stored as its H (refused when any person already holds it), the clear
// button removes it.
#include "dialogs_library/dll_common.h"
#include "dialogs_library/personel_logic.h"
#include "framework/util/rowguard.h"
#include "platform/db/database.h"

#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class TXiButton;
class TxiEdit;
namespace Firebird { class IAttachment; }

class TQ_DLL_User_Uprawnienia : public TDllForm {
    Q_OBJECT
public:
    TQ_DLL_User_Uprawnienia();

    int idu = 0;                          // the person
    QString klucz;                        // the rights string being edited
    std::array<bool, 31> uprawnienia{};   // rights 1..30 as read
    bool first = true;

    // Reads the person's row and rights for the rights definition.
    void Build(Firebird::IAttachment* att, int id, const QString& nazwisko, const QString& imie);

    void setAll(bool on);        // "ustaw wszystkie" / "skasuj wszystkie"
    void copyToMemory();         // "Skopiuj uprawnienia do schowka"
    void pasteFromMemory();      // "Wpisz uprawnienia ze chowka"
    void clearBarCode();
    void okClick();

    // The state shown.
    TPersonelRights state() const;

    QLabel* Label_header;
    QListWidget* CheckListBox1;
    QWidget* Panel_profil;
    QComboBox* ComboBox_lista[4];
    TXiButton* XiButton_info;
    TXiButton* XiButton_ustaw;
    TXiButton* XiButton_skasuj;
    TXiButton* XiButton_tools;
    QMenu* PopupMenu_tools;
    TxiEdit* Edit_pass2;
    QLabel* Label_pass2;
    TXiButton* XiButton_pass2_clear;
    QLabel* Label_note;
    TXiButton* XiButton_ok;
    TXiButton* XiButton_anuluj;

    // The check list's height when no list is shown.
    static constexpr int FullListHeight = 484;

private:
    void showPass2Label();
    bool write(const QString& pass2);
    static QVariantMap columns(const QString& dkey, const QString& pass2);

    tdb::Database db_;
    bool hasRow_ = false;
    QString pass2_;   // stored bar code ("" none)
    rowguard::Guard guard_{QStringLiteral("uprawnienia")};
};
