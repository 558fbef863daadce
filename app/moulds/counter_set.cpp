/*
 * Lists hand-counted moulds in slot 1 of DSA and lets a user set their cycle counter. The
 * constructor builds the filter bar and grid and hooks the calculated-field handler, BuildForm
 * defines the columns, and the first non-spontaneous show runs FormActivate, which reads the list
 * once through GetData_1. Every filter change runs GetData_1 again. XiButton1Click checks the
 * right, asks TCOUNTERS_SET_EDIT for a new reading and hands a higher one to writeCounter, which
 * changes formy and adds a FORMY_LICZNIKI row in one transaction guarded by the listed value; the
 * list is then read again and the row found by id.
 */
#include "app/moulds/counter_set.h"

#include "app/moulds/counter_set_edit.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerquery.h"
#include "framework/core/rights.h"
#include "framework/core/varlendataobject.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr qint32 kBlue = 0x00FF0000;   // $00BBGGRR

// Messages shown by XiButton1Click and writeCounter; kNotSaved is followed by the escaped database
// error.
const QString kLower = QStringLiteral("Wprowadzona wartość jest mniejsza od aktualnego stanu licznika");
const QString kChangedMeanwhile =
    QStringLiteral("Stan licznika został w międzyczasie zmieniony. Lista zostanie odświeżona.");
const QString kNotSaved = QStringLiteral("Nie udało się zapisać stanu licznika<br>");
const QString kNoRight = QStringLiteral("Nie masz uprawnień !!! ");

TXiButton* windowButton(QWidget* parent, const char* name, const QString& caption)
{
    return NewSilverButton(parent, QLatin1String(name), caption);
}

} // namespace

