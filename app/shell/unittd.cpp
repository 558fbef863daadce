/*
 * The program's main window: a bar of section buttons, some opening drop-down menus, above three
 * tabs (a month plan board, a year plan board and a grid of which mould sits on which machine),
 * with a status bar below. wireActions gives every button and menu item an access rule and an
 * action in actions_, and AfterLogin re-applies those rules after each login or logout. The first
 * activation or show runs FormActivate once: it links both databases, reads the settings, fills
 * the machine grid, runs the login and restores the last tab. The plan board reads its data when
 * one of its tabs is first shown, and the year page's strip grid is only created when it is first
 * needed. Closing saves the window position and the open tab to the local settings file.
 */
#include "app/shell/unittd.h"
#include "framework/core/rights.h"
#include "framework/dataui/numberspin.h"

#include "app/shell/utd_fo.h"
#include "app/shell/utd_info.h"
#include "app/shell/utd_planboard.h"
#include "app/shell/utd_tools.h"
#include "app/shell/utd_set.h"
#include "app/shell/utd_setup_form.h"
#include "app/shell/vlabelwebs.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/stylepixmap.h"
#include "framework/util/vsys.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/officestatusbar.h"
#include "framework/dataui/wraprowlayout.h"
#include "framework/dataui/xibutton.h"
#include "framework/dataui/yearplanner.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both accessors dereference LorkanPlus's members without checking them, so CFG and USR must be
// set before any method here that uses them runs.
TLNConfig& cfg() { return *LorkanPlus->CFG; }
TLN_Usr& usr() { return *LorkanPlus->USR; }

QString versionText() { return cfg().S.WersjaAsStr; }

// The database version number that FormActivate reads, followed by ProgramIdTail; e.g. with
// nr_wersji_bazy 12 the text starts "12". When no version source exists the number is -1.
QString programId()
{
    return QString::number(cfg().A.nr_wersji_bazy) + QLatin1String(TFormTD::ProgramIdTail);
}

// Runs pending events, repaints included, so text set just before appears before the next blocking
// step, such as a database link or the login.
void processMessages() { QCoreApplication::processEvents(); }

// The image list of the window: entries 2, 3, 6, 24 and 29 are used by the
// occupancy grid and the status bar, the plan board's pictures by its cards.
const richtext::IconList& imageList1()
{
    // Built once, on the first call. Thirty transparent 16×16 slots come first, so any index below
    // 30 is valid even without a picture of its own.
    static const richtext::IconList list = [] {
        richtext::IconList l;
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        for (int i = 0; i < 30; ++i)
            l << blank;
        const auto icon = [](QStyle::StandardPixmap p) { return stylepixmap::standard(p, 16); };
        l[2] = icon(QStyle::SP_DialogCancelButton);
        l[3] = icon(QStyle::SP_DialogApplyButton);
        l[6] = icon(QStyle::SP_ComputerIcon);
        l[24] = icon(QStyle::SP_MessageBoxInformation);
        l[29] = icon(QStyle::SP_DriveHDIcon);
        // The plan board's pictures are written last, so on an index they share with the standard
        // icons above, the board's picture wins.
        const QMap<int, QPixmap> board = TTD_PlanBoard::Pictures();
        for (auto it = board.cbegin(); it != board.cend(); ++it)
            l[it.key()] = it.value();
        return l;
    }();
    return list;
}

// Database and settings text goes through this before being put into rich text, so its characters
// are not read as markup.
QString esc(const QString& s) { return richtext::escape(s); }

// Fits the occupancy grid's row heights to their content as the rows come
// into view, not all at once: laying out every row's rich text costs more
// than the rest of the window, and the grid's page is often not shown.
class RowsFitInView : public QObject {
public:
    // Parented to the grid, so it is destroyed with it. fitted_ holds one flag per row, true once
    // that row's height has been fitted to its content.
    explicit RowsFitInView(THtmlGrid* grid) : QObject(grid), grid_(grid)
    {
        const QAbstractItemModel* m = grid->model();
        const auto unfitAll = [this] { fitted_.clear(); };
        // Resets, insertions and removals shift row numbers, so every flag is dropped and the rows
        // in view are fitted again at the next paint.
        connect(m, &QAbstractItemModel::modelReset, this, unfitAll);
        connect(m, &QAbstractItemModel::rowsInserted, this, unfitAll);
        connect(m, &QAbstractItemModel::rowsRemoved, this, unfitAll);
        // A data change unfits only the rows it covers. Rows past fitted_'s end need nothing,
        // because the next paint adds them as unfitted.
        connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
            for (int r = from.row(); r <= to.row() && r < int(fitted_.size()); ++r)
                fitted_[size_t(r)] = false;
        });
        // The filter sits on the viewport because that is the widget that receives the grid's
        // paint events.
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Rows are fitted before the paint is passed on. The base call returns false, so the paint
        // itself is never swallowed.
        if (e->type() == QEvent::Paint)
            fitRowsInView();
        return QObject::eventFilter(watched, e);
    }

private:
    void fitRowsInView()
    {
        // Resizing keeps the flags already set and adds false ones for new rows.
        const int rows = grid_->rowCount();
        fitted_.resize(size_t(rows), false);
        const int base = grid_->verticalHeader()->defaultSectionSize();
        const int bottom = grid_->viewport()->height();
        // rowAt returns -1 when no row is at the top, e.g. in an empty grid; it is clamped to 0.
        int r = std::max(0, grid_->rowAt(0));
        // Walks from the first row in view, adding each row's height until the viewport's bottom
        // is passed. E.g. with a 440 px viewport, 44 px rows and the top row starting at -10, rows
        // start at -10, 34, … 430, so 11 rows are fitted.
        for (int y = rows > 0 ? grid_->rowViewportPosition(r) : 0; r < rows && y < bottom; ++r) {
            if (!fitted_[size_t(r)]) {
                // A row never gets shorter than the default height. Columns that are hidden or
                // have zero width, such as sg1's id columns, are not measured.
                int h = base;
                for (int c = 0; c < grid_->columnCount(); ++c)
                    if (!grid_->isColumnHidden(c) && grid_->columnWidth(c) > 0)
                        h = std::max(h, grid_->contentHeight(r, c));
                grid_->setRowHeight(r, h);
                fitted_[size_t(r)] = true;
            }
            // Uses the row's new height, so the walk stops at the true bottom of what is shown.
            y += grid_->rowHeight(r);
        }
    }

    THtmlGrid* grid_;
    std::vector<bool> fitted_;
};

} // namespace

