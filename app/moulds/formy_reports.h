#pragma once
// The mould register's printouts: the bookkeeping lists "E. Księgowa" and
// "Ewidencja" (A4 landscape, one line per row of the mould list), the
// technical data sheet of one mould (A4: its parameters in five
// sections, then its products and its equipment) and the set-up printout
// (A4: the mould, the machine and the set-up document). Every layout prints
// "[v_header]" and "[v_header2]" in its title and "[v_stopka]" and
// "[Page] z [TotalPages#]" in its footer.
#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tdb { class DataSet; }

namespace formy_reports {

// A bookkeeping list named name over rows (not owned): the nine columns of
// nazwa, kod1, nrf, nre, cStatus, k_doc, k_data, k_cena, k_uwagi.
std::unique_ptr<report::Report> CreateBooks(const QString& name, report::DataSource* rows);

// One printed line of the data sheet.
struct Line {
    enum class Kind { Section, Param, Header, Row };
    Kind kind = Kind::Param;
    QStringList cells;   // Param: caption, value; Header and Row: up to seven cells
    int columns = 0;     // Header and Row: 6 products, 7 equipment
};

// The lines of the mould in row `row` of ds (a row of table formy): the
// five sections, then "Wyroby ( wypraski )" over products and "Wyposażenie
// formy" over equipment, each with its captions and one line per row of its
// source (none for a null source).
QList<Line> SpecLines(const tdb::DataSet& ds, int row, report::DataSource* products, report::DataSource* equipment);

// The lines as report rows: fields "c0" .. "c6".
class LinesSource : public report::DataSource {
public:
    QList<Line> lines;
    int rowCount() override { return int(lines.size()); }
    QVariant value(int row, const QString& field) override;
    QString displayText(int row, const QString& field) override { return value(row, field).toString(); }
};

// The data sheet over source (not owned), its title naming the mould.
std::unique_ptr<report::Report> CreateSpec(const QString& nazwa, const QString& kod2, const QString& kod1,
                                           LinesSource* source);

// The set-up printout: "Forma" "[fx]", "Maszyna" "[mx]", then the document
// html (nothing for an empty one).
std::unique_ptr<report::Report> CreateSmed(const QString& html);

} // namespace formy_reports
