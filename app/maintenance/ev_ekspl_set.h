#pragma once
// TEV_EKSPL_SET: records or edits one exploitation event (EV mode 1): the
// installation, removal or trial of a mould or other exploitation work,
// with the failure editor's times and hours but no category, cause,
// weight or outside company.
#include "app/maintenance/ev_set_base.h"

class QButtonGroup;
class QGroupBox;

class TEV_EKSPL_SET : public TEV_SET_BASE {
    Q_OBJECT
public:
    explicit TEV_EKSPL_SET(QWidget* parent = nullptr);
    ~TEV_EKSPL_SET() override;

    QGroupBox* rg1Box;        // "Kategoria eksploatacji"
    QButtonGroup* rg1;        // item index = e_typ, -1 none
    TXiButton* XiButton4;     // start duration
    TXiButton* XiButton5;     // end duration
    TXiButton* XiButton6;     // recompute the hours
    TXiButton* XiButton7;     // quick help 5

    int rg1Index() const;
    void setRg1Index(int index);

protected:
    int EventMode() const override;
    QStringList InsertLines() const override;
    QVariantMap Values(bool update) const override;
    void LoadOwn(const tdb::Query& q) override;
    void PrepareOwn() override;
};

// The open exploitation editor, null when none is open.
extern TEV_EKSPL_SET* EV_EKSPL_SET;
