#pragma once
// User picker (export QDLLUSR_GET): the working users of LN_USERS in surname
// order, narrowed by the caller's continuation of the statement; a check box
// may switch to a second continuation. "OK" or a double click confirms
// (Tag 10) with the row; the photo panel follows the row while it is shown.
#include "dialogs_library/dll_common.h"
#include "lrv_api/dll_records.h"
#include "platform/db/database.h"

#include <memory>

class QCheckBox;
class QLabel;
class QWidget;
class TVXDBGrid;
class TXiButton;
namespace Firebird { class IAttachment; }
namespace tdb { class DataSet; }

class TQ_DLL_USR_GET : public TDllForm {
    Q_OBJECT
public:
    TQ_DLL_USR_GET();
    ~TQ_DLL_USR_GET() override;

    QString sql_command;    // continuation after "where status=0 "
    QString sql_command1;   // the one used while the check box is checked
    bool use_check = false;
    int out_id = 0;
    QString out_nazwisko, out_imie, out_full;

    void Build(Firebird::IAttachment* att, const TDLL_Params& p);
    // The statement of the list as the boxes stand.
    QString ListSql() const;
    void GetData();

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    void afterScroll();
    void ok();

    tdb::Database db_;
    std::unique_ptr<tdb::DataSet> ds_;
    QWidget* Panel_check;
    QCheckBox* CheckBox1;
    TVXDBGrid* XDBGrid1;
    QCheckBox* CheckBox_foto;   // "Pokaż zdjęcia"
    QLabel* Image1;
    TXiButton* XiButton_arrow;
    TXiButton* XiButton_ok;
    TXiButton* XiButton_anuluj;
};
