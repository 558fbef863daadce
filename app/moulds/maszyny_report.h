#pragma once
// frxReport_pm: the printout of one machine's parameters (A4). The title
// holds the headings "[v_header]" and "[v_header2]", the name, the symbol and
// three pictures; then the sections "Parametry ogólne", "Jednostaka mocująco
// zamykająca" and "Jednostka wtryskowa (plastyfikująca)", one line per
// parameter with its value and unit; footer "[v_stopka]" and
// "[Page] z [TotalPages#]".
#include "platform/report/report.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace tdb { class DataSet; }

namespace maszyny_report {

// One printed line: a section caption (value empty) or a parameter.
struct Line {
    QString caption;
    QString value;
    bool section = false;
};

// The lines of the machine in row `row` of ds (a row of table maszyny). A
// NULL value prints as nothing, its unit still shown.
QList<Line> Lines(const tdb::DataSet& ds, int row);

// The lines as report rows: fields "caption" and "value".
class LinesSource : public report::DataSource {
public:
    QList<Line> lines;
    int rowCount() override { return int(lines.size()); }
    QVariant value(int row, const QString& field) override;
    QString displayText(int row, const QString& field) override { return value(row, field).toString(); }
};

// The layout over source (not owned); a null picture leaves its box empty.
std::unique_ptr<report::Report> Create(const QString& nazwa, const QString& symbol1,
                                       const std::array<QImage, 3>& pictures, LinesSource* source);

} // namespace maszyny_report
