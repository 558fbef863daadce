#pragma once
// The history register's printouts of its own layout. "Szczegółowy": every
// listed row with its times, state and description. "Pozycja", the event
// sheet: one failure, exploitation event or warning on its first page, the
// lines its reader fills in by hand and its EAN-13 bar code; failures and
// exploitation events have a second page "Rozchód części" with the parts
// issued against them, printed only when the report variable v_p2v is 'Y'.
// The headings and the footer are the report variables v_header, v_header2
// and v_stopka.
#include "platform/report/report.h"

#include <QList>
#include <QString>

#include <memory>

namespace historia_reports {

struct IssueLine {
    QString date;
    QString part;
    QString quantity;
    QString price;
    QString value;
};

struct EventData {
    int mode = 0;
    QString timea, timeb, timee;
    QString status;
    QString person;
    QString mould;
    QString writer;
    QString weight;
    QString category;
    QString cause;
    QString type;
    QString cost;
    QString hours;
    QString downtime;
    QString confirmed;
    QString confirmedOn;
    QString confirmedBy;
    QString formula;
    QString company;
    QString description;
    QString barcode;
    QList<IssueLine> issues;
    QString issuesSum;
};

// One listed row of the "Szczegółowy" list, its texts as printed.
struct DetailRow {
    QString kind, mould, timea, timeb, timee, name, status, weight, person, description;
};

// The rows of the "Szczegółowy" list as a report source; fields "kind",
// "mould", "timea", "timeb", "timee", "name", "status", "weight", "person",
// "description".
class DetailSource : public report::DataSource {
public:
    QList<DetailRow> rows;
    int rowCount() override { return int(rows.size()); }
    QVariant value(int row, const QString& field) override { return displayText(row, field); }
    QString displayText(int row, const QString& field) override;
};

// The "Szczegółowy" list: a block per listed row, its description wrapped
// under it; the report reads its rows from source, which must outlive it.
std::unique_ptr<report::Report> DetailedList(DetailSource& source);

// The sheet's caption and value lines of page 1, in print order.
QList<std::pair<QString, QString>> SheetLines(const EventData& d);
std::unique_ptr<report::Report> PositionSheet(const EventData& d);

} // namespace historia_reports
