/*
 * Implements a docked detail pane: a grid on slot 1 of DSA listing the rows of one master record,
 * with add, edit, clone and delete buttons. The constructor builds the layout, the pane's own data
 * object and slot 1. BuildForm must run next to bind the table, declare the columns, restore the
 * saved order and apply rights. Command 10 stores detail_id and loads the list through GetData_1,
 * which the edit and delete paths also call to re-query. Closing through either closeEvent or done
 * writes the grid order back once.
 */
#include "framework/core/registerpane.h"

#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/ini/meminifile.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The Tag property carries the editor mode that XiButton_AddClick reads: 0 add, 1 edit, 2 clone.
// Delete also gets 0 but has its own handler.
TXiButton* paneButton(QWidget* parent, const char* name, const QString& caption, int tag)
{
    auto* b = NewSilverButton(parent, QString::fromLatin1(name), caption);
    b->setProperty("Tag", tag);
    return b;
}

} // namespace

TRegisterPane::TRegisterPane(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TRegisterPane"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    Panel_edit = new QWidget(this);
    Panel_edit->setObjectName(QStringLiteral("Panel_edit"));
    EditLayout = new QHBoxLayout(Panel_edit);
    EditLayout->setContentsMargins(2, 2, 2, 2);
    XiButton_Add = paneButton(Panel_edit, "XiButton_Add", QStringLiteral("Dodaj"), 0);
    XiButton_edit = paneButton(Panel_edit, "XiButton_edit", QStringLiteral("Edytuj"), 1);
    XiButton_Clone = paneButton(Panel_edit, "XiButton_Clone", QStringLiteral("Klonuj"), 2);
    XiButton_delete = paneButton(Panel_edit, "XiButton_delete", QStringLiteral("Usuń"), 0);
    for (TXiButton* b : {XiButton_Add, XiButton_edit, XiButton_Clone, XiButton_delete})
        EditLayout->addWidget(b);
    EditLayout->addStretch();
    main->addWidget(Panel_edit);
    XDBGrid1 = new TVXDBGrid(this);
    XDBGrid1->setObjectName(QStringLiteral("XDBGrid1"));
    main->addWidget(XDBGrid1, 1);

    for (TXiButton* b : {XiButton_Add, XiButton_edit, XiButton_Clone})
        connect(b, &QAbstractButton::clicked, this, [this, b] { XiButton_AddClick(b); });
    connect(XiButton_delete, &QAbstractButton::clicked, this, [this] { XiButton_deleteClick(); });
    connect(XDBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { XDBGrid1CellClick(i); });
    connect(XDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { XDBGrid1DblClick(); });
    SortLocallyOnTitleClick(1, XDBGrid1);

    ownDO_ = std::make_unique<TVarlenDataObject>();
    // The pane owns its data object through ownDO_, and WDO only points at it.
    WDO = ownDO_.get();
    DSA = new TDSARRAY(this);
    DSA->DB = LorkanPlus->CFG->DB.BaseDataBase;
    DSA->CreateDS(1, [this](tdb::DataSet* ds) { ds1_scroll(ds); }, XDBGrid1, QString());
    // Calc fields are hooked only when slot 1 was created in use. GetData_1 likewise does nothing
    // for an unused slot.
    if (DSA->A[1].use)
        DSA->A[1].DS->setCalcHandler([this](tdb::DataSet& d, int row) { ds1_calcfields(d, row); });
}

TRegisterPane::~TRegisterPane()
{
    if (DSA)
        DSA->CloseAll();
}

void TRegisterPane::SortLocallyOnTitleClick(int nr, TVXDBGrid* grid)
{
    // Returning false refuses column moves in this grid.
    grid->setColumnMovingHandler([](int, int) { return false; });
    connect(grid, &TVXDBGrid::orderChanged, this, [this, nr, grid] {
        if (!DSA->A[nr].use || !DSA->A[nr].DS->isOpen())
            return;
        tdb::DataSet& ds = *DSA->A[nr].DS;
        // The current id is taken before the local sort so that row is located again afterwards.
        // ESE closes the D_SEvent bracket even when the guard caught an error.
        const int id = DSA->ID(nr);
        DSA->D_SEvent(nr);
        RegisterHandlerGuard([&] {
            DSA->LocalSort(nr, grid);
            Vsys->myFib.LocateTable(ds, id);
        });
        DSA->ESE(nr);
    });
}

void TRegisterPane::DeclareColumns(TVarlenDataObject&) {}
int TRegisterPane::RunEditor(int mode, int id)
{
    bool notRead = false;
    const int written = WDO->GoEditor(uint8_t(mode), id, detail_id, &notRead);
    return notRead ? kRegisterRowNotRead : written;
}
void TRegisterPane::ds1_calcfields(tdb::DataSet&, int) {}
void TRegisterPane::AddFilters(TRegisterQuery&) {}
void TRegisterPane::ds1_scroll(tdb::DataSet*) {}

TWindowsArrayRecord* TRegisterPane::slotRecord() const
{
    // Tag indexes the pane's record in LorkanPlus->WF->L. An invalid slot gives null, and
    // BuildForm then uses ini key "0".
    return TLN_WF::validSlot(Tag) ? &LorkanPlus->WF->L[Tag] : nullptr;
}