// The order matters. Menus come before buttons because buttons take the menu pointers. wireActions
// needs every control to exist. FormCreate comes last because it styles the buttons found by name
// and creates the plan board that the handlers use.
TFormTD::TFormTD(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormTD"));
    resize(1100, 720);
    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(4, 4, 4, 0);
    auto* bar = new QWidget(central);
    bar->setObjectName(QStringLiteral("Panel1"));
    lay->addWidget(bar);
    buildMenus();
    buildButtons(bar);
    buildPages();
    lay->addWidget(AdvPageControl1, 1);
    setCentralWidget(central);

    sb1 = new TOfficeStatusBar(this);
    sb1->setObjectName(QStringLiteral("sb1"));
    sb1->setImages(imageList1());
    setStatusBar(sb1);

    wireActions();
    FormCreate();
}

TFormTD::~TFormTD() = default;

// --- Building ----------------------------------------------------------------

void TFormTD::buildMenus()
{
    // Every menu item starts disabled; only actions_ enables an item, according to its rule.
    const auto menu = [this](const char* name) {
        auto* m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    const auto item = [](QMenu* m, const char* name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(false);
        return a;
    };
    MenuHistoria = menu("AdvPopupMenu_historia");
    NowaAwaria = item(MenuHistoria, "NowaAwaria", QStringLiteral("Daodaj informację o awarii"));
    NowaEksploatacja = item(MenuHistoria, "NowaEksploatacja", QStringLiteral("Dodaj informację o eksploatacji"));
    NoweOstrzezenie = item(MenuHistoria, "NoweOstrzezenie", QStringLiteral("Dodaj ostrzeżenie"));

    MenuDokumenty = menu("AdvPopupMenu_dokumenty");
    RejestrDokumentow = item(MenuDokumenty, "RejestrDokumentow", QStringLiteral("Rejestr dokumentów "));
    RejestrZasobow = item(MenuDokumenty, "RejestrZasobow", QStringLiteral("Rejestr zasobów dyskowych"));
    GeneratorDokumentow = item(MenuDokumenty, "GeneratorDokumentow", QStringLiteral("Generator dokumentów"));
    // Hidden, and wireActions gives it no action, so it also stays disabled.
    GeneratorDokumentow->setVisible(false);

    MenuLiczniki = menu("AdvPopupMenu_liczniki");
    AktualizacjaLicznikow =
        item(MenuLiczniki, "AktualizacjaLicznikow", QStringLiteral("Aktualizacja stanów liczników cykli"));
    HistoriaLicznikow = item(MenuLiczniki, "HistoriaLicznikow", QStringLiteral("Historia zmian liczników cykli"));

    MenuUstawienia = menu("AdvPopupMenu_ustawienia");
    Ustawienia = item(MenuUstawienia, "Ustawienia", QStringLiteral("Ustawienia"));
    Personel = item(MenuUstawienia, "Personel", QStringLiteral("Personel (konta użytkowników i i ch uprawnienia)"));
    LokalizacjaBaz = item(MenuUstawienia, "LokalizacjaBaz", QStringLiteral("Lokalizacja baz danych"));
    Slowniki = item(MenuUstawienia, "Slowniki", QStringLiteral("Słowniki i definicje"));
    SlownikDCP = item(MenuUstawienia, "SlownikDCP", QStringLiteral("Słowniki definicji czynności przeglądów "));
    KopiaBaz = item(MenuUstawienia, "KopiaBaz", QStringLiteral("Kopia baz danych"));

    MenuPersonel = menu("AdvPopupMenu_personel");
    Kontakty = item(MenuPersonel, "Kontakty", QStringLiteral("Podręczne kontakty"));
    Notatki = item(MenuPersonel, "Notatki", QStringLiteral("Komunikaty i notatki"));
    ViveVeru = item(MenuPersonel, "ViveVeru", QStringLiteral("ViveVeru"));

    MenuPomoc = menu("AdvPopupMenu_pomoc");
    Podrecznik = item(MenuPomoc, "Podrecznik", QStringLiteral("Podręcznik"));
    OProgramie = item(MenuPomoc, "OProgramie", QStringLiteral("O programie"));
    StronaProducenta = item(MenuPomoc, "StronaProducenta", QStringLiteral("Strona producenta"));
}

void TFormTD::buildButtons(QWidget* bar)
{
    // Where one row is too narrow for all buttons, the right-hand group takes a second row.
    auto* row = new TWrapRowLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // A button with a menu opens that menu. Like the menu items, every button starts disabled
    // until actions_ applies its rule.
    const auto button = [this, bar, row](const char* name, const QString& caption, QMenu* menu = nullptr) {
        auto* b = new TXiButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setMinimumHeight(40);
        b->setEnabled(false);
        if (menu) {
            b->setPopupMenu(menu);
            b->setPopUpGo(true);
        }
        row->addWidget(b);
        return b;
    };
    AdvGlowButton1 = button("AdvGlowButton1", QStringLiteral("Tandrel"));
    AdvGlowButton2 = button("AdvGlowButton2", QStringLiteral("Historia"));
    AdvGlowButton3 = button("AdvGlowButton3", QStringLiteral("▾"), MenuHistoria);
    AdvGlowButton3->setMaximumWidth(22);
    AdvGlowButton4 = button("AdvGlowButton4", QStringLiteral("Harmonogram"));
    AdvGlowButton5 = button("AdvGlowButton5", QStringLiteral("Alarmy i Zgłoszenia"));
    AdvGlowButton6 = button("AdvGlowButton6", QStringLiteral("Części i Materiały"));
    AdvGlowButton7 = button("AdvGlowButton7", QStringLiteral("Maszyny"));
    AdvGlowButton8 = button("AdvGlowButton8", QStringLiteral("Normalia"));
    AdvGlowButton9 = button("AdvGlowButton9", QStringLiteral("Dokumenty i zasoby"), MenuDokumenty);
    AdvGlowButton10 = button("AdvGlowButton10", QStringLiteral("Firmy"));
    AdvGlowButton11 = button("AdvGlowButton11", QStringLiteral("Statystyki"));
    AdvGlowButton18 = button("AdvGlowButton18", QStringLiteral("Liczniki"), MenuLiczniki);
    // The buttons added after this break form the right-hand group that can wrap onto a second
    // row.
    row->addBreak();
    AdvGlowButton12 = button("AdvGlowButton12", QStringLiteral("Personel i komunikacja"), MenuPersonel);
    AdvGlowButton16 = button("AdvGlowButton16", QStringLiteral("ustawienia i administracja"), MenuUstawienia);
    AdvGlowButton17 = button("AdvGlowButton17", QStringLiteral("Pomoc"), MenuPomoc);
    AdvGlowButton14 = button("AdvGlowButton14", QStringLiteral("Zaloguj"));
    AdvGlowButton15 = button("AdvGlowButton15", QStringLiteral("W"));
    AdvGlowButton15->setMaximumWidth(30);
}

void TFormTD::buildPages()
{
    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));

    // Month plan board.
    auto* month = new QWidget;
    month->setObjectName(QStringLiteral("AdvTabSheet1"));
    auto* mlay = new QVBoxLayout(month);
    auto* top = new QHBoxLayout;
    SpinEdit1 = new TWholeSpin(month);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The spin ranges bound the year and month that XiButton1Click passes to the plan board as
    // quint16.
    SpinEdit1->setRange(1900, 2999);
    SpinEdit2 = new TWholeSpin(month);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setRange(1, 12);
    XiButton1 = new TXiButton(month);
    XiButton1->setObjectName(QStringLiteral("XiButton1"));
    XiButton1->setText(QStringLiteral("Odczytaj"));
    XiButton1->setEnabled(false);
    Panel18 = new QLabel(month);
    Panel18->setObjectName(QStringLiteral("Panel18"));
    AdvTrackBar1 = new QSlider(Qt::Horizontal, month);
    AdvTrackBar1->setObjectName(QStringLiteral("AdvTrackBar1"));
    HTMLCheckBox1 = new QCheckBox(QStringLiteral("Auto"), month);
    HTMLCheckBox1->setObjectName(QStringLiteral("HTMLCheckBox1"));
    // Never shown, yet FormClose still saves its checked state.
    HTMLCheckBox1->hide();
    top->addWidget(SpinEdit1);
    top->addWidget(SpinEdit2);
    top->addWidget(XiButton1);
    top->addWidget(Panel18, 1);
    top->addWidget(AdvTrackBar1);
    top->addWidget(HTMLCheckBox1);
    mlay->addLayout(top);
    sgplan = new THtmlGrid(month);
    sgplan->setObjectName(QStringLiteral("sgplan"));
    mlay->addWidget(sgplan, 1);
    AdvPageControl1->addTab(month, QStringLiteral("Miesiąc"));

    // Year plan board.
    auto* year = new QWidget;
    year->setObjectName(QStringLiteral("AdvTabSheet2"));
    auto* ylay = new QVBoxLayout(year);
    yp1 = new TYearPlanner(year);
    yp1->setObjectName(QStringLiteral("yp1"));
    ylay->addWidget(yp1, 1);
    // The strip below the planner: its two rows and a scroll bar inside a
    // scroll area's frame. Its place keeps that height until it is made.
    stripSlot_ = new QFrame(year);
    stripSlot_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The height of a horizontal scroll bar, taken from a temporary one's size hint.
    const int scrollBar = QScrollBar(Qt::Horizontal).sizeHint().height();
    // Two strip rows, plus a scroll bar, plus the frame's width above and below, plus 2 px.
    // sgplan2 later copies this height, so the page does not jump when the real grid replaces the
    // frame.
    stripSlot_->setFixedHeight(2 * TTD_PlanBoard::kRowHeight + scrollBar + 2 * stripSlot_->frameWidth() + 2);
    ylay->addWidget(stripSlot_);
    AdvPageControl1->addTab(year, QStringLiteral("Rok"));
    // Each tab change goes through showYearPage, which creates the strip the first time the year
    // tab is opened.
    connect(AdvPageControl1, &QTabWidget::currentChanged, this, &TFormTD::showYearPage);

    // Machine occupancy.
    auto* occ = new QWidget;
    occ->setObjectName(QStringLiteral("AdvTabSheet3"));
    auto* olay = new QVBoxLayout(occ);
    XiButton_refresh = new TXiButton(occ);
    XiButton_refresh->setObjectName(QStringLiteral("XiButton_refresh"));
    XiButton_refresh->setText(QStringLiteral("Odśwież"));
    XiButton_refresh->setToolTip(QStringLiteral("Odśwież dane"));
    XiButton_refresh->setMinimumSize(100, 28);
    auto* orow = new QHBoxLayout;
    orow->addWidget(XiButton_refresh);
    orow->addStretch(1);
    olay->addLayout(orow);
    sg1 = new THtmlGrid(occ);
    sg1->setObjectName(QStringLiteral("sg1"));
    // The icon list whose entries 2, 3, 6 and 29 are named as idx:N in the cell HTML that GetDataM
    // writes.
    sg1->setIcons(imageList1());
    // Only the rows that come into view are ever converted.
    sg1->setLazyRichText(true);
    // Hidden first, the headers are not measured for the new columns.
    sg1->horizontalHeader()->hide();
    sg1->verticalHeader()->hide();
    // The columns are a narrow blank, the machine, the installed mould and its install or remove
    // link. Columns 4 to 6 hold the machine id, the joined mould id and formaz; their zero width
    // keeps them out of view and out of RowsFitInView's measuring.
    sg1->setColumnCount(7);
    // The default height is also the smallest height RowsFitInView gives a row.
    sg1->verticalHeader()->setDefaultSectionSize(44);
    sg1->setColumnWidth(0, 22);
    sg1->setColumnWidth(1, 300);
    sg1->setColumnWidth(2, 380);
    sg1->setColumnWidth(3, 140);
    sg1->setColumnWidth(4, 0);
    sg1->setColumnWidth(5, 0);
    sg1->setColumnWidth(6, 0);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are selected but the selection is not drawn (the cells paint themselves).
    sg1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The colour is given in BGR order and converted by fromBgr.
    sg1->setHoverColor(richtext::fromBgr(0x0080FF));
    // Owned by sg1 through its QObject parent, so nothing keeps or deletes the pointer.
    new RowsFitInView(sg1);
    olay->addWidget(sg1, 1);
    AdvPageControl1->addTab(occ, QStringLiteral("Obsada maszyn formami"));
}

