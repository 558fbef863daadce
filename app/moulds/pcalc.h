#pragma once
// TPCALC "Kalkulator produkcyjny": the production time of a planned number
// of pieces from the cycle time and the number of cavities of a mould.
// The opener sets the cycle time and the cavities before showing it; once
// shown, every change of the three boxes recomputes the time.
#include "framework/dataui/formbase.h"

#include <QtGlobal>

class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class TXiButton;

class TPCALC : public TFormBase {
    Q_OBJECT
public:
    explicit TPCALC(QWidget* parent);
    ~TPCALC() override;

    // pieces × cycle ÷ cavities, rounded to the nearest second (halves to
    // the even one); cavities below 1 count as 1.
    static qint64 Seconds(double cycle, int cavities, int pieces);

    bool fok = false;   // shown: changes recompute

    QDoubleSpinBox* AdvSpinEdit1;   // "Czas cyklu", seconds
    QSpinBox* AdvSpinEdit2;         // "Ilość gniazd"
    QSpinBox* AdvSpinEdit3;         // "Plan produkcji", pieces
    QLabel* Panel1;                 // "Czas produkcji"
    TXiButton* XiButton1;           // "OK"

    void FormActivate();
    void AdvSpinEdit1Change();
    void XiButton1Click();

protected:
    void showEvent(QShowEvent* e) override;
};
