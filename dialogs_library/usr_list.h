#pragma once
// User administration (export QDLLUSR_FL, TQ_DLL_USR_List): every user of
// LN_USERS, "Tylko pracujący" or all, filtered by department, in one of four
// local orders; add, edit, clone and delete through the edit form. The
// logged-in user's own row cannot be deleted.
#include "dialogs_library/dll_common.h"
#include "dialogs_library/usr_kit.h"
#include "lrv_api/dll_records.h"
#include "platform/db/database.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class TMultiFiltr;
class TVXDBGrid;
class TXiButton;
namespace Firebird { class IAttachment; }
namespace tdb { class DataSet; }

class TQ_DLL_USR_List : public TDllForm {
    Q_OBJECT
public:
    TQ_DLL_USR_List();
    ~TQ_DLL_USR_List() override;

    // Takes the host's records and reads the list.
    void Build(Firebird::IAttachment* att, const TDLL_ParamsEx& p1, const TDLL_ParamsEx& p2);
    void GetData();

    // The department filter (raw phrase; empty: none).
    void setDepartmentFilter(const QString& fraza);
    const QString& departmentFilter() const { return filter_; }

    // The buttons: 0 add, 1 edit, 2 clone.
    void openEditor(int mode);
    void deleteClick();

    const TUsrModel& model() const { return model_; }
    tdb::DataSet* dataSet() const { return ds_.get(); }
    int currentId() const;

    QCheckBox* CheckBox_pracujacy;   // "Tylko pracujący"
    QComboBox* ComboBox_sort;
    TMultiFiltr* MultiFiltr_wydzial;
    TVXDBGrid* XDBGrid1;
    QLabel* Label_k1;
    QLabel* Label_k2;
    QPlainTextEdit* Memo_opis;
    QLabel* Image1;
    TXiButton* XiButton_dodaj;
    TXiButton* XiButton_edytuj;
    TXiButton* XiButton_klonuj;
    TXiButton* XiButton_usun;

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    void afterScroll();
    void pickDepartment();
    void rebuildOn(int id);

    TUsrModel model_;
    Firebird::IAttachment* att_ = nullptr;
    tdb::Database db_;
    std::unique_ptr<tdb::DataSet> ds_;
    QString filter_;
};