void TFormTD::showYearPage(int index)
{
    // Index 1 is the year tab, the second one added in buildPages.
    if (index == 1)
        sgplan2();
}

THtmlGrid* TFormTD::sgplan2()
{
    // Created at most once; later calls return the same grid.
    if (sgplan2_)
        return sgplan2_;
    QWidget* year = stripSlot_->parentWidget();
    sgplan2_ = new THtmlGrid(year);
    sgplan2_->setObjectName(QStringLiteral("sgplan2"));
    sgplan2_->setFixedHeight(stripSlot_->minimumHeight());
    // replaceWidget hands back the layout item that held the placeholder, and the caller must
    // delete it. The placeholder frame is deleted right after.
    delete year->layout()->replaceWidget(stripSlot_, sgplan2_);
    delete stripSlot_;
    stripSlot_ = nullptr;
    // TDPB must already exist; FormCreate creates it before any tab change can reach this point.
    sgplan2_->setCellDrawHook([this](QPainter& p, const QRect& r, int row, int col) {
        TDPB->StripCellDraw(p, r, row, col);
    });
    TDPB->sg2 = sgplan2_;
    TDPB->SetPlan2();
    // A child added to a parent that is already shown stays hidden until it is shown explicitly.
    if (year->isVisible())
        sgplan2_->show();
    return sgplan2_;
}

