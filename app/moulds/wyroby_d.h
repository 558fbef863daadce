#pragma once
// TWYROBY_D: the products (mouldings) of the current mould, table wyroby,
// a docked pane of the mould register (window 2, key 200) edited through
// the generated editor; right 3 edits. New rows get the mould's id in id_F.
// Its rows are the report source "wp" of the mould's data sheet printout.
#include "framework/core/panereportsource.h"
#include "framework/core/registerpane.h"

#include <memory>

namespace report { class DataSetSource; }

class TWYROBY_D : public TRegisterPane, public IPaneReportSource {
    Q_OBJECT
public:
    explicit TWYROBY_D(QWidget* parent);
    ~TWYROBY_D() override;
    void DeclareColumns(TVarlenDataObject& d) override;
    report::DataSource* ReportSource(const QString& name) override;

private:
    std::unique_ptr<report::DataSetSource> wp_;
};
