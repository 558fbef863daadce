#pragma once
// Personnel list (export QDLLUSER_F1, TQ_DLL_User_F1): the persons of
// PERSONEL, working ones or all, in one of four local orders. With its
// command bar it adds, edits and deletes persons and edits their rights;
// without it, it is a person picker. "OK" returns the current row.
#include "dialogs_library/dll_common.h"
#include "lrv_api/dll_records.h"
#include "platform/db/database.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class TVXDBGrid;
class TXiButton;
namespace Firebird { class IAttachment; }
namespace tdb { class DataSet; }

class TQ_DLL_User_F1 : public TDllForm {
    Q_OBJECT
public:
    TQ_DLL_User_F1();
    ~TQ_DLL_User_F1() override;

    // Takes the record: the rights definition, caption and command bar; reads the list.
    void Build(Firebird::IAttachment* att, const TDLL_ParamsEx& p);
    void GetData();

    void addClick();
    void editClick();
    void deleteClick();
    // The rights form of the current row.
    void rightsClick();
    void rightsFor(int id, const QString& nazwisko, const QString& imie);
    void okClick();

    tdb::DataSet* dataSet() const { return ds_.get(); }
    int currentId() const;

    // The result of "OK".
    int out_id = 0;
    QString out_nazwisko, out_imie, out_full;

    QWidget* Panel_edit;
    TXiButton* XiButton_dodaj;
    TXiButton* XiButton_edytuj;
    TXiButton* XiButton_usun;
    TXiButton* XiButton_uprawnienia;
    QCheckBox* CheckBox_zablokowani;   // "Pokaż zablokowanych użytkowników"
    QComboBox* ComboBox_sort;
    TVXDBGrid* XDBGrid1;
    QPlainTextEdit* Memo_kontakty;
    QPlainTextEdit* Memo_uwagi;
    TXiButton* XiButton_ok;
    TXiButton* XiButton_anuluj;

private:
    void afterScroll();
    QString text(const char* column) const;
    // Rebuilds the list and puts the current row on id (when it is listed).
    void rebuildOn(int id);

    Firebird::IAttachment* att_ = nullptr;
    tdb::Database db_;
    std::unique_ptr<tdb::DataSet> ds_;
};