// Actions that exist are wired here; a control without an action stays
// disabled whatever the rights say.
void TFormTD::wireActions()
{
    using R = TActionRule;
    // The shared action of a button whose only job is to open its drop-down menu.
    const auto opensItsMenu = TActionTable::opensItsMenu();
    // The one table of the window's controls: who may use each, and what it
    // does. A control without an action yet stays disabled.
    actions_.wire({
        // Section buttons.
        {AdvGlowButton1, R::realLogin(), [] { TD_FO->BazaForm(0); }},   // mould register
        {AdvGlowButton2, R::realLogin(), [] { TD_FO->HistoriaView(0); }},   // history register
        {AdvGlowButton3, R::realLogin(), opensItsMenu},   // menu "Historia"
        {AdvGlowButton4, R::realLogin(), [] { TD_FO->HarmonogramView(0); }},   // schedule register
        {AdvGlowButton5, R::realLogin(), [] { TD_FO->Alarmy(); }},   // urgent and overdue work
        {AdvGlowButton6, R::realLogin(), [] { TD_FO->MCzesci(); }},   // spare-parts register
        {AdvGlowButton7, R::realLogin(), [] { TD_FO->BazaMAszyn(0); }},   // machine register
        {AdvGlowButton8, R::right(rights::OpenStandardParts), [] { TD_FO->BazaNormaliow(); }},
        {AdvGlowButton9, R::realLogin(), opensItsMenu},   // menu "Dokumenty i zasoby"
        {AdvGlowButton10, R::realLogin(), [] { TD_FO->FFirma(); }},   // company register
        {AdvGlowButton11, R::right(rights::OpenStatistics), [] { TD_FO->Statystyki(); }},   // statistics
        {AdvGlowButton12, R::always(), opensItsMenu},   // menu "Personel i komunikacja"
        {AdvGlowButton14, R::always(), [this] { AdvGlowButton14Click(); }},
        {AdvGlowButton15, R::always(), [this] { AdvGlowButton15Click(); }},
        {AdvGlowButton16, R::administerUsers(), opensItsMenu},   // menu "ustawienia i administracja"
        {AdvGlowButton17, R::always(), opensItsMenu},  // menu "Pomoc"
        {AdvGlowButton18, R::right(rights::ChangeCounters), opensItsMenu},   // menu "Liczniki"
        // Menu items, under their button's rule unless they have their own.
        {NowaAwaria, R::realLogin(), [] { TD_FO->Nowa_Awaria(0); }},
        {NowaEksploatacja, R::realLogin(), [] { TD_FO->NowaEksploatacja(); }},
        {NoweOstrzezenie, R::realLogin(), [] { TD_FO->NoweOstrzezenie(); }},
        {RejestrDokumentow, R::realLogin(), [] { TD_FO->ViewDokumenty(); }},
        {RejestrZasobow, R::realLogin(), [] { TD_FO->ZasobyView(); }},
        {GeneratorDokumentow, R::realLogin(), {}},
        {AktualizacjaLicznikow, R::right(rights::ChangeCounters), [] { TD_FO->UstawianieLicznikow(); }},
        {HistoriaLicznikow, R::right(rights::ChangeCounters), [] { TD_FO->LicznikiHistoria(); }},
        {Ustawienia, R::administerUsers(), [this] {
             // The setup dialog runs modally on the stack. companyPanel_ is checked because that
             // panel exists only after AfterLogin has built the status bar.
             TTD_Setup_Form form(this);
             // The saved company name is shown at once.
             if (form.exec() == QDialog::Accepted && companyPanel_ >= 0)
                 sb1->setPanelText(companyPanel_, esc(td_set.nazwa_firmy));
         }},
        {Personel, R::administerUsers(), [] { usr().UsersList(QStringLiteral("Lista użytkownikow"), true); }},
        {LokalizacjaBaz, R::administerUsers(), [] { LorkanPlus->DBTools->QDBInfo(); }},
        {Slowniki, R::administerUsers(), [] { LorkanPlus->DIC->Dict_Menu(); }},
        {SlownikDCP, R::administerUsers(), [] { TD_FO->SlownikDCP(); }},
        {KopiaBaz, R::administerUsers(), {}},
        {Kontakty, R::always(), [] { TD_FO->telefony(); }},
        {Notatki, R::always(), [] { TD_FO->Notatki(); }},
        // The indicator follows what was read in the window.
        {ViveVeru, R::always(), [this] {
             // Afterwards TestViveveru recounts the unread messages, so the status bar icon
             // matches what was just read.
             TD_FO->ViveVeru(false);
             TestViveveru();
         }},
        {Podrecznik, R::always(), [] { LorkanPlus->D->OdpalPodrecznik(); }},
        {OProgramie, R::always(), [this] { ViewInfo(false); }},
        {StronaProducenta, R::always(), [] { Vsys->mySystem.odpalwww(TVLabelWeb::MakerWebAddress()); }},
        // Page controls.
        {XiButton1, R::always(), [this] { XiButton1Click(); }},
        {XiButton_refresh, R::always(), [this] { GetDataM(); }},
    });
    // Link clicks in both grids and clicks on the year planner are routed to handlers. A year
    // change reruns XiButton1Click, which does nothing until FormActivate has begun.
    connect(sg1, &THtmlGrid::anchorClicked, this, &TFormTD::sg1AnchorClick);
    connect(sgplan, &THtmlGrid::anchorClicked, this, &TFormTD::sgplanAnchorClick);
    connect(yp1, &TYearPlanner::dayClicked, this, &TFormTD::yp1Click);
    connect(yp1, &TYearPlanner::yearChanged, this, &TFormTD::XiButton1Click);
    connect(AdvTrackBar1, &QSlider::valueChanged, this, &TFormTD::AdvTrackBar1Change);
}

