/*
 * An in-memory table of rows whose columns are typed as text, integer or float. Values are
 * converted to their column's kind as they are set, and read back raw or as display text; field
 * names are matched case-blind.
 */
#include "app/statistics/statrows.h"

#include "platform/db/dataset.h"

StatRows::StatRows(QList<Column> columns) : columns_(std::move(columns)) {}

// The new row holds one invalid QVariant per column, so any field left unset reads as NULL. set
// always writes to this last row.
void StatRows::append() { rows_.append(QVariantList(columns_.size())); }

// An unknown field, or a table with no rows yet, leaves the table unchanged.
void StatRows::set(const QString& field, const QVariant& v)
{
    const int c = columnOf(field);
    if (c < 0 || rows_.isEmpty())
        return;
    QVariant& cell = rows_.last()[c];
    switch (columns_[c].kind) {
    case Kind::Text: cell = v.toString(); break;
    case Kind::Integer: cell = v.toLongLong(); break;
    case Kind::Float: cell = v.toDouble(); break;
    }
}

QVariant StatRows::value(int row, const QString& field)
{
    const int c = columnOf(field);
    if (c < 0 || row < 0 || row >= rows_.size())
        return {};
    return rows_[row][c];
}

QString StatRows::displayText(int row, const QString& field)
{
    const int c = columnOf(field);
    return c < 0 ? QString() : displayTextOf(columns_[c].kind, value(row, field));
}

// An invalid value shows as empty. Floats get two decimals with grouping; integers go through
// toLongLong.
QString StatRows::displayTextOf(Kind kind, const QVariant& v)
{
    if (!v.isValid())
        return {};
    switch (kind) {
    case Kind::Float: return tdb::formatFloat(v.toDouble(), QStringLiteral("#,##0.00"));
    case Kind::Integer: return QString::number(v.toLongLong());
    case Kind::Text: break;
    }
    return v.toString();
}

// A linear, case-insensitive search that returns the first matching column, or -1 if none matches.
int StatRows::columnOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
