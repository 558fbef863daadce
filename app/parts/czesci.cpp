/*
 * Builds the parts register over table czesci on TDirectRegister. The constructor sets the query,
 * the filters, the printout buttons and the lower tabs: index phrases with the part's moulds, a
 * summary with photo, and the part's issues. AddFilters appends "and" conditions to the list
 * query. AfterQuery reads every row into the summary, and CardFill shows the current row. The
 * issues page and its dataset slot 4 are built by rcPage, once, on first need. GetData_RC then
 * lists the issues of the current part. DeclareColumns decides whether prices are hidden, and the
 * export, summary, card and issues page read that choice.
 */
#include "app/parts/czesci.h"

#include "app/parts/czesci_edit.h"
#include "app/parts/czesci_load.h"
#include "app/parts/czesci_reports.h"
#include "app/shell/partsissues.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_phtml.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/photoslot.h"
#include "framework/core/registerhelpers.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/ibtimer.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "framework/util/dtrange.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/datasetsource.h"
#include "platform/richtext/richtext.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

// Dictionary number given to the category filter MultiFiltr1.
constexpr int kCategoryDictionary = 13;
// Dictionary number given to the linked index (the index filter and tab).
constexpr int kIndexDictionary = 14;
// Black on red 255, green 235, blue 164 for a stock below its level.
const QColor kBelowLevel(255, 235, 164);


// Every database text placed in HTML (card values, filter caption, price suffix) goes through
// this.
QString esc(const QString& s) { return richtext::escape(s); }

} // namespace

