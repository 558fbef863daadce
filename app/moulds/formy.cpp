/*
 * Builds the mould register on TRegisterForm. Its query joins three company names, and its filters
 * (status, production flag, company, two text boxes) feed AddFilters. The lower tabs mix generic
 * panes with a parameter tab and a machines tab (dataset slot 3) built here. ds1_calcfields fills
 * the calculated columns and caches their indexes per dataset. The parameter grids are made when
 * the tab is first shown and filled from the static ParamRow tables through ParameterPage. Each
 * printout builds a report and passes it to showReport; the bookkeeping columns and printouts are
 * withheld when rights::HideMouldBookkeeping applies.
 */
#include "app/moulds/formy.h"

#include "app/moulds/formy_edit.h"
#include "app/moulds/formy_load.h"
#include "app/moulds/formy_reports.h"
#include "app/moulds/maszyny_lf.h"
#include "app/moulds/parametry_edit.h"
#include "app/moulds/parampage.h"
#include "app/moulds/pcalc.h"
#include "app/moulds/smed_editor.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_wf.h"
#include "framework/core/panereportsource.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/registerhelpers.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/ibtimer.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/datasetsource.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtf.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

#include <exception>
#include <iterator>
#include <memory>

namespace {

// Texts for countmode values 0, 1 and 2, looked up by CountModeText.
const QString kCountMode[] = {
    QStringLiteral("aktualizowany ręcznie"),
    QStringLiteral("aktualizowany przez system Zorvan OEE"),
    QStringLiteral("WYŁĄCZONY"),
};

// Parts of the DeleteCheck message: kInUse follows the escaped name, then kInUseRefused for a
// profile other than 1, or kInUseWarning for profile 1.
const QString kInUse = QStringLiteral("</b> jest powiązana z innymi informacjami w bazie danych.<br>");
const QString kInUseRefused = QStringLiteral(
    "Twoje uprawnienia są za niskie aby usunąć obiekt z bazy danych<br>Operację tę może wykonać tylko urzytkownik z "
    "profilem <b>ADMINISTRATOR</b>");
const QString kInUseWarning = QStringLiteral(
    "Usuniecie objektu spowoduje usunięcie tych danych. Alternatywą jest <b>zmiana statusu</b> formy<br>Za chwilę "
    "zostaniesz poproszony o potwierdzenie");


// The status icons: one coloured disc per code.
const richtext::IconList& statusIcons()
{
    // The function-local static is built once, on first use; icon k is drawn in colours[k], ten
    // icons in all.
    static const richtext::IconList list = [] {
        const QColor colours[] = {Qt::darkGreen, QColor(0x00, 0x80, 0xFF), QColor(0x80, 0x40, 0xFF), Qt::gray,
                                  Qt::black,     QColor(0xC0, 0x80, 0x00), QColor(0x00, 0xA0, 0xA0), Qt::yellow,
                                  QColor(0xFF, 0x80, 0xC0), Qt::red};
        richtext::IconList l;
        for (const QColor& c : colours) {
            QPixmap p(16, 16);
            p.fill(Qt::transparent);
            QPainter g(&p);
            g.setRenderHint(QPainter::Antialiasing);
            g.setBrush(c);
            g.setPen(Qt::NoPen);
            // A 10 px disc centred in the 16 px pixmap, with a 3 px margin on each side.
            g.drawEllipse(3, 3, 10, 10);
            l << p;
        }
        return l;
    }();
    return list;
}

// The production-flag icons: none for 0, a green mark for 1.
const richtext::IconList& productionIcons()
{
    // Index 0 is fully transparent and index 1 carries the check mark; both are 16x16.
    static const richtext::IconList list = [] {
        QPixmap off(16, 16);
        off.fill(Qt::transparent);
        QPixmap on = off;
        QPainter g(&on);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(Qt::darkGreen, 2.5));
        g.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 4)}));
        return richtext::IconList{off, on};
    }();
    return list;
}

} // namespace

