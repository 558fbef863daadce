#pragma once
// The report of the month and year pages: landscape A4, the title "[ng]"
// above the charts' pictures, two header rows (a group caption over its
// columns, then each column's caption), one data row per row of the page's
// table and, when asked, a summary row "SUMA" printing variable
// "sum_" + field under each numeric column.
#include "app/statistics/statrows.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>

class TLN_WF;

struct PeriodColumn {
    QString field;
    QString group;     // consecutive columns of one group share its caption
    QString caption;
    StatRows::Kind kind;
    double width;
};

// The table's columns in order.
QList<StatRows::Column> periodRowColumns(const QList<PeriodColumn>& cols);

// The report into r (bands replaced); pictures: how many chart cells side by
// side under the title; their cell indices in the title band go to
// pictureCells.
void buildPeriodReport(report::Report& r, const QString& name, const QList<PeriodColumn>& cols, int pictures,
                       bool sumRow, QList<int>* pictureCells);

// The export entries the month and year tables share, after their first
// column: the failures', exploitation's, warnings' and parts' counts, hours
// and costs.
void periodExportFields(TLN_WF& wf, int& i);
