#pragma once
// THISTORIA_POTWIERDZENIE: the formal confirmation of a finished event or
// order ("Potwierdzenie"). The opener shows Label3 when the row is already
// confirmed and presets the formula; the date starts at today at the first
// activation. "OK" needs a formula ("Formuła jest wymagana") and ends with
// Tag 10; the opener reads the date (MultiEdit1) and formula (MultiEdit2)
// and writes the confirmation itself.
#include "framework/dataui/formbase.h"

#include <functional>

class QLabel;
class TMultiEdit;
class TXiButton;

class THISTORIA_POTWIERDZENIE : public TFormBase {
    Q_OBJECT
public:
    explicit THISTORIA_POTWIERDZENIE(QWidget* parent = nullptr);
    ~THISTORIA_POTWIERDZENIE() override;

    bool first = false;
    // Today's date of the first activation (a day count).
    std::function<double()> clock;

    void FormActivate();
    void MultiEdit2ButtonClick();   // dictionary 20
    void XiButton1Click();          // OK
    void XiButton2Click();          // Anuluj

    QLabel* Label1;
    QLabel* Label3;           // "Zdarzenie zostało już potwierdzone !!"
    TMultiEdit* MultiEdit1;   // "Data potwierdzenia"
    TMultiEdit* MultiEdit2;   // "Formuła potwierdzenia"
    TXiButton* XiButton1;
    TXiButton* XiButton2;

    int exec() override;
};
