/*
 * Sets up the machine register form. The constructor sets the table, a select that joins each
 * machine's installed mould, a location filter, the index link and the lower tabs: index phrases,
 * three parameter grids plus a description, photos, and linked moulds. DeclareColumns,
 * ds1_calcfields, AddFilters and the tab fillers supply the columns, computed fields, filter
 * clauses and tab contents for the current row of dataset slot 1. The parameter grids are driven
 * by static tables that construction and filling share, so grid row r always shows line r of its
 * table. Parameter edits, mould links, clones and the printout each act on the current machine,
 * then reload what they changed.
 */
#include "app/moulds/maszyny.h"

#include "app/moulds/maszyny_lf.h"
#include "app/moulds/maszyny_report.h"
#include "app/moulds/parametry_edit.h"
#include "app/moulds/parampage.h"
#include "app/shell/utd_set.h"
#include "app/shell/utd_fo.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_fotoid.h"
#include "framework/core/registerhelpers.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/ibtimer.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <memory>

namespace {

// Ends in <br> because the escaped reason is appended to it and shown as rich text.
const QString kCopyFailed = QStringLiteral("Nie udało się skopiować parametrów maszyny<br>");

// One value of a parameter-tab row: a text before it, its column and how it is shown.
enum class Show { Text, Float, Whole };
// A slot left out of an initializer has a null column and is skipped when filling.
struct ParamPart {
    const char* prefix;
    const char* column;
    Show show;
};
struct ParamLine {
    const char* caption;
    ParamPart parts[3];
};

// The table order is the grid row order. Captions fill the grid's first column at construction,
// and fillParameterGrid writes values into column 1 of the same rows.
const ParamLine kGeneral[] = {
    {"Wymiary (m)", {{"X: ", "wymiarx", Show::Float}, {"   Y: ", "wymiary", Show::Float}, {"   Z: ", "wymiarz", Show::Float}}},
    {"Masa całkowita (T)", {{"", "waga", Show::Float}}},
    {"Ciśnienie układu hydrauliki (MPa)", {{"", "cuh", Show::Float}}},
    {"Hydraulika - objętość oleju (l)", {{"", "oil", Show::Whole}}},
    {"Moc zainstalowana (kW)", {{"", "power", Show::Whole}}},
    {"Moc pompy (kW)", {{"", "powerp", Show::Whole}}},
    {"Moc grzania (kW)", {{"", "powerg", Show::Whole}}},
    {"System sterowania", {{"", "control", Show::Text}}},
};
const ParamLine kClamping[] = {
    {"Sposób mocowania", {{"", "rjz", Show::Text}}},
    {"Rodzaj napedu", {{"", "rn", Show::Text}}},
    {"Siła zamknięcia (kN)", {{"", "sclose", Show::Float}}},
    {"Siła otwarcia (kN)", {{"", "sopen", Show::Float}}},
    {"Maksymalna waga formy (kg)", {{"", "maxwaga", Show::Float}}},
    {"Rozstaw między kolumnami  (mm)", {{"X: ", "pwx", Show::Text}, {"    Y: ", "pwy", Show::Text}}},
    {"Wymiar  płyty (mm)", {{"X: ", "plytax", Show::Text}, {"    Y: ", "plytay", Show::Text}}},
    {"Wysokość formy (mm)", {{"Min: ", "zmin", Show::Text}, {"    Max: ", "zmax", Show::Text}}},
    {"Liczba trzzpieni wypychacza", {{"", "wptrzpieni", Show::Whole}}},
    {"Maksymalny skok wypychacza", {{"", "wpskok", Show::Whole}}},
    {"Siła wypychacza (kN)", {{"", "wpsila", Show::Float}}},
    {"Uwagi", {{"", "uwagi_jm", Show::Text}}},
};
const ParamLine kInjection[] = {
    {"Sposób jednostki", {{"", "rjw", Show::Text}}},
    {"Oznaczenie jednostki", {{"", "ojw", Show::Text}}},
    {"Ślimak - długość (mm)", {{"", "sll", Show::Whole}}},
    {"Ślimak - skok (mm)", {{"", "slskok", Show::Float}}},
    {"Ślimak - Średnica (mm)", {{"", "slfi", Show::Float}}},
    {"Ślimak - max prędkość (rpm)", {{"", "slspeed", Show::Whole}}},
    {"Teoretyczne ciśnienie wtrysku (MPa)", {{"", "cw", Show::Float}}},
    {"Maksymalna objętość wtrysku (cm3)", {{"", "owtmax", Show::Float}}},
    {"Maksymalna waga wtrysku (g)", {{"", "masaw", Show::Float}}},
    {"Maksymalna wydajność wtrysku (cm3/s)", {{"", "wwmax", Show::Float}}},
};

// Entries 0..2 of kPages correspond to sg_p1..sg_p3 and to the first three tabs, in that order.
struct ParamPage {
    const ParamLine* lines;
    int count;
};
const ParamPage kPages[] = {
    {kGeneral, int(std::size(kGeneral))},
    {kClamping, int(std::size(kClamping))},
    {kInjection, int(std::size(kInjection))},
};

// Float shows NULL as 0 with pattern "0.0#", so 2.5 gives "2.5". Whole rounds to the nearest
// integer, so 7.6 gives "8", and NULL gives "0". A missing column or a negative row gives empty
// text.
QString shownValue(const tdb::DataSet& ds, int row, const ParamPart& p)
{
    const int col = ds.fieldIndex(QLatin1String(p.column));
    if (col < 0 || row < 0)
        return QString();
    const tdb::Field f = ds.field(row, col);
    switch (p.show) {
    case Show::Float: return tdb::formatFloat(f.isNull() ? 0.0 : f.asDouble(), QStringLiteral("0.0#"));
    case Show::Whole: return QString::number(f.isNull() ? 0 : qRound64(f.asDouble()));
    case Show::Text: break;
    }
    return f.asString();
}

// Runs one statement on the query in its own transaction; the reason of a failure, or "".
QString runOwn(tdb::Query& q, const QString& sql, const std::function<void(tdb::Query&)>& bind)
{
    try {
        if (q.transaction().isActive())
            q.transaction().rollbackQuietly();
        q.transaction().start();
        q.setSql(sql);
        bind(q);
        q.exec();
        q.close();
        q.transaction().commit();
        return QString();
    } catch (const tdb::Error& e) {
        // The query is closed before the rollback in the failure path too, so it is left reusable.
        q.close();
        q.transaction().rollbackQuietly();
        return e.message();
    }
}

} // namespace