TFORMY::TFORMY(QWidget* parent) : TRegisterForm(parent, Variant::Registry)
{
    setObjectName(QStringLiteral("TFORMY"));
    DO_FORMY = WDO;
    Table = QStringLiteral("formy");
    // The three left joins keep moulds that have no owner, holder or producer; the company names
    // come out as jFirmaw, jFirmap and jFirmaprod.
    SelectLines = {
        QStringLiteral("select F.*, FM1.nazwa as jFirmaw,  FM2.nazwa as jFirmap,  FM3.nazwa as jFirmaprod from formy F"),
        QStringLiteral(" left join firmy FM1 on FM1.id = F.FIRMAW_ID"),
        QStringLiteral(" left join firmy FM2 on FM2.id = F.FIRMAP_ID"),
        QStringLiteral(" left join firmy FM3 on FM3.id = F.FIRMAPROD_ID"),
    };
    BaseClause = QStringLiteral("where F.id >0");
    MarkCondition = QStringLiteral("and F.M=1");
    // The mould index: dictionary 1, linked through table formy_l on its IDF column to the alias
    // F.
    Index = LinkedIndex(1, QStringLiteral("F"), QStringLiteral("formy_l"), QStringLiteral("IDF"),
                        QStringLiteral("form"));
    EditRight = rights::EditMoulds;
    DeleteProcedure = QStringLiteral("DELETE_FORMY");
    LowerTabStyle = 4;
    ibtimer1->setDelay(8);
    FormerLowerTabOrder = {QStringLiteral("Indeks"),   QStringLiteral("Parametry"),   QStringLiteral("Wypraski"),
                           QStringLiteral("Defekty"),  QStringLiteral("Historia"),    QStringLiteral("Harmonogram"),
                           QStringLiteral("Części"),   QStringLiteral("Zdjęcia"),     QStringLiteral("Wyposażenie"),
                           QStringLiteral("Maszyny"),  QStringLiteral("Dokumenty"),   QStringLiteral("Pliki")};
    AddIndexTab(QStringLiteral("Indeks"));
    buildParametersTab();
    // Pane 2 (Wypraski) and pane 7 (Wyposażenie) are the two panes that XiButton19Click loads and
    // reads for the specification.
    AddPaneTab(2, QStringLiteral("Wypraski"));
    AddPhotoTab(QStringLiteral("Zdjęcia"),
                {QStringLiteral("foto1"), QStringLiteral("foto2"), QStringLiteral("foto3"), QStringLiteral("foto4")},
                QStringLiteral("kod1"));
    AddPaneTab(7, QStringLiteral("Wyposażenie"));

    // Filters: status, production moulds, company on the first row.
    MultiEdit1 = new TMultiEdit(AdvTabSheet_nav);
    MultiEdit1->setObjectName(QStringLiteral("MultiEdit1"));
    MultiEdit1->setMeMode(meStringList);
    // Item 0 means all statuses, so list index n stands for status n - 1; AddFilters relies on
    // this offset.
    MultiEdit1->setVList(QStringList{QStringLiteral("WSZYSTKIE")} + TFORMY_EDIT::StatusTexts());
    MultiEdit1->SetIDSList(0);
    MultiEdit1->setFixedSize(170, 22);
    CheckBox_FP = new QCheckBox(QStringLiteral("Formy produkcyjne"), AdvTabSheet_nav);
    CheckBox_FP->setObjectName(QStringLiteral("CheckBox_FP"));
    // Ticked from the start, so the register opens showing production moulds only.
    CheckBox_FP->setChecked(true);
    MultiFiltr1 = new TMultiFiltr(AdvTabSheet_nav);
    MultiFiltr1->setObjectName(QStringLiteral("MultiFiltr1"));
    MultiFiltr1->setFCaption(QStringLiteral("Firma"));
    MultiFiltr1->setFixedSize(260, 20);
    FiltersLayout->insertWidget(1, MultiEdit1);
    FiltersLayout->insertWidget(2, CheckBox_FP);
    FiltersLayout->insertWidget(3, MultiFiltr1);
    FiltersLayout->addStretch();

    // Second row: the text boxes before the bar-code search and SF1R.
    Barcode = {QStringLiteral("and F.id=:fid"), QStringLiteral("barcodean"), QStringLiteral("barcod"),
               {QStringLiteral("barcod"), QStringLiteral("barcodean")}};
    Barcode.refuseAddInSF1R = true;
    auto* label = new QLabel(QStringLiteral("nazwa/oznaczenie"), AdvTabSheet_nav);
    Edit1 = new QLineEdit(AdvTabSheet_nav);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(AdvTabSheet_nav);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // The boxes take at most their column's length (nazwa 200, kod1 100).
    Edit1->setFixedWidth(150);
    Edit2->setFixedWidth(150);
    RegisterTextFilter(Edit1, 200);
    RegisterTextFilter(Edit2, 100);
    XiButton_TxtReset = NewButton(AdvTabSheet_nav, "XiButton_TxtReset", QStringLiteral("X"));
    // XiButton3 is another name for the base's bar-code button, renamed; no new button is made.
    XiButton3 = XiButton_barcode;
    XiButton3->setObjectName(QStringLiteral("XiButton3"));
    int at = 0;
    // Inserted at positions 0 to 3, so the four widgets sit, in this order, before the widgets the
    // base already placed in the row.
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(XiButton_TxtReset)})
        BarcodeRow->insertWidget(at++, w);

    // Edit tab: the register's own buttons.
    XiButton_params = NewButton(AdvTabSheet_edit, "XiButton_params", QStringLiteral("Edytuj parametry"));
    XiButton_MarkOp = NewButton(AdvTabSheet_edit, "XiButton_MarkOp", QStringLiteral("Linki lokalne"));
    XiButton_MarkOp->setToolTip(QStringLiteral("Operacje na zaznaczonych rekordach"));
    XiButton_import = NewButton(AdvTabSheet_edit, "XiButton_import", QStringLiteral("IMPORT"));
    XiButton_pcalc = NewButton(AdvTabSheet_edit, "XiButton_pcalc", QStringLiteral("kalkulator produkcyjny"));
    // Each button goes before the layout's last item, so the four keep their order and that item
    // stays last.
    for (TXiButton* b : {XiButton_params, XiButton_MarkOp, XiButton_import, XiButton_pcalc})
        EditLayout->insertWidget(EditLayout->count() - 1, b);
    // Of these four, only the parameters button joins EditButtons; import, calculator and local
    // links have their own checks in their handlers.
    EditButtons << XiButton_params;
    connect(XiButton_params, &QAbstractButton::clicked, this, &TFORMY::XiButton_paramsClick);
    connect(XiButton_import, &QAbstractButton::clicked, this, &TFORMY::XiButton_importClick);
    connect(XiButton_pcalc, &QAbstractButton::clicked, this, &TFORMY::XiButton_pcalcClick);
    connect(XiButton_MarkOp, &QAbstractButton::clicked, this, &TFORMY::XiButton_MarkOpClick);

    // Index tab: quick help.
    auto* help = NewButton(AdvTabSheet_indeks, "XiButton_indexhelp", QStringLiteral("?"));
    // The help button is added only if the index tab's layout is a box layout; otherwise it is
    // left unplaced.
    if (auto* il = qobject_cast<QBoxLayout*>(AdvTabSheet_indeks->layout()))
        il->addWidget(help);
    connect(help, &QAbstractButton::clicked, this, [] { LorkanPlus->D->FastHelp(8, QStringLiteral("Szybka Pomoc")); });

    // Machines tab: the machines the mould runs on (slot 3) and the set-up text
    // of the current pair. Editing and printing the set-up text wait for its editor.
    AdvTabSheet_maszyny = new QWidget(this);
    AdvTabSheet_maszyny->setObjectName(QStringLiteral("AdvTabSheet_maszyny"));
    auto* ml = new QHBoxLayout(AdvTabSheet_maszyny);
    ml->setContentsMargins(2, 2, 2, 2);
    XDBGrid_IndeksM = new TVXDBGrid(AdvTabSheet_maszyny);
    XDBGrid_IndeksM->setObjectName(QStringLiteral("XDBGrid_IndeksM"));
    ml->addWidget(XDBGrid_IndeksM, 1);
    auto* mb = new QVBoxLayout;
    XiButton_AddM = NewButton(AdvTabSheet_maszyny, "XiButton_AddM", QStringLiteral("Dodaj"));
    XiButton_DelM = NewButton(AdvTabSheet_maszyny, "XiButton_DelM", QStringLiteral("Usuń"));
    XiButton_SmedEdit = NewButton(AdvTabSheet_maszyny, "XiButton_SmedEdit", QStringLiteral("Edytuj"));
    XiButton_SmedPrint = NewButton(AdvTabSheet_maszyny, "XiButton_SmedPrint", QStringLiteral("Podgląd / wydruk"));
    auto* mhelp = NewButton(AdvTabSheet_maszyny, "XiButton_machinehelp", QStringLiteral("?"));
    for (TXiButton* b : {XiButton_AddM, XiButton_DelM, XiButton_SmedEdit, XiButton_SmedPrint, mhelp})
        mb->addWidget(b);
    mb->addStretch();
    ml->addLayout(mb);
    // Disabled here; buildReportButtons takes it over as XiButton15 and enables it.
    XiButton_SmedPrint->setEnabled(false);
    RichEdit1 = new QTextEdit(AdvTabSheet_maszyny);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    ml->addWidget(RichEdit1, 1);
    EditButtons << XiButton_AddM << XiButton_DelM << XiButton_SmedEdit;
    connect(XiButton_SmedEdit, &QAbstractButton::clicked, this, &TFORMY::XiButton_SmedEditClick);
    connect(XiButton_AddM, &QAbstractButton::clicked, this, &TFORMY::XiButton_AddMClick);
    connect(XiButton_DelM, &QAbstractButton::clicked, this, &TFORMY::XiButton_DelMClick);
    connect(mhelp, &QAbstractButton::clicked, this, [] { LorkanPlus->D->FastHelp(9, QStringLiteral("Szybka Pomoc")); });
    // Dataset slot 3 holds the machine list; its scroll callback reloads the set-up text for each
    // machine row the cursor reaches.
    DSA->CreateDS(3, [this](tdb::DataSet* ds) { ds_indexM_scroll(ds); }, XDBGrid_IndeksM, QString());
    AddListTab(AdvTabSheet_maszyny, QStringLiteral("Maszyny"), [this] { GetData_IndeksM(); });
    AddPaneTab(3, QStringLiteral("Defekty"));
    AddPaneTab(11, QStringLiteral("Historia"));
    AddPaneTab(12, QStringLiteral("Harmonogram"));
    AddPaneTab(13, QStringLiteral("Części"));
    AddPaneTab(10, QStringLiteral("Dokumenty"));
    // The mould's files come last.
    AddPaneTab(14, QStringLiteral("Pliki"));

    buildReportButtons();

    // Every filter control re-queries on change.
    connect(MultiEdit1, &TMultiEdit::OnChangeV, this, [this] { Button_GoRefreshClick(); });
    connect(CheckBox_FP, &QCheckBox::toggled, this, [this] { Button_GoRefreshClick(); });
    MultiFiltr1->OnB2Click = [this](QObject*) { Button_GoRefreshClick(); };
    // The first filter button picks a company into the filter through TD_FO, then requeries.
    MultiFiltr1->OnB1Click = [this](QObject*) {
        TD_FO->FirmaGetToMultiFiltr(MultiFiltr1);
        Button_GoRefreshClick();
    };
    for (QLineEdit* e : {Edit1, Edit2})
        connect(e, &QLineEdit::textChanged, this, [this] { Button_GoRefreshClick(); });
    connect(XiButton_TxtReset, &QAbstractButton::clicked, this, [this] { XiButton_TxtResetClick(); });
}

