#pragma once
// THARMONOGRAM_EDIT: the modal editor of one maintenance order (EV mode 7)
// with its checklist (EV_DP), on the editor road of TEV_EDIT_ROAD.
//
// A new order draws its id from GEN_EV_ID at the first activation, so that
// checklist rows can be attached before it is saved (a draw of -1 ends the
// editor before it shows); its insert binds that id. Checklist changes are
// committed at once; "Anuluj" of a new order removes every checklist row of
// its id, an edited order keeps them. Subject: "Forma" (a mould, the counter
// rule usable when the mould's counting mode is not 2), "Grupa Form" (an
// index phrase of dictionary 1) or "Ogólne". The nearby orders are the other
// planned orders within 5 days of the planned date, read again when it changes.
#include "app/maintenance/ev_edit_road.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TDSARRAY;
class THTMLComboBox;
class TMultiEdit;
class TVXDBGrid;
class TXiButton;
namespace tdb { class DataSet; class Query; }

class THARMONOGRAM_EDIT : public TEV_EDIT_ROAD {
    Q_OBJECT
public:
    explicit THARMONOGRAM_EDIT(QWidget* parent = nullptr);
    ~THARMONOGRAM_EDIT() override;

    bool new_dp = false;   // activities were added from the dictionary
    int counter = 0;       // the chosen mould's shot counter
    TDSARRAY* DSA;         // slot 1 EV_DP on XDBGrid_c, slot 2 EV on XDBGrid_zz

    void FormActivate() override;
    void GetData();
    void GetData_zz();
    void CountTest();
    void XiButton1Click();   // OK
    void XiButton2Click();   // Anuluj
    void MultiEdit2ButtonClick();
    void MultiEdit3ButtonClick();
    void MultiEdit1ButtonClick();
    void MultiEdit5ButtonClick();
    void MultiEdit13ButtonClick();
    void MultiEdit13ChangeV();
    void MultiEdit2ChangeV();
    void MultiEdit3ChangeV();
    void MultiEdit6ChangeV();
    void rg2Click();
    void XiButton13Click();   // "+"
    void XiButton3Click();    // "Dodaj ze słownika"
    void XiButton5Click(int tag);   // "Dodaj" 0, "Edytuj" 1
    void XiButton4Click();    // "Usuń"
    void XiButton6Click(int tag);   // status 0, 1, 2
    void XiButton9Click();    // "Wszytskie Zrealizowane"
    void XiButton12Click();   // "wszystkie"
    void XiButton10Click();   // "Słowniki czynności"

    // All error lines of the input, in their order.
    QStringList Errors() const;
    static QStringList ReadLines();
    static QStringList InsertLines();

    QLabel* Label22;
    QLabel* Label23;
    QGroupBox* rg1;
    QButtonGroup* rg1Buttons;
    QGroupBox* rg2;
    QButtonGroup* rg2Buttons;
    TMultiEdit* MultiEdit2;   // mould, Tag = its id
    TMultiEdit* MultiEdit3;   // group, Tag = the phrase id
    TMultiEdit* MultiEdit1;   // name
    TMultiEdit* MultiEdit6;   // planned date
    THTMLComboBox* HTMLComboBox1;   // priority
    TMultiEdit* MultiEdit10;  // counter rule
    TMultiEdit* MultiEdit4;   // counter
    TXiButton* XiButton13;    // "+"
    QLabel* Panel6;           // counter panel, property "Tag" 1 when usable
    TMultiEdit* MultiEdit5;   // responsible person, Tag = the user's id
    TMultiEdit* MultiEdit12;  // outside company
    TMultiEdit* MultiEdit13;  // its name, Tag = the company id
    QLabel* Label51;          // "BF"
    TMultiEdit* MultiEdit7;   // downtime needed
    TMultiEdit* MultiEdit8;   // hours foreseen
    QTabWidget* pg1;
    QPlainTextEdit* AdvMemo1;
    QPlainTextEdit* AdvMemo2;
    TVXDBGrid* XDBGrid_c;
    TVXDBGrid* XDBGrid_zz;
    QLabel* Panel4;
    TMultiEdit* MultiEdit17;  // start
    TMultiEdit* MultiEdit9;   // end
    TMultiEdit* MultiEdit14;
    TMultiEdit* MultiEdit15;
    TMultiEdit* MultiEdit16;
    TXiButton* XiButton3;
    TXiButton* XiButton5;
    TXiButton* XiButton11;
    TXiButton* XiButton4;
    TXiButton* XiButton6;
    TXiButton* XiButton7;
    TXiButton* XiButton8;
    TXiButton* XiButton9;
    TXiButton* XiButton12;
    TXiButton* XiButton10;
    TXiButton* XiButton15;
    TXiButton* XiButton1;
    TXiButton* XiButton2;

protected:
    void reject() override;

private:
    void prepareNew();
    bool readRow(QString& message);
    QVariantMap values(bool update) const;
    bool save();
    void ds1_calcfields(tdb::DataSet& ds, int row);
    // Reloads the checklist and stands on id (0: the row it stood on).
    void reloadChecklist(int id);
    int subject() const;
    int status() const;
};
