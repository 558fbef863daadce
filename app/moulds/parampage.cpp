/*
 * Builds a two-column THtmlGrid with one row per caption, sized and configured as the header
 * describes.
 */
#include "app/moulds/parampage.h"

#include "framework/dataui/htmlgrid.h"
#include "platform/richtext/richtext.h"

#include <QHeaderView>

THtmlGrid* NewParamPage(QWidget* parent, const QString& objectName, const QStringList& captions)
{
    auto* g = new THtmlGrid(parent);
    g->setObjectName(objectName);
    g->setColumnCount(2);
    g->setRowCount(int(captions.size()));
    g->setColumnWidth(0, 260);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    // Cells cannot be edited in place, which keeps the page read-only.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < int(captions.size()); ++r)
        g->setHtml(r, 0, richtext::escape(captions[r]));
    return g;
}
