/*
 * A register pane listing the equipment rows of one mould, filtered by id_f, with a photo beside
 * the grid. The constructor sets the table, filter, order and edit right, then builds the photo
 * slot and a debounce. Timer1 ticks every 100 ms into ibtimer1, ds1_scroll resets it on each row
 * change, and after 5 quiet ticks, about 500 ms, the photo is filled. BuildForm starts the ticking
 * and sets the photo buttons by noedit. The rows are also offered to reports as the WYP source.
 */
#include "app/parts/wyposazenie_d.h"

#include "app/parts/wyposazenie_edit.h"
#include "framework/core/photoslot.h"
#include "framework/core/registerhelpers.h"
#include "framework/core/rights.h"
#include "framework/dataui/formbase.h"
#include "framework/dataui/ibtimer.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/report/datasetsource.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>

#include <memory>

TWYPOSAZENIE_D::TWYPOSAZENIE_D(QWidget* parent) : TRegisterPane(parent)
{
    setObjectName(QStringLiteral("TWYPOSAZENIE_D"));
    DO_WP = WDO;
    // The :id_f parameter is named in MasterParam and DIDField, which ties the list to the current
    // mould.
    SelectLines = {QStringLiteral("select W.* from wyposazenie W"), QStringLiteral("where W.id_f =:id_f")};
    MasterParam = QStringLiteral("id_f");
    Table = QStringLiteral("wyposazenie");
    DIDField = QStringLiteral("id_f");
    EditRight = rights::EditMoulds;
    DefaultOrder = QStringLiteral("nazwa DESC");
    DeleteField = QStringLiteral("nazwa");
    FreezeRowOnEdit = true;

    // The photo of the current item beside the grid, shown after the debounce.
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("Panel_foto"));
    auto* sl = new QVBoxLayout(side);
    TPhotoSlot::Binding b;
    b.dsa = DSA;
    b.table = Table;
    b.column = QStringLiteral("foto1");
    b.hint = TPhotoSlot::NameHint(DSA, 1, QStringLiteral("symbol"));
    // The photo can be changed only while the pane is editable.
    b.mayEdit = [this] { return !noedit; };
    // After a photo change the list is read again with grid positioning held off, and then the row
    // with the given id is located again, so the grid stays on the edited item.
    b.reread = [this](int id) {
        XDBGrid1->DisablePosition();
        DSA->DSE(1);
        GetData_1(true);
        DSA->DSE(1);
        RegisterHandlerGuard([&] { Vsys->myFib.LocateTable(*DSA->A[1].DS, id); });
        DSA->E_SEvent(1, true);
        XDBGrid1->EnablePosition();
    };
    Photo = new TPhotoSlot(side, 1, std::move(b));
    Photo->image->setObjectName(QStringLiteral("Image1"));
    sl->addWidget(Photo);
    sl->addStretch();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    ibtimer1 = new Tibtimer(this);
    ibtimer1->setObjectName(QStringLiteral("ibtimer1"));
    ibtimer1->setDelay(5);
    ibtimer1->OnAfterScroll = [this](QObject*) { Photo->Fill(); };
    connect(Timer1, &QTimer::timeout, ibtimer1, &Tibtimer::testing);
    // If the pane's layout is not a box layout, the photo panel is not added to any layout.
    if (auto* l = qobject_cast<QBoxLayout*>(layout())) {
        // The grid and the photo side by side.
        const int at = l->indexOf(XDBGrid1);
        if (at >= 0) {
            l->removeWidget(XDBGrid1);
            auto* row = new QHBoxLayout;
            row->addWidget(XDBGrid1, 1);
            row->addWidget(side);
            l->insertLayout(at, row, 1);
        } else {
            l->addWidget(side);
        }
    }
}

TWYPOSAZENIE_D::~TWYPOSAZENIE_D() = default;

void TWYPOSAZENIE_D::BuildForm()
{
    TRegisterPane::BuildForm();
    // The photo buttons follow noedit as it stands after the base BuildForm.
    Photo->add->setEnabled(!noedit);
    Photo->remove->setEnabled(!noedit);
    Timer1->start();
}

void TWYPOSAZENIE_D::ds1_scroll(tdb::DataSet*) { ibtimer1->reset(); }

report::DataSource* TWYPOSAZENIE_D::ReportSource(const QString& name)
{
    // The name is matched case-insensitively; any other name, or a dataset 1 not in use, yields
    // null.
    if (name.compare(QLatin1String("WYP"), Qt::CaseInsensitive) != 0 || !DSA->A[1].use)
        return nullptr;
    // The source is made on the first request, then reused and owned by the pane.
    if (!wyp_)
        wyp_ = std::make_unique<report::DataSetSource>(*DSA->A[1].DS);
    return wyp_.get();
}

void TWYPOSAZENIE_D::DeclareColumns(TVarlenDataObject& d)
{
    int i = 0;
    // i starts at 0 for id and each later column takes the next index, so F[i] right after a call
    // is that column's settings.
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasBool(++i, QStringLiteral("wf"), QStringLiteral("EF"), true, 0);
    d.F[i].Grid1.width = 30;
    d.FasString(++i, QStringLiteral("nazwa"), QStringLiteral("Nazwa"), true, 180, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("Symbol"), QStringLiteral("Symbol"), true, 120, 0, 0);
    d.FasInteger(++i, QStringLiteral("szt"), QStringLiteral("Ile"), true, 40);
    d.FasString(++i, QStringLiteral("opis"), QStringLiteral("Opis / Uwagi"), true, 180, 0, 0);
    d.FasString(++i, QStringLiteral("producent"), QStringLiteral("Producent"), true, 150, 0, 0);
    d.FasString(++i, QStringLiteral("nrreferencyjny"), QStringLiteral("Nr. Referencyjny"), true, 120, 0, 0);
    d.FasString(++i, QStringLiteral("nrzamowieniowy"), QStringLiteral("Nr. Zamówieniowy"), true, 120, 0, 0);
    d.FasFloat(++i, QStringLiteral("cena"), QStringLiteral("Cena"), true, 70, QStringLiteral("0.00"));
    d.FasString(++i, QStringLiteral("www"), QStringLiteral("Adres WWW"), true, 180, 0, 0);
}

int TWYPOSAZENIE_D::RunEditor(int mode, int id)
{
    const std::unique_ptr<TWYPOSAZENIE_EDIT> editor(new TWYPOSAZENIE_EDIT(TFormBase::activeParent()));
    // detail_id is the current mould; the editor puts it into id_f of a new row.
    editor->idf = detail_id;
    return RunRowEditor(*editor, mode, id);
}

void TWYPOSAZENIE_D::XDBGrid1DblClick() {}