TMASZYNY::TMASZYNY(QWidget* parent) : TRegisterForm(parent, Variant::Registry)
{
    setObjectName(QStringLiteral("TMASZYNY"));
    DO_M = WDO;
    Table = QStringLiteral("maszyny");
    // The left join keeps machines that have no mould. For those, jforma is the concatenation with
    // NULL, which yields NULL.
    SelectLines = {
        QStringLiteral("select M.*,  F.nazwa ||' [ '||  F.kod1 ||' ]'as jforma  from maszyny M"),
        QStringLiteral(" left join formy F  on F.id = M.formaz"),
    };
    // Machines with id 0 or below are never listed.
    BaseClause = QStringLiteral("where M.id >0");
    MarkCondition = QStringLiteral("and M.M=1");
    Index = LinkedIndex(2, QStringLiteral("M"), QStringLiteral("maszyny_l"), QStringLiteral("IDM"),
                        QStringLiteral("maszyn"));
    EditRight = rights::EditMachines;
    DeleteProcedure = QStringLiteral("DELETE_MASZYNA");
    LowerTabStyle = 3;
    ListName = QStringLiteral("Lista maszyn");
    PrintHeading = QStringLiteral("Maszyny");
    ibtimer1->setDelay(2);

    // Location filter, picked from dictionary 3.
    MultiFiltr1 = new TMultiFiltr(AdvTabSheet_nav);
    MultiFiltr1->setObjectName(QStringLiteral("MultiFiltr1"));
    MultiFiltr1->setFCaption(QStringLiteral("Lokalizacja"));
    MultiFiltr1->setFixedSize(260, 20);
    FiltersLayout->insertWidget(1, MultiFiltr1);
    FiltersLayout->addStretch();
    // B1 picks a location from the dictionary. B2 drops the stored phrase and reloads the list.
    MultiFiltr1->OnB1Click = [this](QObject*) { MultiFiltr1B1Click(); };
    MultiFiltr1->OnB2Click = [this](QObject*) {
        location_.clear();
        Button_GoRefreshClick();
    };


    // Lower tab 0: index phrases.
    AddIndexTab(QStringLiteral("Indeksy"));

    // Lower tab 1: the parameters, filled at every row change.
    AdvTabSheet_params = new QWidget(this);
    AdvTabSheet_params->setObjectName(QStringLiteral("AdvTabSheet_params"));
    auto* pl = new QHBoxLayout(AdvTabSheet_params);
    pl->setContentsMargins(2, 2, 2, 2);
    AdvPageControl_params = new QTabWidget(AdvTabSheet_params);
    AdvPageControl_params->setObjectName(QStringLiteral("AdvPageControl_params"));
    const QString pageCaptions[] = {QStringLiteral("Ogólne"), QStringLiteral("Jednostka mocująco - zamykająca"),
                                    QStringLiteral("Jednostka wtryskowa (plastyfikująca)")};
    THtmlGrid** grids[] = {&sg_p1, &sg_p2, &sg_p3};
    // One loop builds all three grids. The array of member addresses lets it store each grid into
    // sg_p1, sg_p2 and sg_p3 in turn.
    for (int p = 0; p < 3; ++p) {
        QStringList captions;
        for (int r = 0; r < kPages[p].count; ++r)
            captions << QString::fromUtf8(kPages[p].lines[r].caption);
        THtmlGrid* g = NewParamPage(AdvPageControl_params, QStringLiteral("sg_p%1").arg(p + 1), captions);
        *grids[p] = g;
        AdvPageControl_params->addTab(g, pageCaptions[p]);
    }
    // Read-only: it shows the current row's opis, set in FillImmediateTabs.
    Memo_opis = new QPlainTextEdit(AdvPageControl_params);
    Memo_opis->setObjectName(QStringLiteral("Memo_opis"));
    Memo_opis->setReadOnly(true);
    AdvPageControl_params->addTab(Memo_opis, QStringLiteral("Opis i uwagi"));
    AdvPageControl_params->setCurrentIndex(0);
    pl->addWidget(AdvPageControl_params, 1);
    auto* pb = new QVBoxLayout;
    XiButton_params = NewButton(AdvTabSheet_params, "XiButton_params", QStringLiteral("Edytuj parametry"));
    pb->addWidget(XiButton_params);
    XiButton_pm2 = NewButton(AdvTabSheet_params, "XiButton_pm2", QStringLiteral("Podgląd / wydruk"));
    pb->addWidget(XiButton_pm2);
    pb->addStretch();
    pl->addLayout(pb);
    EditButtons << XiButton_params;
    connect(XiButton_params, &QAbstractButton::clicked, this, &TMASZYNY::XiButton_paramsClick);
    connect(XiButton_pm2, &QAbstractButton::clicked, this, &TMASZYNY::XiButton_pmClick);
    // No load handler is given: these grids and the memo are filled by FillImmediateTabs.
    AddListTab(AdvTabSheet_params, QStringLiteral("Parametry"), {});

    // Reports tab: the machine's parameter printout.
    XiButton_pm = NewButton(AdvTabSheet_reports, "XiButton_pm", QStringLiteral("Parametry"));
    // Inserted before the layout's last item, so whatever sits last stays last.
    ReportsLayout->insertWidget(ReportsLayout->count() - 1, XiButton_pm);
    connect(XiButton_pm, &QAbstractButton::clicked, this, &TMASZYNY::XiButton_pmClick);

    // Lower tab 2: the machine's four photos.
    AddPhotoTab(QStringLiteral("Zdjęcia"),
                {QStringLiteral("foto1"), QStringLiteral("foto2"), QStringLiteral("foto3"), QStringLiteral("foto4")},
                QStringLiteral("symbol1"));

    // Lower tab 3: the moulds that fit the machine (slot 3, no scroll handler).
    AdvTabSheet_formy = new QWidget(this);
    AdvTabSheet_formy->setObjectName(QStringLiteral("AdvTabSheet_formy"));
    auto* fl = new QHBoxLayout(AdvTabSheet_formy);
    fl->setContentsMargins(2, 2, 2, 2);
    XDBGrid_IndeksF = new TVXDBGrid(AdvTabSheet_formy);
    XDBGrid_IndeksF->setObjectName(QStringLiteral("XDBGrid_IndeksF"));
    fl->addWidget(XDBGrid_IndeksF, 1);
    auto* fb = new QVBoxLayout;
    XiButton_AddF = NewButton(AdvTabSheet_formy, "XiButton_AddF", QStringLiteral("Dodaj "));
    XiButton_DelF = NewButton(AdvTabSheet_formy, "XiButton_DelF", QStringLiteral("Usuń"));
    fb->addWidget(XiButton_AddF);
    fb->addWidget(XiButton_DelF);
    fb->addStretch();
    fl->addLayout(fb);
    EditButtons << XiButton_AddF << XiButton_DelF;
    connect(XiButton_AddF, &QAbstractButton::clicked, this, &TMASZYNY::XiButton_AddFClick);
    connect(XiButton_DelF, &QAbstractButton::clicked, this, &TMASZYNY::XiButton_DelFClick);
    // Dataset slot 3 is bound to the mould grid. GetData_IndeksF loads it for the current machine.
    DSA->CreateDS(3, {}, XDBGrid_IndeksF, QString());
    AddListTab(AdvTabSheet_formy, QStringLiteral("Formy powiązane z maszyną"), [this] { GetData_IndeksF(); });

    // The main grid and the index grid take the keyboard on mouse entry.
    XDBGrid1->installEventFilter(this);
    XDBGrid_indeks->installEventFilter(this);
}

