#pragma once
// TEV_AWARIA_SET: records or edits one failure of a mould (EV mode 0): its
// category and cause from the numbered dictionaries, its weight and an
// outside company that did the work.
#include "app/maintenance/ev_set_base.h"

class QComboBox;
class QLabel;

class TEV_AWARIA_SET : public TEV_SET_BASE {
    Q_OBJECT
public:
    explicit TEV_AWARIA_SET(QWidget* parent = nullptr);
    ~TEV_AWARIA_SET() override;

    double old_timea = 0;      // the report time a new failure started with
    int idd_zgloszenia = 0;    // the report the failure answers (kept only)

    TMultiEdit* MultiEdit12;   // outside company did the work
    TMultiEdit* MultiEdit13;   // that company, Tag = its id (0 typed)
    QLabel* Label51;           // "BF": a company of the register
    TMultiEdit* MultiEdit4;    // category, dictionary 16
    TMultiEdit* MultiEdit5;    // cause, dictionary 18
    QComboBox* HTMLComboBox1;  // weight, index = a_waga
    TXiButton* XiButton3;      // start duration
    TXiButton* XiButton4;      // end duration
    TXiButton* XiButton5;      // recompute the hours
    TXiButton* XiButton6;      // quick help 4
    TXiButton* XiButton7;      // quick help 7

    void FO_Preset(const TFoPreset& p) override;

    void MultiEdit4ButtonClick();
    void MultiEdit5ButtonClick();
    void MultiEdit12ChangeV();
    void MultiEdit13ButtonClick();
    void MultiEdit13ChangeV();

protected:
    int EventMode() const override;
    QStringList InsertLines() const override;
    QVariantMap Values(bool update) const override;
    QStringList OwnErrors() const override;
    void LoadOwn(const tdb::Query& q) override;
    void PrepareOwn() override;
};

// The open failure editor, null when none is open.
extern TEV_AWARIA_SET* EV_AWARIA_SET;
