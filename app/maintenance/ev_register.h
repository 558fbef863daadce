#pragma once
// TEvRegister: the common road of the registers over table EV (the history
// and schedule registers): the table, its marker condition, the delete
// through DELETE_EV asking by "name", the order "timea", two ticks of
// debounce, the bar-code search by the row's id (EV.barcode) that offers
// SF1R for a row the filters hide, the parts issues' controls in slot 3, the
// date-range selector, the closing-summary tab and the present. The row's
// name is its display text.
#include "app/shell/directregister.h"
#include "app/shell/partsissues.h"
#include "framework/core/dtselector.h"

#include <functional>

class QPlainTextEdit;
class QWidget;
class THTMLComboBox;
class THTMLabel;

class TEvRegister : public TDirectRegister, public partsissues::IssuesTab {
    Q_OBJECT
public:
    // rows: the condition that keeps a code's lookup outside the list to the
    // register's own rows (empty: any EV row), e.g. "and mode > 6".
    TEvRegister(QWidget* parent, const QString& rows);

    // The present (a day count); Tmytime::Now unless a test gives another.
    std::function<double()> clock;
    TDTSelector DTSelect1;
    THTMLComboBox* HTMLComboBox_dt = nullptr;
    // The closing-summary tab (AddClosingTab).
    QWidget* AdvTabSheet_opis2 = nullptr;
    THTMLabel* HTMLabel4 = nullptr;
    QPlainTextEdit* AdvMemo2 = nullptr;

    QString RowDisplayText() override;

    static constexpr int kIssuesSlot = 3;

protected:
    // At the build: DTSelect1 takes HTMLComboBox_dt over with the present of
    // clock, a choice re-queries, the range kept in the window's section or
    // the current month.
    void AttachDateRange();
    // The closing-summary lower tab, listed under caption and read by
    // loader: the summary label HTMLabel4, labelWidth wide, beside the
    // read-only memo AdvMemo2 of the closing description.
    void AddClosingTab(const QString& caption, int labelWidth, std::function<void()> loader);
};