TFORMY::~TFORMY() = default;

// --- Columns -------------------------------------------------------------------------------------------

void TFORMY::DeclareColumns(TVarlenDataObject& d)
{
    // Read here, before any column is declared, because it decides whether the bookkeeping columns
    // exist; AfterBuild and the printouts use the same value later.
    hideBooks_ = LorkanPlus->USR->TUNR(rights::HideMouldBookkeeping);
    int i = 0;
    // Puts field n on the vertical card, optionally with a separator.
    const auto card = [&d](int n, bool separator = false) {
        d.F[n].VGrid.Use = true;
        d.F[n].VGrid.AddSeparator = separator;
    };
    const auto sortable = [&d](int n) { d.F[n].Grid1.use_as_order = true; };
    // A card label linked to anchor, shown as a link once switch nr is on.
    const auto link = [&d](int n, const char* anchor, int nr) {
        d.F[n].VGrid.NameLink = QLatin1String(anchor);
        d.F[n].VGrid.NrsValue = nr;
    };

    // Field numbers follow ++i, so with bookkeeping hidden its five fields are not declared and id
    // and the two bar codes move up five places.
    d.FasBool(++i, QStringLiteral("m"), QStringLiteral("MK"), true, 0);
    d.F[i].Grid1.width = 22;
    d.FasBool(++i, QStringLiteral("fp"), QStringLiteral("Forma produkcyjna"), true, 2);
    d.F[i].Grid1.width = 22;
    d.F[i].Grid1.Img = productionIcons();
    d.FasString(++i, QStringLiteral("nazwa"), QStringLiteral("Nazwa formy"), true, 200, 0, 0);
    card(i);
    sortable(i);
    d.PESet(i, true, true, true, 200, 0);
    // The status code appears as an icon from statusIcons in a 22-wide column.
    d.FasInteger(++i, QStringLiteral("status"), QStringLiteral("S"), true, 22);
    d.F[i].Grid1.column_as_ico = true;
    d.F[i].Grid1.Img = statusIcons();
    // Calculated: ds1_calcfields writes into it the text of column status.
    d.FasCalc(++i, QStringLiteral("cStatus"), QStringLiteral("Status"), true, vfString, 100, 0);
    card(i);
    sortable(i);
    d.PESet(i, true, false, true, 100, 0);
    d.FasDateTime(++i, QStringLiteral("statustch"), QStringLiteral("Ostatnia zmiana statusu"), false);
    card(i);
    // Calculated: ds1_calcfields copies kod1 into it.
    d.FasCalc(++i, QStringLiteral("cNumery"), QStringLiteral("Symbole i numery"), true, vfString, 100, 4);
    const struct {
        const char* field;
        const char* caption;
    } numbers[] = {{"kod1", "Oznaczenie"}, {"kod2", "Symbol"}, {"nrf", "Nr. Fabryczny"}, {"nre", "Nr. Ewidencyjny"}};
    for (const auto& n : numbers) {
        d.FasString(++i, QLatin1String(n.field), QString::fromUtf8(n.caption), true, 100, 0, 0);
        card(i);
        sortable(i);
        d.PESet(i, true, true, true, 100, 0);
    }
    d.FasString(++i, QStringLiteral("kopis"), QStringLiteral("Krótki opis formy"), true, 200, 0, 0);
    card(i);
    const struct {
        const char* field;
        const char* caption;
        const char* anchor;
    } companies[] = {{"jFirmaW", "Właściciel formy", "FW"},
                     {"jFirmaP", "Posiadacz formy", "FP"},
                     {"jFirmaPROD", "Producet formy", "FPR"}};
    // The company links open the company register (switch 1).
    for (const auto& c : companies) {
        d.FasString(++i, QLatin1String(c.field), QString::fromUtf8(c.caption), false, 0, 0, 0);
        card(i);
        link(i, c.anchor, 1);
        d.PESet(i, true, true, false, 0, 0);
    }
    d.FasString(++i, QStringLiteral("lokalizacja"), QStringLiteral("Lokalizacja"), false, 0, 0, 0);
    card(i);
    // The counter history opens from its link (switch 2).
    d.FasInteger(++i, QStringLiteral("counter"), QStringLiteral("Licznik cykli"), false, 0);
    card(i, true);
    d.F[i].VGrid.HtmlField = QStringLiteral("<b><font color=\"clblue\">$$$</font></b>");
    link(i, "COUNT", 2);
    d.FasDateTime(++i, QStringLiteral("counttch"), QStringLiteral("Ost. Zmiana licznika"), false);
    card(i);
    d.FasCalc(++i, QStringLiteral("cCMode"), QStringLiteral("Tryb licznika"), false, vfString, 0, 0);
    card(i);
    if (!hideBooks_) {
        // Calculated: ds1_calcfields copies k_doc into it.
        d.FasCalc(++i, QStringLiteral("cKsiega"), QStringLiteral("Dane księgowe"), true, vfString, 150, 4);
        d.FasDateTime(++i, QStringLiteral("k_data"), QStringLiteral("Data zakupu / sprzedaży"), true);
        card(i, true);
        d.PESet(i, true, true, false, 0, 0);
        d.FasFloat(++i, QStringLiteral("k_cena"), QStringLiteral("Cena"), true, 100, QStringLiteral("### ##0.00"));
        d.F[i].Grid1.aRight = true;
        card(i);
        d.PESet(i, true, false, false, 0, 0);
        d.FasString(++i, QStringLiteral("k_doc"), QStringLiteral("Dokument"), true, 120, 0, 0);
        card(i);
        d.PESet(i, true, true, false, 0, 0);
        d.FasString(++i, QStringLiteral("k_uwagi"), QStringLiteral("Uwagi księgowe"), true, 200, 0, 0);
        card(i);
        d.PESet(i, true, false, false, 0, 0);
    }
    d.FasInteger(++i, QStringLiteral("id"), QStringLiteral("ID rekordu"), false, 0);
    card(i, true);
    d.FasString(++i, QStringLiteral("barcodean"), QStringLiteral("Kod kreskowy EAN"), false, 0, 0, 0);
    card(i);
    d.FasString(++i, QStringLiteral("barcod"), QStringLiteral("Kod kreskowy 2"), false, 0, 0, 0);
    card(i);
    d.VGValue1 = 1;
    d.VGValue2 = 1;
}

