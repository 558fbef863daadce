#pragma once
// TEV_O_SET: records or edits one warning (EV mode 2): possible hazards,
// expected faults or irregular work. A warning is finished from the start
// and has no start or end time, hours or cost.
#include "app/maintenance/ev_set_base.h"

class TEV_O_SET : public TEV_SET_BASE {
    Q_OBJECT
public:
    explicit TEV_O_SET(QWidget* parent = nullptr);
    ~TEV_O_SET() override;

    // "Anuluj" also forgets the row.
    void XiButton2Click() override;

protected:
    int EventMode() const override;
    QStringList InsertLines() const override;
    QVariantMap Values(bool update) const override;
};

// The open warning editor, null when none is open.
extern TEV_O_SET* EV_O_SET;
