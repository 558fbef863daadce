#pragma once
// Reading and clicking the grid of a register (slot 1 of its data-set array)
// in tests, as a user reads and clicks it.
#include "framework/core/dsarray.h"
#include "framework/core/registerform.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/dataset.h"

#include <QList>
#include <QTest>

#include <algorithm>

namespace testsupport {

// The ids of slot 1 in grid order, every row fetched.
inline QList<int> slot1Ids(TRegisterForm& f)
{
    QList<int> out;
    tdb::DataSet& ds = *f.DSA->A[1].DS;
    ds.fetchAll();
    for (int r = 0; r < ds.rowCount(); ++r)
        out << ds.field(r, QStringLiteral("ID")).asInt();
    return out;
}

// The ids of slot in id order, every row fetched.
inline QList<int> sortedSlotIds(TRegisterForm& f, int slot = 1)
{
    QList<int> out;
    tdb::DataSet& ds = *f.DSA->A[slot].DS;
    ds.fetchAll();
    for (int r = 0; r < ds.rowCount(); ++r)
        out << ds.field(r, QStringLiteral("ID")).asInt();
    std::sort(out.begin(), out.end());
    return out;
}

// Field of the slot 1 row with id, every row fetched; "(no row)" when none has it.
inline QString slot1Cell(TRegisterForm& f, int id, const QString& field)
{
    tdb::DataSet& ds = *f.DSA->A[1].DS;
    ds.fetchAll();
    for (int r = 0; r < ds.rowCount(); ++r)
        if (ds.field(r, QStringLiteral("ID")).asInt() == id)
            return ds.field(r, field).asString();
    return QStringLiteral("(no row)");
}

// A real click then a double click on the cell of column field of row.
inline void doubleClickCell(TVXDBGrid* g, int row, const QString& field)
{
    const QModelIndex idx = g->model()->index(row, g->columnIndex(field));
    const QPoint at = g->visualRect(idx).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

// The same on the current row of a register.
inline void doubleClickCell(TRegisterForm& f, const QString& field)
{
    doubleClickCell(f.XDBGrid1, f.DSA->A[1].DS->currentRow(), field);
}

// The slot 1 row with id made current, every row fetched, and the register's
// immediate tabs filled for it; false when no row has it.
inline bool goToSlot1Row(TRegisterForm& f, int id)
{
    f.DSA->A[1].DS->fetchAll();
    const bool found = f.DSA->A[1].DS->locate(QStringLiteral("id"), id);
    f.FillImmediateTabs();
    return found;
}

} // namespace testsupport
