#pragma once
// The printouts of the statistics lists, built on the report engine over the
// rows of a list's data set:
//   EventList(kind)    per mould ("Forma", "Symbol") or per worker
//                      ("Pracownik"), then the column groups "Awarie",
//                      "Eksploatacja", "Przeglądy" under the legend's
//                      abbreviations, a "Podsumowanie" row of the column sums
//                      and the legend;
//   PartsIssues(note)  "Symbol", "Część", "Ilość pobrań", "Ilość pobranych",
//                      "Wartość pozycji", a "Suma" row and, with note, the
//                      line naming which issues it holds.
// Header, second header and footer are the variables v_header, v_header2,
// v_stopka. Cells show the fields' display texts (the data set's formats);
// names from the database print as they are.
#include "platform/report/report.h"

#include <QStringList>

#include <memory>

namespace statlists {

enum class ListKind { Mould, Worker };

struct ListColumn {
    const char* field;
    const char* caption;   // the legend's abbreviation
    int group;             // 0 "Awarie", 1 "Eksploatacja", 2 "Przeglądy"
    bool count;            // a count; else a cost or hours
    const char* format;    // of the sum
};

// The numeric columns of a list in the export's order.
QList<ListColumn> Columns(ListKind kind);
// The legend's lines (mini-HTML).
QStringList Legend(ListKind kind);

std::unique_ptr<report::Report> EventList(ListKind kind);
std::unique_ptr<report::Report> PartsIssues(bool note);

} // namespace statlists
