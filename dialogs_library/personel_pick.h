#pragma once
// Person picker (export QDLLUSER_LIST, TQ_DLL_User_List): the working persons
// of PERSONEL by surname; "OK" or a double click returns the row.
#include "dialogs_library/dll_common.h"
#include "platform/db/database.h"

#include <memory>

class TVXDBGrid;
class TXiButton;
namespace Firebird { class IAttachment; }
namespace tdb { class DataSet; }

class TQ_DLL_User_List : public TDllForm {
    Q_OBJECT
public:
    TQ_DLL_User_List();
    ~TQ_DLL_User_List() override;

    // Reads the list; the form is half the screen high less the task bar.
    void Build(Firebird::IAttachment* att, const QString& caption);
    void ok();

    tdb::DataSet* dataSet() const { return ds_.get(); }

    int out_id = 0;
    QString out_nazwisko, out_imie, out_full;

    TVXDBGrid* XDBGrid1;
    TXiButton* XiButton_arrow;
    TXiButton* XiButton_ok;
    TXiButton* XiButton_anuluj;

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    tdb::Database db_;
    std::unique_ptr<tdb::DataSet> ds_;
};
