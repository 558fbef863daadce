#pragma once
// TCOUNTER_SET: registered window 5 (key 500), the hand-counted moulds
// (countmode 0) whose cycle counter a user sets. Slot 1 of DSA lists them
// on VXDBGrid1, filtered by the name, code and symbol boxes and the
// production box, each change re-querying. "Zmień" (or a double click on a
// row) asks TCOUNTERS_SET_EDIT for the new reading; a higher reading
// changes the counter and writes its history row in one transaction, and
// only while the stored counter is still the one listed. Right 5 is checked
// when "Zmień" runs.
#include "framework/dataui/formbase.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class TDSARRAY;
class TVarlenDataObject;
class TVXDBGrid;
class TXiButton;
namespace tdb { class DataSet; }

class TCOUNTER_SET : public TFormBase, public ILN_WF_Form_Interface {
    Q_OBJECT
public:
    explicit TCOUNTER_SET(QWidget* parent);
    ~TCOUNTER_SET() override;

    bool Nofirst = false;
    TDSARRAY* DSA = nullptr;
    TVarlenDataObject* DO_FORMY = nullptr;

    void BuildForm() override;
    // Every command answers -2.
    int CommandGetSet(int n1, int n2) override;
    void FormActivate();
    void GetData_1();
    void ds1_calcfields(tdb::DataSet& ds, int row);
    void XiButton1Click();            // "Zmień"
    void VXDBGrid1CellDblClick();
    void Edit1Change();               // any of the three boxes
    void CheckBox1Click();
    void XiButton2Click();            // "X"
    void XiButton3Click();            // quick help
    void VXDBGrid1OrderChanged();

    QLabel* Label1;                   // "filtry"
    QLineEdit* Edit1;                 // name
    QLineEdit* Edit2;                 // code
    QLineEdit* Edit3;                 // symbol
    TXiButton* XiButton2;             // "X"
    QCheckBox* CheckBox1;             // "Tylko formy produkcyjne"
    TXiButton* XiButton1;             // "Zmień"
    TXiButton* XiButton3;             // help
    TVXDBGrid* VXDBGrid1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The new reading written with its history row; false (and said why) when not.
    bool writeCounter(int id, int oldCounter, int counter, const QString& comment);
    int cmode_ = -1;   // column of countmode in the open data set
    int ccmode_ = -1;  // column of cCMode
};
