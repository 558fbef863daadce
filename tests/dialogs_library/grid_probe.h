#pragma once
// Reading a library form's grid by its column titles.
#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>

// The column whose title is title; -1 when none.
inline int columnTitled(QTableView* g, const QString& title)
{
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// The texts of a column, every row fetched.
inline QStringList column(QTableView* g, const QString& title)
{
    QAbstractItemModel* m = g->model();
    while (m->canFetchMore({}))
        m->fetchMore({});
    const int c = columnTitled(g, title);
    QStringList out;
    for (int r = 0; c >= 0 && r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}
