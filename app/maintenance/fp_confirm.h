#pragma once
// The formal confirmation of the current row of a register over EV (slot 1
// of its data-set array): the confirmation tab, its text and the road through
// THISTORIA_POTWIERDZENIE to the confirmation write. Rights are the
// caller's to check.
#include <QString>

#include <functional>

class QWidget;
class TDSARRAY;
class THTMLabel;
class TRegisterForm;
class TXiButton;

namespace fp_confirm {

// The confirmation lower tab of register r, listed under caption and read
// by loader: the page "AdvTabSheet_fp" with the text label "HTMLabel3" and,
// at its right, "Potwierdź" (named confirmName, running confirm) over the
// quick help 16 (named helpName).
struct Tab {
    QWidget* page;
    THTMLabel* label;
    TXiButton* confirm;
    TXiButton* help;
};
Tab AddTab(TRegisterForm& r, const char* confirmName, const char* helpName, const QString& caption,
           std::function<void()> loader, std::function<void()> confirm);
// "nie dotyczy" when the row's kind takes no confirmation (applies false),
// else whether it is confirmed, and by whom, on which day, with which formula.
QString TabText(const TDSARRAY& dsa, bool applies);
// The dialog for the current row (its mark when already confirmed, the
// stored formula, today from clock); on "OK" the logged-in user's
// confirmation is written. A failed write is shown as failureText and the
// escaped error. True when the dialog was confirmed, written or not.
bool Run(TDSARRAY& dsa, const std::function<double()>& clock, const QString& failureText);

} // namespace fp_confirm
