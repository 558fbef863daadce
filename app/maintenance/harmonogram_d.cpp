/*
 * Shows EV rows of a mode above 6, latest planned date first, in a read-only grid, and works out
 * for each row a status text, a kind picture, a day text and a counter mark. AddFilters stores the
 * detail's counter once per load, and ds1_calcfields compares each counter-rule row against that
 * stored value. The grid's draw handler colours unselected cells through harmonogram_look, and
 * GoRefresh reads the list again through GetData_1.
 */
#include "app/maintenance/harmonogram_d.h"

#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "app/maintenance/harmonogram_look.h"
#include "app/shell/utd_tools.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/dataset.h"

#include <QStyleOptionViewItem>

THARMONOGRAM_D::THARMONOGRAM_D(QWidget* parent)
    : TEvPane(parent, QStringLiteral("( h.mode>6)"), QStringLiteral("timeA DESC"))
{
    setObjectName(QStringLiteral("THARMONOGRAM_D"));
}

void THARMONOGRAM_D::DeclareColumns(TVarlenDataObject& d)
{
    // Each ++i moves to the next column, and the d.F[i] lines after a declaration change that same
    // column, so new columns must keep this pairing.
    int i = 0;
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasCalc(++i, QStringLiteral("aCmax"), QString(), false, vfInteger, 0, 0);
    d.FasCalc(++i, QStringLiteral("aCcount"), QString(), false, vfInteger, 0, 0);
    d.FasCalc(++i, QStringLiteral("sICO"), QString(), true, vfInteger, 30, 0);
    d.F[i].Grid1.column_as_ico = true;
    d.F[i].Grid1.Img = harmonogram_look::kindIcons();
    d.FasInteger(++i, QStringLiteral("p_cm"), QStringLiteral("L"), true, 22);
    d.F[i].Grid1.column_as_ico = true;
    d.F[i].Grid1.Img = harmonogram_look::counterIcons();
    d.FasDate(++i, QStringLiteral("timeA"), QStringLiteral("Data"), true);
    d.F[i].Grid1.width = 80;
    d.F[i].Grid1.use_as_order = true;
    d.FasCalcText(++i, QStringLiteral("sZA"), QStringLiteral("Dni"), true, 160, true);
    d.FasCalcText(++i, QStringLiteral("sstatus"), QStringLiteral("Status"), true, 90, true);
    d.FasString(++i, QStringLiteral("name"), QStringLiteral("Nazwa"), true, 250, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("po"), QStringLiteral("Odpowiedzialny"), true, 150, 0, 0);
    d.F[i].Grid1.use_as_order = true;
}

void THARMONOGRAM_D::BuildForm()
{
    TEvPane::BuildForm();
    // The checks let paintCell run only on unselected rows of an open dataset that really has the
    // row, so a repaint during a reload cannot read past its end; the header is always drawn.
    XDBGrid1->setDrawColumnCellHandler([this](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& index) {
        tdb::DataSet* ds = DSA->A[1].DS.get();
        if (ds && ds->isOpen() && index.row() < ds->rowCount() && !(o.state & QStyle::State_Selected)
            && XDBGrid1->dataModel())
            harmonogram_look::paintCell(XDBGrid1->dataModel()->column(index.column()).field.toUpper(), *ds,
                                        index.row(), o);
        XDBGrid1->XdbgridDrawCellHeader(p, o, index);
    });
}

void THARMONOGRAM_D::AddFilters(TRegisterQuery& q)
{
    TEvPane::AddFilters(q);
    // Every row is of this mould: one read of its counter serves them all.
    counter_ = TD_Tools->GetFormCounter(detail_id);
}

void THARMONOGRAM_D::ds1_calcfields(tdb::DataSet& ds, int row)
{
    const auto number = [&](const char* name) { return ds.field(row, QLatin1String(name)).asInt(); };
    const int mode = number("mode");
    const int status = number("p_status");
    const bool counterRule = number("p_cm") == 1;
    ds.setCalcValue(row, QStringLiteral("sstatus"), ev::statusName(status));
    // -1: no picture.
    ds.setCalcValue(row, QStringLiteral("sICO"), mode == ev::mode::Przeglad ? 0 : mode == ev::mode::CzynnoscFP ? 1 : -1);
    int over = 0;
    QVariant counted;
    // Only planned, counter-rule rows of subject 0 get the counter: with p_count 5000 and counter
    // 5200, aCmax is 1; with counter 4800 it is 0. Every other row gets a null aCcount and aCmax
    // 0.
    if (counterRule && number("p_podmiot") == 0 && status == ev::status::Zaplanowane) {
        counted = counter_;
        over = number("p_count") < counter_ ? 1 : 0;
    }
    ds.setCalcValue(row, QStringLiteral("aCcount"), counted);
    ds.setCalcValue(row, QStringLiteral("aCmax"), over);
    QString za;
    // The day text is built only for planned rows, but the counter tag is added whatever the
    // status: a finished counter-rule row with p_count 5000 shows only "   [ lc: 5000 ]".
    if (status == ev::status::Zaplanowane)
        za = ev::sZaText(ds.field(row, QStringLiteral("timea")).asDays(), clock());
    if (counterRule)
        za += QStringLiteral("   [ lc: ") + QString::number(number("p_count")) + QStringLiteral(" ]");
    ds.setCalcValue(row, QStringLiteral("sZA"), za);
}

void THARMONOGRAM_D::GoRefresh() { GetData_1(false); }
