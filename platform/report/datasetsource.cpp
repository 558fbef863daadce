/*
 * Serves a report's cells from a tdb data set by field name. Unknown fields and rows out of range
 * give an empty value.
 */
#include "platform/report/datasetsource.h"

#include "platform/db/dataset.h"

namespace report {

int DataSetSource::rowCount()
{
    // Fetching first makes the count, and the later row checks, cover the whole result rather than
    // the rows buffered so far.
    ds_.fetchAll();
    return ds_.rowCount();
}

QVariant DataSetSource::value(int row, const QString& field)
{
    const int col = ds_.fieldIndex(field);
    if (col < 0 || row < 0 || row >= ds_.rowCount())
        return {};
    return ds_.value(row, col);
}

QString DataSetSource::displayText(int row, const QString& field)
{
    const int col = ds_.fieldIndex(field);
    if (col < 0 || row < 0 || row >= ds_.rowCount())
        return {};
    return ds_.displayText(row, col);
}

} // namespace report