QString TFORMY::StatusText(int code)
{
    // The texts are copied once; a code outside the list, including the -1 given for NULL, returns
    // an empty string through value().
    static const QStringList texts = TFORMY_EDIT::StatusTexts();
    return texts.value(code);
}

// Only codes 0..2 have a text; any other value, including the -1 given for NULL, shows nothing.
QString TFORMY::CountModeText(int code) { return code >= 0 && code < 3 ? kCountMode[code] : QString(); }

void TFORMY::ds1_calcfields(tdb::DataSet& ds, int row)
{
    // Column numbers are looked up once per query, not per row.
    CalcColumns& c = calcColumns_;
    // The cache is rebuilt when the dataset object or its field count changes; fieldIndex gives a
    // negative index for a missing column, and each helper below then does nothing.
    if (c.data != &ds || c.fields != ds.fieldCount()) {
        const auto col = [&ds](const char* name) { return ds.fieldIndex(QLatin1String(name)); };
        // The braces fill CalcColumns in the order its members are declared, so this sequence must
        // match that struct.
        c = {&ds,           ds.fieldCount(),  col("status"),   col("kod1"),    col("k_doc"),
             col("countmode"), col("cStatus"), col("cNumery"), col("cKsiega"), col("cCMode")};
    }
    const auto text = [&ds, row](int col) { return col >= 0 ? ds.field(row, col).asString() : QString(); };
    const auto number = [&ds, row](int col) {
        // NULL reads as -1, so StatusText and CountModeText return empty text for it.
        return col >= 0 && !ds.field(row, col).isNull() ? ds.field(row, col).asInt() : -1;
    };
    const auto set = [&ds, row](int col, const QString& value) {
        if (col >= 0)
            ds.setCalcText(row, col, value);
    };
    set(c.cStatus, StatusText(number(c.status)));
    set(c.cNumery, text(c.kod1));
    set(c.cKsiega, text(c.k_doc));
    set(c.cCMode, CountModeText(number(c.countmode)));
}

// --- Query and filters ---------------------------------------------------------------------------------

void TFORMY::AddFilters(TRegisterQuery& q)
{
    // MARK and the index come after the company.
    if (MultiEdit1->idd != 0) {
        // idd is the list index, and minus one skips WSZYSTKIE; choosing index 2, the second
        // status text, filters status = 1.
        q.add(QStringLiteral("and status= :status"));
        q.bind(QStringLiteral("status"), MultiEdit1->idd - 1);
    }
    if (CheckBox_FP->isChecked())
        q.add(QStringLiteral("and F.FP=1"));
    if (MultiFiltr1->filtr_on()) {
        // One company id is bound once and matches any of the three company columns, so a company
        // finds the moulds it owns, holds or produced.
        q.add(QStringLiteral(
            "and ( firmaw_id= :firmaid  or firmap_id= :firmaid  or firmaprod_id= :firmaid  )  "));
        q.bind(QStringLiteral("firmaid"), MultiFiltr1->idd);
    }
    AddMarkAndIndexFilters(q);
    if (!Edit1->text().isEmpty()) {
        // Both sides are upper-cased, so the match is a substring search that ignores letter case.
        q.add(QStringLiteral("and upper (F.nazwa) containing upper(:snazwa)"));
        q.bind(QStringLiteral("snazwa"), Edit1->text());
    }
    if (!Edit2->text().isEmpty()) {
        q.add(QStringLiteral("and upper (F.kod1) containing upper(:skod1)"));
        q.bind(QStringLiteral("skod1"), Edit2->text());
    }
}

void TFORMY::ResetFilters()
{
    // CheckBox_FP is left as it is.
    MultiFiltr1->reset_filtr();
    MultiEdit1->SetIDSList(0);
    Edit1->clear();
    Edit2->clear();
}

void TFORMY::XiButton_TxtResetClick()
{
    // DSA->flag stays set while both boxes are cleared, and one GoRefresh follows; code that tests
    // the flag, as GetData_IndeksM does, returns during that span.
    DSA->flag = true;
    Edit1->clear();
    Edit2->clear();
    DSA->flag = false;
    GoRefresh();
}

void TFORMY::SF1RFiltersEnabled(bool on)
{
    // All six filter controls are switched together.
    for (QWidget* w : {static_cast<QWidget*>(MultiEdit1), static_cast<QWidget*>(CheckBox_FP),
                       static_cast<QWidget*>(MultiFiltr1), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(XiButton_TxtReset)})
        w->setEnabled(on);
}

// --- Editing -------------------------------------------------------------------------------------------

void TFORMY::XiButton_paramsClick()
{
    // noedit blocks it just as a missing row does.
    if (noedit || DSA->NoRecord(1))
        return;
    const int id = DSA->ID(1);
    // The callback sets up the dialog before it runs; the result tells whether the dialog saved.
    const bool saved = SavedByDialog<TFORMA_PARAMETRY_EDIT>([&](TFORMA_PARAMETRY_EDIT& editor) {
        editor.idF = id;
        editor.setWindowTitle(QStringLiteral("Parametry ") + DSA->FBN(1, QStringLiteral("nazwa")) + QStringLiteral("  ")
                              + DSA->FBN(1, QStringLiteral("kod1")));
    });
    if (!saved)
        return;
    DataChange = true;
    // Marks the data as changed and moves back to the edited mould.
    relocateAfterEdit(id, true);
}

int TFORMY::RunEditor(int mode, int id)
{
    const std::unique_ptr<TFORMY_EDIT> editor(new TFORMY_EDIT(TFormBase::activeParent()));
    return RunRowEditor(*editor, mode, id);
}