void TFormTD::FormCreate()
{
    // The single-instance lock is taken by the main block before any window exists.
    const QList<TXiButton*> buttons = findChildren<TXiButton*>(QRegularExpression(QStringLiteral("^AdvGlowButton")));
    for (TXiButton* b : buttons) {
        b->setColorScheme(csNeoSilver);
        b->setColorBorder(0x000000);
        b->setOverColorBorder(0x000000);
        b->setLayout(blGlyphLeft);
    }
    // Both the month page and the year planner open on today.
    const QDate today = QDate::currentDate();
    SpinEdit1->setValue(today.year());
    SpinEdit2->setValue(today.month());
    yp1->setYear(today.year());
    // Created here so that XiButton1Click, sgplan2, yp1Click and the month grid's draw hook all
    // find it; the month grid's cells are painted by the plan board.
    TDPB = std::make_unique<TTD_PlanBoard>();
    TDPB->sg = sgplan;
    TDPB->Images = &imageList1();
    TDPB->yp = yp1;
    TDPB->openWindow = &PlanBoardWindow;
    sgplan->setCellDrawHook([this](QPainter& p, const QRect& r, int row, int col) {
        TDPB->MonthCellDraw(p, r, row, col);
    });
    SpinEdit1->setFrame(false);
    SpinEdit2->setFrame(false);
    LorkanPlus->VCL->ADVTab(AdvPageControl1, 4);
}

// --- Status bar ----------------------------------------------------------------

QLabel* TFormTD::simplePanel() const { return sb1->simplePanel(); }

// These accessors pass straight through to the status bar.
QLabel* TFormTD::statusPanel(int index) const { return sb1->statusPanel(index); }

int TFormTD::statusPanelCount() const { return sb1->statusPanelCount(); }

bool TFormTD::simplePanelMode() const { return sb1->simplePanelMode(); }

// Switches the bar to simple mode first; AfterLogin switches it back when it builds the panels.
void TFormTD::setSimpleText(const QString& html)
{
    sb1->setSimplePanel(true);
    sb1->setSimpleText(html);
}

// --- Start-up ------------------------------------------------------------------

void TFormTD::changeEvent(QEvent* e)
{
    // Each activation calls FormActivate, but the `first` flag lets it run only once.
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Whichever of activation or this timer comes first starts the program; the other returns at once.
void TFormTD::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // A window manager may never activate the window (offscreen, some
    // desktops): the start-up then begins once the window is shown.
    QTimer::singleShot(0, this, &TFormTD::FormActivate);
}

// Nothing is shown when there is no info window. The start-up form shows a connecting message and
// hides the button; the "About" menu item passes false and shows the button.
void TFormTD::ViewInfo(bool firstUse)
{
    if (!td_INFO)
        return;
    td_INFO->Label2->setText(QStringLiteral("Wersja ") + versionText());
    if (firstUse) {
        td_INFO->Label1->setText(QStringLiteral("łączenie z bazą danych"));
        td_INFO->XiButton1->hide();
        td_INFO->setGiveWayToModals(true);
    } else {
        td_INFO->XiButton1->show();
    }
    td_INFO->show();
    td_INFO->raise();
}

