#pragma once
// The rules of the parts import, apart from its window: the clipboard text
// as cells and one pasted row as the values of a new part of table czesci.
//
// Cells in column order: name, symbol, category id, unit, quantity, price 1,
// price 2, minimum, optimum, order code, auxiliary bar code. A category id
// that is no whole number above 0 of the known categories gives the default
// category; quantity and prices take "." or "," as the decimal point, an
// empty cell or "-" is 0 and other text fails the row; minimum and optimum
// are 0 unless whole numbers.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct TCzesciImportRow {
    QString nazwa, symbol, jm, kodz, barkod2;
    int id_k = 0;
    double ile = 0, cena = 0, cena2 = 0;
    int imin = 0, iopt = 0;
    QString error;   // empty when the row can be inserted
    bool ok() const { return error.isEmpty(); }
};

namespace czesci_import {

constexpr int kColumns = 11;
constexpr int kMaxItems = 200;

// The titles of the grid's row 0, and their widths in pixels.
QStringList Titles();
QList<int> Widths();
// Tab-separated cells, one line per row (CRLF or LF); no row for a final
// line break.
QList<QStringList> ParseClipboard(const QString& text);
// The values of one pasted row.
TCzesciImportRow ConvertRow(const QStringList& cells, int defaultCategory, const QSet<int>& categories);

} // namespace czesci_import