TMASZYNY::~TMASZYNY() = default;

// Entering either grid with the mouse gives it focus. The event still goes on to the base filter.
bool TMASZYNY::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == XDBGrid1 || watched == XDBGrid_indeks) && event->type() == QEvent::Enter)
        static_cast<QWidget*>(watched)->setFocus();
    return TRegisterForm::eventFilter(watched, event);
}

// --- Columns -------------------------------------------------------------------------------------------

void TMASZYNY::DeclareColumns(TVarlenDataObject& d)
{
    // i numbers the fields from 1. Each declaration pre-increments it, so F[i] and the setters
    // that follow always refer to the field just declared.
    d.Editor.Header1 = QStringLiteral("Maszyny formujące na któych mogą zostać zainstalowane formy");
    d.Editor.Header2 = QStringLiteral("Edycja szczegółowych parametrów maszyny w zakładce PARAMETRY ");
    d.Editor.MemoField = QStringLiteral("opis");
    d.Editor.MemoLabel = QStringLiteral("Opis / uwagi");
    int i = 0;
    const auto sortable = [&d](int n) { d.F[n].Grid1.use_as_order = true; };

    d.FasBool(++i, QStringLiteral("m"), QStringLiteral("MK"), true, 0);
    d.F[i].Grid1.width = 22;
    d.FasString(++i, QStringLiteral("nazwa"), QStringLiteral("Nazwa"), true, 200, 100, 300);
    d.F[i].VGrid.Use = true;
    d.PESet(i, true, true, true, 200, 0);
    d.EditorSet(i, true, true, 0);
    sortable(i);
    // cSZ and csymbol are calculated fields, filled per row in ds1_calcfields.
    d.FasCalc(++i, QStringLiteral("cSZ"), QStringLiteral("Siła zamknięcia"), true, vfString, 110, 0);
    d.F[i].VGrid.Use = true;
    d.FasCalc(++i, QStringLiteral("csymbol"), QStringLiteral("Numery i oznaczenia"), true, vfString, 160, 4);
    // The four numbers under "Numery i oznaczenia": caption, editor width, whether required.
    const struct {
        const char* field;
        const char* caption;
        int editWidth;
        bool required;
    } numbers[] = {{"symbol1", "Oznaczenie", 150, true},
                   {"symbol2", "Symbol", 150, false},
                   {"nrf", "Nr. Fabryczny", 200, false},
                   {"nre", "Nr. Ewidencyjny", 200, false}};
    // All four numbers are declared the same way and are sortable. Only symbol1 is required in the
    // editor.
    for (const auto& n : numbers) {
        d.FasString(++i, QLatin1String(n.field), QString::fromUtf8(n.caption), true, 100, 0, 0);
        d.PESet(i, true, true, true, 100, 0);
        d.EditorSet(i, n.required, true, n.editWidth);
        sortable(i);
    }
    d.FasInteger(++i, QStringLiteral("rok"), QStringLiteral("Rok produkcji"), true, 60);
    d.PESet(i, true, true, true, 60, 0);
    d.EditorSet(i, false, false, 100);
    sortable(i);
    d.FasString(++i, QStringLiteral("producent"), QStringLiteral("Producent"), true, 150, 0, 0);
    d.PESet(i, true, true, false, 0, 0);
    d.EditorSet(i, false, true, 0);
    sortable(i);
    d.FasString(++i, QStringLiteral("lokalizacja"), QStringLiteral("Lokalizacja"), true, 150, 0, 0);
    d.PESet(i, true, true, false, 0, 0);
    d.EditorSet(i, false, false, 0);
    // Location values come from dictionary 3, the same dictionary the location filter picks from.
    d.F[i].Editor.TextDict = 3;
    sortable(i);
    // jforma comes from the select's join.
    d.FasString(++i, QStringLiteral("jforma"), QStringLiteral("Zainstalowana forma"), false, 0, 0, 0);
    d.F[i].VGrid.Use = true;
    d.F[i].VGrid.AddSeparator = true;
    d.FasDateTime(++i, QStringLiteral("formazdt"), QStringLiteral("Czas instalacji(deinstalacji)"), false);
    d.F[i].VGrid.Use = true;
}