void TFormTD::FormActivate()
{
    // `first` is set before any work is done, because the dialogs and processMessages calls below
    // can deliver activations that would otherwise start the sequence again.
    if (first)
        return;
    first = true;
    TLNConfig& c = cfg();
    TXLorkanPlus& root = *LorkanPlus;

    root.WF->WindowPositionLoad(this, QString::number(WindowKey));
    setSimpleText(QStringLiteral("wersja<b>") + versionText()
                  + QStringLiteral("</b>      Oczekuje na połączenie z bazami danych !!!"));
    root.eureka_info << versionText();

    ViewInfo(true);
    processMessages();

    // A pending server-login change is applied before either database is linked.
    if (root.DBTools->change_login)
        root.DBTools->ChangeServerLogin();

    // Marks the start as failed and releases the info window's give-way mode, then ends the event
    // loop only if one is running.
    const auto linkFailed = [this] {
        startFailed_ = true;
        if (td_INFO)
            td_INFO->setGiveWayToModals(false);
        // Outside a running loop there is nothing to end, and an exit would
        // make every later loop, modal dialogs included, return at once.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(1);
    };

    // A missing or unlinkable main database stops the start-up here, before anything else is read.
    if (!c.DB.BaseDataBase || !root.DBTools->DB_Link(*c.DB.BaseDataBase, QStringLiteral("formy_db.fdb"))) {
        linkFailed();
        return;
    }

    // The version is read from TOOLIBQ when it exists, and is -1 otherwise. A value that differs
    // from the expected number shows a stop message.
    c.A.nr_wersji_bazy = c.DB.TOOLIBQ
        ? Vsys->myFib.GetInteger(*c.DB.TOOLIBQ, 1, QStringLiteral("Qver"), QStringLiteral("nrv"))
        : -1;
    if (c.A.nr_wersji_bazy != c.S.nr_wersji_bazy)
        root.D->OK_Stop(QStringLiteral("Niezgodny numer wersjii bazy danych !  "));

    // The photo database is linked only after the version check.
    if (!c.DB.FOTODataBase || !root.DBTools->DB_Link(*c.DB.FOTODataBase, QStringLiteral("fotobase.fdb"))) {
        linkFailed();
        return;
    }

    // Auto-reconnect is turned on only once both links have succeeded.
    c.DB.BaseDataBase->setAutoReconnect(true);
    c.DB.FOTODataBase->setAutoReconnect(true);
    c.DB.AutoReconnect = true;

    if (td_INFO) {
        td_INFO->Label1->clear();
        td_INFO->Label4->setText(QStringLiteral("Program ID: ") + programId());
        if (td_INFO->isVisible())
            td_INFO->Timer1->start();
    }

    root.eureka_info << QStringLiteral("Program ID: ") + programId()
                     << QStringLiteral("DB:") + c.DB.BaseDataBase->params().database
                     << QStringLiteral("db_ini:")
                            + (c.A.SerwerIni ? c.A.SerwerIni->readString(QStringLiteral("sql"), QStringLiteral("baza"),
                                                                         QStringLiteral("?"))
                                             : QStringLiteral("?"));
    root.LOG->Eureka_UpdateCustomData();
    root.LOG->Eureka_AntiFreze(true, 60);
    TD_FO->WindowRegister();

    // Slot 1 of this array is the dataset that GetDataM fills; GetDataM returns early until it
    // exists.
    DSA = std::make_unique<TDSARRAY>();
    DSA->DB = c.DB.BaseDataBase;
    DSA->CreateDS(1, nullptr, nullptr, QString());
    // Dictionary editing is allowed until the login decides.
    root.DIC->S.master_edit = true;

    // Without its settings the program runs on the defaults, the emergency
    // password blocked (below) until a start that reads them.
    const bool settingsRead = td_set.GetData();
    if (!settingsRead)
        root.D->OK_Stop(QStringLiteral("Nie można odczytać ustawień programu z bazy danych.<br>Hasło awaryjne "
                                       "pozostaje zablokowane do ponownego uruchomienia programu.<br>")
                        + esc(td_set.lastError()));

    setWindowTitle(QStringLiteral(" program \"TANDREL\"  ") + versionText());

    // The machine grid is filled before the login, but its links act only for a real login.
    GetDataM();

    setSimpleText(QStringLiteral("wersja<b>") + versionText() + QStringLiteral("</b>      Oczekuje logowanie użytkownika"));

    // Auto-login is on only when the local settings file exists and has gs/al set to true.
    autologowanie = c.A.AppLIniFile
        && c.A.AppLIniFile->readBool(QStringLiteral("gs"), QStringLiteral("al"), false);
    usr().uset.autologowanie = autologowanie;
    usr().uset.close_em_pass = !settingsRead || td_set.hasloa_out;

    // The login runs here, and AfterLogin then applies its result.
    usr().logowanie(true);
    AfterLogin();
    // AfterLogin sets closed_ when nobody logged in and the window closes. The rest (page restore
    // and plan reading) is then skipped.
    if (closed_) {
        if (td_INFO)
            td_INFO->setGiveWayToModals(false);
        return;
    }

    // Restores the tab that FormClose saved. An index out of range falls back to 0; e.g. a saved 5
    // with three tabs opens tab 0.
    const int page = c.A.AppLIniFile ? c.A.AppLIniFile->readInteger(QStringLiteral("pset"), QStringLiteral("pgc1"), 0) : 0;
    if (page >= 0 && page < AdvPageControl1->count())
        AdvPageControl1->setCurrentIndex(page);
    else
        AdvPageControl1->setCurrentIndex(0);

    if (td_INFO && !td_INFO->isVisible())
        td_INFO->setGiveWayToModals(false);

    // The plan board (the month and the year page) reads its plan when one of
    // its pages is first shown.
    const auto planPage = [](int index) { return index == 0 || index == 1; };
    // A plan tab that is already open is read now. Otherwise a one-shot connection waits for the
    // first plan tab. The shared_ptr lets the lambda disconnect itself; e.g. a saved tab 2 reads
    // nothing until the user opens tab 0 or 1.
    if (planPage(AdvPageControl1->currentIndex())) {
        XiButton1Click();
    } else {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(AdvPageControl1, &QTabWidget::currentChanged, this, [this, once, planPage](int index) {
            if (!planPage(index))
                return;
            disconnect(*once);
            XiButton1Click();
        });
    }
}

// --- Plan board ------------------------------------------------------------------

void TFormTD::XiButton1Click()
{
    // Does nothing before FormActivate has begun or without the plan board. This also covers the
    // yearChanged signal that yp1->setYear may send during FormCreate.
    if (!first || !TDPB)
        return;
    licznik_odswierzania = 0;
    TDPB->rok = quint16(SpinEdit1->value());
    TDPB->mc = quint16(SpinEdit2->value());
    TDPB->SetPlan();
    TDPB->Dzisiaj();
    // The track bar's maximum is taken after SetPlan and Dzisiaj have run, so it matches the
    // column count they leave in the grid.
    AdvTrackBar1->setMaximum(sgplan->columnCount());
    TDPB->GetData();
    TDPB->GetDataY();
    // The label shows the month name followed by the year.
    Panel18->setText(Vsys->myTime.MiesiacAsString(TDPB->mc) + QLatin1Char(' ') + QString::number(TDPB->rok));
}

void TFormTD::sgplanAnchorClick(int row, int col, const QString& anchor)
{
    // A card opens its event only for a user's own login.
    if (anchor != QLatin1String("S") || !realLogin())
        return;
    // blokuj_odswirzanie is held true only while the card is open. When OpenCard returns true, the
    // plan is read again.
    blokuj_odswirzanie = true;
    if (TDPB->OpenCard(row, col))
        XiButton1Click();
    blokuj_odswirzanie = false;
}

void TFormTD::yp1Click()
{
    // Makes sure the strip grid exists before the plan board fills it with the cards for the
    // selection's start date.
    sgplan2();
    TDPB->SetPlan2();
    TDPB->Karty2(Tmytime::EncodeDateTime(yp1->selectionStart()));
}