bool TFORMY::DeleteCheck(int id)
{
    // Escaped because the name goes into the rich-text message.
    const QString name = richtext::escape(DSA->FBN(1, QStringLiteral("nazwa")));
    tdb::Query& q = *DSA->A[1].Q;
    int inUse = 0;
    // A failed check deletes nothing: the error is shown.
    const bool checked = CountInUse(q, QStringLiteral("select r from ID_FORMY_IN_USE(:idm)"), QStringLiteral("idm"), id, inUse);
    if (!checked)
        return false;
    // A mould referenced nowhere is deleted without any message.
    if (inUse == 0)
        return true;
    const QString head = QStringLiteral("informacja o <b>") + name + kInUse;
    // Only profile 1 may delete a mould that is referenced; any other profile gets a stop message,
    // and the delete is refused.
    if (LorkanPlus->USR->CU.profil != 1) {
        LorkanPlus->D->OK_Stop(head + kInUseRefused);
        return false;
    }
    LorkanPlus->D->OK_Info(head + kInUseWarning);
    return true;
}

// --- Selection, card, build ----------------------------------------------------------------------------

QString TFORMY::RowDisplayText()
{
    // A name "Obudowa" with kod1 "F-12" gives "Obudowa [F-12]".
    return DSA->FBN(1, QStringLiteral("nazwa")) + QStringLiteral(" [") + DSA->FBN(1, QStringLiteral("kod1"))
        + QStringLiteral("]");
}

void TFORMY::sgvgAnchorClick(const QString& anchor)
{
    // Each card anchor names the company column that holds the id to look up.
    static const std::pair<const char*, const char*> companies[] = {
        {"FW", "firmaw_id"}, {"FP", "firmap_id"}, {"FPR", "firmaprod_id"}};
    if (DSA->NoRecord(1))
        return;
    // Anchors are compared without regard to case, so "count" and "COUNT" both open the counter
    // history.
    if (anchor.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0) {
        TD_FO->LicznikiHistoriaKF(DSA->ID(1), RowDisplayText());
        return;
    }
    for (const auto& [name, column] : companies)
        if (anchor.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            // A mould without that company has an empty column, and toInt gives 0 for it.
            TD_FO->FirmaFind(DSA->FBN(1, QLatin1String(column)).toInt());
            return;
        }
}

void TFORMY::AfterBuild()
{
    XDBGrid1->setWheelRows(3);
    XDBGrid_IndeksM->SetStyl(1, true);
    XDBGrid_IndeksM->setColumns({QStringLiteral("nazwa"), QStringLiteral("Symbol1")});
    XDBGrid_IndeksM->Column_As_string(QStringLiteral("nazwa"), QStringLiteral("Maszyna"), 200, 0, 0);
    XDBGrid_IndeksM->Column_As_string(QStringLiteral("Symbol1"), QStringLiteral("Oznaczenie"), 120, 0, 0);
    // The import button is visible for profile 1 only, and the handler checks the profile again.
    XiButton_import->setVisible(LorkanPlus->USR->CU.profil == 1);
    // The bookkeeping printouts and the export stay disabled while bookkeeping is hidden.
    for (TXiButton* b : {XiButton4, XiButton23, XiButton25})
        b->setEnabled(!hideBooks_);
}

void TFORMY::ds_indexM_scroll(tdb::DataSet*)
{
    // With no mould or no machine the text is cleared and nothing is read.
    if (DSA->NoRecord(1) || DSA->NoRecord(3)) {
        RichEdit1->clear();
        return;
    }
    const int idm = DSA->ID(3);
    const int idf = DSA->ID(1);
    QByteArray smed;
    // A text that cannot be read leaves the box empty.
    try {
        smed = TSMED_Editor::ReadSmed(idm, idf);
    } catch (const std::exception&) {
    }
    richtext::readRtf(smed, *RichEdit1->document());
}

void TFORMY::XiButton_SmedEditClick()
{
    // Needs both a mould and a machine row, and no noedit.
    if (noedit || DSA->NoRecord(1) || DSA->NoRecord(3))
        return;
    const int idm = DSA->ID(3);
    // The mould and machine names are escaped for the HTML heading.
    const auto e = [](const QString& s) { return richtext::escape(s); };
    const bool saved = SavedByDialog<TSMED_Editor>([&](TSMED_Editor& editor) {
        editor.id_m = idm;
        editor.id_f = DSA->ID(1);
        editor.HTMLabel1->setHTMLText(
            QStringLiteral("Procedura instalacji / deinstalacji (SMED) dla formy <b>") + e(DSA->FBN(1, QStringLiteral("nazwa")))
            + QStringLiteral(" ") + e(DSA->FBN(1, QStringLiteral("kod1"))) + QStringLiteral("</b><br> na maszynie <b>")
            + e(DSA->FBN(3, QStringLiteral("nazwa"))) + QStringLiteral(" ") + e(DSA->FBN(3, QStringLiteral("symbol1"))));
    });
    if (!saved)
        return;
    // After a save the machine list is requeried and the cursor moved back to the same machine;
    // when LocateId does not find it, ds_indexM_scroll is called directly so the text matches the
    // current row.
    RegisterHandlerGuard([&] {
        GetData_IndeksM();
        if (!DSA->LocateId(3, idm))
            ds_indexM_scroll(DSA->A[3].DS.get());
    });
}

// --- Import and calculator -----------------------------------------------------------------------------

void TFORMY::XiButton_importClick()
{
    // Import is for profile 1 only, the same rule AfterBuild uses for the button's visibility.
    if (LorkanPlus->USR->CU.profil != 1)
        return;
    // Afterwards the marked moulds are the imported ones.
    XiButton_MResetClick();
    int tag = 0;
    RegisterHandlerGuard([&] {
        const std::unique_ptr<TFORMY_LOAD> load(new TFORMY_LOAD(TFormBase::activeParent()));
        load->exec();
        tag = load->Tag;
    });
    // Only Tag 10 from the loader leads to a requery of the list.
    if (tag == 10) {
        DataChange = true;
        GetData_1(false);
    }
}

// The links live in this workstation's own file, so they need no edit right.
void TFORMY::XiButton_MarkOpClick()
{
    if (!DSA->NoRecord(1))
        TD_FO->LokalneLinki(DSA->ID(1));
}

void TFORMY::XiButton_pcalcClick()
{
    if (DSA->NoRecord(1))
        return;
    // The optimal cycle time and the cavity count prefill the calculator; a count below 1, as for
    // a missing value, becomes 1.
    const double occ = DSA->A[1].DS->field(DSA->A[1].DS->currentRow(), QStringLiteral("occ")).asDouble();
    const int gniazd = DSA->FBNI(1, QStringLiteral("gniazd"));
    RegisterHandlerGuard([&] {
        TPCALC calc(TFormBase::activeParent());
        calc.AdvSpinEdit1->setValue(occ);
        calc.AdvSpinEdit2->setValue(gniazd < 1 ? 1 : gniazd);
        calc.exec();
    });
}

// --- Machines tab --------------------------------------------------------------------------------------