TCOUNTER_SET::TCOUNTER_SET(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TCOUNTER_SET"));
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("filtry"), this);
    bar->addWidget(Label1);
    // The boxes take at most their column's length (nazwa 200, kod1 and kod2 100).
    const struct {
        QLineEdit** box;
        const char* name;
        int length;
    } boxes[] = {{&Edit1, "Edit1", 200}, {&Edit2, "Edit2", 100}, {&Edit3, "Edit3", 100}};
    // Each box re-queries on every text change, so each keystroke runs GetData_1.
    for (const auto& b : boxes) {
        *b.box = new QLineEdit(this);
        (*b.box)->setObjectName(QLatin1String(b.name));
        (*b.box)->setMaxLength(b.length);
        (*b.box)->setFixedWidth(150);
        bar->addWidget(*b.box);
        connect(*b.box, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    }
    Edit1->setPlaceholderText(QStringLiteral("Nazwa formy"));
    Edit2->setPlaceholderText(QStringLiteral("Oznaczenie"));
    Edit3->setPlaceholderText(QStringLiteral("Symbol"));
    XiButton2 = windowButton(this, "XiButton2", QStringLiteral("X"));
    bar->addWidget(XiButton2);
    CheckBox1 = new QCheckBox(QStringLiteral("Tylko formy produkcyjne"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    bar->addWidget(CheckBox1);
    bar->addStretch();
    XiButton1 = windowButton(this, "XiButton1", QStringLiteral("Zmień"));
    XiButton3 = windowButton(this, "XiButton3", QStringLiteral("?"));
    bar->addWidget(XiButton1);
    bar->addWidget(XiButton3);
    main->addLayout(bar);
    VXDBGrid1 = new TVXDBGrid(this);
    VXDBGrid1->setObjectName(QStringLiteral("VXDBGrid1"));
    main->addWidget(VXDBGrid1, 1);

    connect(XiButton1, &QAbstractButton::clicked, this, &TCOUNTER_SET::XiButton1Click);
    connect(XiButton2, &QAbstractButton::clicked, this, &TCOUNTER_SET::XiButton2Click);
    connect(XiButton3, &QAbstractButton::clicked, this, &TCOUNTER_SET::XiButton3Click);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(VXDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { VXDBGrid1CellDblClick(); });
    connect(VXDBGrid1, &TVXDBGrid::orderChanged, this, [this] { VXDBGrid1OrderChanged(); });

    // DSA has this window as parent; slot 1 is bound to VXDBGrid1 and the table formy.
    DSA = new TDSARRAY(this);
    DSA->DB = LorkanPlus->CFG->DB.BaseDataBase;
    DSA->CreateDS(1, {}, VXDBGrid1, QStringLiteral("formy"));
    // The calculated column is filled only when slot 1 is in use.
    if (DSA->A[1].use)
        DSA->A[1].DS->setCalcHandler([this](tdb::DataSet& d, int row) { ds1_calcfields(d, row); });
    DO_FORMY = new TVarlenDataObject;
}

TCOUNTER_SET::~TCOUNTER_SET()
{
    // The data sets are closed before DO_FORMY, which describes their columns, is deleted.
    if (DSA)
        DSA->CloseAll();
    delete DO_FORMY;
}

void TCOUNTER_SET::BuildForm()
{
    TVarlenDataObject& d = *DO_FORMY;
    d.ResetF();
    d.Tabela = QStringLiteral("formy");
    // Column numbers follow the order of declaration through ++i; column 0, id, is hidden.
    int i = 0;
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasString(++i, QStringLiteral("nazwa"), QStringLiteral("Nazwa formy"), true, 190, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("kod1"), QStringLiteral("Oznaczenie"), true, 110, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("kod2"), QStringLiteral("Symbol"), true, 110, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasInteger(++i, QStringLiteral("counter"), QStringLiteral("Licznik"), true, 100);
    d.F[i].Grid1.font_color = kBlue;
    d.F[i].Grid1.font_boold = true;
    d.FasDateTime(++i, QStringLiteral("counttch"), QStringLiteral("Ost. Zmiana"), true);
    d.FasCalc(++i, QStringLiteral("cCMode"), QStringLiteral("Tryb"), true, vfString, 100, 0);
    d.F[i].Grid1.fName = QStringLiteral("Tryb");
    VXDBGrid1->SetStyl(1, false);
    d.GridCreateColumns(*VXDBGrid1);
    d.GridSetColumns(*VXDBGrid1);
    VXDBGrid1->setOrderFields(QStringLiteral("nazwa DESC"));
    // The registered window's default size.
    if (TLN_WF::validSlot(Tag)) {
        const TWindowsArrayRecord& s = LorkanPlus->WF->L[Tag];
        // The window is resized only when the slot gives both a positive width and a positive
        // height.
        if (s.default_width > 0 && s.default_height > 0)
            resize(s.default_width, s.default_height);
    }
}

int TCOUNTER_SET::CommandGetSet(int, int) { return -2; }

void TCOUNTER_SET::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // Only a show caused by the program, not one from the window system, and only before the first
    // reading, triggers the read.
    if (!Nofirst && !e->spontaneous())
        FormActivate();
}

void TCOUNTER_SET::FormActivate()
{
    if (Nofirst)
        return;
    // Nofirst is set before processEvents, so an activation delivered while events are processed
    // returns at the check above instead of reading a second time.
    Nofirst = true;
    // Pending events other than user input are handled first, so the window can paint before the
    // query runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    GetData_1();
}

void TCOUNTER_SET::ds1_calcfields(tdb::DataSet& ds, int row)
{
    // Column numbers are looked up once per query, not per row.
    if (cmode_ < 0 || ccmode_ < 0) {
        cmode_ = ds.fieldIndex(QStringLiteral("countmode"));
        ccmode_ = ds.fieldIndex(QStringLiteral("cCMode"));
        if (cmode_ < 0 || ccmode_ < 0)
            return;
    }
    const tdb::Field f = ds.field(row, cmode_);
    // A null mode gives -1 and so an empty text, as does any mode other than 0 or 1.
    const int mode = f.isNull() ? -1 : f.asInt();
    ds.setCalcValue(row, ccmode_,
                    mode == 0   ? QStringLiteral("W. Ręcznie")
                    : mode == 1 ? QStringLiteral("Zorvan OEE")
                                : QString());
}

void TCOUNTER_SET::GetData_1()
{
    // flag is raised by XiButton2Click while it clears the boxes; an unused slot reads nothing.
    if (DSA->flag || !DSA->A[1].use)
        return;
    tdb::DataSet& ds = *DSA->A[1].DS;
    TRegisterQuery q;
    q.add(QStringLiteral("select F.ID, F.nazwa, F.kod1, F.kod2, F.counter, F.Countmode, F.counttch   from formy F"));
    // Only hand-counted moulds are listed, the same condition writeCounter requires when it
    // writes.
    q.add(QStringLiteral("where F.countmode =0   "));
    const struct {
        QLineEdit* box;
        const char* condition;
        const char* param;
    } filters[] = {{Edit1, "and upper (F.nazwa) containing upper(:snazwa)", "snazwa"},
                   {Edit2, "and upper (F.kod1) containing upper(:skod1)", "skod1"},
                   {Edit3, "and upper (F.kod2) containing upper(:skod2)", "skod2"}};
    // An empty box adds no condition; a filled one matches anywhere, ignoring case, so "ab" in
    // Edit1 finds a mould named "XABY".
    for (const auto& f : filters)
        if (!f.box->text().isEmpty()) {
            q.add(QLatin1String(f.condition));
            q.bind(QLatin1String(f.param), f.box->text());
        }
    if (CheckBox1->isChecked())
        q.add(QStringLiteral("and F.fp=1"));
    DSA->D_SEvent(1);
    // ok is the guard's result, handed to E_SEvent to close the pair opened by D_SEvent.
    const bool ok = RegisterHandlerGuard([&] {
        q.applyTo(ds);
        // The calculated fields are rebuilt for every query before opening.
        ds.clearCalcFields();
        DO_FORMY->CreateCalcFields(ds);
        cmode_ = ccmode_ = -1;
        ds.open();
        DO_FORMY->AfterOpenSetFormat(ds);
        DSA->LocalSort(1, VXDBGrid1);
    });
    DSA->E_SEvent(1, ok);
    // With no open data set the count is 0, and each box is coloured by that count.
    const int count = ds.isOpen() ? ds.rowCount() : 0;
    for (QLineEdit* box : {Edit1, Edit2, Edit3})
        TmyFibDataBase::FiltrEditColor(count, box);
}

void TCOUNTER_SET::Edit1Change() { GetData_1(); }

void TCOUNTER_SET::CheckBox1Click() { GetData_1(); }

void TCOUNTER_SET::XiButton2Click()
{
    // With flag raised, clearing three filled boxes causes one query, the last call here, instead
    // of three.
    DSA->flag = true;
    for (QLineEdit* box : {Edit1, Edit2, Edit3})
        box->clear();
    DSA->flag = false;
    GetData_1();
}

void TCOUNTER_SET::XiButton3Click() { LorkanPlus->D->FastHelp(13, QStringLiteral("Szybka Pomoc")); }

void TCOUNTER_SET::VXDBGrid1OrderChanged()
{
    tdb::DataSet* ds = DSA->A[1].DS.get();
    // Nothing is sorted while no data set is open.
    if (!ds || !ds->isOpen())
        return;
    // The current row's id is taken before sorting so the same row can be found again afterwards.
    const int id = DSA->ID(1);
    DSA->D_SEvent(1);
    RegisterHandlerGuard([&] {
        DSA->LocalSort(1, VXDBGrid1);
        Vsys->myFib.LocateTable(*ds, id);
    });
    DSA->ESE(1);
}

void TCOUNTER_SET::VXDBGrid1CellDblClick() { XiButton1Click(); }

void TCOUNTER_SET::XiButton1Click()
{
    // The right is checked before anything else, even before checking for a selected row.
    if (!LorkanPlus->USR->TUNR(rights::ChangeCounters)) {
        LorkanPlus->D->OK_Stop(kNoRight);
        return;
    }
    if (DSA->NoRecord(1))
        return;
    const int id = DSA->ID(1);
    // The listed counter is the value writeCounter compares the stored one with; the spin box,
    // whose range starts at 0, shows a negative value as 0.
    const int oldCounter = DSA->FBNI(1, QStringLiteral("counter"));
    TCOUNTERS_SET_EDIT dialog(TFormBase::activeParent());
    dialog.SpinEdit1->setValue(qMax(0, oldCounter));
    dialog.Panel2->setText(QStringLiteral(" Nowy stan licznika cykli"));
    dialog.Label2->setText(QStringLiteral("Komentarz"));
    dialog.exec();
    // Only "OK" sets Tag 10; "Anuluj" or closing the frame leaves nothing to do.
    if (dialog.Tag != 10)
        return;
    const int counter = dialog.SpinEdit1->value();
    const QString comment = dialog.Edit1->text();
    // A reading of 0 or an unchanged one is dropped without a message; with a listed 500, a
    // reading of 450 shows kLower and 600 goes on to be written.
    if (counter == 0 || counter == oldCounter)
        return;
    if (counter < oldCounter) {
        LorkanPlus->D->OK_Stop(kLower);
        return;
    }
    writeCounter(id, oldCounter, counter, comment);
    // The list is read again whether or not the reading was written.
    GetData_1();
    // After reading again, the cursor returns to the same mould by id.
    RegisterHandlerGuard([&] { DSA->LocateId(1, id); });
}

bool TCOUNTER_SET::writeCounter(int id, int oldCounter, int counter, const QString& comment)
{
    tdb::Database& db = *LorkanPlus->CFG->DB.BaseDataBase;
    QString failure;
    bool changedMeanwhile = false;
    try {
        tdb::Transaction t(db);
        tdb::Query q(db, t);
        t.start();
        // Only while the stored counter is still the one listed (NULL listed as 0) and
        // still counted by hand.
        q.setSql(QStringLiteral("UPDATE formy set counter=:counter, counttch=:counttch  "
                                "WHERE id = :id and coalesce(counter, 0) = :ostan and countmode = 0"));
        q.setParam(QStringLiteral("counter"), counter);
        // The change time is the present moment.
        q.setDays(QStringLiteral("counttch"), Tmytime::Now());
        q.setParam(QStringLiteral("id"), id);
        q.setParam(QStringLiteral("ostan"), oldCounter);
        q.exec();
        // No updated row means the counter or its mode changed since listing: listed 500 but now
        // stored 520 matches nothing, so the transaction is rolled back and only the info message
        // is shown.
        if (q.rowsAffected() == 0) {
            changedMeanwhile = true;
            q.close();
            t.rollbackQuietly();
        } else {
            const TLN_USR_c& cu = LorkanPlus->USR->CU;
            q.setSql(QStringLiteral("Insert into FORMY_LICZNIKI (id_f,stan,ostan,opis,id_p,lm   ) "
                                    "Values ( :id_f,:stan,:ostan,:opis,:id_p,:lm )"));
            q.setParam(QStringLiteral("id_f"), id);
            q.setParam(QStringLiteral("stan"), counter);
            q.setParam(QStringLiteral("ostan"), oldCounter);
            q.setParam(QStringLiteral("opis"), comment);
            // The person is stored as 0 when em_pass is set, otherwise as the current user's id.
            q.setParam(QStringLiteral("id_p"), cu.em_pass ? 0 : cu.id);
            q.setParam(QStringLiteral("lm"), 0);
            q.exec();
            q.close();
            // Commit comes only after both the update and the history insert succeed.
            t.commit();
            return true;
        }
    } catch (const tdb::Error& e) {
        // Any database or standard exception ends here and is shown with kNotSaved.
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (changedMeanwhile)
        LorkanPlus->D->OK_Info(kChangedMeanwhile);
    else
        LorkanPlus->D->OK_Stop(kNotSaved + richtext::escape(failure));
    // Returns false both when the counter changed meanwhile and when saving failed.
    return false;
}
