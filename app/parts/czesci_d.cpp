/*
 * Shows two read-only lists for one mould, on two tabs. The constructor gives the template's parts
 * query, which takes the parts whose ids appear in czesci_lf for the mould bound as :idx. It moves
 * the template grid onto the first tab and creates slot 2 for the czesci_r issues on the second.
 * BuildForm declares the issue columns. CommandGetSet 10 stores the mould id and re-reads both
 * lists. FormClose saves the issue order that BuildForm restored.
 */
#include "app/parts/czesci_d.h"

#include "app/shell/partsissues.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/dataset.h"
#include "platform/ini/meminifile.h"

#include <QTabWidget>
#include <QVBoxLayout>

TCZESCI_D::TCZESCI_D(QWidget* parent) : TRegisterPane(parent), rcDO_(std::make_unique<TVarlenDataObject>())
{
    setObjectName(QStringLiteral("TCZESCI_D"));
    SelectLines = {QStringLiteral("select C.* ,S.fraza as Kategoria  from czesci C"),
                   QStringLiteral(" left join LN_dict S on s.id = C.id_k"), QStringLiteral("where C.id in  "),
                   QStringLiteral("(select L.idc  from czesci_lf L where L.idf = :idx)")};
    MasterParam = QStringLiteral("idx");
    Table = QStringLiteral("czesci");
    DefaultOrder = QStringLiteral("nazwa DESC");
    ReadOnly = true;
    DO_C = WDO;
    DO_RC = rcDO_.get();

    // The template's grid goes onto the first tab, the issues onto the second.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The grid leaves the template's layout first, so the tab widget alone places it.
    layout()->removeWidget(XDBGrid1);
    PageControl1->addTab(XDBGrid1, QStringLiteral("Części"));
    XDBGrid2 = new TVXDBGrid(PageControl1);
    XDBGrid2->setObjectName(QStringLiteral("XDBGrid2"));
    PageControl1->addTab(XDBGrid2, QStringLiteral("Rozchód części"));
    layout()->addWidget(PageControl1);
    DSA->CreateDS(2, nullptr, XDBGrid2, QStringLiteral("czesci_r"));
    // The calc handler is hooked only when slot 2 was really created; GetData_rc makes the same
    // check.
    if (DSA->A[2].use)
        DSA->A[2].DS->setCalcHandler([this](tdb::DataSet& d, int row) { ds1_calcfields_rc(d, row); });
    SortLocallyOnTitleClick(2, XDBGrid2);
}

TCZESCI_D::~TCZESCI_D() = default;

void TCZESCI_D::DeclareColumns(TVarlenDataObject& d)
{
    int i = 0;
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasString(++i, QStringLiteral("kategoria"), QStringLiteral("Kategoria"), true, 140, 0, 0);
    d.FasString(++i, QStringLiteral("nazwa"), QStringLiteral("Nazwa"), true, 220, 0, 0);
    d.FasString(++i, QStringLiteral("symbol"), QStringLiteral("Symbol"), true, 120, 0, 0);
    d.FasFloat(++i, QStringLiteral("ile"), QStringLiteral("Stan"), true, 70, QStringLiteral("0.##"));
    d.FasString(++i, QStringLiteral("jm"), QStringLiteral("j.m."), true, 50, 0, 0);
    d.FasString(++i, QStringLiteral("opis"), QStringLiteral("Opis"), true, 300, 0, 0);
    // Columns 1 and up can sort by a title click; column 0, the id, is left out.
    for (int k = 1; k <= i; ++k)
        d.F[k].Grid1.use_as_order = true;
}

void TCZESCI_D::BuildForm()
{
    TRegisterPane::BuildForm();
    XDBGrid2->SetStyl(1, true);
    TVarlenDataObject& d = *DO_RC;
    d.ResetF();
    d.Tabela = QStringLiteral("czesci_r");
    int i = 0;
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasString(++i, QStringLiteral("czesc"), QStringLiteral("Częsć"), true, 220, 0, 0);
    d.FasCalc(++i, QStringLiteral("sRCMODE"), QStringLiteral("Typ"), true, vfString, 90, 0);
    // The calc columns have no table field, so the grid's field name is set to the column title.
    d.F[i].Grid1.fName = QStringLiteral("Typ");
    d.FasCalc(++i, QStringLiteral("spz"), QStringLiteral("Rozchód na"), true, vfString, 220, 0);
    d.F[i].Grid1.fName = QStringLiteral("Rozchód na");
    d.FasDateTime(++i, QStringLiteral("data"), QStringLiteral("Data"), true);
    d.FasFloat(++i, QStringLiteral("ile"), QStringLiteral("Ilość"), true, 60, QStringLiteral("0.##"));
    d.FasFloat(++i, QStringLiteral("cena"), QStringLiteral("Koszt"), true, 80, QStringLiteral("0.00"));
    for (int k = 1; k <= i; ++k)
        d.F[k].Grid1.use_as_order = true;
    d.GridCreateColumns(*XDBGrid2);
    d.GridSetColumns(*XDBGrid2);
    const TMemIniFile* ini = LorkanPlus->CFG->A.AppLIniFile.get();
    const QString order2 = QStringLiteral("data DESC");
    // Without an INI file, or without the order2 key, the issues sort newest first.
    XDBGrid2->setOrderFields(ini ? ini->readString(inikey, QStringLiteral("order2"), order2) : order2);
}

int TCZESCI_D::CommandGetSet(int n1, int n2)
{
    // Only command 10 does anything, and the result is 0 for every command.
    if (n1 == 10) {
        detail_id = n2;
        GetData_1(false);
        GetData_rc();
    }
    return 0;
}

void TCZESCI_D::GetData_rc()
{
    if (DSA->flag || !DSA->A[2].use)
        return;
    tdb::DataSet& ds = *DSA->A[2].DS;
    TRegisterQuery q;
    // Each issue carries its part as "nazwa [ symbol ]" in column czesc.
    q.add(QStringLiteral("select R.*, c.nazwa ||' [ '||  C.symbol ||' ]'as czesc from czesci_r  R"));
    q.add(QStringLiteral(" left join czesci C on C.id = R.id_c"));
    q.add(QStringLiteral("where R.id_m = :idm "));
    q.bind(QStringLiteral("idm"), detail_id);
    DSA->D_SEvent(2);
    RegisterHandlerGuard([&] {
        q.applyTo(ds);
        // The calc fields are dropped and declared again on each read, so repeated reads do not
        // stack them.
        ds.clearCalcFields();
        DO_RC->CreateCalcFields(ds);
        ds.open();
        // The local title-click sort is applied again after each open.
        DSA->LocalSort(2, XDBGrid2);
        DO_RC->AfterOpenSetFormat(ds);
    });
    DSA->ESE(2);
}

void TCZESCI_D::ds1_calcfields_rc(tdb::DataSet& ds, int row) { partsissues::CalcFields(ds, row, *DSA->A[2].Q); }

void TCZESCI_D::FormClose()
{
    TRegisterPane::FormClose();
    // Writes back the key that BuildForm read, only when the INI file exists.
    if (TMemIniFile* ini = LorkanPlus->CFG->A.AppLIniFile.get())
        ini->writeString(inikey, QStringLiteral("order2"), XDBGrid2->orderFields());
}