void TFORMY::GetData_IndeksM()
{
    // Skipped while DSA->flag is set or when slot 3 is not in use.
    if (DSA->flag || !DSA->A[3].use)
        return;
    tdb::DataSet& ds = *DSA->A[3].DS;
    TRegisterQuery q;
    q.add(QStringLiteral("select M.id, M.nazwa, M.symbol1 from maszyny M "));
    // Machines linked to the current mould through maszyny_lF, sorted by name without regard to
    // case.
    q.add(QStringLiteral("where  M.id in (select l.idM from maszyny_lF L where l.idf = :idf)"));
    q.add(QStringLiteral("order by upper(M.nazwa)"));
    q.bind(QStringLiteral("idf"), DSA->ID(1));
    q.applyTo(ds);
    ds.open();
    if (DSA->NoRecord(3))
        RichEdit1->clear();
}

void TFORMY::XiButton_AddMClick()
{
    if (noedit || DSA->NoRecord(1))
        return;
    const int idf = DSA->ID(1);
    // Opens the machine picker; a result of 0 or less means nothing was chosen.
    const int idm = TD_FO->GetMaszyna(0);
    if (idm <= 0)
        return;
    // The link is written through slot 3's query, and the list is then requeried in a guard.
    maszyny_lf::Link(*DSA->A[3].Q, idm, idf);
    RegisterHandlerGuard([this] { GetData_IndeksM(); });
}

void TFORMY::XiButton_DelMClick()
{
    if (noedit || DSA->NoRecord(1) || DSA->NoRecord(3))
        return;
    // Removes the link between the current machine and the current mould; neither the machine nor
    // the mould is deleted.
    maszyny_lf::Unlink(*DSA->A[3].Q, DSA->ID(3), DSA->ID(1));
    RegisterHandlerGuard([this] { GetData_IndeksM(); });
}

// --- Parameter tab -------------------------------------------------------------------------------------

namespace {

// One part of a parameter value: text before, column, kind, text after.
enum class ParamKind { Text, Int, Float };
// prefix and suffix are fixed text around the formatted value of column, and kind chooses the
// format.
struct ParamPart {
    const char* prefix;
    const char* column;
    ParamKind kind;
    const char* suffix;
};
// Up to three parts per row; parts left out of an initialiser are zeroed, so their column is null
// and ParameterPage skips them.
struct ParamRow {
    const char* caption;
    ParamPart parts[3];
};
struct ParamPageSpec {
    const char* caption;
    const ParamRow* rows;
    int count;
};

// Short names that keep the rows of the tables below readable.
constexpr ParamKind T = ParamKind::Text, I = ParamKind::Int, F = ParamKind::Float;

// Each row becomes one line of the page. "Masa formy" with 12.5, 7 and 5.5 reads "Całkowita:
// 12.5kg   Część ruchoma: 7.0kg   Nieruchoma: 5.5kg".
const ParamRow kBasic[] = {
    {"Krotność formy", {{"", "gniazd", I, ""}}},
    {"Trwałość formy", {{"", "trawlosc", I, ""}}},
    {"Masa formy ", {{"Całkowita: ", "masa", F, "kg   Część ruchoma: "}, {"", "masacr", F, "kg   Nieruchoma: "},
                     {"", "masacnr", F, "kg"}}},
    {"Wymiary ", {{"X: ", "wymiarx", I, "mm   Y: "}, {"", "wymiary", I, "mm   Z: "}, {"", "wymiarz", I, "mm"}}},
    {"Wysokość płyt mocujących", {{"", "plytaw", I, "mm "}}},
    {"Średnica pierścieni centrujących ", {{"", "pcfi", I, "mm "}}},
    {"Maksymalny skok formy  ", {{"", "skok", I, "mm "}}},
    {"Minimalny skok formy  ", {{"", "skokmin", I, "mm "}}},
    {"Sposób mocowania", {{"", "mocowanie", T, ""}}},
    {"Podzial", {{"", "podzial", T, ""}}},
    {"Ilosć rodzajów wyprasek  ", {{"", "ilerw", I, ""}}},
    {"Tworzywo", {{"", "tworzywo1", T, ""}}},
    {"Masa wyprasek i wlewek ", {{"", "masaww", F, "g"}}},
    {"Osadzenie gniazd", {{"", "osadzenie", T, ""}}},
    {"Czas cyklu ", {{"opt.: ", "occ", F, "s   min.: "}, {"", "occmin", F, "s   max.: "}, {"", "occmax", F, "s"}}},
    {"Uwagi", {{"", "uwagi_f", T, ""}}},
};
const ParamRow kMaterials[] = {
    {"Materiał formy", {{"", "materialf", T, ""}}},
    {"Materiał gniazda", {{"", "materialg", T, ""}}},
    {"Materiał inny", {{"", "materiali", T, ""}}},
    {"Sposób obróbki powierzchni", {{"", "obrobka", T, ""}}},
    {"Uwagi", {{"", "uwagi_m", T, ""}}},
};
const ParamRow kGate[] = {
    {"Rodzaj wlewu", {{"", "wlew", T, ""}}},
    {"Umiejscowienie wlewu", {{"", "wmiejsce", T, ""}}},
    {"Doprowadzenei do gniazd", {{"", "wdoprowadzenie", T, ""}}},
    {"Balasnsowanie dopływu", {{"", "wbalans", T, ""}}},
    {"Ilość kanałów GK", {{"", "gkile", I, ""}}},
    {"System GK", {{"", "gksystem", T, ""}}},
    {"Uwagi", {{"", "uwagi_w", T, ""}}},
};
const ParamRow kCooling[] = {
    {"Metoda", {{"", "chlodzenie", T, ""}}},
    {"Sposób podłączenia", {{"", "chlodzeniep", T, ""}}},
    {"Ilość obiegów chłodzenia", {{"", "chlodzenieob", I, ""}}},
    {"Połączenie obiegów", {{"", "chlodzpo", T, ""}}},
    {"Umieszczenie końcówek", {{"", "chlodzpk", T, ""}}},
    {"Temperatura ", {{"materiału: ", "tempm", F, "°C   wody: "}, {"", "tempw", F, "°C   formy: "},
                      {"", "tempf", F, "°C"}}},
    {"Uwagi", {{"", "uwagi_ch", T, ""}}},
};
const ParamRow kEjection[] = {
    {"Uwalnianie", {{"", "eject", T, ""}}},
    {"Segmenty wwalniające", {{"", "ejects", T, ""}}},
    {"Wyrzutniki", {{"", "wyrzutnik", T, ""}}},
    {"Umiejscowienie wypraski", {{"", "uwypraski", T, ""}}},
    {"Wspomaganie", {{"", "ejectw", T, ""}}},
    {"Dostosowanie do robota", {{"", "robot", T, ""}}},
    {"Zabezpieczenia", {{"", "ejectzb", T, ""}}},
    {"Uwagi", {{"", "uwagi_u", T, ""}}},
};

// The order here is the order of the tabs and of the grids sg1 to sg5.
const ParamPageSpec kParamPages[] = {
    {"Podstawowe", kBasic, int(std::size(kBasic))},
    {"Materiały", kMaterials, int(std::size(kMaterials))},
    {"Wlew", kGate, int(std::size(kGate))},
    {"Chłodzenie (Termoregulacja)", kCooling, int(std::size(kCooling))},
    {"Uwalnianie wypraski", kEjection, int(std::size(kEjection))},
};

// "int": the whole number; "f": the value as a single-precision float, "0.0#". NULL reads as 0.
QString paramValue(const tdb::DataSet& ds, int row, const ParamPart& p)
{
    // A column missing from the dataset gives an empty value.
    const int col = ds.fieldIndex(QLatin1String(p.column));
    if (col < 0)
        return QString();
    const tdb::Field f = ds.field(row, col);
    switch (p.kind) {
    case ParamKind::Int: return QString::number(f.isNull() ? 0 : f.asInt());
    // A NULL float becomes 0 and prints "0.0"; 7 prints "7.0" and 12.25 prints "12.25".
    case ParamKind::Float: return tdb::formatFloat(double(float(f.isNull() ? 0.0 : f.asDouble())), QStringLiteral("0.0#"));
    case ParamKind::Text: break;
    }
    return f.isNull() ? QString() : f.asString();
}

} // namespace

