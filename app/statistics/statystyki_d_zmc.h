#pragma once
// TSTATYSTYKI_D_ZMC: page 22 "Zestawienie miesięczne" (key 5100, flag 1):
// the chosen month day by day (one calculator run per day), a bar chart of
// failures, exploitation events and warnings per day, the table with its
// "SUMA" row, and its export.
#include "app/statistics/statisticspage.h"
#include "app/statistics/statrows.h"

class QBarSeries;
class QBarSet;
class QChart;
class QPushButton;
class QSpinBox;

class TSTATYSTYKI_D_ZMC : public StatisticsPage {
    Q_OBJECT
public:
    explicit TSTATYSTYKI_D_ZMC(QWidget* parent);
    ~TSTATYSTYKI_D_ZMC() override;

    void BuildForm() override;

    QSpinBox* SpinEdit_rok = nullptr;     // 1980..2190
    QSpinBox* SpinEdit_mc = nullptr;      // 1..12
    QPushButton* Button_selektor = nullptr;   // "<< selektor czasu"
    QChart* Chart1 = nullptr;
    StatRows vds;

    // Both spins from stat_kryteria.time_start, then one recompute.
    void Button_selektorClick();

protected:
    void raport() override;
    void Export() override;

private:
    void buildReport();
    QBarSeries* bars_ = nullptr;
    QBarSet* failures_ = nullptr;
    QBarSet* exploitation_ = nullptr;
    QBarSet* warnings_ = nullptr;
    QList<int> pictures_;
    bool no_set_ = false;
};