void TFormTD::AdvTrackBar1Change(int position)
{
    // A position equal to the column count, the track bar's maximum, selects nothing. The row is
    // at least 1; e.g. with no current row (-1) or row 0, row 1 is used.
    if (position < sgplan->columnCount()) {
        sgplan->setCurrentCell(std::max(sgplan->currentRow(), 1), position);
        sgplan->scrollTo(sgplan->model()->index(std::max(sgplan->currentRow(), 1), position));
    }
}

// --- Login -----------------------------------------------------------------------

bool TFormTD::realLogin() const
{
    // A real login means logged in without the emergency password.
    return usr().CU.zalogowany && !usr().CU.em_pass;
}

void TFormTD::AfterLogin()
{
    TLN_Usr& u = usr();
    TLN_WF& wf = *LorkanPlus->WF;
    // The status bar is rebuilt on every call. After its first panel it gets an image panel (20
    // px), a program-ID panel (80 px), a company panel (350 px, kept in companyPanel_ for the
    // setup dialog) and a version panel (300 px).
    sb1->setSimplePanel(false);
    wf.WC_StatusBarCreate(sb1);
    wf.WC_StatusBarAdd(sb1, psImage, false, 20);
    sb1->setPanelText(wf.WC_StatusBarAdd(sb1, psHTML, false, 80),
                      QStringLiteral("PID:<b>") + programId() + QStringLiteral(" c:11</b>"));
    companyPanel_ = wf.WC_StatusBarAdd(sb1, psHTML, false, 350);
    sb1->setPanelText(companyPanel_, esc(td_set.nazwa_firmy));
    sb1->setPanelText(wf.WC_StatusBarAdd(sb1, psHTML, false, 300),
                      QStringLiteral("wersja <b>") + versionText() + QStringLiteral("</b>"));

    // Enables or disables every wired control for the login now in effect.
    actions_.apply();
    // With no login, or with the emergency password, dictionary editing is turned off. An
    // emergency login only gets a notice. With no login at all, the window closes unless
    // gs/close_afl is true, and closed_ is set first so FormActivate stops.
    if (!u.CU.zalogowany || u.CU.em_pass) {
        AdvGlowButton14->setText(QStringLiteral("Zaloguj"));
        LorkanPlus->DIC->S.master_edit = false;
        processMessages();
        if (u.CU.zalogowany) {
            LorkanPlus->D->OK_Info(QStringLiteral(
                "Jesteś zalogowany za pomocą <b>hasła awaryjnego</b><br>Hasło awaryjne pozwala na zmianę/dodanie "
                "użytkownika (ów) celem nadania odpowiednich haseł i uprawnień"));
        } else {
            const TMemIniFile* local = cfg().A.AppLIniFile.get();
            if (!(local && local->readBool(QStringLiteral("gs"), QStringLiteral("close_afl"), false))) {
                closed_ = true;
                close();
            }
        }
        return;
    }

    // With a real login, dictionary editing follows the user's right.
    LorkanPlus->DIC->S.master_edit = u.TUNR(rights::EditDictionaries);
    AdvGlowButton14->setText(QStringLiteral("Zmień użytkownika"));
    processMessages();
    TestViveveru();
}

void TFormTD::TestViveveru()
{
    // n is the number of unread messages, and 0 without a login. E.g. with n = 3 a balloon reports
    // 3 unread messages and status panel 2 shows image 24; with n = 0 the image is cleared (-1).
    const int n = usr().CU.zalogowany ? TD_Tools->MMCount(usr().CU.id) : 0;
    if (n != 0)
        LorkanPlus->D->Balon(QStringLiteral("ViveVeru"),
                             QStringLiteral("Masz ") + QString::number(n) + QStringLiteral(" nieprzeczytanych wiadomości"),
                             1);
    sb1->setPanelImage(2, n != 0 ? 24 : -1);
}

void TFormTD::AdvGlowButton14Click()
{
    // Runs the login dialog again, without auto-login, then re-applies the rights.
    usr().logowanie(false);
    AfterLogin();
}

void TFormTD::AdvGlowButton15Click()
{
    // After a logout, AfterLogin sees no login, so the window closes unless gs/close_afl is set.
    usr().wyloguj();
    AfterLogin();
}

// --- Occupancy grid ----------------------------------------------------------

