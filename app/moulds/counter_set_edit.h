#pragma once
// TCOUNTERS_SET_EDIT: the new reading of one mould's cycle counter and a
// comment. "< +" adds the increment to the reading (never past the largest
// reading the counter column holds); "OK" sets Tag 10 and closes, "Anuluj"
// and the frame close with Tag 0. The comment takes at most the 200
// characters of its column.
#include "framework/dataui/formbase.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class TXiButton;

class TCOUNTERS_SET_EDIT : public TFormBase {
    Q_OBJECT
public:
    explicit TCOUNTERS_SET_EDIT(QWidget* parent);

    bool Nofirst = false;

    void XiButton1Click();   // "OK"
    void XiButton2Click();   // "Anuluj"
    void XiButton3Click();   // "< +"

    QLabel* Panel2;          // heading
    QLabel* Label1;          // "Licznik"
    QSpinBox* SpinEdit1;     // the new reading
    QSpinBox* SpinEdit2;     // the increment
    QLabel* Label2;          // the comment's label
    QLineEdit* Edit1;        // the comment
    TXiButton* XiButton1;
    TXiButton* XiButton2;
    TXiButton* XiButton3;
};
