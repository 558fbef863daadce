#pragma once
// The printouts of one order of the schedule. The headings and the footer
// are the report variables v_header, v_header2 and v_stopka; the checklist
// rows come from the report's source (fields nazwa, kategoria, uwagi,
// sStatus).
//   OrderSheet ("ZLECENIE"): the order's data, its checklist one activity a
//     row with an empty box to tick, the lines the worker fills in by hand
//     and the order's EAN-13 bar code.
//   Summary ("Podsumowanie"): the order's data with its dates, hours, cost
//     and confirmation, the closing description and the checklist with each
//     activity's status; when parts were issued against the order, a second
//     page "Rozchód części" lists them as the register does, with the sum of
//     their costs (no costs when they are hidden from the user).
#include "platform/report/report.h"

#include <QList>
#include <QString>

#include <memory>

namespace harmonogram_reports {

// One parts issue as the register lists it.
struct IssueLine {
    QString kind;
    QString part;
    QString mould;
    QString date;
    QString cost;
    QString quantity;
};

struct OrderData {
    QString subject;
    QString name;
    QString plannedDate;
    QString person;
    QString description;
    QString barcode;
    // The summary's lines.
    QString start;
    QString end;
    QString hours;
    QString downtime;
    QString cost;
    QString confirmed;
    QString confirmedOn;
    QString confirmedBy;
    QString formula;
    QString closing;
    // The summary's second page.
    QList<IssueLine> issues;
    QString issuesSum;
    bool issueCostsHidden = false;
};

std::unique_ptr<report::Report> OrderSheet(const OrderData& d);
std::unique_ptr<report::Report> Summary(const OrderData& d);

} // namespace harmonogram_reports
