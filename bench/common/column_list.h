#pragma once
// The column list of the report benchmarks: six columns of bench_rows (see
// kColumnListSelect) with their captions and widths, a title, a date line and
// a footer, over a source of the fetched rows.
#include "framework/dataui/frtool.h"
#include "platform/db/dataset.h"

#include <memory>

namespace bench {

inline const char* const kColumnListSelect = "select id, i, s, c, d, ts from bench_rows order by id";
inline const int kColumnListWidths[6] = {60, 80, 250, 100, 100, 102};
inline const char* const kColumnListCaptions[6] = {"Id", "Ilość", "Nazwa", "Kod", "Wartość", "Czas"};

// The report over source, whose rows are those of ds (opened on kColumnListSelect).
inline std::unique_ptr<report::Report> columnList(const tdb::DataSet& ds, report::DataSource* source)
{
    auto r = CreateColumnListReport();
    r->source = source;
    TFRXCC x;
    x.frx = r.get();
    x.ccount = 6;
    for (int c = 0; c < 6; ++c)
        x.cc[c + 1] = {ds.fieldName(c), QString::fromUtf8(kColumnListCaptions[c]), kColumnListWidths[c], uint8_t(c == 1)};
    x.header = QStringLiteral("Lista testowa");
    x.header2 = QStringLiteral("2026-03-07 09:05");
    x.stopka = QStringLiteral("Stopka");
    x.TableWidth(692);
    x.GenerateVariable();
    return r;
}

} // namespace bench
