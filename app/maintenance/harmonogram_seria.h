#pragma once
// THARMONOGRAM_SERIA: the dialog of the dates of a serial copy of an order.
// The activation clears the use flags of all 21 entries of TD_Tools->thm,
// sets the defaults and the start date to today. "Generuj liste dni" clears
// the flags again, stores the series of the page shown in entries 1, 2, ...
// (flagged) and lists them. "OK" ends with Tag 10 only when the list holds
// a date; "Anuluj" with Tag 0. Preset: ids {the order}, whose name the panel shows.
#include "app/shell/utd_fo.h"
#include "framework/dataui/formbase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class TMultiEdit;
class TXiButton;

class THARMONOGRAM_SERIA : public TFormBase, public ITD_FO_Form {
    Q_OBJECT
public:
    explicit THARMONOGRAM_SERIA(QWidget* parent = nullptr);

    void FO_Preset(const TFoPreset& p) override;
    TFoResult FO_Result() const override;
    int exec() override;

    void FormActivate();
    void XiButton1Click();   // "Generuj liste dni"
    void SetN();
    void SetTM();
    void Wpisz();
    void XiButton2Click();   // OK
    void XiButton3Click();   // Anuluj

    int idd = 0;   // the order
    bool first = false;

    TMultiEdit* MultiEdit1;   // start date
    QTabWidget* PageControl1;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QCheckBox* CheckBox1;
    QSpinBox* SpinEdit3;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    TXiButton* XiButton1;
    QPlainTextEdit* Memo1;
    QLabel* Panel1;
    TXiButton* XiButton2;
    TXiButton* XiButton3;

private:
    void store(const QList<double>& dates);
};
