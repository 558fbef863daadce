#pragma once
// Writers of typed tables: rows of cells (a value: QString, an integer, a
// double or invalid for NULL, and its text as shown) into the bytes of a
// file or the clipboard. The report's table exports and the grid export
// dialog share them. A writer of a file returns false with the reason in
// *error; the target keeps its old bytes then.
#include "platform/report/report.h"

#include <QByteArray>
#include <QString>

namespace report {

using Table = QList<TableRow>;

// ";" between cells, CRLF after each row, UTF-8 with a byte-order mark; a cell
// holding ";", a quote or a line end is quoted with its quotes doubled.
QByteArray csvBytes(const Table& t);
// The same bytes cell by cell, for rows that are not held as a table.
class CsvWriter {
public:
    void cell(const QString& text);
    void endRow();
    QByteArray bytes() const;

private:
    QString out_;
    bool rowStarted_ = false;
};
// Tab between cells, a line end after each row.
QString tabText(const Table& t);
// One HTML table, texts escaped, UTF-8 declared.
QString htmlText(const Table& t, const QString& title);
// The same of text lines: a row of plain cells for each line.
QString htmlLines(const QList<QStringList>& lines, const QString& title);
// root element, one rowTag element per row, one child per column named by
// names[i]; names are made valid element names (see xmlName), values escaped.
QByteArray xmlBytes(const Table& t, const QString& root, const QString& rowTag, const QStringList& names);
// A valid XML element name: characters that may not stand in one become "_",
// a name that may not start with its first character gets "_" before it.
QString xmlName(const QString& name);
// Rich text format, rows as lines with tabs between cells.
QByteArray rtfBytes(const QList<QStringList>& lines);

// Office Open XML workbook, one sheet: numbers as numbers (doubles "0.00"),
// texts as strings, NULL as empty cells.
bool writeXlsx(const QString& path, const Table& t, QString* error);
// OpenDocument spreadsheet, typed the same way.
bool writeOds(const QString& path, const Table& t, QString* error);
// The bytes through shell::writeWholeFile.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error);

} // namespace report
