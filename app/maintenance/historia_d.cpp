/*
 * Defines the columns of a read-only event pane and fills its one calculated column per row. The
 * constructor gives the base pane a filter to rows of modes 0, 1 and 2 and an order of timea
 * descending. DeclareColumns registers each column under a running index, and ds1_calcfields fills
 * "smode" from each row's mode.
 */
#include "app/maintenance/historia_d.h"

#include "app/events/evcodes.h"
#include "platform/db/dataset.h"

THISTORIA_D::THISTORIA_D(QWidget* parent)
    : TEvPane(parent, QStringLiteral("( h.mode=0 or H.mode=1 or H.mode=2)"), QStringLiteral("timea DESC"))
{
    setObjectName(QStringLiteral("THISTORIA_D"));
}

void THISTORIA_D::DeclareColumns(TVarlenDataObject& d)
{
    // i is the running column index: "id" takes 0, and each later Fas call takes the next value
    // through ++i, so d.F[i] always addresses the column just declared.
    int i = 0;
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasBool(++i, QStringLiteral("OK"), QStringLiteral("OK"), true, 0);
    d.FasCalc(++i, QStringLiteral("smode"), QStringLiteral("Typ"), true, vfString, 90, 0);
    d.F[i].Grid1.fName = QStringLiteral("Typ");
    const std::pair<const char*, const char*> times[] = {
        {"timeA", "Zgłoszono"}, {"timeB", "Rozpoczęto"}, {"timeE", "Zakończono"}};
    for (const auto& [field, caption] : times) {
        d.FasDateTime(++i, QLatin1String(field), QString::fromUtf8(caption), true);
        d.F[i].Grid1.width = 75;
    }
    d.FasString(++i, QStringLiteral("name"), QStringLiteral("Zdarzenie"), true, 300, 0, 0);
    d.FasString(++i, QStringLiteral("po"), QStringLiteral("Odpowiedzialny"), true, 150, 0, 0);
    // Starting at 1 lets every column except "id" be chosen as a sort order.
    for (int k = 1; k <= i; ++k)
        d.F[k].Grid1.use_as_order = true;
}

void THISTORIA_D::ds1_calcfields(tdb::DataSet& ds, int row)
{
    // "smode" is declared as a calculated column, so its text comes only from here: the row's mode
    // passed through ev::modeName.
    ds.setCalcValue(row, QStringLiteral("smode"), ev::modeName(ds.field(row, QStringLiteral("mode")).asInt()));
}
