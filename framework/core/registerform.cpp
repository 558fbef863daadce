/*
 * Builds a generic register window. It has a header with buttons, three upper tabs (navigation
 * with a filter strip, editing, printouts), the list grid with a side card, and declared lower
 * tabs. It works over TDSARRAY slot 1 (the list) and slot 2 (index phrases). A derived register
 * sets tables, columns, filters, tabs and flags, and then calls BuildForm. The build runs under a
 * BuildScope that keeps DSA->flag set, so no query runs while controls change. The first
 * non-spontaneous show calls FormActivate, which restores the position and runs GetData_1. After
 * that, each scroll of slot 1 refills the card and the current lower tab, either directly or
 * through the ibtimer1 debounce. The Registry variant keeps its find id, selection state and INI
 * key in the TLN_WF slot record at Tag; Direct keeps them in its own fields. FormClose writes the
 * layout and filters to the local INI under inikey.
 */
#include "framework/core/registerform.h"

#include "framework/core/dtselector.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_filtry.h"
#include "framework/core/ln_fotoid.h"
#include "framework/core/ln_tools.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/ln_wf.h"
#include "framework/core/photoslot.h"
#include "framework/core/lnconfig.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/ibtimer.h"
#include "framework/dataui/imagelist.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/officestatusbar.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/report/datasetsource.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSize>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Shown in Label_SF and as its tooltip; eventFilter elides the label text to the label's width.
const QString kSFText = QStringLiteral(" Dostępny jest tylko jeden rekord - inne filtry są nieaktywne!");
// Shown when a code exists in the database but not among the rows the current filters loaded. It
// leads to SetFindId and an enabled SF1R button.
const QString kCodeHidden = QStringLiteral(
    "Poszukiwany kod został odszukany w bazie danych ale nie można go wskazać w tabeli<br>prawdopodobnie z powodu "
    "ustawienia filtrów<br><br>Możesz użyć przycisku SF1R w celu dokonania selekcji poszukiwanego rekordu z całego "
    "zbioru danych ");
// Special_Find puts the escaped find caption between kFindNotFound1 and kFindNotFound2, then
// appends FindNotFoundEnd and, when SF1R is offered, kFindOffersSF1R.
const QString kFindNotFound1 = QStringLiteral("Rekord <b>");
const QString kFindNotFound2 = QStringLiteral(
    "</b> nie został odnaleziony.<br>Może to być spowodowane aktualnym ustawieniem filtrów<br>Zmień ustawienia "
    "filtrów i ponów wyszukiwanie przyciskiem <b>SF</b>");
const QString kFindOffersSF1R = QStringLiteral(
    "<br>Możesz też użyć przycisku SF1R w celu dokonania selekcji poszukiwanego rekordu z całego zbioru danych ");
// XiButton_AddClick shows this for add and clone, but not edit, while SF1R is on and
// Barcode.refuseAddInSF1R is set.
const QString kSF1RAddRefused = QStringLiteral(
    "Nie można dodawać i klonować rekordów w trybie pojedyńczego, wyselekcjonowanego rekordu (SF1R)");
// relocateAfterEdit shows this when the written row is not among the requeried rows;
// kListEditNotFound is the same notice for relocateListAfterEdit.
const QString kEditNotFound = QStringLiteral(
    "Dodany lub modyfikowany rekord  nie został odnaleziony.<br>Może to być spowodowane aktualnym ustawieniem "
    "filtrów<br>Zmień ustawienia filtrów i ponów wyszukiwanie przyciskiem <b>SF</b> ");
const QString kListEditNotFound = QStringLiteral(
    "Dodany lub modyfikowany rekord  nie został odnaleziony.<br>Może to być spowodowane aktualnym ustawieniem "
    "filtrów<br>Zmień ustawienia filtrów  ");

// The card's width when the INI has no "sgvgspl" key.
constexpr int kCardDesignWidth = 276;
// The window size used by BuildForm unless a Registry slot gives its own default size, and by
// XiButton_wdefault for the Direct variant.
constexpr int kDesignWidth = 1010;
constexpr int kDesignHeight = 710;

// Returns null when there is no configuration. Every INI read and write in this file tests for
// null, so without a configuration nothing is loaded or saved and the defaults apply.
TMemIniFile* localIni() { return LorkanPlus->CFG ? LorkanPlus->CFG->A.AppLIniFile.get() : nullptr; }

// The Tag property carries a number that handlers read back: the editor mode (0 add, 1 edit, 2
// clone), the navigation step (1 to 4) or a photo slot number.
TXiButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = QString(),
                      int tag = 0)
{
    auto* b = NewSilverButton(parent, QString::fromLatin1(name), caption, hint);
    b->setProperty("Tag", tag);
    return b;
}

} // namespace

// One control of the filter strip as declared by the register.
struct TRegisterForm::StripFilter {
    QList<QWidget*> controls;      // enabled and disabled together (SF1R)
    std::function<void()> reset;   // "FD"; empty: the register resets it
    std::function<void()> load;    // from the INI; empty: not kept
    std::function<void()> save;
    QLineEdit* box = nullptr;      // a text filter's box and its "X"
    TXiButton* clear = nullptr;
};

// One lower tab as declared by the register.
struct TRegisterForm::LowerTab {
    enum class Kind { Index, List, Pane } kind = Kind::List;
    QString caption;
    QWidget* page = nullptr;        // the tab's page once built; null when it got no tab
    std::function<void()> loader;   // list tabs
    int window = 0;                 // pane tabs: slot of TLN_WF
    int ico = -1;
    std::function<void()> beforeSend;   // pane tabs: before each command 10
};

// FormCreate runs inside the base constructor, so the controls and DSA already exist when a
// derived class's constructor body runs.
TRegisterForm::TRegisterForm(QWidget* parent, Variant variant) : TFormBase(parent), variant_(variant)
{
    FormCreate();
}

TRegisterForm::~TRegisterForm()
{
    // FormDestroy undocks panes and closes the data sets before the tab and filter records, which
    // this form allocated with new, are deleted.
    FormDestroy();
    qDeleteAll(lowerTabs_);
    qDeleteAll(filters_);
}

// --- Creation ---------------------------------------------------------------------------------------------

void TRegisterForm::FormCreate()
{
    // Creates the controls, the data object and the data set array. The controls must exist first,
    // because CreateDS binds slot 1 to XDBGrid1 and slot 2 to XDBGrid_indeks.
    setObjectName(QStringLiteral("TRegisterForm"));
    createControls();
    ownDO_ = std::make_unique<TVarlenDataObject>();
    // WDO points at the object ownDO_ owns, so the data object lives exactly as long as the form.
    WDO = ownDO_.get();
    DSA = new TDSARRAY(this);
    DSA->DB = LorkanPlus->CFG->DB.BaseDataBase;
    // Nothing is queried before the build ends.
    DSA->flag = true;
    // Slot 1 scrolls into ds1_scroll; slot 2, the index list, gets no scroll handler.
    DSA->onScrollName = [this](const QString& s) { dsa_test(s); };
    DSA->CreateDS(1, [this](tdb::DataSet* ds) { ds1_scroll(ds); }, XDBGrid1, QString());
    DSA->CreateDS(2, nullptr, XDBGrid_indeks, QString());
    // The calculated-field handler is set only when slot 1 is in use; otherwise ds1() is null.
    if (tdb::DataSet* ds = ds1())
        ds->setCalcHandler([this](tdb::DataSet& d, int row) { ds1_calcfields(d, row); });
    // This is the debounced path: once ibtimer1 reports a settled scroll, zakladki loads the
    // current lower tab.
    ibtimer1->OnAfterScroll = [this](QObject*) { ibtimer1AfterScroll(); };
}

tdb::DataSet* TRegisterForm::ds1() const
{
    // Null when there is no array or slot 1 is not in use; callers test this before touching the
    // data set.
    return DSA && DSA->A[1].use ? DSA->A[1].DS.get() : nullptr;
}