TCZESCI::TCZESCI(QWidget* parent) : TDirectRegister(parent)
{
    setObjectName(QStringLiteral("TCZESCI"));
    DirectKey = TRegisterKeys::Czesci;
    // The caption is the register name, eight spaces, then the application name from the
    // configuration.
    w_caption = QStringLiteral("Rejestr części") + QString(8, u' ') + LorkanPlus->CFG->S.AppName;
    ListName = QStringLiteral("Lista wyposażenia");
    PrintHeading = QStringLiteral("Części");
    Table = QStringLiteral("czesci");
    SelectLines = {
        QStringLiteral("select C.* ,S.fraza as Kategoria , Z.nazwa as lplik, Z.id as lplikid from czesci C"),
        QStringLiteral(" left join LN_dict S on s.id = C.id_k"),
        QStringLiteral(" left join Zasoby Z on z.id = C.file_id"),
    };
    // Rows with an id of 0 or below are never listed.
    BaseClause = QStringLiteral("where C.id >0");
    // AddFilters appends this when the mark check box is on. C.M is also the first grid column.
    MarkCondition = QStringLiteral("and C.M=1");
    // Index.condition is added by AddFilters with the parameter indeks1, bound from MultiFiltr2.
    Index = LinkedIndex(kIndexDictionary, QStringLiteral("C"), QStringLiteral("czesci_l"), QStringLiteral("idc"),
                        QStringLiteral("części"));
    EditRight = rights::EditParts;
    DeleteProcedure = QStringLiteral("DELETE_CZESCI");
    // The order names map to SQL columns because kategoria is not a column of czesci but the
    // joined S.fraza.
    OrderMap = {{QStringLiteral("kategoria"), QStringLiteral("S.fraza")},
                {QStringLiteral("nazwa"), QStringLiteral("C.nazwa")}};
    PanelDownHeight = 203;
    NoSaveInSelection = true;
    ibtimer1->setDelay(2);
    FindList = {{QStringLiteral("Kategoria"), QStringLiteral("kategoria")},
                {QStringLiteral("Nazwa"), QStringLiteral("nazwa")},
                {QStringLiteral("Symbol"), QStringLiteral("symbol")},
                {QStringLiteral("Opis"), QStringLiteral("opis")},
                {QStringLiteral("j.m."), QStringLiteral("jm")}};

    // Filters: category and mould beside the template's index filter, then
    // the stock level and the withdrawn parts before the bar-code search.
    MultiFiltr1 = AddDictionaryFilter("MultiFiltr1", QStringLiteral("Kategoria"), kCategoryDictionary,
                                      QStringLiteral("kategoria"));
    // The category stands before the index filter.
    FiltersLayout->removeWidget(MultiFiltr1);
    FiltersLayout->insertWidget(1, MultiFiltr1);
    MultiFiltr3 = AddMouldFilter("MultiFiltr3", QStringLiteral("obiekt"));
    FiltersLayout->addStretch();
    FilterRowBeforeBarcode();
    // AddFilters reads the item index: 1 keeps parts with ile below iopt and 2 parts with ile
    // below imin, so the items must keep this order.
    HTMLComboBox1 = AddComboFilter("HTMLComboBox1", {QStringLiteral("Wszystkie"),
                                                     QStringLiteral("Poniżej <font color=\"clblue\"><b>Optimum</b></font>"),
                                                     QStringLiteral("Poniżej <font color=\"clred\"><b>MINIMUM</b></font>")});
    CheckBox_wycofane = AddCheckFilter("CheckBox_wycofane", QStringLiteral("Pokaż wycofane"));

    // Second row: the bar-code search and SF1R.
    Barcode = {QStringLiteral("and C.id=:fid"), QStringLiteral("barkod"), QStringLiteral("barkod2"),
               {QStringLiteral("barkod"), QStringLiteral("barkod2")}};
    Barcode.refuseAddInSF1R = true;
    XiButton_barcode->setText(QStringLiteral("Szukaj  [F4]"));

    // The register's own printouts.
    XiButton_labels = NewButton(AdvTabSheet_reports, "XiButton_labels", QStringLiteral("Etykiety"));
    auto* demand = NewButton(AdvTabSheet_reports, "XiButton_demand", QStringLiteral("Zapotrzebowanie"));
    auto* inventory = NewButton(AdvTabSheet_reports, "XiButton_inventory", QStringLiteral("Spis"));
    // Each button goes in at count() - 1, ahead of the layout's last item, so that item stays last
    // and the three keep their order.
    for (TXiButton* b : {XiButton_labels, demand, inventory})
        ReportsLayout->insertWidget(ReportsLayout->count() - 1, b);
    PopupMenu_labels = new QMenu(this);
    PopupMenu_labels->setObjectName(QStringLiteral("PopupMenu_labels"));
    const QStringList formats = czesci_reports::LabelMenu();
    for (int k = 0; k < formats.size(); ++k)
        PopupMenu_labels->addAction(formats[k], this, [this, k] { PrintReport(czesci_reports::Labels(k + 1)); });
    // The button only opens the format menu. Printing starts from a menu entry.
    connect(XiButton_labels, &QAbstractButton::clicked, this, [this] { Vsys->mySystem.GoPopup(PopupMenu_labels); });
    connect(demand, &QAbstractButton::clicked, this, [this] {
        // The second heading carries the time of the click, to the minute.
        PrintReport(czesci_reports::Demand(), QStringLiteral("Zapotrzebowanie na części"),
                    QStringLiteral("  wygenerowany ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    });
    connect(inventory, &QAbstractButton::clicked, this, [this] {
        PrintReport(czesci_reports::Inventory(), QStringLiteral("Spis części (inwentaryzacja)"), QStringLiteral(" "));
    });

    // The issue statement of every part.
    TXiButton* raport_rc = NewButton(AdvTabSheet_reports, "XiButton_raport_rc", QStringLiteral("Zestawienie rozchodu części"));
    ReportsLayout->insertWidget(ReportsLayout->count() - 1, raport_rc);
    connect(raport_rc, &QAbstractButton::clicked, this, [this] {
        // The noPrint flag blocks this statement as it blocks PrintReport.
        if (!noPrint)
            TD_FO->raport_rc();
    });
    // The event log; only profile 1 may delete from it.
    TXiButton* log = NewButton(AdvTabSheet_reports, "XiButton_log", QStringLiteral("Log operacji na cześciach"));
    ReportsLayout->insertWidget(ReportsLayout->count() - 1, log);
    // The delete flag is worked out at each click, from the profile of the user logged on then.
    connect(log, &QAbstractButton::clicked, this, [] { LorkanPlus->LOG->Log1View(LorkanPlus->USR->CU.profil == 1); });

    // Edit tab: the clipboard import.
    XiButton_import = NewButton(AdvTabSheet_edit, "XiButton_import", QStringLiteral("IMPORT"));
    EditLayout->insertWidget(EditLayout->count() - 1, XiButton_import);
    connect(XiButton_import, &QAbstractButton::clicked, this, [this] { XiButton_importClick(); });

    // Lower tabs: index phrases with the part's moulds beside them, then the summary.
    AddIndexTab(QStringLiteral("Powiązanie z maszynami i grupowanie"));
    // The helper gets the link table czesci_lf keyed by idc, a query of the moulds linked to the
    // current part sorted by upper-case name, and a delete of one idc/idf link. It also gets the
    // mould filter MultiFiltr3 and the edit check as a callback, so the rights are checked when it
    // is used and not once here.
    MouldLinks.Build(*this,
                     {QStringLiteral("czesci_LF"), QStringLiteral("czesci_lf"), QStringLiteral("idc"),
                      {QStringLiteral("select F.id, F.nazwa, F.kod1 from Formy F"),
                       QStringLiteral("where  F.id in (select l.idf from czesci_lF L where l.idc = :idc)"),
                       QStringLiteral("order by upper(F.nazwa)")},
                      QStringLiteral("delete from czesci_lf where idc  = :idc and idf=:idf "),
                      QString()},
                     MultiFiltr3, [this] { return mayEdit(); });
    // The helper's widgets are kept in the form's own members. AfterBuild uses them to match the
    // add and delete buttons to XiButton_ADDM.
    XDBGrid_IndeksM = MouldLinks.grid;
    XiButton_MAdd = MouldLinks.addButton;
    XiButton_MDel = MouldLinks.delButton;
    XiButton_MFilter = MouldLinks.filterButton;
    XiButton8->setText(QStringLiteral("Zastosuj jako filtr"));
    XiButton_indexset->setText(QStringLiteral("Dodaj / usuń"));

    // The page starts hidden and is shown only as the tab that AddListTab makes for it.
    AdvTabSheet_sum = new QWidget(this);
    AdvTabSheet_sum->setObjectName(QStringLiteral("AdvTabSheet_sum"));
    AdvTabSheet_sum->hide();
    auto* sl = new QHBoxLayout(AdvTabSheet_sum);
    HTMLabel1 = new THTMLabel(AdvTabSheet_sum);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    sl->addWidget(HTMLabel1, 1);
    Photo = AddPhotoSlot(AdvTabSheet_sum, QStringLiteral("ID_FOTO"), QStringLiteral("symbol"));
    sl->addWidget(Photo, 0, Qt::AlignTop);
    AddListTab(AdvTabSheet_sum, QStringLiteral("Podsumowanie i zdjęcie"), [this] { FillPhotos(); });

    // Issues of the part: hidden in selection mode; the page fills when first shown (rcPage).
    AdvTabSheet_rc = new QWidget(this);
    AdvTabSheet_rc->setObjectName(QStringLiteral("AdvTabSheet_rc"));
    AdvTabSheet_rc->hide();
    AddListTab(AdvTabSheet_rc, QStringLiteral("Rozchód części"), [this] { GetData_RC(); });
    // The page's Show event reaches eventFilter, which builds the page's controls the first time
    // it appears.
    AdvTabSheet_rc->installEventFilter(this);

    // "Ustaw filtr kategorii" on the grid's menu.
    XDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* gridMenu = new QMenu(this);
    gridMenu->setObjectName(QStringLiteral("PopupMenu_grid"));
    gridMenu->addAction(QStringLiteral("Ustaw filtr kategorii"), this, [this] { SetCategoryFilterFromRow(); });
    // For a scroll area the request position is in viewport coordinates, so it is mapped from the
    // viewport to place the menu under the mouse.
    connect(XDBGrid1, &QWidget::customContextMenuRequested, this,
            [this, gridMenu](const QPoint& p) { gridMenu->popup(XDBGrid1->viewport()->mapToGlobal(p)); });

    // F4 anywhere in the window is the bar-code search.
    installEventFilter(this);
}

TCZESCI::~TCZESCI() = default;

bool TCZESCI::eventFilter(QObject* watched, QEvent* event)
{
    // Events of the issues page are never consumed; returning false lets the page go on to show
    // normally.
    if (watched == AdvTabSheet_rc) {
        if (event->type() == QEvent::Show)
            rcPage();
        return false;
    }
    // ShortcutOverride is claimed as well as KeyPress. Accepting it stops any shortcut bound to F4
    // from taking the key, so the KeyPress still arrives here.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Only F4 with no modifier, and only while this window is active; Shift+F4 and keys meant
        // for other windows pass on.
        if (k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier && isActiveWindow()) {
            event->accept();
            // The search runs once, on the KeyPress; the override event only claims the key.
            if (event->type() == QEvent::KeyPress)
                XiButton_barcodeClick();
            return true;
        }
    }
    return TDirectRegister::eventFilter(watched, event);
}

// The stock and price set by RowDisplayText go out only when Tag is 10. Any other result carries
// just the base fields.
TFoResult TCZESCI::FO_Result() const
{
    TFoResult r = TDirectRegister::FO_Result();
    if (Tag == 10) {
        r.ile_out = ile_out;
        r.cena_out = cena_out;
    }
    return r;
}

// Both are needed: the form's noedit flag off and the EditParts right.
bool TCZESCI::mayEdit() const { return !noedit && LorkanPlus->USR->TUNR(rights::EditParts); }

// --- Columns ---------------------------------------------------------------------------------------------

void TCZESCI::DeclareColumns(TVarlenDataObject& d)
{
    // The choice is made each time the columns are declared and is kept in three flags.
    // ExportColumns, SummaryText, CardFill and rcPage read those flags later.
    const bool hide = partsissues::CostsHidden();
    cena1_hide = cena2_hide = cena_rc_hide = hide;
    int i = 0;
    // The counter is raised before each column, so a hidden price leaves no gap. M is 1, kategoria
    // 2 and so on to opis 5; Ile is 8 with both prices shown and 6 with both hidden.
    const auto text = [&](const char* field, const char* caption, int width, bool order) {
        d.FasString(++i, QLatin1String(field), QString::fromUtf8(caption), true, width, 0, 0);
        d.F[i].Grid1.use_as_order = order;
    };
    d.FasBool(++i, QStringLiteral("M"), QStringLiteral("M"), true, 0);
    d.F[i].Grid1.width = 22;
    text("kategoria", "Kategoria", 120, true);
    text("Nazwa", "Nazwa", 200, true);
    text("symbol", "Symbol", 100, true);
    text("opis", "Opis", 160, true);
    // The grid format is "# ##0.00 " followed by the currency suffix from the settings, for
    // example "12 345.50 zł".
    const auto price = [&](const char* field, const char* caption, const QString& suffix) {
        d.FasFloat(++i, QLatin1String(field), QString::fromUtf8(caption), true, 80,
                   QStringLiteral("# ##0.00 ") + suffix);
        d.F[i].Grid1.aRight = true;
    };
    if (!cena1_hide)
        price("cena", "Cena", td_set.czesci_c1_p);
    if (!cena2_hide)
        price("cena2", "Cena2", td_set.czesci_c2_p);
    d.FasFloat(++i, QStringLiteral("Ile"), QStringLiteral("Stan"), true, 80, QStringLiteral("0.##"));
    d.F[i].Grid1.aRight = true;
    text("jm", "j.m.", 40, false);
    d.FasInteger(++i, QStringLiteral("imin"), QStringLiteral("Min."), true, 50);
    d.FasInteger(++i, QStringLiteral("iopt"), QStringLiteral("Opt."), true, 50);
}

// The printed list is fixed. No price column appears in it, whatever the hide flags say.
QList<TVDOPrintColumn> TCZESCI::PrintColumns()
{
    return {{QStringLiteral("kategoria"), QStringLiteral("Kategoria"), 120, 0},
            {QStringLiteral("nazwa"), QStringLiteral("Nazwa"), 170, 0},
            {QStringLiteral("symbol"), QStringLiteral("Symbol"), 80, 0},
            {QStringLiteral("ile"), QStringLiteral("ilość"), 40, 1},
            {QStringLiteral("jm"), QStringLiteral("j.m."), 30, 0},
            {QStringLiteral("opis"), QStringLiteral("Opis"), 40, 0}};
}

void TCZESCI::ExportColumns()
{
    TLN_WF& wf = *LorkanPlus->WF;
    // idx is passed to every DSE_Set call, and its final value is stored as the export's column
    // count.
    int idx = 0;
    const std::pair<const char*, const char*> texts[] = {
        {"kategoria", "Kategoria"}, {"Nazwa", "Nazwa"},           {"symbol", "Symbol"},
        {"ile", "ilość"},           {"jm", "j.m."},              {"imin", "ilość minimalna"},
        {"iopt", "ilość optymalna"}};
    // Seven text columns come first, then the prices that are not hidden, and opis always last.
    for (const auto& [field, caption] : texts)
        wf.DSE_SetString(idx, QLatin1String(field), QString::fromUtf8(caption));
    if (!cena1_hide)
        wf.DSE_SetFloat(idx, QStringLiteral("cena"), QStringLiteral("Cena"));
    if (!cena2_hide)
        wf.DSE_SetFloat(idx, QStringLiteral("cena2"), QStringLiteral("Cena 2"));
    wf.DSE_SetString(idx, QStringLiteral("opis"), QStringLiteral("Opis"));
    wf.DSE.c_fields = idx;
}

// --- Query and filters -----------------------------------------------------------------------------------

void TCZESCI::AddFilters(TRegisterQuery& q)
{
    // Withdrawn parts are left out unless the box is checked. Each condition starts with "and", so
    // it chains after the where clause.
    if (!CheckBox_wycofane->isChecked())
        q.add(QStringLiteral("and C.not_use=0"));
    if (CheckBox_Mark->isChecked())
        q.add(MarkCondition);
    if (MultiFiltr1->filtr_on()) {
        q.add(QStringLiteral("and C.id_k = :kat"));
        q.bind(QStringLiteral("kat"), MultiFiltr1->idd);
    }
    if (MultiFiltr2->filtr_on()) {
        q.add(Index.condition);
        q.bind(QStringLiteral("indeks1"), MultiFiltr2->idd);
    }
    // Only parts that czesci_lf links to the chosen mould are listed.
    if (MultiFiltr3->filtr_on()) {
        q.add(QStringLiteral("and C.id in ( select czesci_lf.idc from czesci_lf where czesci_lf.idf=:idm )  "));
        q.bind(QStringLiteral("idm"), MultiFiltr3->idd);
    }
    // Item 0 adds no condition. The comparison is strict: a part with ile equal to iopt is not
    // "below optimum".
    if (HTMLComboBox1->ItemIndex() == 1)
        q.add(QStringLiteral("and C.ile < C.iopt "));
    else if (HTMLComboBox1->ItemIndex() == 2)
        q.add(QStringLiteral("and C.ile < C.imin "));
}

// Only the index filter is reset here. Category, mould, stock level and the check boxes keep their
// state.
void TCZESCI::ResetFilters() { MultiFiltr2->reset_filtr(); }

// Sets the category filter to the current row's category and re-queries. It does nothing on an
// empty list. The caption is escaped for the filter's HTML, and id_k becomes the filter id.
void TCZESCI::SetCategoryFilterFromRow()
{
    if (DSA->NoRecord(1))
        return;
    MultiFiltr1->set_filtr(esc(DSA->FBN(1, QStringLiteral("kategoria"))), DSA->FBNI(1, QStringLiteral("id_k")));
    GoRefresh();
}

// --- Summary and card ----------------------------------------------------------------------------------

void TCZESCI::AfterQuery(tdb::DataSet& ds)
{
    Summary s;
    // The column positions are looked up once, outside the row loop.
    const int cIle = ds.fieldIndex(QStringLiteral("ile"));
    const int cMin = ds.fieldIndex(QStringLiteral("imin"));
    const int cNot = ds.fieldIndex(QStringLiteral("not_use"));
    const int cC1 = ds.fieldIndex(QStringLiteral("cena"));
    const int cC2 = ds.fieldIndex(QStringLiteral("cena2"));
    // Every row is fetched first, so the totals cover the whole result and not only the rows
    // loaded so far.
    ds.fetchAll();
    for (int r = 0; r < ds.rowCount(); ++r) {
        const double ile = ds.field(r, cIle).asDouble();
        ++s.rows;
        if (ds.field(r, cNot).asInt() == 1)
            ++s.withdrawn;
        // A withdrawn row is still counted in every total, not only in withdrawn.
        if (ile < ds.field(r, cMin).asDouble())
            ++s.belowMinimum;
        if (ile == 0)
            ++s.zero;
        if (ile < 0)
            ++s.negative;
        // Negative stock lowers the value. Rows with ile 2 at cena 10 and ile -1 at cena 5 give
        // value1 15. Both values are always computed; only their display follows the hide flags.
        s.value1 += ile * ds.field(r, cC1).asDouble();
        s.value2 += ile * ds.field(r, cC2).asDouble();
    }
    // The last totals are kept in summary_ and the summary label is redrawn at once.
    summary_ = s;
    HTMLabel1->setHTMLText(SummaryText(s));
}

QString TCZESCI::priceText(double v, const QString& suffix) const
{
    // The number is formatted with thousands separators; only the suffix needs escaping.
    return tdb::formatFloat(v, QStringLiteral("#,##0.00")) + u' ' + esc(suffix);
}

QString TCZESCI::SummaryText(const Summary& s) const
{
    // ph is a copy, so setting its first indent to 170 leaves the shared LorkanPlus->PH unchanged.
    TLN_PHTML ph = *LorkanPlus->PH;
    ph.ident[0] = 170;
    QString t = QStringLiteral("Podsumowanie widocznych pozycji:<br><br>");
    const auto line = [&](const QString& name, const QString& value) { t += ph.Params(name, value, true) + "<br>"; };
    line(QStringLiteral("Pozycji"), QString::number(s.rows));
    line(QStringLiteral("pozycji nieużywanych"), QString::number(s.withdrawn));
    line(QStringLiteral("pozycji ilość poniżej minimum"), QString::number(s.belowMinimum));
    line(QStringLiteral("pozycji ilość zerowa"), QString::number(s.zero));
    line(QStringLiteral("pozycji ilość ujemna"), QString::number(s.negative));
    if (!cena1_hide)
        line(QStringLiteral("wartość (cena1)"), priceText(s.value1, td_set.czesci_c1_p));
    if (!cena2_hide)
        line(QStringLiteral("wartość (cena2)"), priceText(s.value2, td_set.czesci_c2_p));
    return t;
}

void TCZESCI::CardFill()
{
    // When CardBegin returns false, no card is drawn.
    if (!CardBegin())
        return;
    const TLN_PHTML& ph = *LorkanPlus->PH;
    const tdb::DataSet& ds = *DSA->A[1].DS;
    const auto f = [this](const char* name) { return esc(DSA->FBN(1, QLatin1String(name))); };
    // ile is read as a double while imin and iopt are ints, so "ile < imin" compares in double:
    // 2.5 against 3 is below minimum.
    const auto number = [&ds](const char* name) { return ds.field(ds.currentRow(), QLatin1String(name)).asDouble(); };
    const double ile = number("ile");
    const int imin = DSA->FBNI(1, QStringLiteral("imin"));
    const int iopt = DSA->FBNI(1, QStringLiteral("iopt"));
    // idx is the running row position passed to every DBF_VG call.
    int idx = 0;
    ph.DBF_VG(sgvg, QStringLiteral("Element"), QStringLiteral("<b>") + f("nazwa") + QStringLiteral("</b>"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Symbol"), QStringLiteral("<b>") + f("symbol") + QStringLiteral("</b>"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Status"),
              DSA->FBNI(1, QStringLiteral("not_use")) != 0
                  ? QStringLiteral("<font color=\"clRed\">Wycowfano z użycia</font>")
                  : QStringLiteral("W użyciu"),
              idx);
    ph.DBF_VG(sgvg, QStringLiteral("Opis"), f("opis"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Lokalizacja"), f("lokalizacja"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Kod zam."), f("kodz"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("BarKod"), f("barkod"), idx);
    ph.DBF_VG_separator(sgvg, idx);
    if (!cena1_hide)
        ph.DBF_VG(sgvg, QStringLiteral("Cena"), priceText(number("cena"), td_set.czesci_c1_p), idx);
    // The label is the configured name for the second price, escaped, or "Cena 2" when none is
    // set.
    if (!cena2_hide)
        ph.DBF_VG(sgvg,
                  td_set.czesci_c2_nazwa.isEmpty() ? QStringLiteral("Cena 2") : esc(td_set.czesci_c2_nazwa),
                  priceText(number("cena2"), td_set.czesci_c2_p), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Stan"),
              QStringLiteral("<b>") + TCZESCI_EDIT::Quantity(ile) + QStringLiteral("</b> ") + f("jm"), idx);
    // The warning needs ile strictly below the level: stock 3 with minimum 3 shows no warning.
    ph.DBF_VG(sgvg, QStringLiteral("Ilość minimalna"),
              QStringLiteral("<b>") + QString::number(imin) + QStringLiteral("</b> ")
                  + (ile < imin ? QStringLiteral("<font color=\"clred\"><b> Poniżej minimum !</b></font>") : QString()),
              idx);
    ph.DBF_VG(sgvg, QStringLiteral("Ilość optymalna"),
              QStringLiteral("<b>") + QString::number(iopt) + QStringLiteral("</b> ")
                  + (ile < iopt ? QStringLiteral("<font color=\"clblue\"><b> Poniżej optimum</b></font>") : QString()),
              idx);
    // A supplier picked from the company register links to it.
    ph.DBF_VG(sgvg,
              DSA->FBNI(1, QStringLiteral("dostawca_id")) != 0
                  ? QStringLiteral("<a href=\"GD\">Główny dostawca</a>")
                  : QStringLiteral("Główny dostawca"),
              QStringLiteral("<b>") + f("dostawca") + QStringLiteral("</b>"), idx);
    // The anchors GD, ZS and WWW written here are matched in sgvgAnchorClick. The file and page
    // rows appear only when their field is set.
    if (DSA->FBNI(1, QStringLiteral("file_id")) != 0)
        ph.DBF_VG(sgvg, QStringLiteral("<a href=\"ZS\">PLIK</a>"), f("lplik"), idx);
    if (!DSA->FBN(1, QStringLiteral("www")).isEmpty())
        ph.DBF_VG(sgvg, QStringLiteral("<a href=\"WWW\">strona części</a>"), f("www"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("ID"), QString::number(DSA->ID(1)), idx);
}

void TCZESCI::sgvgAnchorClick(const QString& anchor)
{
    // With no current part, a click does nothing. Anchors are compared without regard to letter
    // case, and an unknown anchor is ignored.
    if (DSA->NoRecord(1))
        return;
    if (anchor.compare(QLatin1String("WWW"), Qt::CaseInsensitive) == 0)
        Vsys->mySystem.odpalwww(DSA->FBN(1, QStringLiteral("www")));
    else if (anchor.compare(QLatin1String("GD"), Qt::CaseInsensitive) == 0)
        TD_FO->FirmaFind(DSA->FBNI(1, QStringLiteral("dostawca_id")));
    else if (anchor.compare(QLatin1String("ZS"), Qt::CaseInsensitive) == 0)
        TD_FO->ZasobyLink(DSA->FBNI(1, QStringLiteral("lplikid")));
}

// --- Moulds of the part --------------------------------------------------------------------------------

void TCZESCI::GetData_Indeks()
{
    // The base index data is read first and then the mould links, so both lower grids follow the
    // current part.
    TDirectRegister::GetData_Indeks();
    GetData_IndeksM();
}

void TCZESCI::GetData_IndeksM() { MouldLinks.Load(); }
void TCZESCI::XiButton_MAddClick() { MouldLinks.AddClick(); }
void TCZESCI::XiButton_MDelClick() { MouldLinks.DelClick(); }
void TCZESCI::XiButton_MFilterClick() { MouldLinks.FilterClick(); }

// --- Printouts --------------------------------------------------------------------------------------------

void TCZESCI::PrintReport(std::unique_ptr<report::Report> r, const QString& header, const QString& header2)
{
    // No preview opens when the report is null, printing is blocked by noPrint or the
    // BlockPrintouts right, or the list has no dataset.
    if (!r || noPrint || LorkanPlus->USR->TUNR(rights::BlockPrintouts) || !DSA->A[1].DS)
        return;
    FR_Tool()->SetStdVariable(r.get(), header, header2, td_set.stopka1);
    FR_Tool()->Sets(r.get(), 0);
    // The data source lives on this function's stack, only for the preview.
    report::DataSetSource source(*DSA->A[1].DS);
    r->source = &source;
    // The preview runs with the list's scroll events off; one scroll afterwards.
    DSA->D_SEvent(1);
    RegisterHandlerGuard([&] { FR_Tool()->ShowPreview(r.get(), this); });
    // The pointer is cleared before source goes out of scope, so the report never holds its
    // address after it is gone.
    r->source = nullptr;
    DSA->E_SEvent(1, true);
}

// --- Issues of the part -------------------------------------------------------------------------------------

void TCZESCI::GetData_RC()
{
    // rcPage makes sure slot 4 and its grid exist; it returns at once once they are built.
    rcPage();
    // Nothing is read while DSA->flag is set, when slot 4 is unused or its select is disabled, or
    // in selection mode, where the tab is hidden.
    if (DSA->flag || !DSA->A[4].use || DSA->A[4].SelectDisable || SelectMode())
        return;
    tdb::DataSet& ds = *DSA->A[4].DS;
    TRegisterQuery q;
    q.add(QStringLiteral("select R.*,F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as forma from czesci_r  R"));
    q.add(QStringLiteral(" left join formy F on F.id = R.id_m"));
    q.add(QStringLiteral("where R.id_c = :idc "));
    q.bind(QStringLiteral("idc"), DSA->ID(1));
    // The date condition is added only while the range selector is active. The upper bound is the
    // stop day passed through dtrange::day2.
    if (DTSelect1.FActive()) {
        q.add(QStringLiteral("and R.data>= :day  and R.data <= :day2 "));
        q.bind(QStringLiteral("day"), tdb::dateTimeFromDays(DTSelect1.DTStart));
        q.bind(QStringLiteral("day2"), tdb::dateTimeFromDays(dtrange::day2(DTSelect1.DTStop)));
    }
    partsissues::OpenList(ds, q);
    // The cost sum is written only when issue costs are not hidden; Panel4 is hidden in that case
    // anyway.
    if (!cena_rc_hide)
        Panel4->setText(partsissues::SumText(ds));
}

void TCZESCI::rc_calcfields(tdb::DataSet& ds, int row) { partsissues::CalcFields(ds, row, *DSA->A[4].Q); }

void TCZESCI::XiButton_RCAddClick(int tag)
{
    // Tag 0 adds an issue and tag 1 edits the current one, so editing also needs an issue row.
    // Both need the issues right and a current part.
    if (!LorkanPlus->USR->TUNR(rights::EditPartsIssues) || DSA->NoRecord(1) || (tag == 1 && DSA->NoRecord(4)))
        return;
    const bool edit = tag == 1;
    // The current issue's id, if there is one, is passed in add mode too; type and event are
    // passed only when editing.
    const int issue = DSA->NoRecord(4) ? 0 : DSA->ID(4);
    const int typ = edit ? DSA->FBNI(4, QStringLiteral("typ")) : 0;
    const int idev = edit ? DSA->FBNI(4, QStringLiteral("id_ev")) : 0;
    const int part = DSA->ID(1);
    // If the dialog fails or writes no id, nothing is refreshed.
    if (!TD_FO->RCzesci(tag, typ, issue, part, idev, 0) || TD_FO->RV.rID == 0)
        return;
    const int written = TD_FO->RV.rID;
    // An issue may have lowered the stock: the part's row, card and summary are read again.
    relocateAfterEdit(part, true);
    relocateListAfterEdit(4, XDBGrid_RC, [this] { GetData_RC(); }, written);
}

void TCZESCI::XiButton_RCDelClick()
{
    if (!LorkanPlus->USR->TUNR(rights::EditPartsIssues) || DSA->NoRecord(1) || DSA->NoRecord(4))
        return;
    // The text names the part, the issue's spz and its date, and is handed to DeleteIssue; after a
    // delete the list is read again through GetData_RC.
    const QString text = QStringLiteral("RC ") + DSA->FBN(1, QStringLiteral("nazwa")) + u' '
        + DSA->FBN(4, QStringLiteral("spz")) + QStringLiteral(" datowany:") + DSA->FBNDate(4, QStringLiteral("data"));
    partsissues::DeleteIssue(*DSA, 4, QStringLiteral("spz"), text, [this] { GetData_RC(); });
}

// --- Editing ---------------------------------------------------------------------------------------------

QString TCZESCI::rowLogText(const QString& sep) const
{
    return DSA->FBN(1, QStringLiteral("nazwa")) + sep + DSA->FBN(1, QStringLiteral("symbol"))
        + QStringLiteral("  ilość:") + TCZESCI_EDIT::Quantity(DSA->A[1].DS->field(DSA->A[1].DS->currentRow(), QStringLiteral("ile")).asDouble());
}

int TCZESCI::RunEditor(int mode, int id)
{
    // Without edit rights no editor opens and 0 is returned.
    if (!mayEdit())
        return 0;
    // The unique_ptr deletes the editor when the call returns.
    const std::unique_ptr<TCZESCI_EDIT> editor(new TCZESCI_EDIT(TFormBase::activeParent()));
    // The row's text from before the edit goes to the editor. It is empty when the list has no
    // current row.
    editor->logBefore = DSA->NoRecord(1) ? QString() : rowLogText(QStringLiteral("  "));
    return RunRowEditor(*editor, mode, id);
}

void TCZESCI::XiButton_importClick()
{
    // The import is open only to profile 1 users who also pass mayEdit.
    if (LorkanPlus->USR->CU.profil != 1 || !mayEdit())
        return;
    // Afterwards the marked parts are the imported ones.
    XiButton_MResetClick();
    int tag = 0;
    // The load dialog is created and run inside the guard; only its Tag is carried out.
    RegisterHandlerGuard([&] {
        const std::unique_ptr<TCZESCI_LOAD> load(new TCZESCI_LOAD(TFormBase::activeParent()));
        load->exec();
        tag = load->Tag;
    });
    // Only Tag 10 marks a completed import. The data is flagged as changed and the list is queried
    // again.
    if (tag == 10) {
        DataChange = true;
        GetData_1(false);
    }
}

bool TCZESCI::DeleteCheck(int)
{
    if (!mayEdit())
        return false;
    // The name and symbol are saved now because RowDeleted runs after the row is gone and can no
    // longer read them.
    deletedText_ = DSA->FBN(1, QStringLiteral("nazwa")) + QStringLiteral("  ") + DSA->FBN(1, QStringLiteral("symbol"));
    return true;
}

void TCZESCI::RowDeleted(int, tdb::Transaction& tra)
{
    // The entry is written in the delete's own transaction, so it is kept or rolled back together
    // with the delete.
    LorkanPlus->LOG->DoLogu1(tra, 3, LorkanPlus->USR->CU.user2, deletedText_);
}

// --- Selection and build ---------------------------------------------------------------------------------

QString TCZESCI::RowDisplayText()
{
    // Called for the chosen row: its stock and price go out with its name.
    tdb::DataSet* ds = DSA->A[1].DS.get();
    // With no dataset or no current row, both the stock and the price passed out are 0.
    const int row = ds ? ds->currentRow() : -1;
    ile_out = row >= 0 ? ds->field(row, QStringLiteral("ile")).asDouble() : 0;
    cena_out = row >= 0 ? ds->field(row, QStringLiteral("cena")).asDouble() : 0;
    return DSA->FBN(1, QStringLiteral("nazwa")) + QStringLiteral("  [") + DSA->FBN(1, QStringLiteral("symbol"))
        + QStringLiteral("]");
}

void TCZESCI::AfterBuild()
{
    const int profil = LorkanPlus->USR->CU.profil;
    // Users of profiles 1 to 3 get resizable columns.
    if (profil >= 1 && profil <= 3)
        XDBGrid1->ColumnResizeEnable();
    MouldLinks.SetColumns(QStringLiteral("Forma"));
    XDBGrid_indeks->Column_As_string(QStringLiteral("fraza"), QStringLiteral("Pozycje indeksu"), 300, 0, 0);
    XiButton_import->setVisible(profil == 1);
    // The mould link buttons are shown only while XiButton_ADDM is shown, so both kinds of link
    // follow the same edit state.
    XiButton_MAdd->setVisible(!XiButton_ADDM->isHidden());
    XiButton_MDel->setVisible(!XiButton_ADDM->isHidden());
    // Colours of the stock levels and of withdrawn parts, over the style the build set.
    XDBGrid1->setDrawColumnCellHandler([this](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& index) {
        tdb::DataSet* ds = DSA->A[1].DS.get();
        const QString field = XDBGrid1->dataModel() ? XDBGrid1->dataModel()->column(index.column()).field.toUpper()
                                                    : QString();
        // Colours apply only to rows inside the open dataset and only when the cell is not
        // selected, so the selection highlight is kept.
        if (ds && ds->isOpen() && index.row() < ds->rowCount() && !(o.state & QStyle::State_Selected)) {
            const auto number = [&](const char* name) { return ds->field(index.row(), QLatin1String(name)).asDouble(); };
            const double ile = number("ile");
            // The IMIN and IOPT cells are checked separately. With ile 4, imin 5 and iopt 10 both
            // cells are coloured; with ile 7 only IOPT is.
            if ((field == QLatin1String("IMIN") && ile < number("imin"))
                || (field == QLatin1String("IOPT") && ile < number("iopt"))) {
                o.palette.setColor(QPalette::Base, kBelowLevel);
                o.palette.setColor(QPalette::Text, Qt::black);
            } else if (field == QLatin1String("NAZWA") && number("not_use") != 0) {
                o.palette.setColor(QPalette::Base, Qt::red);
                o.palette.setColor(QPalette::Text, Qt::white);
            }
        }
        // Every cell is drawn by the grid's own routine, with the adjusted palette when a rule
        // matched.
        XDBGrid1->XdbgridDrawCellHeader(p, o, index);
    });
    const int rcTab = AdvPageControl2->indexOf(AdvTabSheet_rc);
    // In selection mode the issues tab is hidden and the first tab is made current, so a hidden
    // tab never stays selected.
    if (SelectMode() && rcTab >= 0) {
        AdvPageControl2->setTabVisible(rcTab, false);
        AdvPageControl2->setCurrentIndex(0);
    }
}

void TCZESCI::rcPage()
{
    // A non-null XDBGrid_RC marks the page as built, so calls from the Show event, GetData_RC and
    // BeforeClose build it only once.
    if (XDBGrid_RC)
        return;
    QWidget* page = AdvTabSheet_rc;
    auto* rl = new QVBoxLayout(page);
    auto* rtop = new QHBoxLayout;
    HTMLComboBox_dt = new THTMLComboBox(page);
    HTMLComboBox_dt->setObjectName(QStringLiteral("HTMLComboBox_dt"));
    HTMLComboBox_dt->setFixedWidth(220);
    XiButton_RCAdd = NewButton(page, "XiButton_RCAdd", QStringLiteral("Dodaj"), 0);
    XiButton_RCEdit = NewButton(page, "XiButton_RCEdit", QStringLiteral("Edytuj"), 1);
    XiButton_RCDel = NewButton(page, "XiButton_RCDel", QStringLiteral("Usuń"));
    auto* rcHelp = NewButton(page, "XiButton_RCHelp", QStringLiteral("?"));
    Panel4 = new QLabel(page);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    for (QWidget* w : {static_cast<QWidget*>(HTMLComboBox_dt), static_cast<QWidget*>(XiButton_RCAdd),
                       static_cast<QWidget*>(XiButton_RCEdit), static_cast<QWidget*>(XiButton_RCDel),
                       static_cast<QWidget*>(rcHelp)})
        rtop->addWidget(w);
    rtop->addStretch();
    rtop->addWidget(Panel4);
    rl->addLayout(rtop);
    XDBGrid_RC = new TVXDBGrid(page);
    XDBGrid_RC->setObjectName(QStringLiteral("XDBGrid_RC"));
    rl->addWidget(XDBGrid_RC, 1);
    // Slot 4 is created here, bound to the issues grid and table czesci_r; GetData_RC and the
    // issue buttons depend on it.
    DSA->CreateDS(4, nullptr, XDBGrid_RC, QStringLiteral("czesci_r"));
    DSA->A[4].DS->setCalcHandler([this](tdb::DataSet& ds, int row) { rc_calcfields(ds, row); });
    connect(XiButton_RCDel, &QAbstractButton::clicked, this, [this] { XiButton_RCDelClick(); });
    connect(XiButton_RCAdd, &QAbstractButton::clicked, this, [this] { XiButton_RCAddClick(0); });
    connect(XiButton_RCEdit, &QAbstractButton::clicked, this, [this] { XiButton_RCAddClick(1); });
    connect(rcHelp, &QAbstractButton::clicked, this, [] { LorkanPlus->D->FastHelp(6, QStringLiteral("Szybka Pomoc")); });

    partsissues::SetColumns(*XDBGrid_RC, QStringLiteral("spz"), QStringLiteral("Rozchód na"), cena_rc_hide);
    Panel4->setVisible(!cena_rc_hide);
    // The add, edit and delete buttons follow the EditPartsIssues right; the date range and help
    // stay visible.
    const bool issues = LorkanPlus->USR->TUNR(rights::EditPartsIssues);
    for (QWidget* w : {static_cast<QWidget*>(XiButton_RCAdd), static_cast<QWidget*>(XiButton_RCEdit),
                       static_cast<QWidget*>(XiButton_RCDel)})
        w->setVisible(issues);
    // A layout shows a control added to a shown page only later: at once here.
    if (page->isVisible())
        for (QWidget* w : {static_cast<QWidget*>(HTMLComboBox_dt), static_cast<QWidget*>(rcHelp),
                           static_cast<QWidget*>(XDBGrid_RC)})
            w->show();
    // Changing the range refreshes the register; the stored range is read under inikey.
    DTSelect1.Attach(HTMLComboBox_dt, [this] { Button_GoRefreshClick(); });
    DTSelect1.LoadOrMonth(inikey);
}

void TCZESCI::BeforeClose()
{
    // Nothing is saved in selection mode.
    if (SelectMode())
        return;
    // A range whose tab never showed stays as stored; with none stored the month is written.
    if (!XDBGrid_RC && TDTSelector().DTLoad(inikey, 0))
        return;
    // The page is built so that DTSelect1 is attached and loaded before its range is saved.
    rcPage();
    DTSelect1.DTSave(inikey, 0);
}