// Shows the clamping force in kN with its tonne equivalent, dividing by 9.81: 981 kN gives "981 kN
// [ 100 T ]". A missing column, a negative row or a NULL gives empty text.
QString TMASZYNY::ClampingForceText(const tdb::DataSet& ds, int row, int column)
{
    if (column < 0 || row < 0 || ds.field(row, column).isNull())
        return QString();
    const float kn = float(ds.field(row, column).asDouble());
    return tdb::formatFloat(kn, QStringLiteral("0.##")) + QStringLiteral(" kN") + QStringLiteral(" [ ")
        + tdb::formatFloat(kn / 9.81, QStringLiteral("0.##")) + QStringLiteral(" T") + QStringLiteral(" ]");
}

// Either calculated field is skipped when the dataset has no column for it. csymbol copies
// symbol1, and cSZ formats sclose.
void TMASZYNY::ds1_calcfields(tdb::DataSet& ds, int row)
{
    const int symbol = ds.fieldIndex(QStringLiteral("csymbol"));
    const int sz = ds.fieldIndex(QStringLiteral("cSZ"));
    if (symbol >= 0)
        ds.setCalcValue(row, symbol, ds.field(row, QStringLiteral("symbol1")).asString());
    if (sz >= 0)
        ds.setCalcValue(row, sz, ClampingForceText(ds, row, ds.fieldIndex(QStringLiteral("sclose"))));
}

