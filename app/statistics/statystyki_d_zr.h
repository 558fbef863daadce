#pragma once
// TSTATYSTYKI_D_ZR: page 23 "Zestawienie roczne" (key 5200, flag 2): the
// chosen year month by month (one calculator run per month), two bar charts
// (failures, exploitation events and warnings; planned and finished
// orders), the table with an empty row and the "SUMA" row of the running
// totals, and its export.
#include "app/statistics/statisticspage.h"
#include "app/statistics/statrows.h"

class QBarSeries;
class QBarSet;
class QChart;
class QSpinBox;

class TSTATYSTYKI_D_ZR : public StatisticsPage {
    Q_OBJECT
public:
    explicit TSTATYSTYKI_D_ZR(QWidget* parent);
    ~TSTATYSTYKI_D_ZR() override;

    void BuildForm() override;

    QSpinBox* SpinEdit_rok = nullptr;   // "Rok  ", 1980..2190
    QChart* Chart1 = nullptr;
    QChart* Chart2 = nullptr;
    StatRows vds;

protected:
    void raport() override;
    void Export() override;

private:
    void buildReport();
    QBarSeries* bars1_ = nullptr;
    QBarSeries* bars2_ = nullptr;
    QList<int> pictures_;
    bool no_set_ = false;
};
