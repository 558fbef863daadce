#pragma once
// TLN_Filtry_Filtrbox1: the filter builder ("filtr"). One or two conditions
// on chosen columns, joined by "I ", "I NIE", "Albo " or "Albo NIE", become a
// filter expression (its text) and a predicate from the same conditions
// (nothing is parsed), which "Filtruj" sets as the data set's local filter and
// switches on; "Usuń filtr" switches it off. The description for people goes
// to LorkanPlus->Filtry->filter_label. Created for one opening.
//
// A condition on a NULL value is unknown: it keeps no row, negated or not,
// and joins as in SQL.
#include "framework/dataui/formbase.h"
#include "platform/db/dataset.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class TMultiEdit;
class TXiButton;

class TLN_Filtry_Filtrbox1 : public TFormBase {
    Q_OBJECT
public:
    static constexpr int kMaxFields = 10;

    explicit TLN_Filtry_Filtrbox1(QWidget* parent = nullptr);

    // Set by the opener before buduj().
    QPointer<tdb::DataSet> FIBDS;
    int idx = 0;
    int max_fields = 0;
    QString fields[kMaxFields + 1];
    QString fields_name[kMaxFields + 1];
    QString fields_mode[kMaxFields + 1];   // "S" text, "I" whole number, "F" decimal
    int fields_sl[kMaxFields + 1] = {};
    // The expression built and its description.
    QString ftxt;
    QString flabel;

    // Both column lists, " =", "Pomiń", the first columns, placed at the mouse cursor.
    void buduj();
    // The expression and description of the conditions shown (ftxt, flabel,
    // the "F" label's hint, LastComment, filter_label).
    void BuildExpression();
    void FiltrujClick();
    void UsunClick();

    QComboBox* ComboBox_neg;
    QComboBox* ComboBox_f1;
    QComboBox* ComboBox_op1;
    TMultiEdit* Edit_v1;
    QComboBox* ComboBox_join;
    QComboBox* ComboBox_f2;
    QComboBox* ComboBox_op2;
    TMultiEdit* Edit_v2;
    QLabel* Label_F;
    TXiButton* XiButton_filtruj;
    TXiButton* XiButton_usun;
    TXiButton* XiButton_zamknij;

private:
    struct Condition;
    void columnChanged(int row);
    Condition condition(int row) const;
    // The first column of the conditions that the data set lacks; empty when none.
    QString missingColumn() const;
    tdb::DataSet::RowFilter predicate() const;
};