// --- Query and filters ---------------------------------------------------------------------------------

void TMASZYNY::AddFilters(TRegisterQuery& q)
{
    // The clause is added only while the location filter widget is on. Upper-casing both sides
    // makes the match case-insensitive.
    if (MultiFiltr1->filtr_on()) {
        q.add(QStringLiteral("and  upper(M.lokalizacja)  = upper(:lok)"));
        q.bind(QStringLiteral("lok"), location_);
    }
    AddMarkAndIndexFilters(q);
}

void TMASZYNY::ResetFilters()
{
    MultiFiltr1->reset_filtr();
    location_.clear();
    MultiFiltr2->reset_filtr();
}

// The raw phrase is kept for binding. The widget gets the escaped phrase for display.
void TMASZYNY::SetLocationFilter(const QString& phrase, int id)
{
    location_ = phrase;
    MultiFiltr1->set_filtr(richtext::escape(phrase), id);
}

void TMASZYNY::MultiFiltr1B1Click()
{
    // A zero result means nothing was picked, so the current filter and list stay as they are.
    if (LorkanPlus->DIC->ToMultiFiltr(3, MultiFiltr1) == 0)
        return;
    SetLocationFilter(LorkanPlus->DIC->Return_Field, LorkanPlus->DIC->Return_id);
    Button_GoRefreshClick();
}

