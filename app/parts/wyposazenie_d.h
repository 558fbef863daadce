#pragma once
// TWYPOSAZENIE_D: the equipment of the current mould (window 7, key 700),
// table wyposazenie, a docked pane of the mould register edited through
// TWYPOSAZENIE_EDIT; right 3 edits. A double click does nothing. The photo
// beside the grid waits for the photo store's road. The mould data sheet
// prints the rows through the report source "WYP".
#include "framework/core/panereportsource.h"
#include "framework/core/registerpane.h"

#include <memory>

class QLabel;
namespace report { class DataSetSource; }

class TWYPOSAZENIE_D : public TRegisterPane, public IPaneReportSource {
    Q_OBJECT
public:
    explicit TWYPOSAZENIE_D(QWidget* parent);
    ~TWYPOSAZENIE_D() override;

    TVarlenDataObject* DO_WP;

    void DeclareColumns(TVarlenDataObject& d) override;
    int RunEditor(int mode, int id) override;
    void XDBGrid1DblClick() override;
    report::DataSource* ReportSource(const QString& name) override;

    QLabel* Image1;
    TXiButton* XiButton_fotoadd;   // "Dodaj / zmień"
    TXiButton* XiButton_fotodel;   // "usuń"

private:
    std::unique_ptr<report::DataSetSource> wyp_;
};
