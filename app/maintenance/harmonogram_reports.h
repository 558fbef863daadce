#pragma once
// The order sheet "ZLECENIE" of the schedule: the order's data in the title,
// its checklist one activity a row with an empty box to tick, then the lines
// the worker fills in by hand and the order's EAN-13 bar code. The headings
// and the footer are the report variables v_header, v_header2 and v_stopka;
// the checklist rows come from the report's source (fields nazwa, kategoria,
// uwagi).
#include "platform/report/report.h"

#include <QString>

#include <memory>

namespace harmonogram_reports {

struct OrderData {
    QString subject;
    QString name;
    QString plannedDate;
    QString person;
    QString description;
    QString barcode;
};

std::unique_ptr<report::Report> OrderSheet(const OrderData& d);

} // namespace harmonogram_reports