void TFormTD::GetDataM()
{
    // Does nothing until FormActivate has created dataset slot 1.
    if (!DSA || !DSA->A[1].DS)
        return;
    // Slot 1 stays open until the next fill.
    tdb::DataSet& ds = *DSA->A[1].DS;
    // Repaints stay off while the grid is rebuilt. They come back on at the end even after a read
    // error, because the catch falls through.
    sg1->setUpdatesEnabled(false);
    sg1->clearContents();
    sg1->setRowCount(0);
    try {
        ds.close();
        // The left join keeps machines without a mould, whose mould columns come back empty. Rows
        // are sorted by symbol without regard to case.
        ds.setSql(QStringLiteral("select M.*,  F.nazwa as jforma, F.kod1 as jkod, F.id as FID from maszyny M\n"
                                 " left join formy F  on F.id = M.formaz\n"
                                 "order by upper(M.symbol1)"));
        ds.open();
        // Every row is fetched first, so rowCount gives the full number of rows.
        ds.fetchAll();
        const int cNazwa = ds.fieldIndex(QStringLiteral("nazwa"));
        const int cSymbol = ds.fieldIndex(QStringLiteral("symbol1"));
        const int cFormaz = ds.fieldIndex(QStringLiteral("formaz"));
        const int cFormazdt = ds.fieldIndex(QStringLiteral("formazdt"));
        const int cId = ds.fieldIndex(QStringLiteral("id"));
        const int cJforma = ds.fieldIndex(QStringLiteral("jforma"));
        const int cJkod = ds.fieldIndex(QStringLiteral("jkod"));
        const int cFid = ds.fieldIndex(QStringLiteral("fid"));
        const QBrush white(Qt::white);
        const QBrush second(richtext::fromBgr(0xF0FFFF));
        // The rows are added before the signal blocker, so the views and RowsFitInView still learn
        // of the new row count.
        sg1->setRowCount(ds.rowCount());
        // Each cell is filled, its row's colour included, before it goes in;
        // the new rows take their cells without a change signal for each, and
        // are painted when the grid's updates come back on.
        const QSignalBlocker quiet(sg1->model());
        for (int r = 0; r < ds.rowCount(); ++r) {
            // Rows alternate bands: even rows are white, odd rows get the second colour.
            const QBrush& band = r % 2 == 0 ? white : second;
            const auto put = [this, r, &band](int col, QTableWidgetItem* it) {
                it->setBackground(band);
                sg1->setItem(r, col, it);
            };
            const auto text = [](int value) { return new QTableWidgetItem(QString::number(value)); };
            put(0, sg1->itemPrototype()->clone());
            put(1, sg1->htmlItem(QStringLiteral("<img src=\"idx:6\">  ") + esc(ds.field(r, cNazwa).asString())
                                 + QStringLiteral("<br><b><font size=\"10\"><A href=\"MAS\">")
                                 + esc(ds.field(r, cSymbol).asString()) + QStringLiteral("</a></font></b>")));
            // A non-zero formaz means a mould is installed. The row then shows the mould, its
            // install time (only if that time is non-zero) and a remove link; otherwise it shows
            // an install link.
            if (ds.field(r, cFormaz).asInt() != 0) {
                const double dt = ds.field(r, cFormazdt).asDays();
                put(2, sg1->htmlItem(QStringLiteral("<img src=\"idx:29\">  ") + esc(ds.field(r, cJforma).asString())
                                     + QStringLiteral("<br><b><font size=\"10\"><A href=\"FORM\">")
                                     + esc(ds.field(r, cJkod).asString())
                                     + QStringLiteral("</a></font></b>   <font size=\"8\">")
                                     + (dt != 0 ? Tmytime::DateTimeText(dt) : QString()) + QStringLiteral("</font>")));
                put(3, sg1->htmlItem(QStringLiteral("<img src=\"idx:2\"><A href=\"FORMAD\">Odinstaluj</a><br>")));
            } else {
                put(2, sg1->htmlItem(QStringLiteral("Forma nie zainstalowana")));
                put(3, sg1->htmlItem(QStringLiteral("<img src=\"idx:3\"><A href=\"FORMAI\">Zainstaluj</a><br>")));
            }
            // The hidden id columns that sg1AnchorClick reads: 4 is the machine, 5 the joined
            // mould, 6 formaz.
            put(4, text(ds.field(r, cId).asInt()));
            put(5, text(ds.field(r, cFid).asInt()));
            put(6, text(ds.field(r, cFormaz).asInt()));
        }
    } catch (const tdb::Error& e) {
        // On a read error the grid is left empty and the message is shown.
        ds.close();
        sg1->setRowCount(0);
        LorkanPlus->D->OK_Stop(QStringLiteral("Błąd odczytu danych<br>") + esc(e.message()));
    }
    // The id columns are set back to zero width after every fill.
    sg1->setColumnWidth(4, 0);
    sg1->setColumnWidth(5, 0);
    sg1->setColumnWidth(6, 0);
    sg1->setUpdatesEnabled(true);   // the row heights follow as the rows come into view
}

void TFormTD::sg1AnchorClick(int row, int col, const QString& anchor)
{
    Q_UNUSED(col);
    // Only a real login acts; after an emergency login the grid's links do
    // nothing. "FORM" opens the mould register on the installed mould;
    // "FORMAI" and "FORMAD" (right 14) install and remove a mould; "MAS"
    // opens the machine register on the row's machine.
    if (!realLogin())
        return;
    // Reads the id from the clicked row's column c; a missing item gives 0.
    const auto idAt = [this, row](int c) {
        const QTableWidgetItem* it = sg1->item(row, c);
        return it ? it->text().toInt() : 0;
    };
    if (anchor == QLatin1String("FORM")) {
        TD_FO->BazaForm(idAt(5));
        return;
    }
    if (anchor == QLatin1String("MAS")) {
        TD_FO->BazaMAszyn(idAt(4));
        return;
    }
    const bool install = anchor == QLatin1String("FORMAI");
    if (!install && anchor != QLatin1String("FORMAD"))
        return;
    // Installing and removing need a real login plus the mould-installing right checked here.
    const int machine = idAt(4);
    if (!usr().TU(rights::InstallMoulds, false))
        return;
    if (install) {
        // The user picks a mould; 0 means nothing was picked, and the grid is then not reloaded.
        const int mould = TD_FO->GetForm(0);
        if (mould == 0)
            return;
        // The first argument chooses the operation: 0 installs the picked mould and 1 removes the
        // row's mould, both on the row's machine.
        TD_Tools->FormaNaMaszynie(0, mould, machine, idAt(6));
    } else {
        if (!LorkanPlus->D->YesNo(QStringLiteral("Odinstalować formę z maszyny ?")))
            return;
        TD_Tools->FormaNaMaszynie(1, idAt(5), machine, idAt(6));
    }
    // Failed or not, the grid shows the true state, the clicked machine selected.
    GetDataM();
    // The reload rebuilds every row, so the machine is found again by its id in column 4 rather
    // than by its old row number.
    for (int r = 0; r < sg1->rowCount(); ++r) {
        const QTableWidgetItem* it = sg1->item(r, 4);
        if (it && it->text().toInt() == machine) {
            sg1->selectRow(r);
            break;
        }
    }
}

// --- Closing ---------------------------------------------------------------------

void TFormTD::FormClose()
{
    // Saves the window position, the hidden check box and the open tab. The tab is what
    // FormActivate restores at the next start. A failed write of the file only logs a warning.
    LorkanPlus->WF->WindowPositionSave(this, QString::number(WindowKey));
    if (TMemIniFile* local = cfg().A.AppLIniFile.get()) {
        local->writeBool(QStringLiteral("gop"), QStringLiteral("podsw"), HTMLCheckBox1->isChecked());
        local->writeInteger(QStringLiteral("pset"), QStringLiteral("pgc1"), AdvPageControl1->currentIndex());
        if (!local->updateFile())
            qWarning("Nie zapisano %s: %s", qPrintable(local->fileName()), qPrintable(local->errorString()));
    }
    processMessages();
}

void TFormTD::closeEvent(QCloseEvent* e)
{
    // closed_ is set first, so a FormActivate still inside the login returns instead of
    // continuing. After saving, the open datasets and the info window are closed before the base
    // class handles the event.
    closed_ = true;
    FormClose();
    if (DSA)
        DSA->CloseAll();
    if (td_INFO)
        td_INFO->close();
    QMainWindow::closeEvent(e);
}

