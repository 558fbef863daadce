#pragma once
// Two-level dictionary picker (export QDLLDICC1): on the left the entries of
// first-level dictionary nr with a code and a phrase filter box, on the right
// the entries of dictionary nr2 that belong to the left row (their id_o is
// its id). Each side has its own add / edit / delete bar when the caller
// allows editing. "OK" needs a right row and confirms (Tag 10).
#include "dialogs_library/dll_common.h"
#include "lrv_api/dll_records.h"
#include "platform/db/database.h"

#include <memory>

class QLineEdit;
class QWidget;
class TVXDBGrid;
class TXiButton;
namespace Firebird { class IAttachment; }
namespace tdb { class DataSet; }

class TLN_DIC_C1 : public TDllForm {
    Q_OBJECT
public:
    TLN_DIC_C1();
    ~TLN_DIC_C1() override;

    int nr = 0;        // first-level dictionary
    int nr2 = 0;       // second-level dictionary
    int id = 0;        // the chosen second-level id
    int find_id = 0;   // first-level id to start on
    QString sx;        // first-level phrase caption
    QString sk;        // first-level code caption
    QString sx2;       // second-level phrase caption

    // The chosen texts (after "OK"): first-level phrase and code, second-level phrase.
    QString chosenFraza;
    QString chosenKod;
    QString chosenFraza2;

    // Sets the form up from the slots of QDLLDICC1 on the host's attachment
    // and reads both lists.
    void Build(Firebird::IAttachment* att, const TDLL_Params& p);
    // The left list from the filter boxes, then the right one.
    void GetData();
    // The right list: the entries under the left row (none without one).
    void GetData2();

    static constexpr int FormWidth = 700, FormHeight = 480;

private:
    int leftId() const;
    int rightId() const;
    QString leftText(const char* field) const;
    QString rightText(const char* field) const;
    void ok();
    void add1();
    void edit1();
    void remove1();
    void add2();
    void edit2();
    void remove2();

    tdb::Database db_;
    std::unique_ptr<tdb::DataSet> ds1_;
    std::unique_ptr<tdb::DataSet> ds2_;

    QWidget* Panel_filtr;
    QLineEdit* Edit_kod;
    QLineEdit* Edit_fraza;
    TVXDBGrid* XDBGrid1;
    TVXDBGrid* XDBGrid2;
    QWidget* Panel_edit1;
    QWidget* Panel_edit2;
    TXiButton* XiButton_arrow;
    TXiButton* XiButton_ok;
    TXiButton* XiButton_anuluj;
};
