#pragma once
// Reading a prepared report in tests as a reader reads the printed pages.
#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace testsupport {

// The rows of the report's table, each its cells' texts.
inline QList<QStringList> reportRows(const report::PreparedReport& p)
{
    QList<QStringList> out;
    for (const report::TableRow& r : p.rows) {
        QStringList cells;
        for (const report::TableCell& c : r)
            cells << c.text;
        out << cells;
    }
    return out;
}

// Every item's text, page by page in drawing order (a rich-text item's text
// is its document's plain text).
inline QStringList reportTexts(const report::PreparedReport& p)
{
    QStringList out;
    for (const report::PreparedPage& page : p.pages)
        for (const report::DrawnItem& it : page.items)
            out << it.text;
    return out;
}

// The texts printed on the line that starts with `first`, left to right;
// empty when no text item is `first`.
inline QStringList reportLine(const report::PreparedReport& p, const QString& first)
{
    for (const report::PreparedPage& page : p.pages) {
        for (const report::DrawnItem& it : page.items) {
            if (it.kind != report::DrawnItem::Kind::Text || it.text != first)
                continue;
            QList<const report::DrawnItem*> same;
            for (const report::DrawnItem& o : page.items)
                if (o.kind == report::DrawnItem::Kind::Text && qAbs(o.rect.top() - it.rect.top()) < 0.5)
                    same << &o;
            std::sort(same.begin(), same.end(),
                      [](const report::DrawnItem* a, const report::DrawnItem* b) { return a->rect.left() < b->rect.left(); });
            QStringList texts;
            for (const report::DrawnItem* o : same)
                texts << o->text;
            return texts;
        }
    }
    return {};
}

} // namespace testsupport
