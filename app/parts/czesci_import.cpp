/*
 * Turns clipboard text into grid rows, and one grid row into the fields of a new czesci part with
 * a per-row error text. Titles and Widths give the column captions and pixel widths in the same
 * order that ConvertRow reads the cells. The splitting itself is left to the clipboard import
 * window.
 */
#include "app/parts/czesci_import.h"

#include "app/shell/clipboardimport.h"
#include "framework/util/numbertext.h"

namespace czesci_import {

QStringList Titles()
{
    return {QStringLiteral("Nazwa"),   QStringLiteral("Symbol"),  QStringLiteral("Kat. ID"),
            QStringLiteral("j.m."),    QStringLiteral("Ilość"),   QStringLiteral("Cena1"),
            QStringLiteral("Cena2"),   QStringLiteral("Minimum"), QStringLiteral("Optimum"),
            QStringLiteral("Kod zamówieniowy"), QStringLiteral("Kod kreskowy pomocniczy")};
}

// One width per title, in the same order, so both lists keep kColumns entries.
QList<int> Widths() { return {200, 100, 55, 50, 60, 60, 60, 60, 60, 200, 1500}; }

QList<QStringList> ParseClipboard(const QString& text) { return TClipboardImportForm::ParseClipboard(text); }

namespace {

// A number cell: "" and "-" are 0; false for other text that is no number
// (also "nan" and "inf").
bool number(const QString& cell, double& v)
{
    const QString s = cell.trimmed();
    // The cell is trimmed first, so " - " and "  " also read as 0.
    if (s.isEmpty() || s == QStringLiteral("-")) {
        v = 0;
        return true;
    }
    const std::optional<double> read = numbertext::decimal(s);
    // Unreadable text still sets v to 0, so the row's field holds 0 next to its error.
    v = read.value_or(0);
    return read.has_value();
}

// A whole-number cell; 0 when it is none.
int whole(const QString& cell)
{
    bool ok = false;
    const int v = cell.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TCzesciImportRow ConvertRow(const QStringList& cells, int defaultCategory, const QSet<int>& categories)
{
    // cells.value(k) gives an empty string past the end of a short row, so missing trailing cells
    // read as empty text, 0 or the default category.
    const auto cell = [&cells](int k) { return cells.value(k); };
    TCzesciImportRow r;
    r.nazwa = cell(0).trimmed();
    r.symbol = cell(1).trimmed();
    const int kat = whole(cell(2));
    // Example: cell "7" gives 7 when 7 is a known category; "0", "-3", "abc" or an unknown 99 all
    // give defaultCategory.
    r.id_k = kat > 0 && categories.contains(kat) ? kat : defaultCategory;
    r.jm = cell(3).trimmed();
    const struct {
        int column;
        double* value;
        const char* title;
    } numbers[] = {{4, &r.ile, "Ilość"}, {5, &r.cena, "Cena1"}, {6, &r.cena2, "Cena2"}};
    // Every number is still read, but only the first failing column's message is kept. Ilość "abc"
    // with Cena1 "x" reports only Ilość.
    for (const auto& n : numbers)
        if (!number(cell(n.column), *n.value) && r.error.isEmpty())
            r.error = QStringLiteral("Kolumna %1: \"%2\" nie jest liczbą").arg(QString::fromUtf8(n.title), cell(n.column));
    r.imin = whole(cell(7));
    r.iopt = whole(cell(8));
    r.kodz = cell(9).trimmed();
    r.barkod2 = cell(10).trimmed();
    return r;
}

} // namespace czesci_import
