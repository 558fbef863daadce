#pragma once
// TSTATYSTYKI_D_ZO: page 21 "Zestawienie ogólne" (key 5000, flag 0) of the
// statistics host: the chosen target's counts, hours and costs over the
// criteria's range, with the time base corrected by "Korekta czasu", three
// pies (failures by weight, time, orders by status) and the report of its
// variables. Nothing is computed while nothing is chosen; no export.
#include "app/statistics/statisticspage.h"

#include <QList>
#include <QPair>

class QChart;
class QPieSeries;
class THTMLComboBox;
class TXiButton;
struct TSStatystyki;

class TSTATYSTYKI_D_ZO : public StatisticsPage {
    Q_OBJECT
public:
    explicit TSTATYSTYKI_D_ZO(QWidget* parent);
    ~TSTATYSTYKI_D_ZO() override;

    void BuildForm() override;

    THTMLComboBox* HTMLComboBox1 = nullptr;   // "Korekta czasu"
    TXiButton* XiButton_help = nullptr;
    QChart* Chart1 = nullptr;   // failures by weight
    QChart* Chart2 = nullptr;   // available, failure and waiting time
    QChart* Chart3 = nullptr;   // orders by status
    int podstawa_sec = 0;

    // The time base of correction entry 0, 1, 2 for a range of sec seconds.
    static int TimeBase(int sec, int entry);
    // The report's variables for h over base seconds under correction entry
    // (entryText its list text), in the report's order.
    static QList<QPair<QString, QString>> Variables(const TSStatystyki& h, int base, int entry,
                                                     const QString& entryText);

protected:
    void raport() override;

private:
    void buildReport();
    void fillCharts(const TSStatystyki& h);
    QPieSeries* pie1_ = nullptr;
    QPieSeries* pie2_ = nullptr;
    QPieSeries* pie3_ = nullptr;
};