QList<TFORMY::ParamLine> TFORMY::ParameterPage(const tdb::DataSet& ds, int row, int page)
{
    QList<ParamLine> out;
    // A page outside 0..4 gives an empty list.
    if (page < 0 || page >= int(std::size(kParamPages)))
        return out;
    const ParamPageSpec& spec = kParamPages[page];
    for (int r = 0; r < spec.count; ++r) {
        ParamLine l{QString::fromUtf8(spec.rows[r].caption), QString()};
        // With row below 0 each line keeps its caption and an empty value.
        for (const ParamPart& p : spec.rows[r].parts)
            if (p.column && row >= 0)
                l.value += QString::fromUtf8(p.prefix) + paramValue(ds, row, p) + QString::fromUtf8(p.suffix);
        out << l;
    }
    return out;
}

void TFORMY::buildParametersTab()
{
    AdvTabSheet_params = new QWidget(this);
    AdvTabSheet_params->setObjectName(QStringLiteral("AdvTabSheet_params"));
    auto* pl = new QHBoxLayout(AdvTabSheet_params);
    pl->setContentsMargins(2, 2, 2, 2);
    AdvPageControl3 = new QTabWidget(AdvTabSheet_params);
    AdvPageControl3->setObjectName(QStringLiteral("AdvPageControl3"));
    // The five grids are made when the tab is first shown (paramGrids).
    for (int p = 0; p < 5; ++p) {
        auto* page = new QWidget(AdvPageControl3);
        page->setObjectName(QStringLiteral("AdvTabSheet_param%1").arg(p + 1));
        (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);
        paramPages_[p] = page;
        // The tab captions come from kParamPages, so tab p shows the page that grid p + 1
        // displays.
        AdvPageControl3->addTab(page, QString::fromUtf8(kParamPages[p].caption));
    }
    AdvMemo1 = new QPlainTextEdit(AdvPageControl3);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    AdvMemo1->setReadOnly(true);
    AdvPageControl3->addTab(AdvMemo1, QStringLiteral("Opis i uwagi"));
    AdvPageControl3->setCurrentIndex(0);
    LorkanPlus->VCL->ADVTab(AdvPageControl3, 2);
    pl->addWidget(AdvPageControl3, 1);
    auto* pb = new QVBoxLayout;
    // Kept so that buildReportButtons can put "Edytuj parametry" at the top of this column.
    paramButtons_ = pb;
    XiButton_pp =
        NewSilverButton(AdvTabSheet_params, QStringLiteral("XiButton_pp"), QStringLiteral("Podgląd / wydruk"));
    pb->addWidget(XiButton_pp);
    pb->addStretch();
    pl->addLayout(pb);
    connect(XiButton_pp, &QAbstractButton::clicked, this, &TFORMY::XiButton19Click);
    // No callback: the tab is filled by zakladki2_params, which FillImmediateTabs calls.
    AddListTab(AdvTabSheet_params, QStringLiteral("Parametry"), {});
}

void TFORMY::FillImmediateTabs() { zakladki2_params(); }

void TFORMY::paramGrids()
{
    // sg1 stands for all five grids, since they are made together.
    if (sg1)
        return;
    THtmlGrid** grids[] = {&sg1, &sg2, &sg3, &sg4, &sg5};
    for (int p = 0; p < 5; ++p) {
        QStringList captions;
        for (int r = 0; r < kParamPages[p].count; ++r)
            captions << QString::fromUtf8(kParamPages[p].rows[r].caption);
        THtmlGrid* g = NewParamPage(paramPages_[p], QStringLiteral("sg%1").arg(p + 1), captions);
        paramPages_[p]->layout()->addWidget(g);
        // A layout shows a control added to a shown page only later: at once here.
        if (paramPages_[p]->isVisible())
            g->show();
        *grids[p] = g;
    }
}

void TFORMY::zakladki2_params()
{
    // Works only while the register is open and the parameter tab is the current lower tab.
    if (is_closed || AdvPageControl2->currentWidget() != AdvTabSheet_params)
        return;
    paramGrids();
    const tdb::DataSet* ds = DSA->A[1].DS.get();
    // The dataset must exist, be open and have a current row before values are read.
    const bool has = ds && ds->isOpen() && !DSA->NoRecord(1);
    const int row = has ? ds->currentRow() : -1;
    THtmlGrid* grids[] = {sg1, sg2, sg3, sg4, sg5};
    for (int p = 0; p < 5; ++p) {
        const QList<ParamLine> lines = has ? ParameterPage(*ds, row, p) : QList<ParamLine>();
        for (int r = 0; r < kParamPages[p].count; ++r)
            grids[p]->setHtml(r, 1, richtext::escape(lines.value(r).value));
    }
    AdvMemo1->setPlainText(has ? DSA->FBN(1, QStringLiteral("uwagi")) : QString());
}

// --- Printouts and export ------------------------------------------------------------------------------

void TFORMY::buildReportButtons()
{
    // "Edytuj parametry" stands on the parameter tab (still an edit button).
    paramButtons_->insertWidget(0, XiButton_params);
    // Each report button goes before the layout's last item, keeping the order of creation.
    const auto button = [this](const char* name, const QString& caption) {
        TXiButton* b = NewButton(AdvTabSheet_reports, name, caption);
        ReportsLayout->insertWidget(ReportsLayout->count() - 1, b);
        return b;
    };
    XiButton4 = button("XiButton4", QStringLiteral("E. Księgowa"));
    XiButton23 = button("XiButton23", QStringLiteral("Eksport"));
    XiButton23->setToolTip(QStringLiteral("Ewidencja księgowa - eksport"));
    XiButton25 = button("XiButton25", QStringLiteral("Ewidencja"));
    XiButton19 = button("XiButton19", QStringLiteral("Parametry"));
    // The machines tab's print button doubles as XiButton15; it was disabled in the constructor
    // and is enabled here.
    XiButton15 = XiButton_SmedPrint;
    XiButton15->setEnabled(true);
    connect(XiButton4, &QAbstractButton::clicked, this, &TFORMY::XiButton4Click);
    connect(XiButton23, &QAbstractButton::clicked, this, &TFORMY::XiButton23Click);
    connect(XiButton25, &QAbstractButton::clicked, this, &TFORMY::XiButton25Click);
    connect(XiButton19, &QAbstractButton::clicked, this, &TFORMY::XiButton19Click);
    connect(XiButton15, &QAbstractButton::clicked, this, &TFORMY::XiButton15Click);
}