// --- Lower tabs ----------------------------------------------------------------------------------------

void TMASZYNY::fillParameterGrid(THtmlGrid* grid, int page)
{
    // Slot 1 is the main list. With no open dataset or no record, every value cell is cleared
    // while the captions stay.
    const tdb::DataSet* ds = DSA->A[1].DS.get();
    const bool has = ds && ds->isOpen() && !DSA->NoRecord(1);
    const int row = has ? ds->currentRow() : -1;
    for (int r = 0; r < kPages[page].count; ++r) {
        QString text;
        for (const ParamPart& p : kPages[page].lines[r].parts)
            if (p.column && has)
                text += QString::fromUtf8(p.prefix) + shownValue(*ds, row, p);
        // Escaped because the grid cells take html.
        grid->setHtml(r, 1, richtext::escape(text));
    }
}

void TMASZYNY::FillImmediateTabs()
{
    // The grids are filled in page order, 0 to 2, matching the kPages entries.
    THtmlGrid* grids[] = {sg_p1, sg_p2, sg_p3};
    for (int p = 0; p < 3; ++p)
        fillParameterGrid(grids[p], p);
    Memo_opis->setPlainText(DSA->NoRecord(1) ? QString() : DSA->FBN(1, QStringLiteral("opis")));
}

void TMASZYNY::GetData_IndeksF()
{
    // Returns early while DSA->flag is set or slot 3 is not in use. Otherwise it loads the moulds
    // linked to the current machine through maszyny_lF, sorted by upper-cased name.
    if (DSA->flag || !DSA->A[3].use)
        return;
    tdb::DataSet& ds = *DSA->A[3].DS;
    TRegisterQuery q;
    q.add(QStringLiteral("select F.id, F.nazwa, F.kod1 from formy F "));
    q.add(QStringLiteral("where  F.id in (select l.idf from maszyny_lF L where l.idm = :idm)"));
    q.add(QStringLiteral("order by upper(F.nazwa)"));
    q.bind(QStringLiteral("idm"), DSA->ID(1));
    q.applyTo(ds);
    ds.open();
}

void TMASZYNY::AfterBuild()
{
    // The mould grid shows only nazwa and kod1, under their captions and widths.
    XDBGrid_IndeksF->SetStyl(1, true);
    XDBGrid_IndeksF->setColumns({QStringLiteral("nazwa"), QStringLiteral("kod1")});
    XDBGrid_IndeksF->Column_As_string(QStringLiteral("nazwa"), QStringLiteral("Forma"), 250, 0, 0);
    XDBGrid_IndeksF->Column_As_string(QStringLiteral("kod1"), QStringLiteral("Oznaczenie"), 200, 0, 0);
}

// --- Editing -------------------------------------------------------------------------------------------

int TMASZYNY::RunEditor(int mode, int id)
{
    // Only mode 2 with a positive id other than kRowNotRead copies parameters, from id to the new
    // row written. Other results are returned unchanged.
    const int written = TRegisterForm::RunEditor(mode, id);
    if (mode != 2 || written <= 0 || written == kRowNotRead)
        return written;
    // The clone stays current even when its parameters could not be copied.
    const QString failed =
        runOwn(*DSA->A[1].Q, QStringLiteral("execute procedure copy_m_params(:id_new,:id_old)"), [&](tdb::Query& q) {
            q.setParam(QStringLiteral("id_new"), written);
            q.setParam(QStringLiteral("id_old"), id);
        });
    // A copy failure is reported, but the new row's id is still returned.
    if (!failed.isEmpty())
        LorkanPlus->D->OK_Stop(kCopyFailed + richtext::escape(failed));
    return written;
}

