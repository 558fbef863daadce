#pragma once
// TWYPOSAZENIE_D: the equipment of the current mould (window 7, key 700),
// table wyposazenie, a docked pane of the mould register edited through
// TWYPOSAZENIE_EDIT; right 3 edits. A double click does nothing. The photo
// of the current item (foto1) stands beside the grid. The mould data sheet
// prints the rows through the report source "WYP".
#include "framework/core/panereportsource.h"
#include "framework/core/registerpane.h"

#include <memory>

class QTimer;
class TPhotoSlot;
class Tibtimer;
namespace report { class DataSetSource; }

class TWYPOSAZENIE_D : public TRegisterPane, public IPaneReportSource {
    Q_OBJECT
public:
    explicit TWYPOSAZENIE_D(QWidget* parent);
    ~TWYPOSAZENIE_D() override;

    TVarlenDataObject* DO_WP;

    void BuildForm() override;
    void DeclareColumns(TVarlenDataObject& d) override;
    void ds1_scroll(tdb::DataSet* ds) override;
    int RunEditor(int mode, int id) override;
    void XDBGrid1DblClick() override;
    report::DataSource* ReportSource(const QString& name) override;

    TPhotoSlot* Photo;   // foto1; its image is "Image1"
    QTimer* Timer1;      // 100 ms ticks of the debounce
    Tibtimer* ibtimer1;  // the photo 5 ticks after the last row change

private:
    std::unique_ptr<report::DataSetSource> wyp_;
};