void TRegisterPane::BuildForm()
{
    const TWindowsArrayRecord* s = slotRecord();
    inikey = QString::number(s ? s->window_ini_id : 0);
    XDBGrid1->SetStyl(1, true);
    DSA->A[1].table = Table;
    WDO->ResetF();
    WDO->Tabela = Table;
    WDO->Editor.Header1 = EditorHeader1;
    WDO->Editor.Header2 = EditorHeader2;
    WDO->Editor.DIDField = DIDField;
    DeclareColumns(*WDO);
    WDO->GridCreateColumns(*XDBGrid1);
    WDO->GridSetColumns(*XDBGrid1);
    const TMemIniFile* ini = LorkanPlus->CFG->A.AppLIniFile.get();
    const QString order = ini ? ini->readString(inikey, QStringLiteral("order"), DefaultOrder) : DefaultOrder;
    // A saved order that names no column of the grid gives the default.
    XDBGrid1->setOrderFields(XDBGrid1->ParseOrderFields(order).isEmpty() ? DefaultOrder : order);
    // Editing is refused when ReadOnly is set, or when EditRight is nonzero and the user lacks
    // that right. A refusal blocks add, edit and delete together and hides the whole button row.
    const bool refused = ReadOnly || (EditRight != 0 && !LorkanPlus->USR->TUNR(EditRight));
    noedit = noadd = nodelete = refused;
    Panel_edit->setVisible(!refused);
    first = true;
}

int TRegisterPane::CommandGetSet(int n1, int n2)
{
    if (n1 == 10) {
        detail_id = n2;
        GetData_1(false);
    }
    return 0;
}

void TRegisterPane::GetData_1(bool no_scroll)
{
    // No load happens while DSA->flag is set.
    if (DSA->flag || !DSA->A[1].use)
        return;
    tdb::DataSet& ds = *DSA->A[1].DS;
    // Pending events run before the query, but user input is excluded, so no click is handled in
    // the middle of a load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TRegisterQuery q;
    q.lines = SelectLines;
    q.bind(MasterParam, detail_id);
    AddFilters(q);
    DSA->D_SEvent(1);
    // If any step throws, the guard returns false and the load ends with ESE rather than E_SEvent,
    // even when scrolling was asked for.
    const bool ok = RegisterHandlerGuard([&] {
        q.applyTo(ds);
        ds.clearCalcFields();
        WDO->CreateCalcFields(ds);
        ds.open();
        DSA->LocalSort(1, XDBGrid1);
        WDO->AfterOpenSetFormat(ds);
    });
    if (no_scroll || !ok)
        DSA->ESE(1);
    else
        DSA->E_SEvent(1, true);
}

void TRegisterPane::XDBGrid1CellClick(const QModelIndex& index)
{
    // A double-click opens the editor only after some cell has been clicked, since click_field
    // starts empty.
    if (index.isValid() && XDBGrid1->dataModel())
        click_field = XDBGrid1->dataModel()->column(index.column()).field;
}

void TRegisterPane::XDBGrid1DblClick()
{
    if (!click_field.isEmpty() && !noedit)
        XiButton_AddClick(XiButton_edit);
}

void TRegisterPane::XiButton_AddClick(QObject* sender)
{
    const int mode = sender ? sender->property("Tag").toInt() : 0;
    // For example, edit (mode 1) stops when noedit is set, add or clone stops when noadd is set,
    // and every mode stops while detail_id is 0, before command 10 gives a master.
    if ((mode == 1 && noedit) || (mode != 1 && noadd) || detail_id == 0)
        return;
    // Edit and clone need a current row. Add does not, yet still passes DSA->ID(1).
    if (mode != 0 && DSA->NoRecord(1))
        return;
    int written = 0;
    // Nothing reloads when the editor threw or returned 0.
    if (!RegisterHandlerGuard([&] { written = RunEditor(mode, DSA->ID(1)); }) || written == 0)
        return;
    const bool freeze = FreezeRowOnEdit && mode == 1;
    // The grid position is frozen only for edits with FreezeRowOnEdit, across both the reload and
    // the relocation.
    if (freeze)
        XDBGrid1->DisablePosition();
    GetData_1(true);
    // A row that could not be read only leaves the list.
    if (written != kRegisterRowNotRead)
        RegisterHandlerGuard([&] { Vsys->myFib.LocateTable(*DSA->A[1].DS, written); });
    if (freeze)
        XDBGrid1->EnablePosition();
}

void TRegisterPane::XiButton_deleteClick()
{
    if (nodelete || DSA->NoRecord(1))
        return;
    if (!DSA->RecordDelete(1, DeleteField))
        return;
    // The reload after a delete runs without scrolling, inside RegisterRelocateAfterDelete.
    RegisterRelocateAfterDelete(*DSA, [this] { GetData_1(true); });
}

void TRegisterPane::closeEvent(QCloseEvent* e)
{
    closeOnce();
    TFormBase::closeEvent(e);
}

void TRegisterPane::done(int r)
{
    closeOnce();
    TFormBase::done(r);
}

void TRegisterPane::closeOnce()
{
    // closeEvent and done can both fire for one close, so the flag keeps FormClose and its ini
    // write to a single run.
    if (!closedOnce_) {
        closedOnce_ = true;
        FormClose();
    }
}

void TRegisterPane::FormClose()
{
    if (TMemIniFile* ini = LorkanPlus->CFG->A.AppLIniFile.get())
        ini->writeString(inikey, QStringLiteral("order"), XDBGrid1->orderFields());
}