// The editor gets the machine id and a title made of its name and symbol1.
void TMASZYNY::XiButton_paramsClick()
{
    if (noedit || DSA->NoRecord(1))
        return;
    const int id = DSA->ID(1);
    const bool saved = SavedByDialog<TMASZYNA_PARAMETRY_EDIT>([&](TMASZYNA_PARAMETRY_EDIT& editor) {
        editor.idm = id;
        editor.setWindowTitle(QStringLiteral("Parametry ") + DSA->FBN(1, QStringLiteral("nazwa")) + QStringLiteral("  ")
                              + DSA->FBN(1, QStringLiteral("symbol1")));
    });
    // Only a saved edit marks the data changed and moves back to the same id, so the re-read row
    // shows the new parameters.
    if (!saved)
        return;
    DataChange = true;
    relocateAfterEdit(id, true);
}

void TMASZYNY::XiButton_AddFClick()
{
    if (noedit || DSA->NoRecord(1))
        return;
    const int idm = DSA->ID(1);
    // GetForm picks a mould, and an id of 0 or below means none was chosen, so nothing is linked.
    const int idf = TD_FO->GetForm(0);
    if (idf <= 0)
        return;
    // The link is written through the main query, then the mould list is reloaded inside the
    // guard.
    maszyny_lf::Link(*DSA->A[1].Q, idm, idf);
    RegisterHandlerGuard([this] { GetData_IndeksF(); });
}

void TMASZYNY::XiButton_DelFClick()
{
    if (noedit || DSA->NoRecord(1) || DSA->NoRecord(3))
        return;
    // Unlinks the mould selected in slot 3 from the current machine, then reloads the list.
    maszyny_lf::Unlink(*DSA->A[1].Q, DSA->ID(1), DSA->ID(3));
    RegisterHandlerGuard([this] { GetData_IndeksF(); });
}

// --- Parameter printout ------------------------------------------------------------------------------

void TMASZYNY::XiButton_pmClick()
{
    // Returns early when printing is off or there is no current machine.
    if (noPrint || DSA->NoRecord(1))
        return;
    const tdb::DataSet& ds = *DSA->A[1].DS;
    const int row = ds.currentRow();
    const QString nazwa = DSA->FBN(1, QStringLiteral("nazwa"));
    const QString symbol1 = DSA->FBN(1, QStringLiteral("symbol1"));
    // The wait cursor is restored when the object is destroyed, even if an exception leaves the
    // method. It is reset explicitly before the preview opens.
    struct HourGlass {
        HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~HourGlass() { QApplication::restoreOverrideCursor(); }
    };
    auto hourGlass = std::make_unique<HourGlass>();
    // The lower tabs are brought up to the current row before it is printed.
    zakladki();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The pictures of the first three photo slots; an empty slot stays empty.
    std::array<QImage, 3> pictures;
    // Photo ids come from foto1..foto3. Empty text converts to 0 and is skipped, as is a picture
    // IMGView does not report as shown.
    for (int k = 0; k < 3; ++k) {
        const int id = DSA->FBN(1, QStringLiteral("foto%1").arg(k + 1)).toInt();
        // A throwaway label receives the picture, which is then copied out as an image.
        QLabel shown;
        if (id != 0 && LorkanPlus->FOTOId->IMGView(&shown, false, id) > 0)
            pictures[size_t(k)] = shown.pixmap().toImage();
    }
    // The lines source is kept as a member, so it outlives this call while frxReport_pm holds its
    // pointer.
    pmLines_ = std::make_unique<maszyny_report::LinesSource>();
    pmLines_->lines = maszyny_report::Lines(ds, row);
    frxReport_pm = maszyny_report::Create(nazwa, symbol1, pictures, pmLines_.get());
    // The report's standard title is "Parametry maszyny", then the name and symbol1 in brackets,
    // with td_set.stopka1 passed as well.
    FR_Tool()->SetStdVariable(frxReport_pm.get(),
                              QStringLiteral("Parametry maszyny ") + nazwa + QStringLiteral(" [") + symbol1
                                  + QStringLiteral("]"),
                              QStringLiteral("  "), td_set.stopka1);
    FR_Tool()->Sets(frxReport_pm.get(), 0);
    hourGlass.reset();
    // The preview runs inside the handler guard, with the normal cursor already back.
    RegisterHandlerGuard([this] { FR_Tool()->ShowPreview(frxReport_pm.get(), this); });
}

// --- Selection -----------------------------------------------------------------------------------------

QString TMASZYNY::RowDisplayText() { return QString(); }
