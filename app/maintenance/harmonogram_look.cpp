/*
 * Provides the look shared by the schedule views: a packed colour converter, two picture lists and
 * a cell painter. discs turns a colour list into one 16×16 picture per entry. kindIcons and
 * counterIcons each build their list once, on first use, and keep it for the life of the program.
 * paintCell reads the row's own fields from the dataset and writes the background and text colours
 * into the style option the grid then draws with.
 */
#include "app/maintenance/harmonogram_look.h"

#include "platform/db/dataset.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionViewItem>

namespace harmonogram_look {

// The low byte is red, the next green and the third blue; for example 0x123456 gives red 0x56,
// green 0x34 and blue 0x12.
QColor bgr(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

namespace {

richtext::IconList discs(const QList<QColor>& colours)
{
    richtext::IconList l;
    for (const QColor& c : colours) {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        // An invalid colour leaves the picture fully transparent, so a kind with no colour keeps
        // its slot in the list but shows nothing.
        if (c.isValid()) {
            QPainter g(&p);
            g.setRenderHint(QPainter::Antialiasing);
            g.setBrush(c);
            g.setPen(Qt::NoPen);
            g.drawRoundedRect(3, 3, 10, 10, 2, 2);
        }
        l << p;
    }
    return l;
}

} // namespace

const richtext::IconList& kindIcons()
{
    static const richtext::IconList list = discs({Qt::darkBlue, Qt::darkMagenta, QColor(), QColor(), QColor(),
                                                  QColor(), Qt::darkYellow, Qt::darkCyan});
    return list;
}

const richtext::IconList& counterIcons()
{
    static const richtext::IconList list = discs({QColor(), Qt::black});
    return list;
}

bool paintCell(const QString& field, const tdb::DataSet& ds, int row, QStyleOptionViewItem& o)
{
    const auto value = [&](const char* name) { return ds.field(row, QLatin1String(name)); };
    const auto paint = [&o](const QColor& back, const QColor& text) {
        o.palette.setColor(QPalette::Base, back);
        o.palette.setColor(QPalette::Text, text);
    };
    if (field == QLatin1String("P_CM")) {
        paint(value("aCMax").asInt() != 0 ? Qt::red : Qt::white, Qt::black);
    } else if (field == QLatin1String("SSTATUS")) {
        static const int backs[] = {0xFFFFFF, 0x8CFAFF, 0x69FF69, 0xC1C1FF};
        const int st = value("p_status").asInt();
        // A status outside 0..3 falls back to white instead of reading past the four-entry table.
        paint(st >= 0 && st <= 3 ? bgr(backs[st]) : QColor(Qt::white), Qt::black);
    } else if (field == QLatin1String("SZA")) {
        if (value("sZa").asString().contains(QLatin1String("Min")))
            paint(Qt::red, Qt::white);
        else
            paint(Qt::white, Qt::black);
    } else {
        return false;
    }
    return true;
}

} // namespace harmonogram_look
