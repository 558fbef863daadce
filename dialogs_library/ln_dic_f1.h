#pragma once
// One-level dictionary picker (exports QDLLDICF1 and QDLLDICF1_OLD): the
// entries of dictionary nr of table ln_dict (mode 0), the rows of the
// caller's statement (mode 1) or of the older table slownik (mode 2), with a
// code and a phrase filter box (at most one in force), and, when the caller
// allows it, a bar that adds, edits and deletes entries. "OK" on a
// non-empty list confirms (Tag 10) with the row's id, phrase and code.
//
// A row's id is its first column (the id of ln_dict and slownik rows).
#include "dialogs_library/dic_data.h"
#include "dialogs_library/dll_common.h"
#include "lrv_api/dll_records.h"
#include "platform/db/database.h"

#include <memory>

class QLabel;
class QLineEdit;
class TVXDBGrid;
class TXiButton;
namespace Firebird { class IAttachment; }
namespace tdb { class DataSet; }

class TLN_DIC_F1 : public TDllForm {
    Q_OBJECT
public:
    TLN_DIC_F1();
    ~TLN_DIC_F1() override;

    int mode = 0;              // 0 ln_dict, 1 the caller's statement, 2 slownik
    int nr = 0;                // dictionary number
    int id = 0;                // the chosen row's id
    QString sx;                // phrase caption
    QString sk;                // code caption
    QString su;                // remarks caption
    QString filtr_field_kod;   // mode 1: columns the filter boxes search
    QString filtr_field_fraza;
    bool fe1 = false;          // the code box is clearing the phrase box
    bool fe2 = false;          // the phrase box is clearing the code box
    bool mflag = false;        // a double click happened

    // The chosen row's phrase and code (after "OK").
    QString chosenFraza;
    QString chosenKod;

    // Sets the form up from the slots of QDLLDICF1 (old: QDLLDICF1_OLD) on
    // the host's attachment and reads the list.
    void Build(Firebird::IAttachment* att, const TDLL_Params& p, bool old);
    // Rebuilds the list from the boxes.
    void GetData();

    static constexpr int WidthWithRemarks = 470, WidthPlain = 330, FormHeight = 450;

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    // A filter box changed: the other box is cleared (its guard keeps it
    // from rebuilding too) and the list is rebuilt.
    void filterTyped(QLineEdit* other, bool& ownGuard, bool otherGuard);
    void afterScroll();
    int rowId() const;
    QString rowText(const char* field) const;
    void rebuildOn(int rowIdToFind);
    void ok();
    void add();
    void edit();
    void remove();

    TDicMode mode_ = TDicMode::LnDict;
    QString sql_;             // mode 1: the caller's statement
    bool filterable_ = false; // mode 1: the filter boxes are in force
    tdb::Database db_;
    std::unique_ptr<tdb::DataSet> ds_;

    QWidget* Panel_filtr;
    QLineEdit* Edit_kod;
    QLineEdit* Edit_fraza;
    TVXDBGrid* XDBGrid1;
    QWidget* Panel_edit;
    TXiButton* XiButton_dodaj;
    TXiButton* XiButton_edytuj;
    TXiButton* XiButton_usun;
    QLabel* Label_id;
    QLabel* Label_s;
    TXiButton* XiButton_arrow;
    TXiButton* XiButton_ok;
    TXiButton* XiButton_anuluj;
};