// Builds every widget the form owns and connects their handlers. The index page, the selection
// panel and the SF1R controls are created hidden, and buildCommon or the declarations decide later
// whether they show.
void TRegisterForm::createControls()
{
    ImageList1 = new TImageList(this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    // Header with its buttons on the right.
    Panel_header = new QLabel(this);
    Panel_header->setObjectName(QStringLiteral("Panel_header"));
    Panel_header->setMinimumHeight(34);
    Panel_header->setIndent(8);
    auto* hl = new QHBoxLayout(Panel_header);
    // The layout starts 200 px in from the label's left edge, so the buttons, pushed right by the
    // stretch, never cover that strip of the header.
    hl->setContentsMargins(200, 3, 4, 3);
    hl->addStretch();
    XiButton_m1 = makeButton(Panel_header, "XiButton_m1", QStringLiteral("Menu"));
    XiButton_tab = makeButton(Panel_header, "XiButton_tab", QStringLiteral("Zakładki"));
    XiButton_ADDM = makeButton(Panel_header, "XiButton_ADDM", QString(), QStringLiteral("Dodaj rekord"), 0);
    XiButton2 = makeButton(Panel_header, "XiButton2", QString());
    XiButton_wdefault = makeButton(Panel_header, "XiButton_wdefault", QString(),
                                   QStringLiteral("Domyślny rozmiar i położenie okna"));
    XiButton_close = makeButton(Panel_header, "XiButton_close", QStringLiteral("Zamknij"));
    XiButton_ADDM->setText(QStringLiteral("+"));
    XiButton2->setText(QStringLiteral("?"));
    XiButton_wdefault->setText(QStringLiteral("[ ]"));
    // The header shows "+" first, even though it was created third.
    for (TXiButton* b : {XiButton_ADDM, XiButton_m1, XiButton_tab, XiButton2, XiButton_wdefault, XiButton_close})
        hl->addWidget(b);
    main->addWidget(Panel_header);

    // Upper tabs.
    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    AdvTabSheet_nav = new QWidget;
    AdvTabSheet_nav->setObjectName(QStringLiteral("AdvTabSheet_nav"));
    AdvTabSheet_edit = new QWidget;
    AdvTabSheet_edit->setObjectName(QStringLiteral("AdvTabSheet_edit"));
    AdvTabSheet_reports = new QWidget;
    AdvTabSheet_reports->setObjectName(QStringLiteral("AdvTabSheet_reports"));
    AdvPageControl1->addTab(AdvTabSheet_nav, QStringLiteral("Nawigacja, wyszukiwanie, filtrowanie"));
    AdvPageControl1->addTab(AdvTabSheet_edit, QStringLiteral("Edycja "));
    AdvPageControl1->addTab(AdvTabSheet_reports, QStringLiteral("Raporty i Wydruki"));
    main->addWidget(AdvPageControl1);

    auto* nav = new QVBoxLayout(AdvTabSheet_nav);
    navLayout_ = nav;
    nav->setContentsMargins(4, 2, 4, 2);
    nav->setSpacing(2);
    FiltersLayout = new QHBoxLayout;
    HTMLabel_count = new THTMLabel(AdvTabSheet_nav);
    HTMLabel_count->setObjectName(QStringLiteral("HTMLabel_count"));
    HTMLabel_count->setMinimumWidth(110);
    FiltersLayout->addWidget(HTMLabel_count);
    MultiFiltr2 = new TMultiFiltr(AdvTabSheet_nav);
    MultiFiltr2->setObjectName(QStringLiteral("MultiFiltr2"));
    MultiFiltr2->setFCaption(QStringLiteral("Indeks"));
    MultiFiltr2->setFixedWidth(260);
    MultiFiltr2->hide();
    FiltersLayout->addWidget(MultiFiltr2);
    nav->addLayout(FiltersLayout);
    // The bar-code search with SF1R, shown when the register opts in.
    BarcodeRow = new QHBoxLayout;
    XiButton_barcode = makeButton(AdvTabSheet_nav, "XiButton_barcode", QStringLiteral("Kod kreskowy"));
    // Tag 1. The button stays disabled until a bar-code search or a missed find locates a row
    // outside the list.
    XiButton_SF2 = makeButton(AdvTabSheet_nav, "XiButton_SF2", QStringLiteral("SF1R"), QString(), 1);
    XiButton_SF2->setEnabled(false);
    // The panel takes the room the row has left: its label is elided rather
    // than widening the window, and "wyłącz" stays beside it.
    Panel_SF = new QWidget(AdvTabSheet_nav);
    Panel_SF->setObjectName(QStringLiteral("Panel_SF"));
    auto* sf = new QHBoxLayout(Panel_SF);
    sf->setContentsMargins(0, 0, 0, 0);
    Label_SF = new QLabel(kSFText, Panel_SF);
    Label_SF->setObjectName(QStringLiteral("Label_SF"));
    Label_SF->setToolTip(kSFText);
    QFont bold = Label_SF->font();
    bold.setBold(true);
    Label_SF->setFont(bold);
    QPalette red = Label_SF->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    Label_SF->setPalette(red);
    Label_SF->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The maximum is the width of the full text, so the label never grows beyond it. The Ignored
    // policy lets it shrink below that, and the event filter then elides the text.
    Label_SF->setMaximumWidth(Label_SF->sizeHint().width());
    Label_SF->installEventFilter(this);
    XiButton_SFoff = makeButton(Panel_SF, "XiButton_SFoff", QStringLiteral("wyłącz"));
    sf->addWidget(Label_SF, 1);
    sf->addWidget(XiButton_SFoff);
    sf->addStretch();
    // The SF1R panel shows only while one_select_mode is on, and the bar-code pair only when
    // buildCommon finds a Barcode.sf1rCondition.
    Panel_SF->hide();
    XiButton_barcode->hide();
    XiButton_SF2->hide();
    BarcodeRow->addWidget(XiButton_barcode);
    BarcodeRow->addWidget(XiButton_SF2);
    BarcodeRow->addWidget(Panel_SF, 1);
    BarcodeRow->addStretch();
    nav->addLayout(BarcodeRow);
    auto* navRow = new QHBoxLayout;
    CheckBox_Mark = new QCheckBox(QStringLiteral("MARK"), AdvTabSheet_nav);
    CheckBox_Mark->setObjectName(QStringLiteral("CheckBox_Mark"));
    navRow->addWidget(CheckBox_Mark);
    // Tags 1 to 4 are the steps XiButton_N1MouseDown passes to DSNawigate: first, previous, next,
    // last.
    XiButton_N1 = makeButton(AdvTabSheet_nav, "XiButton_N1", QStringLiteral("|<"), QStringLiteral("Pierwszy rekord"), 1);
    XiButton_N2 = makeButton(AdvTabSheet_nav, "XiButton_N2", QStringLiteral("<"), QStringLiteral("Poprzedni rekord"), 2);
    XiButton_N3 = makeButton(AdvTabSheet_nav, "XiButton_N3", QStringLiteral(">"), QStringLiteral("Następny rekord"), 3);
    XiButton_N4 = makeButton(AdvTabSheet_nav, "XiButton_N4", QStringLiteral(">|"), QStringLiteral("Ostatni rekord"), 4);
    XiButton_refresh = makeButton(AdvTabSheet_nav, "XiButton_refresh", QStringLiteral("Odśwież"),
                                  QStringLiteral("Odśwież dane"));
    XiButton_MReset = makeButton(AdvTabSheet_nav, "XiButton_MReset", QStringLiteral("X"),
                                 QStringLiteral("Skasuj wszystkie markery"));
    XiButton_find = makeButton(AdvTabSheet_nav, "XiButton_find", QStringLiteral("Szukaj"));
    // SF stays disabled until SetFindId or BuildForm sees a non-zero find id.
    XiButton_SF = makeButton(AdvTabSheet_nav, "XiButton_SF", QStringLiteral("SF"), QString(), 0);
    XiButton_FD = makeButton(AdvTabSheet_nav, "XiButton_FD", QStringLiteral("FD"), QStringLiteral("Ustaw domyślne filtry"));
    XiButton_XdbCollapse = makeButton(AdvTabSheet_nav, "XiButton_XdbCollapse", QStringLiteral("<>"),
                                      QStringLiteral("Rozwiń / Zwiń grupowane kolumny"));
    for (TXiButton* b : {XiButton_N1, XiButton_N2, XiButton_N3, XiButton_N4, XiButton_refresh, XiButton_MReset,
                         XiButton_find, XiButton_SF, XiButton_FD, XiButton_XdbCollapse})
        navRow->addWidget(b);
    navRow->addStretch();
    // This button is never shown. Its click, like the MARK check box, refreshes the list through
    // GoRefresh.
    Button_GoRefresh = new QPushButton(AdvTabSheet_nav);
    Button_GoRefresh->setObjectName(QStringLiteral("Button_GoRefresh"));
    Button_GoRefresh->hide();
    nav->addLayout(navRow);
    nav->addStretch();
    XiButton_SF->setEnabled(false);

    EditLayout = new QHBoxLayout(AdvTabSheet_edit);
    EditLayout->setContentsMargins(4, 2, 4, 2);
    // Tags 0, 1 and 2 are the modes XiButton_AddClick passes to RunEditor: add, edit and clone.
    XiButton_Add = makeButton(AdvTabSheet_edit, "XiButton_Add", QStringLiteral("Dodaj"), QString(), 0);
    XiButton_edit = makeButton(AdvTabSheet_edit, "XiButton_edit", QStringLiteral("Edytuj"), QString(), 1);
    XiButton_Clone = makeButton(AdvTabSheet_edit, "XiButton_Clone", QStringLiteral("Klonuj"), QString(), 2);
    XiButton_delete = makeButton(AdvTabSheet_edit, "XiButton_delete", QStringLiteral("Usuń"));
    for (TXiButton* b : {XiButton_Add, XiButton_edit, XiButton_Clone, XiButton_delete})
        EditLayout->addWidget(b);
    EditLayout->addStretch();

    ReportsLayout = new QHBoxLayout(AdvTabSheet_reports);
    ReportsLayout->setContentsMargins(4, 2, 4, 2);
    XiButton_print = makeButton(AdvTabSheet_reports, "XiButton_print", QStringLiteral("Lista"));
    XiButton_export = makeButton(AdvTabSheet_reports, "XiButton_export", QStringLiteral("Eksport"));
    ReportsLayout->addWidget(XiButton_print);
    ReportsLayout->addWidget(XiButton_export);
    ReportsLayout->addStretch();

    // Grid and card above the lower panel.
    AdvSplitter_PanelDown = new QSplitter(Qt::Vertical, this);
    AdvSplitter_PanelDown->setObjectName(QStringLiteral("AdvSplitter_PanelDown"));
    AdvSplitter_SGVG = new QSplitter(Qt::Horizontal);
    AdvSplitter_SGVG->setObjectName(QStringLiteral("AdvSplitter_SGVG"));
    Panel_grid = new QWidget;
    Panel_grid->setObjectName(QStringLiteral("Panel_grid"));
    auto* gl = new QVBoxLayout(Panel_grid);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    XDBGrid1 = new TVXDBGrid(Panel_grid);
    XDBGrid1->setObjectName(QStringLiteral("XDBGrid1"));
    gl->addWidget(XDBGrid1);
    auto* cardRow = new QHBoxLayout;
    cardRow->addStretch();
    XiButton_vg = makeButton(Panel_grid, "XiButton_vg", QString());
    XiButton_vg->setText(QStringLiteral("|||"));
    cardRow->addWidget(XiButton_vg);
    gl->addLayout(cardRow);
    sgvg = new THtmlGrid;
    sgvg->setObjectName(QStringLiteral("sgvg"));
    sgvg->setColumnCount(2);
    AdvPopupMenu_sgvg = new QMenu(this);
    AdvPopupMenu_sgvg->setObjectName(QStringLiteral("AdvPopupMenu_sgvg"));
    QAction* hide = AdvPopupMenu_sgvg->addAction(QStringLiteral("Ukryj"));
    connect(hide, &QAction::triggered, this, [this] { Pokarzukryj1Click(); });
    const QString items[] = {QStringLiteral("Drukuj"), QStringLiteral("Całość do schowka"),
                             QStringLiteral("Zaznaczona dana do schowka")};
    // Tags 1 to 3 reach WC_VGridMenu as the card menu's command numbers; "Ukryj" is handled
    // separately by toggling the card.
    for (int tag = 1; tag <= 3; ++tag) {
        QAction* a = AdvPopupMenu_sgvg->addAction(items[tag - 1]);
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { SGVG_itemsClick(tag); });
    }
    sgvg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgvg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { AdvPopupMenu_sgvg->popup(sgvg->viewport()->mapToGlobal(p)); });
    AdvSplitter_SGVG->addWidget(Panel_grid);
    AdvSplitter_SGVG->addWidget(sgvg);
    // Extra width goes to the grid, while the card keeps the size SVGVSet gives it; the lower
    // panel gets the same treatment vertically.
    AdvSplitter_SGVG->setStretchFactor(0, 1);
    AdvSplitter_SGVG->setStretchFactor(1, 0);
    AdvSplitter_PanelDown->addWidget(AdvSplitter_SGVG);

    Panel_down = new QWidget;
    Panel_down->setObjectName(QStringLiteral("Panel_down"));
    auto* dl = new QVBoxLayout(Panel_down);
    dl->setContentsMargins(0, 0, 0, 0);
    AdvPageControl2 = new QTabWidget(Panel_down);
    AdvPageControl2->setObjectName(QStringLiteral("AdvPageControl2"));
    // Every lower tab's caption shows whole: the window is at least as wide as the tab row.
    AdvPageControl2->setUsesScrollButtons(false);
    dl->addWidget(AdvPageControl2);
    AdvSplitter_PanelDown->addWidget(Panel_down);
    AdvSplitter_PanelDown->setStretchFactor(0, 1);
    AdvSplitter_PanelDown->setStretchFactor(1, 0);
    main->addWidget(AdvSplitter_PanelDown, 1);

    // The index tab's page (added to the lower tabs only when declared).
    AdvTabSheet_indeks = new QWidget(this);
    AdvTabSheet_indeks->setObjectName(QStringLiteral("AdvTabSheet_indeks"));
    AdvTabSheet_indeks->hide();
    auto* il = new QHBoxLayout(AdvTabSheet_indeks);
    XDBGrid_indeks = new TVXDBGrid(AdvTabSheet_indeks);
    XDBGrid_indeks->setObjectName(QStringLiteral("XDBGrid_indeks"));
    il->addWidget(XDBGrid_indeks, 1);
    auto* ib = new QVBoxLayout;
    XiButton_indexset = makeButton(AdvTabSheet_indeks, "XiButton_indexset", QStringLiteral("Dodaj / Usuń"));
    XiButton8 = makeButton(AdvTabSheet_indeks, "XiButton8", QStringLiteral("Jako filtr"));
    XiButton_indexslownik = makeButton(AdvTabSheet_indeks, "XiButton_indexslownik", QStringLiteral("Słownik"));
    ib->addWidget(XiButton_indexset);
    ib->addWidget(XiButton8);
    ib->addWidget(XiButton_indexslownik);
    ib->addStretch();
    il->addLayout(ib);

    // Selection panel and status bar.
    Panel_YesNo = new QWidget(this);
    Panel_YesNo->setObjectName(QStringLiteral("Panel_YesNo"));
    auto* yl = new QHBoxLayout(Panel_YesNo);
    Label_mode_select = new QLabel(Panel_YesNo);
    Label_mode_select->setObjectName(QStringLiteral("Label_mode_select"));
    XiButton_yes = makeButton(Panel_YesNo, "XiButton_yes", QStringLiteral("OK"));
    XiButton_no = makeButton(Panel_YesNo, "XiButton_no", QStringLiteral("Anuluj"));
    yl->addWidget(Label_mode_select, 1);
    yl->addWidget(XiButton_yes);
    yl->addWidget(XiButton_no);
    Panel_YesNo->hide();
    main->addWidget(Panel_YesNo);
    sb1 = new TOfficeStatusBar(this);
    sb1->setObjectName(QStringLiteral("sb1"));
    main->addWidget(sb1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Every 100 ms Timer1 calls ibtimer1->testing. FormActivate starts it only when UseDebounce is
    // set.
    Timer1->setInterval(100);
    ibtimer1 = new Tibtimer(this);
    ibtimer1->setObjectName(QStringLiteral("ibtimer1"));

    // This reaches only the buttons that exist now. Buttons made later through NewButton set the
    // image list themselves.
    for (TXiButton* b : findChildren<TXiButton*>())
        b->setImages(ImageList1);

    // Handlers.
    connect(XiButton_m1, &QAbstractButton::clicked, this, [this] { XiButton_m1Click(); });
    connect(XiButton_tab, &QAbstractButton::clicked, this, [this] { XiButton_tabClick(); });
    connect(XiButton_close, &QAbstractButton::clicked, this, [this] { XiButton_closeClick(); });
    connect(XiButton_wdefault, &QAbstractButton::clicked, this, [this] { XiButton_wdefaultClick(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [] { LorkanPlus->D->OdpalPodrecznik(); });
    // Both add buttons go through AddClick, which pops up AddMenu when a register has one.
    for (TXiButton* b : {XiButton_Add, XiButton_ADDM})
        connect(b, &QAbstractButton::clicked, this, [this] { AddClick(); });
    connect(XiButton_edit, &QAbstractButton::clicked, this, [this] { XiButton_editClick(); });
    connect(XiButton_Clone, &QAbstractButton::clicked, this, [this] { CloneClick(); });
    connect(XiButton_delete, &QAbstractButton::clicked, this, [this] { XiButton_deleteClick(); });
    connect(XiButton_print, &QAbstractButton::clicked, this, [this] { XiButton_printClick(); });
    connect(XiButton_export, &QAbstractButton::clicked, this, [this] { XiButton_exportClick(); });
    connect(XiButton_find, &QAbstractButton::clicked, this, [this] { XiButton_findClick(); });
    connect(XiButton_SF, &QAbstractButton::clicked, this, [this] { XiButton_SFClick(); });
    connect(XiButton_barcode, &QAbstractButton::clicked, this, [this] { XiButton_barcodeClick(); });
    connect(XiButton_SF2, &QAbstractButton::clicked, this, [this] { XiButton_SF2Click(); });
    connect(XiButton_SFoff, &QAbstractButton::clicked, this, [this] { XiButton_SFoffClick(); });
    connect(XiButton_FD, &QAbstractButton::clicked, this, [this] { XiButton_FDClick(); });
    connect(XiButton_MReset, &QAbstractButton::clicked, this, [this] { XiButton_MResetClick(); });
    for (TXiButton* b : {XiButton_N1, XiButton_N2, XiButton_N3, XiButton_N4})
        connect(b, &QAbstractButton::pressed, this, [this, b] { XiButton_N1MouseDown(b); });
    connect(XiButton_refresh, &QAbstractButton::clicked, this, [this] { XiButton_refreshClick(); });
    connect(Button_GoRefresh, &QAbstractButton::clicked, this, [this] { Button_GoRefreshClick(); });
    // Toggling MARK refreshes the list at once. Code that sets it under DSA->flag causes no query,
    // because GetData_1 returns early while the flag is set.
    connect(CheckBox_Mark, &QCheckBox::toggled, this, [this] { Button_GoRefreshClick(); });
    connect(XiButton_yes, &QAbstractButton::clicked, this, [this] { XiButton_yesClick(); });
    connect(XiButton_no, &QAbstractButton::clicked, this, [this] { XiButton_noClick(); });
    connect(XiButton_vg, &QAbstractButton::clicked, this, [this] { XiButton_vgClick(); });
    connect(XiButton_XdbCollapse, &QAbstractButton::clicked, this, [this] { XiButton_XdbCollapseClick(); });
    connect(AdvPageControl1, &QTabWidget::currentChanged, this, [this] { AdvPageControl1Change(); });
    connect(AdvPageControl2, &QTabWidget::currentChanged, this, [this] { AdvPageControl2Change(); });
    connect(XDBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { XDBGrid1CellClick(i); });
    connect(XDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { XDBGrid1DblClick(); });
    connect(XDBGrid1, &TVXDBGrid::orderChanged, this, [this] { XDBGrid1OrderChanged(); });
    // The handler's answer decides whether a column may move; by default XDBGrid1ColumnMoving
    // refuses every move.
    XDBGrid1->setColumnMovingHandler([this](int from, int to) { return XDBGrid1ColumnMoving(from, to); });
    connect(XiButton_indexset, &QAbstractButton::clicked, this, [this] { XiButton_indexsetClick(); });
    connect(XiButton8, &QAbstractButton::clicked, this, [this] { XiButton8Click(); });
    connect(XiButton_indexslownik, &QAbstractButton::clicked, this, [this] { XiButton_indexslownikClick(); });
    // The index filter's first button picks a dictionary phrase, and its second button refreshes
    // the list.
    MultiFiltr2->OnB1Click = [this](QObject*) { MultiFiltr2B1Click(); };
    MultiFiltr2->OnB2Click = [this](QObject*) { Button_GoRefreshClick(); };
    connect(sgvg, &THtmlGrid::anchorClicked, this,
            [this](int, int, const QString& anchor) { sgvgAnchorClick(anchor); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// --- What a register fills in: the defaults -------------------------------------------------------------------

void TRegisterForm::DeclareColumns(TVarlenDataObject&) {}
// By default the only filters are the MARK and index conditions.
void TRegisterForm::AddFilters(TRegisterQuery& q) { AddMarkAndIndexFilters(q); }

void TRegisterForm::AddMarkAndIndexFilters(TRegisterQuery& q)
{
    // A ticked MARK limits the list to rows matching MarkCondition.
    if (CheckBox_Mark->isChecked())
        q.add(MarkCondition);
    // The index condition applies only when an index tab was declared, the index filter is on and
    // the condition text is not empty. :indeks1 is bound to the id picked in MultiFiltr2.
    if (Index.use && MultiFiltr2->filtr_on() && !Index.condition.isEmpty()) {
        q.add(Index.condition);
        q.bind(QStringLiteral("indeks1"), MultiFiltr2->idd);
    }
}
void TRegisterForm::ResetFilters() {}
bool TRegisterForm::lacksRight(EditAction a) const
{
    // Add and Delete use their own right when it is set (>= 0), and otherwise fall back to
    // EditRight. A right of 0 needs no permission. Example: AddRight -1 and EditRight 5 make
    // adding depend on right 5.
    const int right = a == EditAction::Add && AddRight >= 0         ? AddRight
                      : a == EditAction::Delete && DeleteRight >= 0 ? DeleteRight
                                                                    : EditRight;
    return right != 0 && !LorkanPlus->USR->TUNR(right);
}
bool TRegisterForm::EditRefused() const
{
    // True only when all three actions lack a right.
    return lacksRight(EditAction::Add) && lacksRight(EditAction::Edit) && lacksRight(EditAction::Delete);
}
bool TRegisterForm::ActionRefused(EditAction a) const { return EditRefused() || lacksRight(a); }
// Returns the id the editor wrote, 0 when nothing was written or there is no data object, or
// kRowNotRead when the editor reported it could not read the row.
int TRegisterForm::RunEditor(int mode, int id)
{
    if (!WDO)
        return 0;
    bool notRead = false;
    const int written = WDO->GoEditor(uint8_t(mode), id, 0, &notRead);
    return notRead ? kRowNotRead : written;
}
bool TRegisterForm::DeleteCheck(int) { return true; }
void TRegisterForm::ds1_calcfields(tdb::DataSet&, int) {}
void TRegisterForm::FillImmediateTabs() {}
void TRegisterForm::BeforeFirstQuery() {}
void TRegisterForm::sgvgAnchorClick(const QString&) {}
void TRegisterForm::AfterBuild() {}
void TRegisterForm::BeforeClose() {}
void TRegisterForm::AfterQuery(tdb::DataSet&) {}
void TRegisterForm::SF1RFiltersEnabled(bool) {}
void TRegisterForm::RowDeleted(int, tdb::Transaction&) {}
// The text handed back with a selected row; by default the current row's "nazwa".
QString TRegisterForm::RowDisplayText() { return DSA->FBN(1, QStringLiteral("nazwa")); }

// --- The filter strip -------------------------------------------------------------------------------------------

void TRegisterForm::FilterRow()
{
    // Starts a new filter row, and the filters declared after this call go into it. Index 0 of the
    // navigation layout is FiltersLayout, so the rows stack in order: the first call inserts at 1,
    // the second at 2, and all of them come before BarcodeRow. Resetting barcodeAt_ ends any
    // placement beside the bar-code button.
    barcodeAt_ = -1;
    filterRow_ = new QHBoxLayout;
    filterRow_->addStretch();
    navLayout_->insertLayout(1 + filterRows_++, filterRow_);
}

// Filters declared from now on go into the bar-code row, each one just before the bar-code button
// and after the filter placed before it, because barcodeAt_ advances.
void TRegisterForm::FilterRowBeforeBarcode() { barcodeAt_ = BarcodeRow->indexOf(XiButton_barcode); }

void TRegisterForm::placeFilter(QWidget* w)
{
    // Controls keep the width they were given or their size hint: a row
    // never squeezes one under its text, the window grows instead.
    QSizePolicy sp = w->sizePolicy();
    sp.setHorizontalPolicy(QSizePolicy::Fixed);
    w->setSizePolicy(sp);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (barcodeAt_ >= 0) {
        BarcodeRow->insertWidget(barcodeAt_++, w);
        return;
    }
    // The target is the row from the latest FilterRow, or the first row when none was started.
    QHBoxLayout* row = filterRow_ ? filterRow_ : FiltersLayout;
    const int n = row->count();
    // A row started by FilterRow ends with a stretch, so controls go in before it and stay packed
    // to the left. FiltersLayout has no stretch, so controls are appended to it.
    if (n > 0 && row->itemAt(n - 1)->spacerItem())
        row->insertWidget(n - 1, w);
    else
        row->addWidget(w);
}

TRegisterForm::StripFilter& TRegisterForm::declareFilter(QWidget* control)
{
    // filters_ owns the record, and the destructor deletes it. The returned reference stays valid
    // because the list holds pointers.
    auto* f = new StripFilter;
    f->controls << control;
    filters_ << f;
    placeFilter(control);
    return *f;
}

// Without a key the box is not kept in the INI. FD resets it to byDefault.
QCheckBox* TRegisterForm::AddCheckFilter(const char* name, const QString& caption, bool byDefault, const QString& key)
{
    auto* c = new QCheckBox(caption, AdvTabSheet_nav);
    c->setObjectName(QLatin1String(name));
    c->setChecked(byDefault);
    StripFilter& f = declareFilter(c);
    f.reset = [c, byDefault] { c->setChecked(byDefault); };
    if (!key.isEmpty()) {
        f.load = [this, c, key, byDefault] {
            if (TMemIniFile* ini = localIni())
                c->setChecked(ini->readBool(inikey, key, byDefault));
        };
        f.save = [this, c, key] {
            if (TMemIniFile* ini = localIni())
                ini->writeBool(inikey, key, c->isChecked());
        };
    }
    // Every toggle refreshes the list, unless DSA->flag is set, as during the build or an FD
    // reset.
    connect(c, &QCheckBox::toggled, this, [this] { FilterChanged(); });
    return c;
}

TMultiFiltr* TRegisterForm::AddPickFilter(const char* name, const QString& caption, FilterPick pick, const QString& key)
{
    auto* mf = new TMultiFiltr(AdvTabSheet_nav);
    mf->setObjectName(QLatin1String(name));
    mf->setFCaption(caption);
    // The caption button holds its whole caption.
    mf->setFWidth(qMax(mf->FWidth(), mf->Fbutton1->fontMetrics().horizontalAdvance(caption) + 14));
    mf->setFixedWidth(FilterWidth);
    StripFilter& f = declareFilter(mf);
    f.reset = [mf] { mf->reset_filtr(); };
    if (!key.isEmpty()) {
        f.load = [this, mf, key] { LorkanPlus->VCL->MultiFiltrLoad(mf, inikey, key); };
        f.save = [this, mf, key] { LorkanPlus->VCL->MultiFiltrSave(mf, inikey, key); };
    }
    // A refresh follows only when pick returns true, meaning a value was chosen. A null pick does
    // nothing.
    mf->OnB1Click = [this, mf, pick](QObject*) {
        if (pick && pick(mf))
            FilterChanged();
    };
    // The second button's click refreshes the list.
    mf->OnB2Click = [this](QObject*) { FilterChanged(); };
    return mf;
}

TMultiFiltr* TRegisterForm::AddDictionaryFilter(const char* name, const QString& caption, int dictionary,
                                                const QString& key)
{
    // A non-zero result from ToMultiFiltr counts as a chosen value.
    return AddPickFilter(
        name, caption, [dictionary](TMultiFiltr* mf) { return LorkanPlus->DIC->ToMultiFiltr(dictionary, mf) != 0; },
        key);
}

TMultiFiltr* TRegisterForm::AddMouldFilter(const char* name, const QString& key)
{
    // PickMould returns false by default, so a mould filter refreshes nothing until a register
    // overrides PickMould.
    return AddPickFilter(name, QStringLiteral("Forma"), [this](TMultiFiltr* mf) { return PickMould(mf); }, key);
}

bool TRegisterForm::PickMould(TMultiFiltr*) { return false; }

THTMLComboBox* TRegisterForm::AddComboFilter(const char* name, const QStringList& items, int byDefault,
                                             const QString& key)
{
    auto* cb = new THTMLComboBox(AdvTabSheet_nav);
    cb->setObjectName(QLatin1String(name));
    cb->setItems(items);
    cb->setItemIndex(byDefault);
    StripFilter& f = declareFilter(cb);
    f.reset = [cb, byDefault] { cb->setItemIndex(byDefault); };
    if (!key.isEmpty()) {
        f.load = [this, cb, key, byDefault] {
            if (TMemIniFile* ini = localIni()) {
                const int k = ini->readInteger(inikey, key, byDefault);
                // A stored index outside the list falls back to the default. Example: 7 stored
                // with 5 items selects byDefault.
                cb->setItemIndex(k >= 0 && k < cb->count() ? k : byDefault);
            }
        };
        f.save = [this, cb, key] {
            if (TMemIniFile* ini = localIni())
                ini->writeInteger(inikey, key, cb->ItemIndex());
        };
    }
    cb->OnChange = [this](THTMLComboBox*) { FilterChanged(); };
    return cb;
}

QLineEdit* TRegisterForm::AddTextFilter(const char* name, const char* xName, const QString& caption, int maxLength,
                                        const QString& key)
{
    // The caption label is placed in the row, but it is not one of the filter's controls, so SF1R
    // leaves it enabled.
    auto* label = new QLabel(caption, AdvTabSheet_nav);
    label->setObjectName(QLatin1String(name) + QStringLiteral("_caption"));
    placeFilter(label);
    auto* box = new QLineEdit(AdvTabSheet_nav);
    box->setObjectName(QLatin1String(name));
    box->setFixedWidth(TextFilterWidth);
    // The box is also registered as a text filter, so GetData_1 colours it by row count and
    // restores its text after a failed query.
    RegisterTextFilter(box, maxLength);
    TXiButton* x = NewButton(AdvTabSheet_nav, xName, QStringLiteral("X"));
    StripFilter& f = declareFilter(box);
    // The "X" is placed right after the box and is enabled and disabled together with it.
    placeFilter(x);
    f.controls << x;
    f.box = box;
    f.clear = x;
    f.reset = [box] { box->clear(); };
    if (!key.isEmpty()) {
        f.load = [this, box, key] {
            if (TMemIniFile* ini = localIni())
                box->setText(ini->readString(inikey, key, QString()));
        };
        f.save = [this, box, key] {
            if (TMemIniFile* ini = localIni())
                ini->writeString(inikey, key, box->text());
        };
    }
    // Each edit goes through FilterChanged. In the Direct variant with manual refresh, it only
    // marks the refresh button.
    connect(box, &QLineEdit::textChanged, this, [this] { FilterChanged(); });
    // Clearing the box emits textChanged, so the list refreshes once.
    connect(x, &QAbstractButton::clicked, box, &QLineEdit::clear);
    return box;
}

// One cached column index per name, starting at -1 until the first at() resolves them.
TRegisterForm::CalcColumns::CalcColumns(std::initializer_list<const char*> names)
    : names_(names), cols_(names.size(), -1)
{
}

TRegisterForm::CalcColumns::Row TRegisterForm::CalcColumns::at(tdb::DataSet& ds, int row)
{
    // The names are resolved again only when a different data set comes in or the field count has
    // changed since the last call; otherwise the cached indices are reused.
    if (data_ != &ds || fields_ != ds.fieldCount()) {
        data_ = &ds;
        fields_ = ds.fieldCount();
        for (size_t k = 0; k < names_.size(); ++k)
            cols_[k] = ds.fieldIndex(QLatin1String(names_[k]));
    }
    return {*this, ds, row};
}

int TRegisterForm::CalcColumns::Row::number(int k) const
{
    const int col = cols[k];
    // A column missing from the data set reads as 0.
    return col >= 0 ? ds.field(row, col).asInt() : 0;
}

void TRegisterForm::CalcColumns::Row::set(int k, const QVariant& value) const
{
    // A value for a column missing from the data set is dropped.
    if (const int col = cols[k]; col >= 0)
        ds.setCalcValue(row, col, value);
}

void TRegisterForm::SetExportFields(std::initializer_list<ExportField> texts, std::initializer_list<ExportField> numbers)
{
    TLN_WF& wf = *LorkanPlus->WF;
    int idx = 0;
    for (const auto& [field, caption] : texts)
        wf.DSE_SetString(idx, QLatin1String(field), QString::fromUtf8(caption));
    for (const auto& [field, caption] : numbers)
        wf.DSE_SetFloat(idx, QLatin1String(field), QString::fromUtf8(caption));
    wf.DSE.c_fields = idx;
}

void TRegisterForm::PreviewReport(std::unique_ptr<report::Report> r)
{
    // A null report is ignored, and the preview runs inside RegisterHandlerGuard.
    if (r)
        RegisterHandlerGuard([&] { FR_Tool()->ShowPreview(r.get(), this); });
}

void TRegisterForm::SetCellPainter(CellPainter paint)
{
    // paint sees only unselected cells of rows the data set holds, with the column's field name
    // upper-cased. The header drawing runs for every cell afterwards.
    XDBGrid1->setDrawColumnCellHandler(
        [this, paint = std::move(paint)](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& index) {
            tdb::DataSet* ds = DSA->A[1].DS.get();
            if (ds && ds->isOpen() && index.row() < ds->rowCount() && !(o.state & QStyle::State_Selected)) {
                const QString field =
                    XDBGrid1->dataModel() ? XDBGrid1->dataModel()->column(index.column()).field.toUpper() : QString();
                paint(field, *ds, index.row(), o);
            }
            XDBGrid1->XdbgridDrawCellHeader(p, o, index);
        });
}

THTMLComboBox* TRegisterForm::AddDateRangeFilter(TDTSelector& s)
{
    THTMLComboBox* box = TDTSelector::NewBox(AdvTabSheet_nav);
    // s is captured by reference, so the selector must live as long as the form. FD calls
    // SetBM(true) only when the selector has a Cb. This filter is neither loaded nor saved.
    AddFilterControl(box, [&s] {
        if (s.Cb)
            s.SetBM(true);
    });
    return box;
}

void TRegisterForm::AddFilterControl(QWidget* control, std::function<void()> reset)
{
    // A control added this way gets a reset but no INI load or save, and SF1R enables and disables
    // it with the rest of the strip.
    declareFilter(control).reset = std::move(reset);
}

TXiButton* TRegisterForm::TextFilterClear(const QLineEdit* box) const
{
    // Null when the box was not made by AddTextFilter.
    for (const StripFilter* f : filters_)
        if (f->box == box)
            return f->clear;
    return nullptr;
}

void TRegisterForm::FilterChanged()
{
    // DSA->flag is set during the build and during FD and marker resets, so those bulk changes do
    // not each start a query.
    if (DSA->flag)
        return;
    Button_GoRefreshClick();
}

void TRegisterForm::resetFilterStrip()
{
    for (StripFilter* f : std::as_const(filters_))
        if (f->reset)
            f->reset();
}

void TRegisterForm::enableFilterStrip(bool on)
{
    for (StripFilter* f : std::as_const(filters_))
        for (QWidget* w : std::as_const(f->controls))
            w->setEnabled(on);
}

void TRegisterForm::loadFilters()
{
    // In a selection run with NoSaveInSelection, the saved filters are neither loaded here nor
    // written by FormClose.
    if (SelectMode() && NoSaveInSelection)
        return;
    for (StripFilter* f : std::as_const(filters_))
        if (f->load)
            f->load();
}

void TRegisterForm::saveFilters()
{
    for (StripFilter* f : std::as_const(filters_))
        if (f->save)
            f->save();
}

bool TRegisterForm::eventFilter(QObject* watched, QEvent* event)
{
    // On each resize the full text is elided to the label's current content width; the tooltip
    // keeps the whole text.
    if (watched == Label_SF && event->type() == QEvent::Resize)
        Label_SF->setText(
            Label_SF->fontMetrics().elidedText(kSFText, Qt::ElideRight, Label_SF->contentsRect().width()));
    return TFormBase::eventFilter(watched, event);
}

// --- Bar-code search and SF1R -----------------------------------------------------------------------------

void TRegisterForm::XiButton_barcodeClick()
{
    // The search needs an SF1R condition. First it looks among the loaded rows: the EAN column
    // only when the code is a valid EAN-13, then the text column. On a miss it asks the database
    // through the columns in Barcode.findOrder, and the first id above 0 wins and is offered
    // through SF1R.
    if (Barcode.sf1rCondition.isEmpty())
        return;
    const QString code = LorkanPlus->D->GetBarCode(QStringLiteral("Wprowadź kod"));
    if (code.isEmpty())
        return;
    if (Barcode.codeIsId) {
        barcodeById(code);
        return;
    }
    tdb::DataSet* ds = ds1();
    if (!ds)
        return;
    bool found = false;
    const int before = DSA->ID(1);
    // D_SEvent and E_SEvent bracket the locate walk. E_SEvent is told whether the current id
    // changed.
    DSA->D_SEvent(1);
    const bool ran = RegisterHandlerGuard([&] {
        if (!ds->isOpen())
            return;
        ds->first();
        if (Code_Ean->EAN13Validator(code))
            found = ds->locate(Barcode.eanColumn, code);
        if (!found)
            found = ds->locate(Barcode.textColumn, code);
    });
    // The card and the lower tabs follow the row the search left current.
    DSA->E_SEvent(1, DSA->ID(1) != before);
    // A failed guard also skips the database search.
    if (found || !ran)
        return;
    tdb::Query& q = *DSA->A[1].Q;
    int id = 0;
    for (const QString& column : Barcode.findOrder) {
        // findCondition is passed to FindID along with the table, column and code.
        id = Vsys->myFib.FindID(q, code, Table, column, Barcode.findCondition);
        if (id > 0)
            break;
    }
    // Only an id above 0 is a row to show alone.
    if (id > 0) {
        LorkanPlus->D->OK_Info(kCodeHidden);
        SetFindId(id, code);
        XiButton_SF2->setEnabled(true);
    } else {
        LorkanPlus->D->OK_Info(QStringLiteral("Nie znaleziono kodu"));
    }
}

// The code must be a valid EAN-13; it is decoded to a row id, which is then looked for among the
// loaded rows.
void TRegisterForm::barcodeById(const QString& code)
{
    if (!Code_Ean->EAN13Validator(code))
        return;
    const int id = Code_Ean->Ean13IDEncode(code);
    tdb::DataSet* ds = ds1();
    if (!ds)
        return;
    const int before = DSA->ID(1);
    bool found = false;
    DSA->D_SEvent(1);
    const bool ran = RegisterHandlerGuard([&] { found = ds->isOpen() && DSA->LocateId(1, id); });
    DSA->E_SEvent(1, DSA->ID(1) != before);
    if (found || !ran)
        return;
    // Outside the list: the row of that id that still carries the code.
    bool exists = false;
    // A failed guard ends the search silently, without a message.
    if (!RegisterHandlerGuard([&] {
            tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
            // The query runs in its own transaction, which is committed after the single read.
            q.transaction().start();
            // The row must have that id and still carry the code in the EAN column. Any
            // findCondition is appended after a space, as written, to this where clause.
            q.setSql(QStringLiteral("select id from ") + Table + QStringLiteral(" where id = :id and ") + Barcode.eanColumn
                     + QStringLiteral(" = :code") + (Barcode.findCondition.isEmpty() ? QString() : QStringLiteral(" ") + Barcode.findCondition));
            q.setParam(QStringLiteral("id"), id);
            q.setParam(QStringLiteral("code"), code);
            q.exec();
            exists = !q.eof();
            q.close();
            q.transaction().commit();
        }))
        return;
    if (exists) {
        LorkanPlus->D->OK_Info(kCodeHidden);
        SetFindId(id, code);
        XiButton_SF2->setEnabled(true);
    } else {
        LorkanPlus->D->OK_Info(QStringLiteral("Nie znaleziono kodu"));
    }
}

void TRegisterForm::XiButton_SF2Click()
{
    // SF1R needs a find id above 0 and a condition to query it with.
    if (FindId() <= 0 || Barcode.sf1rCondition.isEmpty())
        return;
    // With one_select_mode on, GetData_1 queries only Barcode.sf1rCondition with :fid, so MARK,
    // the index filter, FD and the whole strip are disabled to match. The register's
    // SF1RFiltersEnabled hook is told too.
    one_select_mode = true;
    Panel_SF->show();
    for (QWidget* w : {static_cast<QWidget*>(CheckBox_Mark), static_cast<QWidget*>(MultiFiltr2),
                       static_cast<QWidget*>(XiButton_FD)})
        w->setEnabled(false);
    enableFilterStrip(false);
    SF1RFiltersEnabled(false);
    GetData_1(false);
}

void TRegisterForm::XiButton_SFoffClick()
{
    // Everything SF1R disabled is enabled again, and the list is requeried with the normal
    // filters.
    one_select_mode = false;
    Panel_SF->hide();
    for (QWidget* w : {static_cast<QWidget*>(CheckBox_Mark), static_cast<QWidget*>(MultiFiltr2),
                       static_cast<QWidget*>(XiButton_FD)})
        w->setEnabled(true);
    enableFilterStrip(true);
    SF1RFiltersEnabled(true);
    GetData_1(false);
}

// --- Lower tabs and photos --------------------------------------------------------------------------------------

void TRegisterForm::AddIndexTab(const QString& caption)
{
    // Only marks where the index tab goes: its page, AdvTabSheet_indeks, is attached in
    // buildLowerTabs. Tabs appear in the order they are declared.
    Index.use = true;
    auto* t = new LowerTab;
    t->kind = LowerTab::Kind::Index;
    t->caption = caption;
    lowerTabs_ << t;
}

void TRegisterForm::AddListTab(QWidget* page, const QString& caption, std::function<void()> loader)
{
    auto* t = new LowerTab;
    t->kind = LowerTab::Kind::List;
    t->caption = caption;
    // A null page gets no tab. The loader runs whenever this tab is current and the list's row
    // changes.
    t->page = page;
    t->loader = std::move(loader);
    lowerTabs_ << t;
}

void TRegisterForm::AddPaneTab(int nr, const QString& caption, int ico, std::function<void()> beforeSend)
{
    auto* t = new LowerTab;
    t->kind = LowerTab::Kind::Pane;
    t->caption = caption;
    // Window slot nr is docked into the lower tabs at build. beforeSend runs before each command
    // 10 is sent with the current id.
    t->window = nr;
    t->ico = ico;
    t->beforeSend = std::move(beforeSend);
    lowerTabs_ << t;
}

void TRegisterForm::AddPhotoTab(const QString& caption, const QStringList& columns, const QString& codeField)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("AdvTabSheet_foto"));
    auto* row = new QHBoxLayout(page);
    // At most four columns get slots; any columns beyond the fourth are ignored.
    for (int n = 1; n <= columns.size() && n <= 4; ++n)
        row->addWidget(AddPhotoSlot(page, columns[n - 1], codeField));
    row->addStretch();
    // The tab's loader fills every photo slot of the form, not only those on this page.
    AddListTab(page, caption, [this] { FillPhotos(); });
}

TPhotoSlot* TRegisterForm::AddPhotoSlot(QWidget* parent, const QString& column, const QString& codeField)
{
    TPhotoSlot::Binding b;
    b.dsa = DSA;
    // Table is copied now, so it must be set before a photo tab or slot is declared.
    b.table = Table;
    b.column = column;
    b.hint = TPhotoSlot::NameHint(DSA, 1, codeField);
    // mayEdit reads noedit at click time, so the rights applied later at build still count.
    b.mayEdit = [this] { return !noedit; };
    b.reread = [this](int id) { rereadAfterPhoto(id); };
    // Numbers continue across all slots, and a slot's n is also its 1-based place in PhotoSlots,
    // which XiButton_fotoAddClick relies on.
    auto* slot = new TPhotoSlot(parent, int(PhotoSlots.size()) + 1, std::move(b));
    // EditButtons makes applyRights enable the slot's buttons only when editing is allowed.
    EditButtons << slot->add << slot->remove;
    PhotoSlots << slot;
    return slot;
}

void TRegisterForm::FillPhotos()
{
    for (TPhotoSlot* slot : PhotoSlots)
        slot->Fill();
}

void TRegisterForm::XiButton_fotoAddClick(QObject* sender)
{
    // The sender's Tag picks the slot, counting from 1; a missing sender or an out-of-range number
    // is ignored.
    const int n = sender ? sender->property("Tag").toInt() : 0;
    if (n >= 1 && n <= PhotoSlots.size())
        PhotoSlots[n - 1]->AddClick();
}

void TRegisterForm::XiButton_fotoDeleteClick(QObject* sender)
{
    const int n = sender ? sender->property("Tag").toInt() : 0;
    if (n >= 1 && n <= PhotoSlots.size())
        PhotoSlots[n - 1]->DeleteClick();
}

void TRegisterForm::rereadAfterPhoto(int id)
{
    // The grid keeps its visual position while the list is requeried without a scroll. The row is
    // then located again, and a scroll with change reported refreshes the card and the tabs with
    // the new photo.
    XDBGrid1->DisablePosition();
    DSA->DSE(1);
    GetData_1(true);
    DSA->DSE(1);
    locateSlot1(id);
    DSA->E_SEvent(1, true);
    XDBGrid1->EnablePosition();
}

// --- The register's own buttons and text boxes ------------------------------------------------------------------

TXiButton* TRegisterForm::NewButton(QWidget* parent, const char* name, const QString& caption, int tag)
{
    // Like makeButton, but these buttons come after createControls' image loop, so they set the
    // image list here.
    TXiButton* b = makeButton(parent, name, caption, QString(), tag);
    b->setImages(ImageList1);
    return b;
}

void TRegisterForm::RegisterTextFilter(QLineEdit* box, int maxLength)
{
    // Registration order pairs each box with its entry in shownFilterTexts_.
    box->setMaxLength(maxLength);
    textFilters_ << box;
}

// --- Find id and selection state of both variants ---------------------------------------------------------------

TWindowsArrayRecord* TRegisterForm::slotRecord() const
{
    // Only a Registry form with a valid Tag has a slot record; Direct always gets null.
    if (variant_ != Variant::Registry || !TLN_WF::validSlot(Tag))
        return nullptr;
    return &LorkanPlus->WF->L[Tag];
}

int TRegisterForm::FindId() const
{
    const TWindowsArrayRecord* s = slotRecord();
    // Registry reads the slot record, and gets 0 without one; Direct reads its own field.
    return variant_ == Variant::Registry ? (s ? s->ex_id_find : 0) : ex_id_find;
}

void TRegisterForm::SetFindId(int id, const QString& caption)
{
    // A Registry form without a slot record stores nothing, but the SF button still follows the
    // id: disabled for 0, otherwise enabled with "Szukaj: " and the caption as tooltip.
    if (variant_ == Variant::Direct) {
        ex_id_find = id;
        ex_id_find_caption = caption;
    } else if (TWindowsArrayRecord* s = slotRecord()) {
        s->ex_id_find = id;
        s->ex_id_find_caption = caption;
    }
    XiButton_SF->setEnabled(id != 0);
    XiButton_SF->setToolTip(id != 0 ? QStringLiteral("Szukaj: ") + caption : QString());
}

QString TRegisterForm::FindCaption() const
{
    const TWindowsArrayRecord* s = slotRecord();
    return variant_ == Variant::Registry ? (s ? s->ex_id_find_caption : QString()) : ex_id_find_caption;
}

bool TRegisterForm::SelectMode() const
{
    const TWindowsArrayRecord* s = slotRecord();
    return variant_ == Variant::Registry ? (s && s->Mode_Select) : mode_select;
}

QString TRegisterForm::SelectCaption() const
{
    const TWindowsArrayRecord* s = slotRecord();
    return variant_ == Variant::Registry ? (s ? s->Mode_Select_caption : QString()) : mode_select_caption;
}

int TRegisterForm::WindowKey() const
{
    const TWindowsArrayRecord* s = slotRecord();
    // The number whose text becomes inikey, so it names every INI key this form reads or writes.
    return variant_ == Variant::Registry ? (s ? s->window_ini_id : 0) : DirectKey;
}

// --- Build --------------------------------------------------------------------------------------------------------

namespace {

// The hour-glass and the array's flag (no queries) while a build runs, however it ends.
class BuildScope {
public:
    // The cursor and flag are restored in the destructor, so an exception leaves neither behind.
    // Nested scopes, as when BuildForm calls BuildForm_CS, push and pop the cursor twice. The flag
    // drops at the inner scope's end, which is the build's last step.
    explicit BuildScope(TDSARRAY* dsa) : dsa_(dsa)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        dsa_->flag = true;
    }
    ~BuildScope()
    {
        dsa_->flag = false;
        QApplication::restoreOverrideCursor();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    TDSARRAY* dsa_;
};

} // namespace

// The build runs under one BuildScope. inikey comes first because every INI read in the build uses
// it. Registry takes captions, the selection panel and an optional default size from its slot.
// Direct sets its own caption and maximized state and shows Panel_YesNo in selection mode. Both
// then go through buildCommon, Direct by way of BuildForm_CS.
void TRegisterForm::BuildForm()
{
    BuildScope scope(DSA);
    inikey = QString::number(WindowKey());
    // The design size; a saved position replaces it at the first activation.
    QSize size(kDesignWidth, kDesignHeight);
    if (variant_ == Variant::Registry && TLN_WF::validSlot(Tag)) {
        const TWindowsArrayRecord& s = LorkanPlus->WF->L[Tag];
        if (s.default_width > 0 && s.default_height > 0)
            size = QSize(s.default_width, s.default_height);
    }
    resize(size);
    if (variant_ == Variant::Registry) {
        XiButton2->setVisible(LorkanPlus->CFG->S.useGuide);
        LorkanPlus->WF->WC_SetCaptions(Tag, this, Panel_header);
        LorkanPlus->WF->WC_SetSelectPanel(Tag, Panel_YesNo, Label_mode_select);
    } else {
        XiButton2->hide();
        // An empty w_caption falls back to ListName.
        if (w_caption.isEmpty())
            w_caption = ListName;
        setWindowTitle(w_caption);
        Panel_header->setText(w_caption);
        if (LorkanPlus->CFG->CS.max_window)
            setWindowState(windowState() | Qt::WindowMaximized);
        Panel_YesNo->setVisible(mode_select);
        Label_mode_select->setText(mode_select_caption);
    }
    // A find id set before the build, for example by the caller, enables SF now; FormActivate then
    // runs Special_Find with it.
    if (FindId() != 0) {
        XiButton_SF->setEnabled(true);
        XiButton_SF->setToolTip(QStringLiteral("Szukaj: ") + FindCaption());
    }
    if (variant_ == Variant::Direct)
        BuildForm_CS();
    else
        buildCommon();
}

void TRegisterForm::BuildForm_CS()
{
    // Callable on its own with its own scope; BuildForm calls it for the Direct variant.
    BuildScope scope(DSA);
    buildCommon();
}

// The order matters. Tables and columns come before the grid order; lower tabs are built before
// the saved tab index is read; filters load while DSA->flag is still set, so loading queries
// nothing; AfterBuild runs last.
void TRegisterForm::buildCommon()
{
    TLN_VCL& vcl = *LorkanPlus->VCL;
    TLN_WF& wf = *LorkanPlus->WF;
    TMemIniFile* ini = localIni();

    // Styles.
    vcl.ADVTab(AdvPageControl1, 3);
    vcl.ADVTab(AdvPageControl2, LowerTabStyle);
    XDBGrid1->SetStyl(1, true);
    XDBGrid_indeks->SetStyl(1, true);

    // Columns.
    DSA->A[1].table = Table;
    DSA->A[2].table = Index.linkTable;
    // The data object is reset before DeclareColumns fills it, so each build declares the columns
    // afresh.
    WDO->ResetF();
    WDO->Tabela = Table;
    DeclareColumns(*WDO);
    WDO->GridCreateColumns(*XDBGrid1);
    WDO->GridSetColumns(*XDBGrid1);
    // Each OrderMap key names a grid column whose sorting uses the mapped SQL expression.
    for (auto it = OrderMap.cbegin(); it != OrderMap.cend(); ++it)
        XDBGrid1->updateColumn(it.key(), [&it](GridColumn& g) { g.sqlName = it.value(); });
    XDBGrid_indeks->setColumns({QStringLiteral("fraza")});
    XDBGrid_indeks->Column_As_string(QStringLiteral("fraza"), QStringLiteral("Pozycja indeksu"), 380, 0, 0);
    MultiFiltr2->setVisible(Index.use);

    // Upper tabs.
    vcl.ADVTabPI(AdvPageControl1, 0);
    // Called directly so the upper tab heights are set before any tab change signal arrives.
    AdvPageControl1Change();

    // Card and lower panel.
    wf.WC_VGrid(sgvg, QString());
    // The card width and visibility come from the INI, with register defaults. CompactLayout or
    // NoCard hide the card whatever the INI says.
    cardWidth_ = ini ? ini->readInteger(inikey, QStringLiteral("sgvgspl"), kCardDesignWidth) : kCardDesignWidth;
    sgvg->setVisible(!CompactLayout && !NoCard
                     && (ini ? ini->readBool(inikey, QStringLiteral("sgvgvis"), CardVisibleByDefault) : CardVisibleByDefault));
    SVGVSet();
    const int pdh = ini ? ini->readInteger(inikey, QStringLiteral("pdh"), PanelDownHeight) : PanelDownHeight;
    Panel_down->setVisible(!CompactLayout && !NoLowerPanel);
    // The lower panel's height is set even while it is hidden, so showing it later restores that
    // height.
    setPanelDownHeight(pdh);
    if (NoCard)
        XiButton_vg->hide();
    if (NoLowerPanel)
        XiButton_tab->hide();
    if (CompactLayout) {
        AdvPageControl1->tabBar()->hide();
        for (QWidget* w : {static_cast<QWidget*>(XiButton_vg), static_cast<QWidget*>(XiButton_tab),
                           static_cast<QWidget*>(XiButton_m1), static_cast<QWidget*>(XiButton_ADDM)})
            w->hide();
    }

    // Status bar: the user and profile panels, then two of the register's.
    wf.WC_StatusBarCreate(sb1);
    wf.WC_StatusBarAdd(sb1, psHTML, true, 155);
    wf.WC_StatusBarAdd(sb1, psHTML, false, 55);

    // Grid order.
    if (variant_ == Variant::Registry) {
        XDBGrid1->setOrderFields(ini ? ini->readString(inikey, QStringLiteral("order"), DefaultOrder) : DefaultOrder);
    } else {
        vcl.XdbgridLayout(XDBGrid1, inikey, false);
        DSA->OrderStringsLoad(1, inikey);
        XDBGrid1->setOrderFields(DSA->A[1].OrderString, OrderMap.keys());
    }

    applyRights();
    // Column resizing is allowed only for profiles 1 to ColumnResizeUpToProfile. Example: a limit
    // of 2 and profile 3 disable it. A limit of 0 or less leaves the grid's own setting.
    if (ColumnResizeUpToProfile > 0) {
        const int profil = LorkanPlus->USR->CU.profil;
        if (profil >= 1 && profil <= ColumnResizeUpToProfile)
            XDBGrid1->ColumnResizeEnable();
        else
            XDBGrid1->ColumnResizeDisable();
    }

    XiButton_print->setEnabled(true);
    XiButton_export->setEnabled(true);
    XiButton_find->setEnabled(HasFindColumns());
    XiButton_barcode->setVisible(!Barcode.sf1rCondition.isEmpty());
    XiButton_SF2->setVisible(!Barcode.sf1rCondition.isEmpty());

    buildLowerTabs();
    int lowerTab = ini ? ini->readInteger(inikey, QStringLiteral("pc2"), 0) : 0;
    // Without pc2v = 1, the saved index refers to the former tab order. It is mapped to a current
    // index by the caption at that old position; with no match it becomes 0, and with two matches
    // the last one wins. Example: former order A, B, C with 2 saved and current tabs C, A, B
    // selects index 0. FormClose then writes pc2v = 1.
    if (ini && !FormerLowerTabOrder.isEmpty() && ini->readInteger(inikey, QStringLiteral("pc2v"), 0) != 1) {
        const QString caption = FormerLowerTabOrder.value(lowerTab);
        lowerTab = 0;
        for (int t = 0; t < AdvPageControl2->count(); ++t)
            if (AdvPageControl2->tabText(t) == caption)
                lowerTab = t;
    }
    vcl.ADVTabPI(AdvPageControl2, lowerTab);
    loadFilters();
    AfterBuild();
}

void TRegisterForm::setPanelDownHeight(int h)
{
    // The splitter's total height is at least h + 200, so the grid part keeps 200 px even before
    // the splitter has its real size. Example: h 150 at height 0 gives 200 and 150; at 500 it
    // gives 350 and 150.
    const int total = qMax(AdvSplitter_PanelDown->height(), h + 200);
    AdvSplitter_PanelDown->setSizes({total - h, h});
    // pdh_ remembers the height for when the panel is hidden and shown again, and for the INI when
    // it is hidden at close.
    pdh_ = h;
}

void TRegisterForm::applyRights()
{
    const TLN_Usr& usr = *LorkanPlus->USR;
    noadd = ActionRefused(EditAction::Add);
    noedit = ActionRefused(EditAction::Edit);
    nodelete = ActionRefused(EditAction::Delete);
    noPrint = usr.TUNR(rights::BlockPrintouts);
    AdvPageControl1->setTabVisible(2, !noPrint && !CompactLayout);
    // With all three edit actions refused, the edit tab and "+" disappear. Otherwise each button
    // follows its own right, and Clone follows Add.
    if (noedit && noadd && nodelete) {
        AdvPageControl1->setTabVisible(1, false);
        XiButton_ADDM->hide();
    } else {
        XiButton_Add->setEnabled(!noadd);
        XiButton_ADDM->setVisible(!noadd && !CompactLayout);
        XiButton_Clone->setEnabled(XiButton_Add->isEnabled());
        XiButton_edit->setEnabled(!noedit);
        XiButton_delete->setEnabled(!nodelete);
    }
    // The index set button and the photo buttons follow the edit right only.
    XiButton_indexset->setEnabled(!noedit);
    for (QWidget* w : EditButtons)
        w->setEnabled(!noedit);
}

void TRegisterForm::buildLowerTabs()
{
    TLN_WF& wf = *LorkanPlus->WF;
    for (LowerTab* t : lowerTabs_) {
        switch (t->kind) {
        case LowerTab::Kind::Index:
            // The index tab always uses the single shared page, AdvTabSheet_indeks.
            t->page = AdvTabSheet_indeks;
            AdvPageControl2->addTab(AdvTabSheet_indeks, t->caption);
            break;
        case LowerTab::Kind::List:
            if (t->page)
                AdvPageControl2->addTab(t->page, t->caption);
            break;
        case LowerTab::Kind::Pane: {
            // A pane whose window has no form class yet gets no tab.
            if (!TLN_WF::validSlot(t->window) || !wf.L[t->window].use || !wf.L[t->window].aFormClass)
                break;
            const int before = AdvPageControl2->count();
            wf.DWDock(t->window, t->ico, AdvPageControl2, t->caption);
            // The page is the widget DWDock added at the old count. If nothing was added, the page
            // stays null, so zakladki never matches this tab and undockPanes skips it.
            if (AdvPageControl2->count() > before)
                t->page = AdvPageControl2->widget(before);
            break;
        }
        }
    }
}

// By default no command is handled, and 0 is returned.
int TRegisterForm::CommandGetSet(int, int) { return 0; }

// --- Activation and query -------------------------------------------------------------------------------------

void TRegisterForm::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // Only a show the program itself asks for activates the form; a spontaneous show from the
    // window system does not.
    if (!first && !e->spontaneous())
        FormActivate();
}

void TRegisterForm::FormActivate()
{
    // first makes activation run once, however many shows follow.
    if (first)
        return;
    first = true;
    LorkanPlus->WF->WindowPositionLoad(this, inikey);
    // The client setting wins over a saved normal state.
    if (variant_ == Variant::Direct && LorkanPlus->CFG->CS.max_window)
        setWindowState(windowState() | Qt::WindowMaximized);
    // Pending paint and layout events run before the first query, while user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    BeforeFirstQuery();
    GetData_1(false);
    Special_Find();
    if (UseDebounce)
        Timer1->start();
    activated_ = true;
}

void TRegisterForm::GetData_1(bool no_scroll)
{
    tdb::DataSet* ds = ds1();
    // A query started while one is running is dropped, so a processed event cannot start a second
    // query. Nothing runs while DSA->flag is set or slot 1 is missing.
    if (DSA->flag || !ds || querying_)
        return;
    // Paints and timers only: a click cannot re-enter a handler mid-query.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    querying_ = true;
    // A lost connection is reported once per query; refreshGuard consults lostTold_ for the
    // loaders that follow.
    lostTold_ = false;
    LorkanPlus->Tools->pomiar_start();

    TRegisterQuery q;
    q.lines = SelectLines;
    q.add(BaseClause);
    // SF1R keeps only the find id; every other filter is off.
    if (one_select_mode && !Barcode.sf1rCondition.isEmpty()) {
        q.add(Barcode.sf1rCondition);
        q.bind(QStringLiteral("fid"), FindId());
    } else {
        AddFilters(q);
    }
    // The count shares the list's conditions and values, not its order.
    const TRegisterQuery c = CountQuery(q);
    // Direct orders on the server. Registry gets no order by, because it sorts the loaded rows
    // locally after they open.
    if (variant_ == Variant::Direct) {
        const QString order = OrderByClause();
        if (!order.isEmpty())
            q.add(order);
    }

    const int previousId = DSA->ID(1);
    DSA->D_SEvent(1);
    auto open = [&](const TRegisterQuery& query, const TRegisterQuery& count) {
        // -1 means the count is unknown. AfterQuery may set it, and then no count query runs.
        QueryCount = -1;
        query.applyTo(*ds);
        ds->clearCalcFields();
        if (WDO)
            WDO->CreateCalcFields(*ds);
        ds->open();
        if (variant_ == Variant::Registry)
            DSA->LocalSort(1, XDBGrid1);
        if (WDO)
            WDO->AfterOpenSetFormat(*ds);
        AfterQuery(*ds);
        // The count query runs only when there are count lines and the data set can still fetch
        // more, so not every row is loaded yet. It uses the same database and transaction as the
        // list.
        if (QueryCount < 0 && !count.lines.isEmpty() && ds->canFetchMore()) {
            tdb::Query n(ds->query().database(), ds->transaction());
            n.setSql(count.text());
            for (const auto& [name, value] : count.params)
                n.setParam(name, value);
            n.exec();
            QueryCount = n.field(0).asInt64();
            n.close();
        }
    };
    // On success this query and its texts become the ones to fall back to next time.
    const bool ok = refreshGuard([&] { open(q, c); });
    if (ok) {
        lastQuery_ = q;
        lastCount_ = c;
        shownFilterTexts_.clear();
        for (QLineEdit* box : textFilters_)
            shownFilterTexts_ << box->text();
    } else {
        // The grid keeps the rows and the row it showed, the boxes their texts.
        try {
            open(lastQuery_, lastCount_);
            Vsys->myFib.LocateTable(*ds, previousId);
        } catch (...) {
        }
        for (int k = 0; k < textFilters_.size() && k < shownFilterTexts_.size(); ++k) {
            // The signals are blocked, so restoring a text does not start another refresh.
            const QSignalBlocker quiet(textFilters_[k]);
            textFilters_[k]->setText(shownFilterTexts_[k]);
        }
    }
    // The server count when known, otherwise the loaded row count, and 0 when the data set is
    // closed.
    const int count = QueryCount >= 0 ? int(QueryCount) : ds->isOpen() ? ds->rowCount() : 0;
    for (QLineEdit* box : textFilters_)
        TmyFibDataBase::FiltrEditColor(count, box);
    if (QueryCount >= 0)
        DSA->LabelCount(1, HTMLabel_count, 30, QueryCount);
    else
        DSA->LabelCount(1, HTMLabel_count, 30);
    HTMLabel_count->setToolTip(LorkanPlus->Tools->pomiar_stop_txt() + QStringLiteral(" ms"));
    querying_ = false;
    // With no_scroll or a failure, the scroll events resume without a change notification, so the
    // card and tabs are not reloaded.
    if (no_scroll || !ok)
        DSA->ESE(1);
    else
        DSA->E_SEvent(1, true);
    // The card is emptied when there is no row, then scrolled to its top, with its first cell
    // current when it has rows.
    if (!ds->isOpen() || ds->rowCount() == 0)
        sgvg->setRowCount(0);
    sgvg->scrollToTop();
    sgvg->setCurrentCell(sgvg->rowCount() > 0 ? 0 : -1, 0);
}

TRegisterQuery TRegisterForm::CountQuery(const TRegisterQuery& list)
{
    // CountLines replace the SelectLines prefix, and the list's remaining lines and parameters are
    // kept. Example: two select lines plus three filter lines give CountLines followed by those
    // three. Empty CountLines give an empty count query, and then no count runs.
    TRegisterQuery c;
    if (!CountLines.isEmpty()) {
        c.lines = CountLines + list.lines.mid(SelectLines.size());
        c.params = list.params;
    }
    return c;
}

QString TRegisterForm::OrderByClause() const
{
    // Only the first order item counts.
    const QList<TVXDBGrid::OrderItem> items = XDBGrid1->orderItems();
    if (items.isEmpty())
        return QString();
    const TVXDBGrid::OrderItem& item = items.first();
    // The data object knows a column's type before the data set first opens.
    const int e = WDO ? WDO->IndexByField(item.field) : -1;
    QString name = orderExpression(item.field);
    // A calculated column orders only by the statement's expression OrderMap gives it.
    const bool calc = e >= 0 && WDO->F[e].FMode == vfmCALC;
    if (calc && name.isEmpty())
        return QString();
    const bool text = !calc
        && (e < 0 || WDO->F[e].FType == vfString || WDO->F[e].FType == vfMemo || WDO->F[e].FType == vfStringList);
    const bool inGrid = XDBGrid1->columnIndex(item.field) >= 0;
    // A text column in the grid without an OrderMap entry takes the grid's own order string as it
    // is.
    if (text && inGrid && name.isEmpty())
        return XDBGrid1->GetOrderString();
    if (name.isEmpty() && inGrid)
        name = item.field;
    // Only a plain name or an alias.name passes; anything else, such as a function call from
    // OrderMap, gives no order clause. Example: "k.cena" with descending gives "order by k.cena
    // DESC".
    static const QRegularExpression sqlName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    if (!sqlName.match(name).hasMatch())
        return QString();
    if (!text)
        return QStringLiteral("order by ") + name + (item.descending ? QStringLiteral(" DESC") : QString());
    // Text columns sort case-insensitively through upper(). Example: "nazwa" ascending gives
    // "order by upper(nazwa)".
    return item.descending ? QStringLiteral("order by upper(") + name + QStringLiteral(" ) DESC")
                           : QStringLiteral("order by upper(") + name + u')';
}

QString TRegisterForm::orderExpression(const QString& field) const
{
    // Keys are compared case-insensitively, and the first match in key order wins.
    for (auto it = OrderMap.cbegin(); it != OrderMap.cend(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    return QString();
}

int TRegisterForm::locateSlot1(int id)
{
    // Returns 1 when found, 0 when not found or there is no data set, and -1 when the guard
    // failed. Callers tell a miss from a failure by this: Special_Find stays silent on -1.
    tdb::DataSet* ds = ds1();
    if (!ds)
        return 0;
    bool found = false;
    if (!RegisterHandlerGuard([&] { found = Vsys->myFib.LocateTable(*ds, id); }))
        return -1;
    return found ? 1 : 0;
}

// --- Scroll road ----------------------------------------------------------------------------------------------

void TRegisterForm::ds1_scroll(tdb::DataSet*)
{
    // The card is filled only while it is shown; XiButton_vgClick fills it again when it
    // reappears.
    if (!sgvg->isHidden()) {
        CardFill();
        // Each column as wide as its longest text: a long name or e-mail shows whole.
        sgvg->resizeColumnsToContents();
    }
    // With UseDebounce, only the immediate tabs fill now, and the current lower tab waits for
    // ibtimer1. Otherwise the tab loads on every scroll.
    if (UseDebounce)
        zakladki2();
    else
        zakladki();
}

void TRegisterForm::zakladki2()
{
    // Each scroll restarts ibtimer1's wait. zakladki then runs later, through ibtimer1AfterScroll.
    ibtimer1->reset();
    FillImmediateTabs();
}

bool TRegisterForm::lostAlreadyTold() const
{
    tdb::DataSet* ds = ds1();
    // True only when a loss was reported since the last GetData_1 began and the connection is
    // still lost.
    return lostTold_ && ds && ds->query().database().connectionLost();
}

bool TRegisterForm::refreshGuard(const std::function<void()>& f)
{
    // Once a loss has been reported, further loaders are skipped rather than reporting it again.
    if (lostAlreadyTold())
        return false;
    bool lost = false;
    const bool ok = RegisterHandlerGuard(f, &lost);
    lostTold_ = lostTold_ || lost;
    return ok;
}

void TRegisterForm::Timer1Timer() { ibtimer1->testing(); }

void TRegisterForm::ibtimer1AfterScroll() { zakladki(); }

void TRegisterForm::zakladki()
{
    // After FormClose nothing loads, even when a timer or scroll arrives late.
    if (is_closed)
        return;
    QWidget* page = AdvPageControl2->currentWidget();
    if (!page)
        return;
    // Only the tab whose page is current loads: the index tab queries slot 2, a list tab runs its
    // loader, and a pane tab runs beforeSend and then gets command 10 with the current id.
    for (LowerTab* t : lowerTabs_) {
        if (t->page != page)
            continue;
        switch (t->kind) {
        case LowerTab::Kind::Index: GetData_Indeks(); break;
        case LowerTab::Kind::List:
            if (t->loader)
                refreshGuard(t->loader);
            break;
        case LowerTab::Kind::Pane:
            if (lostAlreadyTold())
                break;
            if (t->beforeSend)
                refreshGuard(t->beforeSend);
            LorkanPlus->WF->FMES_Send_Get_PControl(AdvPageControl2, 10, DSA->ID(1));
            break;
        }
        return;
    }
}

void TRegisterForm::GetData_Indeks()
{
    // Nothing runs without an index tab, while DSA->flag is set, or when slot 2 is unused or its
    // selects are disabled.
    if (!Index.use || DSA->flag || !DSA->A[2].use || DSA->A[2].SelectDisable)
        return;
    tdb::DataSet& ds = *DSA->A[2].DS;
    refreshGuard([&] {
        // The link table and owner column pass through checkedName before they go into the
        // statement.
        const QString link = TmyFibDataBase::checkedName(Index.linkTable);
        const QString owner = TmyFibDataBase::checkedName(Index.ownerColumn);
        TRegisterQuery q;
        // This lists the ln_dict phrases linked to the current list row through the link table.
        // L.id is the link row's id, from which XiButton8Click reads IDS.
        q.add(QStringLiteral("select S.fraza, L.id from ln_dict S"));
        q.add(QStringLiteral("left join  ") + link + QStringLiteral(" L on L.") + owner
              + QStringLiteral(" =:idx and L.IDS = S.id"));
        q.add(QStringLiteral("where S.id in (select L.IDS from  ") + link + QStringLiteral(" where L.") + owner
              + QStringLiteral(" = :idx)"));
        q.bind(QStringLiteral("idx"), DSA->ID(1));
        q.applyTo(ds);
        ds.open();
    });
}

void TRegisterForm::dsa_test(const QString&) {}

// --- Find id --------------------------------------------------------------------------------------------------

void TRegisterForm::Special_Find()
{
    const int id = FindId();
    if (id == 0)
        return;
    // Nothing is reported when the row was located (1) or the guard failed (-1).
    if (locateSlot1(id) != 0)
        return;
    // SF1R is offered only when the register asks for it and has a condition to run it with.
    const bool offer = Barcode.offerOnFindMiss && !Barcode.sf1rCondition.isEmpty();
    LorkanPlus->D->OK_Info(kFindNotFound1 + richtext::escape(FindCaption()) + kFindNotFound2 + FindNotFoundEnd
                           + (offer ? kFindOffersSF1R : QString()));
    if (offer)
        XiButton_SF2->setEnabled(true);
}

void TRegisterForm::XiButton_SFClick() { Special_Find(); }

// --- Refresh, default filters, navigation ----------------------------------------------------------------------

void TRegisterForm::GoRefresh()
{
    // In the Direct variant with manual refresh, a filter change only turns the refresh button
    // rose, and the query waits for the explicit refresh, which turns it back to grass.
    if (variant_ == Variant::Direct && LorkanPlus->CFG->CS.manual_refresh) {
        XiButton_refresh->setColorScheme(csNeoRose);
        return;
    }
    GetData_1(false);
}

void TRegisterForm::Button_GoRefreshClick() { GoRefresh(); }

void TRegisterForm::XiButton_refreshClick()
{
    GetData_1(false);
    if (variant_ == Variant::Direct)
        XiButton_refresh->setColorScheme(csNeoGrass);
}

void TRegisterForm::XiButton_FDClick()
{
    // The current id is kept so the same row can be located after the reset.
    temp_id = DSA->ID(1);
    // Under the flag, neither the check box, the strip controls nor the register's own resets
    // trigger a query; one GoRefresh follows instead.
    DSA->flag = true;
    CheckBox_Mark->setChecked(false);
    resetFilterStrip();
    ResetFilters();
    DSA->flag = false;
    GoRefresh();
    locateSlot1(temp_id);
}

void TRegisterForm::XiButton_N1MouseDown(QObject* sender)
{
    const int tag = sender ? sender->property("Tag").toInt() : 0;
    // Tags 1 to 4 select first, previous, next and last; a missing sender gives 0.
    RegisterHandlerGuard([&] { DSA->DSNawigate(1, tag); });
}

// --- Grid clicks, markers, order ---------------------------------------------------------------------------------

void TRegisterForm::XDBGrid1CellClick(const QModelIndex& index)
{
    if (!index.isValid() || !XDBGrid1->dataModel())
        return;
    // The clicked column's field is kept for the double click that follows.
    click_field = XDBGrid1->dataModel()->column(index.column()).field;
}

void TRegisterForm::XDBGrid1DblClick()
{
    if (click_field.isEmpty() || DSA->NoRecord(1))
        return;
    // A double click on the marker column "M" toggles the row's marker and requeries. The grid's
    // position is frozen unless the MARK filter is on; with MARK on, the marked set itself
    // changes, so the grid repositions.
    if (click_field.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) {
        const bool freeze = !CheckBox_Mark->isChecked();
        if (freeze)
            XDBGrid1->DisablePosition();
        DSA->MarkerChange_before(1, QStringLiteral("M"));
        GetData_1(true);
        RegisterHandlerGuard([&] { DSA->MarkerChange_end(1); });
        if (freeze)
            XDBGrid1->EnablePosition();
        return;
    }
    // Otherwise a double click picks the row in selection mode, or else edits it when editing is
    // allowed.
    if (SelectMode())
        XiButton_yesClick();
    else if (!noedit)
        XiButton_AddClick(XiButton_edit);
}

void TRegisterForm::XiButton_MResetClick()
{
    DSA->MarkerReset_before(1, QStringLiteral("M"));
    // MARK is unticked under the flag, so the toggle's own refresh is skipped and only the single
    // GetData_1 below runs.
    DSA->flag = true;
    CheckBox_Mark->setChecked(false);
    DSA->flag = false;
    GetData_1(true);
    RegisterHandlerGuard([&] { DSA->MarkerChange_end(1); });
}

// Returning false refuses every column move.
bool TRegisterForm::XDBGrid1ColumnMoving(int, int) { return false; }

void TRegisterForm::XDBGrid1OrderChanged()
{
    tdb::DataSet* ds = ds1();
    if (!ds || !ds->isOpen())
        return;
    const int id = DSA->ID(1);
    // Registry re-sorts the loaded rows locally and keeps the current id, without a query. Direct
    // saves the order, requeries with the new order by and relocates the id.
    if (variant_ == Variant::Registry) {
        DSA->D_SEvent(1);
        RegisterHandlerGuard([&] {
            DSA->LocalSort(1, XDBGrid1);
            Vsys->myFib.LocateTable(*ds, id);
        });
        DSA->ESE(1);
        return;
    }
    DSA->A[1].OrderString = XDBGrid1->orderFields();
    DSA->A[1].SortString = OrderByClause();
    DSA->OrderStringsSave(1, inikey);
    GetData_1(true);
    DSA->D_SEvent(1);
    locateSlot1(id);
    DSA->ESE(1);
}

// --- Add, edit, clone, delete --------------------------------------------------------------------------------------

void TRegisterForm::XiButton_AddClick(QObject* sender)
{
    // The sender's Tag is the mode: 0 add, 1 edit, 2 clone. A missing sender means add.
    const int mode = sender ? sender->property("Tag").toInt() : 0;
    if ((mode == 1 && noedit) || (mode != 1 && noadd)
        || ActionRefused(mode == 1 ? EditAction::Edit : EditAction::Add))
        return;
    // Edit and clone need a current row; add does not.
    if (mode != 0 && DSA->NoRecord(1))
        return;
    if (mode != 1 && one_select_mode && Barcode.refuseAddInSF1R) {
        LorkanPlus->D->OK_Info(kSF1RAddRefused);
        return;
    }
    int written = 0;
    // Nothing happens after a failed guard or when nothing was written.
    if (!RegisterHandlerGuard([&] { written = RunEditor(mode, DSA->ID(1)); }) || written == 0)
        return;
    // A row the editor could not read is dropped from the list, and its neighbour becomes current.
    if (written == kRowNotRead) {
        dropVanishedRow();
        return;
    }
    DataChange = true;
    // Edit freezes the grid's visual position; add and clone do not.
    relocateAfterEdit(written, mode == 1);
}

void TRegisterForm::AddClick()
{
    // With no AddMenu, this is a plain add. With one, the menu pops up, and only when adding is
    // allowed.
    if (!AddMenu) {
        XiButton_AddClick(XiButton_Add);
        return;
    }
    if (noadd || ActionRefused(EditAction::Add))
        return;
    Vsys->mySystem.GoPopup(AddMenu);
}

void TRegisterForm::XiButton_editClick() { XiButton_AddClick(XiButton_edit); }

void TRegisterForm::CloneClick() { XiButton_AddClick(XiButton_Clone); }

void TRegisterForm::dropVanishedRow()
{
    // The neighbour below, or above for the last row, is current afterwards.
    tdb::DataSet* ds = ds1();
    // The neighbour's id goes to LockId. Example: five rows with row 4 current picks row 3; a
    // single row gives -1, so LockId becomes 0.
    if (ds && ds->isOpen() && ds->currentRow() >= 0) {
        const int row = ds->currentRow();
        const int next = row + 1 < ds->rowCount() ? row + 1 : row - 1;
        DSA->A[1].LockId = next >= 0 ? ds->field(next, QStringLiteral("ID")).asInt() : 0;
    }
    RegisterRelocateAfterDelete(*DSA, [this] { GetData_1(true); });
}

void TRegisterForm::relocateAfterEdit(int id, bool edit)
{
    if (edit)
        XDBGrid1->DisablePosition();
    GetData_1(true);
    const tdb::DataSet* ds = ds1();
    const int before = ds ? ds->currentRow() : -1;
    if (locateSlot1(id) == 0) {
        // A missed row becomes the find id, captioned with its number, so SF can search again once
        // the filters change.
        SetFindId(id, QString::number(id));
        LorkanPlus->D->OK_Info(kEditNotFound);
    }
    if (edit)
        XDBGrid1->EnablePosition();
    // A locate that moved the cursor fired the scroll event; one that did not
    // (the row is the first, e.g. the first row of an empty list) fires it here.
    if (variant_ == Variant::Direct || (ds && ds->currentRow() == before))
        DSA->ScrollEvent(1);
    // A row that stayed current moved no cursor: its immediate tabs show the re-read values.
    FillImmediateTabs();
}

void TRegisterForm::relocateListAfterEdit(int slot, TVXDBGrid* grid, const std::function<void()>& reload, int id)
{
    // Used for lists in other slots: the reload runs inside a guard, then the id is located, with
    // the grid's position frozen throughout.
    grid->DisablePosition();
    RegisterHandlerGuard(reload);
    if (!DSA->LocateId(slot, id))
        LorkanPlus->D->OK_Info(kListEditNotFound);
    grid->EnablePosition();
}

void TRegisterForm::XiButton_deleteClick()
{
    // DeleteCheck lets a register veto the delete of the current id.
    if (nodelete || ActionRefused(EditAction::Delete) || DSA->NoRecord(1) || !DeleteCheck(DSA->ID(1)))
        return;
    const int id = DSA->ID(1);
    // RowDeleted gets the transaction the delete runs in.
    const auto logged = [this, id](tdb::Transaction& tra) { RowDeleted(id, tra); };
    // With DeleteProcedure set, the delete goes through that procedure; otherwise the row is
    // deleted through DSA. DeleteQuestionField is passed either way.
    const bool deleted = DeleteProcedure.isEmpty()
        ? DSA->RecordDelete(1, DeleteQuestionField, logged)
        : DSA->RecordDeleteProcedure(1, DeleteProcedure, DeleteQuestionField, QString(), logged);
    if (!deleted)
        return;
    DataChange = true;
    RegisterRelocateAfterDelete(*DSA, [this] { GetData_1(true); });
}

// --- Print, export, find --------------------------------------------------------------------------------------------

QList<TVDOPrintColumn> TRegisterForm::PrintColumns() { return WDO ? WDO->PreparePrint() : QList<TVDOPrintColumn>{}; }

void TRegisterForm::ExportColumns()
{
    // Without a data object, the export gets no columns.
    if (WDO)
        WDO->PrepareExport();
    else
        LorkanPlus->WF->DSE.c_fields = 0;
}

void TRegisterForm::PrintTitles(QString& header, QString& header2)
{
    // The heading is PrintHeading, else ListName, else the window title. The second line is the
    // current date and time as "yyyy-MM-dd hh:mm".
    header = !PrintHeading.isEmpty() ? PrintHeading : !ListName.isEmpty() ? ListName : windowTitle();
    header2 = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

void TRegisterForm::XiButton_printClick()
{
    if (noPrint || !DSA->A[1].DS)
        return;
    // The report is created once and reused for later printouts.
    if (!frxReport1)
        frxReport1 = CreateColumnListReport();
    FRXC.frx = frxReport1.get();
    PrintTitles(FRXC.header, FRXC.header2);
    // The exports take their title (PDF title, HTML title, XML root) from the report's name.
    frxReport1->name = FRXC.header;
    FRXC.stopka = FR_Tool()->Footer();
    const QList<TVDOPrintColumn> columns = PrintColumns();
    // Columns beyond TFRXCC::kColumns are dropped, and cc is filled from index 1.
    FRXC.ccount = int(qMin<qsizetype>(columns.size(), TFRXCC::kColumns));
    for (int n = 1; n <= FRXC.ccount; ++n) {
        const TVDOPrintColumn& c = columns[n - 1];
        FRXC.cc[n] = {c.field, c.fname, c.width, c.styl};
    }
    FRXC.TableWidth(TVarlenDataObject::kPrintTableWidth);
    FRXC.GenerateVariable();
    FR_Tool()->Sets(frxReport1.get(), 0);
    // The source lives only for this call, so the report's pointer to it is cleared after the
    // preview.
    report::DataSetSource source(*DSA->A[1].DS);
    frxReport1->source = &source;
    DSA->D_SEvent(1);
    FR_Tool()->ShowPreview(frxReport1.get(), this);
    frxReport1->source = nullptr;
    DSA->E_SEvent(1, true);
}

void TRegisterForm::XiButton_exportClick()
{
    if (noPrint || !DSA->A[1].DS)
        return;
    TLN_WF& wf = *LorkanPlus->WF;
    // The export settings start empty each time, so nothing from an earlier export carries over.
    wf.DSE = TDS_Export_set{};
    ExportColumns();
    wf.DSE.w_name = !ListName.isEmpty() ? ListName : windowTitle();
    wf.DSE.w_nr = WindowKey();
    wf.DSE.DS = DSA->A[1].DS.get();
    DSA->D_SEvent(1);
    wf.DS_Exporter();
    DSA->E_SEvent(1, true);
}

bool TRegisterForm::HasFindColumns() const
{
    // Registry takes its find columns from the data object; Direct takes them from FindList.
    if (variant_ == Variant::Registry)
        return WDO && !WDO->FindColumns().isEmpty();
    return !FindList.isEmpty();
}

void TRegisterForm::XiButton_findClick()
{
    tdb::DataSet* ds = ds1();
    if (!ds || !HasFindColumns())
        return;
    if (variant_ == Variant::Registry) {
        // Registry searches through the data object; Direct passes the names and fields of
        // FindList to FindBox.
        WDO->Find(WindowKey(), *ds);
        return;
    }
    QStringList names, fields;
    for (const TVDOFindColumn& c : FindList) {
        names << c.name;
        fields << c.field;
    }
    LorkanPlus->Filtry->FindBox(WindowKey(), *ds, FindSl, names, fields);
}

// --- Index tab --------------------------------------------------------------------------------------------------

void TRegisterForm::XiButton_indexsetClick()
{
    // Adding or removing phrases needs the edit right, an index tab and a current row. The index
    // list is requeried when Indeks_SetD reports a change.
    if (noedit || !Index.use || DSA->NoRecord(1))
        return;
    if (DSA->Indeks_SetD(2, DSA->ID(1), Index.dictionary, Index.linkTable, QStringLiteral("IDS"), Index.ownerColumn,
                         Index.caption))
        GetData_Indeks();
}

void TRegisterForm::XiButton8Click()
{
    if (!Index.use || DSA->NoRecord(2))
        return;
    // The phrase id is read from IDS of the link row whose id is current in slot 2; an id of 0 or
    // less ends here.
    const int ids = Vsys->myFib.GetInteger(*DSA->A[2].Q, DSA->ID(2), Index.linkTable, QStringLiteral("IDS"));
    if (ids <= 0)
        return;
    // The phrase, escaped as rich text, becomes the index filter's caption, and the list is
    // requeried with it.
    MultiFiltr2->set_filtr(richtext::escape(DSA->FBN(2, QStringLiteral("fraza"))), ids);
    GetData_1(false);
}

void TRegisterForm::XiButton_indexslownikClick()
{
    if (Index.use)
        LorkanPlus->DIC->GetFraza(Index.dictionary);
}

void TRegisterForm::MultiFiltr2B1Click()
{
    // The list is requeried only when a phrase was picked.
    if (Index.use && LorkanPlus->DIC->ToMultiFiltr(Index.dictionary, MultiFiltr2) != 0)
        GetData_1(false);
}

// --- Card -----------------------------------------------------------------------------------------------------

void TRegisterForm::CardFill()
{
    tdb::DataSet* ds = ds1();
    // Without a data object, an open data set or rows, the card is emptied.
    if (WDO && ds && ds->isOpen() && ds->rowCount() > 0)
        WDO->VGridSetAll(*ds, *sgvg);
    else
        sgvg->setRowCount(0);
}

bool TRegisterForm::CardBegin()
{
    // The card is emptied first. The result says whether there is a current row to fill it from.
    sgvg->setRowCount(0);
    const tdb::DataSet* ds = ds1();
    return ds && ds->isOpen() && ds->rowCount() > 0 && ds->currentRow() >= 0;
}

void TRegisterForm::SVGVSet()
{
    const bool shown = !sgvg->isHidden();
    // Image 17 means the card is shown, image 18 that it is hidden.
    XiButton_vg->setImageIndex(shown ? 17 : 18);
    XiButton_vg->setToolTip(shown ? QStringLiteral("Ukryj pionową listę") : QStringLiteral("Pokaż pionową listę"));
    if (shown) {
        // The splitter's total width is at least the card width plus 240, so the grid keeps 240 px
        // before the splitter has its real size. Example: width 0 with a 276 px card gives 240 and
        // 276.
        const int total = qMax(AdvSplitter_SGVG->width(), cardWidth_ + 40 + 200);
        AdvSplitter_SGVG->setSizes({total - cardWidth_, cardWidth_});
    }
}

void TRegisterForm::XiButton_vgClick()
{
    if (NoCard)
        return;
    // The card's width is remembered before hiding, so SVGVSet can restore it.
    if (!sgvg->isHidden())
        cardWidth_ = sgvg->width();
    sgvg->setVisible(sgvg->isHidden());
    SVGVSet();
    // A hidden card was not filled on scroll, so a scroll event fills it when it reappears.
    if (!sgvg->isHidden())
        DSA->ScrollEvent(1);
}

void TRegisterForm::Pokarzukryj1Click() { XiButton_vgClick(); }

void TRegisterForm::SGVG_itemsClick(int tag) { LorkanPlus->WF->WC_VGridMenu(sgvg, tag); }

// --- Selection ------------------------------------------------------------------------------------------------

void TRegisterForm::finishSelection(bool ok)
{
    // On cancel the id is 0. Registry writes ID_Out, and OutText on OK, into its slot and ends the
    // modal run. Direct sets id_out and name_out, with Tag 10 on OK and 0 on cancel.
    const int id = ok ? DSA->ID(1) : 0;
    if (variant_ == Variant::Registry) {
        if (TWindowsArrayRecord* s = slotRecord()) {
            s->ID_Out = id;
            if (ok)
                s->OutText = RowDisplayText();
        }
        LorkanPlus->WF->WModalEnd(this, 1);
    } else {
        id_out = id;
        name_out = ok ? RowDisplayText() : QString();
        Tag = ok ? 10 : 0;
    }
    close();
}

void TRegisterForm::XiButton_yesClick() { finishSelection(true); }
void TRegisterForm::XiButton_noClick() { finishSelection(false); }

// --- Header buttons and tabs -------------------------------------------------------------------------------------

void TRegisterForm::XiButton_m1Click() { LorkanPlus->WF->WC_MenuButton(XiButton_m1, AdvPageControl1, 0, 1); }

void TRegisterForm::XiButton_tabClick()
{
    if (NoLowerPanel)
        return;
    Panel_down->setVisible(Panel_down->isHidden());
    // Image 0 means the lower panel is hidden, image 1 that it is shown; showing it restores the
    // remembered height.
    XiButton_tab->setImageIndex(Panel_down->isHidden() ? 0 : 1);
    if (!Panel_down->isHidden())
        setPanelDownHeight(pdh_);
}

void TRegisterForm::XiButton_wdefaultClick()
{
    // Registry restores its window through TLN_WF. Direct returns to the design size and the
    // default panel height, centred on its screen.
    if (variant_ == Variant::Registry) {
        LorkanPlus->WF->WindowPositionRestore(this);
        return;
    }
    setWindowState(Qt::WindowNoState);
    resize(kDesignWidth, kDesignHeight);
    setPanelDownHeight(PanelDownHeight);
    if (const QScreen* sc = screen())
        move(sc->availableGeometry().center() - rect().center());
}

void TRegisterForm::XiButton_closeClick() { close(); }

void TRegisterForm::XiButton_XdbCollapseClick() { XDBGrid1->ColumnCUNCollaps(); }

void TRegisterForm::AdvPageControl1Change()
{
    // The navigation tab is at least as high as its rows of filters.
    QList<int> heights = UpperTabHeights;
    // Only the navigation tab grows to its minimum height; a negative first height is passed on
    // unchanged.
    if (AdvPageControl1->currentWidget() == AdvTabSheet_nav && !heights.isEmpty() && heights[0] >= 0)
        heights[0] = qMax(heights[0], AdvPageControl1->minimumSizeHint().height());
    LorkanPlus->VCL->ADVTabHeights(AdvPageControl1, heights);
}

void TRegisterForm::AdvPageControl2Change()
{
    // Tab changes while DSA->flag is set, such as buildLowerTabs adding tabs, load nothing.
    if (DSA->flag)
        return;
    if (UseDebounce)
        zakladki2();
    else
        zakladki();
}

// --- Close -------------------------------------------------------------------------------------------------------

void TRegisterForm::done(int r)
{
    // FormClose runs once, even when done is called again.
    if (!closedOnce_) {
        closedOnce_ = true;
        FormClose();
    }
    TFormBase::done(r);
}

void TRegisterForm::FormClose()
{
    // is_closed stops zakladki from loading anything after this point.
    is_closed = true;
    Timer1->stop();
    BeforeClose();
    // A selection run with NoSaveInSelection saves nothing: no INI keys and no window position.
    const bool keep = !(SelectMode() && NoSaveInSelection);
    if (TMemIniFile* ini = keep ? localIni() : nullptr) {
        ini->writeInteger(inikey, QStringLiteral("pc2"), AdvPageControl2->currentIndex());
        if (!FormerLowerTabOrder.isEmpty())
            ini->writeInteger(inikey, QStringLiteral("pc2v"), 1);
        // While the card or the lower panel is hidden, the remembered width or height is saved
        // instead of the widget's size.
        ini->writeInteger(inikey, QStringLiteral("sgvgspl"), sgvg->isHidden() ? cardWidth_ : sgvg->width());
        ini->writeBool(inikey, QStringLiteral("sgvgvis"), !sgvg->isHidden());
        saveFilters();
        ini->writeInteger(inikey, QStringLiteral("pdh"), Panel_down->isHidden() ? pdh_ : Panel_down->height());
        // Registry keeps only the order fields; Direct also keeps DSA's order strings and the grid
        // layout.
        if (variant_ == Variant::Registry) {
            ini->writeString(inikey, QStringLiteral("order"), XDBGrid1->orderFields());
        } else {
            DSA->A[1].OrderString = XDBGrid1->orderFields();
            DSA->A[1].SortString = OrderByClause();
            DSA->OrderStringsSave(1, inikey);
            LorkanPlus->VCL->XdbgridLayoutSave(XDBGrid1);
        }
    }
    // Off the screen first: the user does not see the panes leave.
    hide();
    // The panes are undocked only after the form is hidden.
    undockPanes();
    // Writes the position and flushes the local INI file with the keys above.
    if (keep)
        LorkanPlus->WF->WindowPositionSave(this, inikey);
    if (variant_ == Variant::Direct)
        DSA->CloseAll();
}

void TRegisterForm::undockPanes()
{
    for (LowerTab* t : lowerTabs_) {
        if (t->kind == LowerTab::Kind::Pane && t->page) {
            LorkanPlus->WF->DWUnDock(t->window);
            // The page is cleared, so the second call, from FormDestroy, does not undock the
            // window again.
            t->page = nullptr;
        }
    }
}

void TRegisterForm::FormDestroy()
{
    // This catches the panes when the form is destroyed without having gone through FormClose.
    undockPanes();
    if (DSA)
        DSA->CloseAll();
}