void TFORMY::showReport(report::Report* r, const QString& header, const QString& header2)
{
    // The preview runs in a guard between D_SEvent and E_SEvent, so E_SEvent is reached even when
    // the preview fails.
    FR_Tool()->Sets(r, 0);
    FR_Tool()->SetStdVariable(r, header, header2, td_set.stopka1);
    DSA->D_SEvent(1);
    RegisterHandlerGuard([&] { FR_Tool()->ShowPreview(r, this); });
    DSA->E_SEvent(1, true);
}

namespace {

// Suffix of the second header line: the word "wygenerowana" followed by the current date and time.
QString generatedNow() { return QStringLiteral("  wygenerowana ") + Tmytime::DateTimeText(Tmytime::Now()); }

} // namespace

void TFORMY::XiButton4Click()
{
    // Refused when printing is off, bookkeeping is hidden or slot 1 is not in use.
    if (noPrint || hideBooks_ || !DSA->A[1].use)
        return;
    const QString name = QStringLiteral("Księgowa ewidencja form");
    // The row source is kept in reportRows_, so it lives as long as the report that reads it.
    reportRows_ = std::make_unique<report::DataSetSource>(*DSA->A[1].DS);
    frxReport_ek = formy_reports::CreateBooks(name, reportRows_.get());
    showReport(frxReport_ek.get(), name, generatedNow());
}

void TFORMY::XiButton25Click()
{
    if (noPrint || hideBooks_ || !DSA->A[1].use)
        return;
    const QString name = QStringLiteral("Ewidencja form");
    reportRows_ = std::make_unique<report::DataSetSource>(*DSA->A[1].DS);
    frxReport_ew = formy_reports::CreateBooks(name, reportRows_.get());
    showReport(frxReport_ew.get(), name, generatedNow());
}

void TFORMY::XiButton23Click()
{
    if (noPrint || hideBooks_ || !DSA->A[1].use)
        return;
    TLN_WF& wf = *LorkanPlus->WF;
    // The export settings are reset to defaults before this register fills them.
    wf.DSE = TDS_Export_set{};
    wf.DSE.DS = DSA->A[1].DS.get();
    wf.DSE.w_name = QStringLiteral("Ewidencja księgowa ");
    wf.DSE.w_nr = WindowKey();
    // idx counts the exported fields, nine here, and c_fields takes that count.
    int idx = 0;
    wf.DSE_SetString(idx, QStringLiteral("Nazwa"), QStringLiteral("Forma"));
    wf.DSE_SetString(idx, QStringLiteral("kod1"), QStringLiteral("Oznaczenie"));
    wf.DSE_SetString(idx, QStringLiteral("nre"), QStringLiteral("Nr Ewidencyjny"));
    wf.DSE_SetString(idx, QStringLiteral("nrf"), QStringLiteral("Nr Fabryczny"));
    wf.DSE_SetString(idx, QStringLiteral("cStatus"), QStringLiteral("Status"));
    wf.DSE_SetString(idx, QStringLiteral("k_doc"), QStringLiteral("Dokument zakupu"));
    wf.DSE_SetFloat(idx, QStringLiteral("k_cena"), QStringLiteral("Wartość"));
    wf.DSE_SetString(idx, QStringLiteral("k_data"), QStringLiteral("Data zakupu / sprzedaży"));
    wf.DSE_SetString(idx, QStringLiteral("k_uwagi"), QStringLiteral("Uwagi"));
    wf.DSE.c_fields = idx;
    DSA->D_SEvent(1);
    XDBGrid1->DisablePosition();
    // The export runs in a guard, so positioning and slot-1 events are switched back on even when
    // it fails.
    RegisterHandlerGuard([&] { wf.DS_Exporter(); });
    XDBGrid1->EnablePosition();
    DSA->E_SEvent(1, true);
}

void TFORMY::XiButton19Click()
{
    if (noPrint || DSA->NoRecord(1))
        return;
    const int id = DSA->ID(1);
    const tdb::DataSet& ds = *DSA->A[1].DS;
    const int row = ds.currentRow();
    {
        // The wait cursor is restored when the block ends, by return or by exception.
        struct HourGlass {
            HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~HourGlass() { QApplication::restoreOverrideCursor(); }
        } hourGlass;
        // The products and equipment panes load this mould's rows for their report sources.
        LorkanPlus->WF->FMES_Send_Get_nr(2, 10, id);
        LorkanPlus->WF->FMES_Send_Get_nr(7, 10, id);
        // Pending events are processed, with user input excluded, before the pane sources are
        // read.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        auto lines = std::make_unique<formy_reports::LinesSource>();
        RegisterHandlerGuard([&] {
            lines->lines = formy_reports::SpecLines(ds, row, PaneReportSource(2, QStringLiteral("wp")),
                                                    PaneReportSource(7, QStringLiteral("WYP")));
        });
        frxReport_pf = formy_reports::CreateSpec(DSA->FBN(1, QStringLiteral("nazwa")), DSA->FBN(1, QStringLiteral("kod2")),
                                                 DSA->FBN(1, QStringLiteral("kod1")), lines.get());
        // reportRows_ takes over the lines, so they live as long as frxReport_pf, which reads
        // them.
        reportRows_ = std::move(lines);
    }
    showReport(frxReport_pf.get(),
               QStringLiteral("Specyfikacja techniczna  formy ") + DSA->FBN(1, QStringLiteral("nazwa"))
                   + QStringLiteral(" [") + DSA->FBN(1, QStringLiteral("kod1")) + QStringLiteral("]"),
               QStringLiteral("  "));
}

void TFORMY::XiButton15Click()
{
    // Needs a mould, slot 3 in use and a current machine, and printing allowed.
    if (noPrint || DSA->NoRecord(1) || !DSA->A[3].use || DSA->NoRecord(3))
        return;
    // An empty set-up text passes an empty string rather than the HTML of an empty document.
    const QString html = RichEdit1->document()->isEmpty() ? QString() : RichEdit1->toHtml();
    frxReport_smed = formy_reports::CreateSmed(html);
    // The report variables carry the mould as "name [kod1]" (fx) and the machine as "name
    // [symbol1]" (mx).
    frxReport_smed->setVariable(QStringLiteral("fx"), RowDisplayText());
    frxReport_smed->setVariable(QStringLiteral("mx"), DSA->FBN(3, QStringLiteral("nazwa")) + QStringLiteral(" [")
                                                          + DSA->FBN(3, QStringLiteral("symbol1")) + QStringLiteral("]"));
    showReport(frxReport_smed.get(), QStringLiteral("Instrukcja montażu / demontażu formy na wybranej maszynie"),
               generatedNow());
}
