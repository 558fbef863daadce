/*
 * Shows the event history register: failures, operations, warnings and other ev rows with filters,
 * lower detail tabs, a card, editors by kind, a failure/operation switch, confirmation and
 * printouts. The constructor places the filter controls and the tabs on top of TEvRegister.
 * FilterState gathers every filter into one historia::Filters that feeds the list query through
 * AddFilters and, through openOnList, the aggregate and description queries on the same database
 * and transaction. AfterQuery fills Podsumowanie and QueryCount, which the first lower tab shows.
 * Slot 1 of DSA holds the event list and kIssuesSlot the parts issues of the current event.
 */
#include "app/maintenance/historia.h"

#include "app/events/evcodes.h"
#include "app/maintenance/fp_confirm.h"
#include "app/maintenance/historia_reports.h"
#include "app/shell/partsissues.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/utd_tools.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_phtml.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/ibtimer.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "framework/util/rowguard.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/richtext/richtext.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTabWidget>

namespace {

constexpr int kIndexDictionary = 1;
constexpr int kCategoryDictionary = 16;
constexpr int kCauseDictionary = 18;

QString esc(const QString& s) { return richtext::escape(s); }

// Failures and operations are the two modes that carry times, costs, parts issues, confirmation
// and the mode switch.
bool eventMode(int mode) { return mode == ev::mode::Awaria || mode == ev::mode::Eksploatacja; }

} // namespace

THISTORIA::THISTORIA(QWidget* parent) : TEvRegister(parent, QString())
{
    setObjectName(QStringLiteral("THISTORIA"));
    DirectKey = TRegisterKeys::Historia;
    w_caption = QStringLiteral("Rejestr Historii");
    ListName = QStringLiteral("Harmonogram");
    SelectLines = historia::SelectLines();
    BaseClause = historia::BaseClause();
    AddRight = rights::AddHistoryEvents;
    EditRight = rights::EditHistoryEvents;
    DeleteRight = rights::DeleteHistoryEvents;
    // Maps grid columns to SQL sort expressions; "sMode" sorts by the raw H.mode number, so the
    // order follows the mode codes and not the text shown.
    OrderMap = {{QStringLiteral("sMode"), QStringLiteral("H.mode")},
                {QStringLiteral("forma"), QStringLiteral("F.nazwa")},
                {QStringLiteral("PO"), QStringLiteral("u1.nazwisko")},
                {QStringLiteral("timea"), QStringLiteral("H.timea")},
                {QStringLiteral("Name"), QStringLiteral("H.name")}};
    FindList = {{QStringLiteral("Typ"), QStringLiteral("smode")},
                {QStringLiteral("Forma"), QStringLiteral("forma")},
                {QStringLiteral("Zdarzenie"), QStringLiteral("name")},
                {QStringLiteral("Odpowiedzialny"), QStringLiteral("po")}};
    FindNotFoundEnd = QStringLiteral("<br> ");

    // Filters: kinds and states; the type, weight, date range and index; the
    // mould, the dictionaries and the person; the texts before the bar-code search.
    CheckBox_awarie = AddCheckFilter("CheckBox_awarie", QStringLiteral("Awarie"), true);
    CheckBox_eksploatacja = AddCheckFilter("CheckBox_eksploatacja", QStringLiteral("Eksploatacja"), true);
    CheckBox_ostrzezenia = AddCheckFilter("CheckBox_ostrzezenia", QStringLiteral("Ostrzeżenia"), true);
    CheckBox_przeglady = AddCheckFilter("CheckBox_przeglady", QStringLiteral("Zakończone przeglądy"));
    CheckBox_niezakonczone = AddCheckFilter("CheckBox_niezakonczone", QStringLiteral("NIE ZAKOŃCZONE"));
    CheckBox_fz = AddCheckFilter("CheckBox_fz", QStringLiteral("firmy zewnętrzne"));
    CheckBox_bw = AddCheckFilter("CheckBox_bw", QStringLiteral("Baza Wiedzy"));
    FilterRow();
    MultiEdit1 = new TMultiEdit(AdvTabSheet_nav);
    MultiEdit1->setObjectName(QStringLiteral("MultiEdit1"));
    MultiEdit1->setMeMode(meStringList);
    MultiEdit1->setVList(historia::TypeItems());
    // The type filter starts with nothing chosen, and the same reset is registered as this
    // filter's clear action.
    MultiEdit1->SetIDSList(0);
    MultiEdit1->setFixedWidth(FilterWidth);
    MultiEdit1->setToolTip(QStringLiteral("Typ eksploatacji"));
    connect(MultiEdit1, &TMultiEdit::OnChangeV, this, [this] { FilterChanged(); });
    AddFilterControl(MultiEdit1, [this] { MultiEdit1->SetIDSList(0); });
    HTMLComboBox1 = AddComboFilter("HTMLComboBox1", historia::WeightItems());
    HTMLComboBox_dt = AddDateRangeFilter(DTSelect1);
    MultiFiltr1 = AddDictionaryFilter("MultiFiltr1", QStringLiteral("Indeks"), kIndexDictionary, QStringLiteral("findeks"));
    FilterRow();
    MultiFiltr3 = AddMouldFilter("MultiFiltr3", QStringLiteral("fobiekt"));
    MultiFiltr5 = AddDictionaryFilter("MultiFiltr5", QStringLiteral("Kategoria"), kCategoryDictionary);
    MultiFiltr6 = AddDictionaryFilter("MultiFiltr6", QStringLiteral("Przyczyna awarii"), kCauseDictionary);
    MultiFiltr10 = AddPickFilter("MultiFiltr10", QStringLiteral("Pracownik"), [](TMultiFiltr* mf) {
        return TD_Tools->UserToMultiFiltr(mf, QStringLiteral("Pracownik odpowiedzialny"));
    });
    FilterRowBeforeBarcode();
    // Each text filter's length limit is the length of the ev column it searches.
    Edit1 = AddTextFilter("Edit1", "XiButton_X1", QStringLiteral("w nazwie"), ev::kNameLength);
    XiButton_X1 = TextFilterClear(Edit1);
    Edit2 = AddTextFilter("Edit2", "XiButton_X2", QStringLiteral("w opisie"), ev::kTextLength);
    XiButton_X2 = TextFilterClear(Edit2);
    FiltersLayout->addStretch();

    // Edit tab: the add menu, the editors by mode, the mode switch.
    PopupMenu_add = new QMenu(this);
    PopupMenu_add->setObjectName(QStringLiteral("PopupMenu_add"));
    const char* const addItems[] = {"Dodaj informację o awarii", "Dodaj informację o eksploatacji", "Dodaj ostrzeżenie"};
    // Each item's tag is the kind to add: 0 failure, 1 operation, 2 warning.
    // Daodajinformacjoawarii1Click stores it in addKind_ before the shared add path reaches
    // RunEditor.
    for (int tag = 0; tag < 3; ++tag) {
        QAction* a = PopupMenu_add->addAction(QString::fromUtf8(addItems[tag]));
        a->setProperty("Tag", tag);
        connect(a, &QAction::triggered, this, [this, tag] { Daodajinformacjoawarii1Click(tag); });
    }
    AddMenu = PopupMenu_add;
    XiButton_Clone->hide();
    XiButton4 = NewButton(AdvTabSheet_edit, "XiButton4", QStringLiteral("Awaria<>Eksploatacja"));
    // Inserting at count()−1 keeps the layout's last item at the end, after the new button.
    EditLayout->insertWidget(EditLayout->count() - 1, XiButton4);
    connect(XiButton4, &QAbstractButton::clicked, this, [this] { XiButton4Click(); });

    // Reports tab: "Prosty", "Szczegółowy", "Pozycja", "Export" and the printouts' title.
    XiButton_print->setText(QStringLiteral("Prosty"));
    XiButton_export->setText(QStringLiteral("Export"));
    XiButton7 = NewButton(AdvTabSheet_reports, "XiButton7", QStringLiteral("Szczegółowy"));
    connect(XiButton7, &QAbstractButton::clicked, this, [this] { XiButton7Click(); });
    ReportsLayout->insertWidget(ReportsLayout->count() - 1, XiButton7);
    XiButton8 = NewButton(AdvTabSheet_reports, "XiButton8", QStringLiteral("Pozycja"));
    connect(XiButton8, &QAbstractButton::clicked, this, [this] { XiButton8Click(); });
    ReportsLayout->insertWidget(ReportsLayout->count() - 1, XiButton8);
    auto* titleLabel = new QLabel(QStringLiteral("nazwa dla wydruków"), AdvTabSheet_reports);
    Edit3 = new QLineEdit(QStringLiteral("Zdarzenia"), AdvTabSheet_reports);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setFixedWidth(200);
    ReportsLayout->insertWidget(ReportsLayout->count() - 1, titleLabel);
    ReportsLayout->insertWidget(ReportsLayout->count() - 1, Edit3);

    // Lower tabs.
    const auto page = [this](const char* name) {
        auto* w = new QWidget(this);
        w->setObjectName(QLatin1String(name));
        w->hide();
        return w;
    };
    const auto label = [](QWidget* parent, const char* name) {
        auto* l = new THTMLabel(parent);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    const auto memo = [](QWidget* parent, const char* name) {
        auto* m = new QPlainTextEdit(parent);
        m->setObjectName(QLatin1String(name));
        m->setReadOnly(true);
        return m;
    };
    AdvTabSheet_opis1 = page("AdvTabSheet_opis1");
    HTMLabel1 = label(AdvTabSheet_opis1, "HTMLabel1");
    AdvMemo1 = memo(AdvTabSheet_opis1, "AdvMemo1");
    auto* o1 = new QHBoxLayout(AdvTabSheet_opis1);
    o1->addWidget(HTMLabel1, 1);
    o1->addWidget(AdvMemo1);
    AddListTab(AdvTabSheet_opis1, QStringLiteral("Szczególowy opis i analiza"), [this] { Zgloszenie(); });

    AddClosingTab(QStringLiteral("Podsumowanie"), 320, [this] { Zgloszenie(); });

    partsissues::AddIssuesTab(
        *this, *this, kIssuesSlot, [this] { GetData_rc(); }, [this](int tag) { XiButton11Click(tag); },
        [this] { XiButton13Click(); });
    // The kind of each issue; what it was for is this register's event.
    DSA->A[kIssuesSlot].DS->setCalcHandler([](tdb::DataSet& ds, int row) {
        const int typ = ds.field(row, QStringLiteral("typ")).asInt();
        ds.setCalcValue(row, QStringLiteral("sRCMODE"), partsissues::KindName(typ));
    });

    // The confirmation tab is filled by Potwierdzenie, and its confirm button runs XiButton1Click.
    const fp_confirm::Tab fp = fp_confirm::AddTab(*this, "XiButton1", "XiButton10", QStringLiteral("Formalne potwierdzenie"),
                                                  [this] { Potwierdzenie(); }, [this] { XiButton1Click(); });
    AdvTabSheet_fp = fp.page;
    HTMLabel3 = fp.label;
    XiButton1 = fp.confirm;
    XiButton10 = fp.help;

    AdvTabSheet_ex = page("AdvTabSheet_ex");
    HTMLabel2 = label(AdvTabSheet_ex, "HTMLabel2");
    XiButton15 = NewButton(AdvTabSheet_ex, "XiButton15", QStringLiteral("?"));
    auto* el = new QHBoxLayout(AdvTabSheet_ex);
    auto* eb = new QVBoxLayout;
    eb->addWidget(XiButton15);
    eb->addStretch();
    el->addWidget(HTMLabel2, 1);
    el->addLayout(eb);
    AddListTab(AdvTabSheet_ex, QStringLiteral("Zewnętrzna inicjacja zdarzeń"), [this] { Zgloszenie(); });
    connect(XiButton15, &QAbstractButton::clicked, this, [] { LorkanPlus->D->FastHelp(11, QStringLiteral("Szybka Pomoc")); });
}

THISTORIA::~THISTORIA() = default;

// --- Columns and calculated fields ---------------------------------------------------------------------------

void THISTORIA::DeclareColumns(TVarlenDataObject& d)
{
    // i is the 1-based field number. Each declaration takes ++i and the d.F[i] lines after it
    // adjust the field just declared, so reordering calls reorders the columns.
    int i = 0;
    d.FasBool(++i, QStringLiteral("M"), QStringLiteral("M"), true, 0);
    d.F[i].Grid1.width = 22;
    d.FasBool(++i, QStringLiteral("OK"), QStringLiteral("OK"), true, 0);
    d.F[i].Grid1.width = 26;
    d.FasBool(++i, QStringLiteral("BW"), QStringLiteral("BW"), true, 0);
    d.F[i].Grid1.width = 26;
    // Calculated text fields; the ones declared with width 0 and outside the grid still exist for
    // the card, the printouts and the export to read.
    const auto calc = [&](const char* field, const char* caption, int width, bool inGrid, bool order) {
        d.FasCalcText(++i, QLatin1String(field), QString::fromUtf8(caption), inGrid, width, order);
    };
    calc("sWagaT", "W", 24, true, false);
    calc("sMode", "Typ", 90, true, true);
    const auto time = [&](const char* field, const char* caption, bool order) {
        d.FasDateTime(++i, QLatin1String(field), QString::fromUtf8(caption), true);
        d.F[i].Grid1.width = 80;
        d.F[i].Grid1.use_as_order = order;
    };
    time("timea", "Zgłoszono", true);
    time("timeb", "Rozpoczęto", false);
    time("timee", "Zakończono", false);
    d.FasString(++i, QStringLiteral("forma"), QStringLiteral("Forma"), true, 150, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("Name"), QStringLiteral("Zdarzenie"), true, 250, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("PO"), QStringLiteral("Odpowiedzialny"), true, 150, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    calc("sWaga", "", 0, false, false);
    calc("sWagaHTML", "", 0, false, false);
    calc("sOK", "", 0, false, false);
    calc("sPTW", "", 0, false, false);
    calc("sTeksploatacji", "", 0, false, false);
}

// Fills the text fields of one row from its mode, weight, ok and fp values through the historia
// helpers; calc_ resolves the column positions once, and each row is then read and written through
// it.
void THISTORIA::ds1_calcfields(tdb::DataSet& ds, int row)
{
    const CalcColumns::Row c = calc_.at(ds, row);
    const int mode = c.number(colMode);
    const int waga = c.number(colWaga);
    c.set(colSMode, historia::sMode(mode));
    c.set(colSWaga, historia::sWaga(mode, waga));
    c.set(colSWagaHtml, historia::sWagaHtml(mode, waga));
    c.set(colSWagaT, historia::sWagaT(mode, waga));
    c.set(colSOk, historia::sOk(mode, c.number(colOk)));
    c.set(colSPtw, historia::sPtw(mode, c.number(colFp)));
    // e_typ is read only when calc_ holds a position for the mode column; otherwise the type
    // passed on is 0.
    const int typ = calc_[colMode] >= 0 ? ds.field(row, QStringLiteral("e_typ")).asInt() : 0;
    c.set(colSTyp, historia::typEksploatacji(mode, typ));
}

// --- Query and filters -----------------------------------------------------------------------------------

historia::Filters THISTORIA::FilterState() const
{
    historia::Filters f;
    f.awarie = CheckBox_awarie->isChecked();
    f.eksploatacja = CheckBox_eksploatacja->isChecked();
    f.ostrzezenia = CheckBox_ostrzezenia->isChecked();
    f.przeglady = CheckBox_przeglady->isChecked();
    f.niezakonczone = CheckBox_niezakonczone->isChecked();
    f.fz = CheckBox_fz->isChecked();
    f.bw = CheckBox_bw->isChecked();
    f.mark = CheckBox_Mark->isChecked();
    // The date range counts only while its box is on and the selector is active; the start and
    // stop days are copied either way.
    f.range = DTSelect1.Cb && DTSelect1.FActive();
    f.day = DTSelect1.DTStart;
    f.dayStop = DTSelect1.DTStop;
    // The mould, dictionary and person filters give their id only while switched on, and 0
    // otherwise.
    const auto id = [](const TMultiFiltr* m) { return m->filtr_on() ? m->idd : 0; };
    f.indeks = id(MultiFiltr1);
    f.forma = id(MultiFiltr3);
    f.kategoria = id(MultiFiltr5);
    f.przyczyna = id(MultiFiltr6);
    f.pracownik = id(MultiFiltr10);
    f.typEksploatacji = MultiEdit1->idd;
    // The weight combo's first entry gives 0, and every other entry passes its index.
    f.waga = HTMLComboBox1->ItemIndex() > 0 ? HTMLComboBox1->ItemIndex() : 0;
    f.nazwa = Edit1->text();
    f.opis = Edit2->text();
    f.oneRecord = one_select_mode;
    f.findId = FindId();
    return f;
}

void THISTORIA::AddFilters(TRegisterQuery& q)
{
    historia::Filters f = FilterState();
    // Only the list's own conditions drop the one-record mode; the summary and description selects
    // receive FilterState with oneRecord as set.
    f.oneRecord = false;
    historia::AddConditions(f, q);
}

void THISTORIA::AfterQuery(tdb::DataSet& ds)
{
    // Cost, hours and downtime are shown with two decimals and a thousands gap.
    for (const char* field : {"koszt", "godzinp", "downtime"})
        ds.setDisplayFormat(QLatin1String(field), QStringLiteral("# ##0.00"));
    // The count and the summary of the listed rows, from the server in one pass.
    tdb::Query agg(ds.query().database(), ds.transaction());
    openOnList(agg, historia::SummarySelect(FilterState()));
    historia::Summary& s = Podsumowanie;
    // A NULL aggregate, as when no failures match, is read as 0; field 0, the row count, is read
    // directly as a 64-bit value.
    const auto n = [&agg](int k) { return agg.field(k).isNull() ? 0 : agg.field(k).asInt(); };
    s.rows = agg.field(0).asInt64();
    s.awarii = n(1);
    s.awarii_ok = n(2);
    s.w1 = n(3);
    s.w2 = n(4);
    s.w3 = n(5);
    s.w4 = n(6);
    s.eksploatacji = n(7);
    s.eksploatacji_ok = n(8);
    agg.close();
    QueryCount = s.rows;
}

void THISTORIA::openOnList(tdb::Query& query, const TRegisterQuery& q)
{
    // Copies the SQL and every parameter of a register query, then starts the list's transaction
    // only when it is not already active, so the extra queries run inside the list's transaction.
    query.setSql(q.text());
    for (const auto& [name, value] : q.params)
        query.setParam(name, value);
    if (!DSA->A[1].DS->transaction().isActive())
        DSA->A[1].DS->transaction().start();
    query.exec();
}

// --- Lower tabs and card -----------------------------------------------------------------------------------

QString THISTORIA::wideText(const char* column) const
{
    // With no current row the text is empty; otherwise the column is read from ev by the current
    // row's id instead of from the list row.
    if (DSA->NoRecord(1))
        return QString();
    return Vsys->myFib.GetString(*DSA->A[1].Q, DSA->ID(1), QStringLiteral("ev"), QLatin1String(column));
}

// Fills only the lower tab now shown, so switching tabs has to call this again; with no current
// row every label and memo is cleared.
void THISTORIA::Zgloszenie()
{
    if (DSA->NoRecord(1)) {
        for (THTMLabel* l : {HTMLabel1, HTMLabel2, HTMLabel4})
            l->setHTMLText(QString());
        AdvMemo1->clear();
        AdvMemo2->clear();
        return;
    }
    tdb::DataSet& ds = *DSA->A[1].DS;
    const int row = ds.currentRow();
    const auto days = [&ds, row](const char* name) { return ds.field(row, QLatin1String(name)).asDays(); };
    const auto number = [&ds, row](const char* name) { return ds.field(row, QLatin1String(name)).asDouble(); };
    const int mode = DSA->FBNI(1, QStringLiteral("mode"));
    const QWidget* current = AdvPageControl2->currentWidget();

    if (current == AdvTabSheet_opis1) {
        HTMLabel1->setHTMLText(historia::TimesText(mode, days("timea"), days("timeb"), days("timee"))
                               + historia::SummaryText(Podsumowanie));
        AdvMemo1->setPlainText(wideText("txt1"));
    } else if (current == AdvTabSheet_opis2) {
        QString work;
        // A row counts as finished when ok is set or p_status is 2.
        const bool finished = DSA->FBNI(1, QStringLiteral("ok")) != 0 || DSA->FBNI(1, QStringLiteral("p_status")) == 2;
        // The work figures appear only for finished failures, operations and inspections; an
        // inspection passes no kosztc.
        if (finished && (eventMode(mode) || mode == ev::mode::Przeglad))
            work = historia::WorkText(number("godzinp"), number("downtime"),
                                      mode != ev::mode::Przeglad ? std::optional(number("kosztc")) : std::nullopt,
                                      number("koszt"));
        HTMLabel4->setHTMLText(work);
        AdvMemo2->setPlainText(wideText("txt2"));
    } else if (current == AdvTabSheet_ex) {
        // Modes above Eksploatacja cannot have been reported by outside staff, so they show "nie
        // dotyczy".
        if (mode > ev::mode::Eksploatacja) {
            HTMLabel2->setHTMLText(QStringLiteral("nie dotyczy"));
        } else if (DSA->FBNI(1, QStringLiteral("ex")) != 0) {
            const auto line = [](const char* name, const QString& value) {
                // One line: the caption, an indent of 150, then the value escaped and in bold.
                return QString::fromUtf8(name) + QStringLiteral("<ind=\"150\"><b>") + esc(value)
                    + QStringLiteral("</b><br>");
            };
            HTMLabel2->setHTMLText(
                QStringLiteral("<font color=\"clBlue\">Zdarzenie zgłoszone przez zewnętrzny personel</font><br><br>")
                + line("Opis zgłaszającego", DSA->FBN(1, QStringLiteral("ex_name")))
                + line("Zgłosił", LorkanPlus->USR->GetUserNameOnID(DSA->FBNI(1, QStringLiteral("ex_idp"))))
                + line("Zgłaszający powiadomił", DSA->FBN(1, QStringLiteral("ex_pp"))));
        } else {
            HTMLabel2->setHTMLText(QStringLiteral("nie zgłoszono przez personel zewnętrzny"));
        }
    }
}

void THISTORIA::Potwierdzenie()
{
    // With no row, mode −1 makes eventMode false, so the tab text is built for the non-event case.
    const int mode = DSA->NoRecord(1) ? -1 : DSA->FBNI(1, QStringLiteral("mode"));
    HTMLabel3->setHTMLText(fp_confirm::TabText(*DSA, eventMode(mode)));
}

void THISTORIA::FillImmediateTabs()
{
    const int mode = DSA->NoRecord(1) ? -1 : DSA->FBNI(1, QStringLiteral("mode"));
    const int profil = LorkanPlus->USR->CU.profil;
    // Confirmation needs a failure or an operation; the switch additionally needs profile 1 or 2
    // and a register open for editing.
    XiButton1->setEnabled(eventMode(mode));
    XiButton4->setEnabled(eventMode(mode) && (profil == 1 || profil == 2) && !noedit);
}

void THISTORIA::GetData_rc()
{
    // Loads the current event's issues with the mould's name and code and the part's name and
    // symbol joined for display.
    partsissues::LoadEventIssues(*DSA, kIssuesSlot,
                                 QStringLiteral("select R.*, F.id as maszyna_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as "
                                                "forma, c.nazwa ||' [ '||  C.symbol ||' ]'as czesc from czesci_r  R"),
                                 *this);
}

void THISTORIA::XiButton11Click(int tag)
{
    // Tag 0 adds and tag 1 edits. Either needs the EditPartsIssues right and a current event, and
    // an edit also needs a current issue.
    if (!LorkanPlus->USR->TUNR(rights::EditPartsIssues) || DSA->NoRecord(1) || (tag == 1 && DSA->NoRecord(kIssuesSlot)))
        return;
    if (tag == 0 && !eventMode(DSA->FBNI(1, QStringLiteral("mode")))) {
        LorkanPlus->D->OK_Info(
            QStringLiteral("Nie można dodać rozchodu części dla zdarzeń innych<br> niż awaria lub eksploatacja"));
        return;
    }
    // Id 0 asks the editor for a new issue.
    const int issue = tag == 1 ? DSA->ID(kIssuesSlot) : 0;
    tdb::DataSet& ds = *DSA->A[1].DS;
    // The event's report time is passed to the parts editor along with the event's id.
    const double timeA = ds.field(ds.currentRow(), QStringLiteral("timea")).asDays();
    // A cancelled editor or a zero result id leaves the list as it is; otherwise the issues are
    // reloaded and the grid is placed on the issue rID.
    if (!TD_FO->RCzesci(tag, 1, issue, 0, DSA->ID(1), timeA) || TD_FO->RV.rID == 0)
        return;
    relocateListAfterEdit(kIssuesSlot, XDBGrid_RC, [this] { GetData_rc(); }, TD_FO->RV.rID);
}

void THISTORIA::XiButton13Click()
{
    partsissues::DeleteEventIssue(*DSA, kIssuesSlot, QStringLiteral("RHi "), [this] { GetData_rc(); });
}

// Builds the card of the current event as caption and value lines, with idx advancing one line per
// call. The MM, PO, PW and FZ links are handled by sgvgAnchorClick.
void THISTORIA::CardFill()
{
    if (!CardBegin())
        return;
    const TLN_PHTML& ph = *LorkanPlus->PH;
    const auto f = [this](const char* name) { return esc(DSA->FBN(1, QLatin1String(name))); };
    const auto link = [](const char* anchor, const char* caption) {
        return QStringLiteral("<A href=\"") + QLatin1String(anchor) + QStringLiteral("\" >") + QString::fromUtf8(caption)
            + QStringLiteral("</a>");
    };
    const int mode = DSA->FBNI(1, QStringLiteral("mode"));
    int idx = 0;
    ph.DBF_VG(sgvg, QStringLiteral("Rodzaj zdarzenia"), QStringLiteral("<b>") + historia::sMode(mode) + QStringLiteral("</b>"), idx);
    ph.DBF_VG(sgvg, link("MM", "Forma"), f("forma"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Zdarzenie"), f("name"), idx);
    ph.DBF_VG_separator(sgvg, idx);
    // Failures and operations show three times, warnings only the report time, and other modes
    // none.
    if (eventMode(mode)) {
        ph.DBF_VG(sgvg, QStringLiteral("Czas zgłoszenia"), DSA->FBNDateTime(1, QStringLiteral("timea")), idx);
        ph.DBF_VG(sgvg, QStringLiteral("Czas rozpoczęcia"), DSA->FBNDateTime(1, QStringLiteral("timeb")), idx);
        ph.DBF_VG(sgvg, QStringLiteral("Czas zakończenia"), DSA->FBNDateTime(1, QStringLiteral("timee")), idx);
    } else if (mode == ev::mode::Ostrzezenie) {
        ph.DBF_VG(sgvg, QStringLiteral("Czas zgłoszenia"), DSA->FBNDateTime(1, QStringLiteral("timea")), idx);
    }
    ph.DBF_VG(sgvg, QStringLiteral("Stan licznika"), f("acount"), idx);
    if (mode == ev::mode::Awaria)
        ph.DBF_VG(sgvg, QStringLiteral("Waga zdarzenia"), DSA->FBN(1, QStringLiteral("sWagaHTML")), idx);
    ph.DBF_VG(sgvg, link("PO", "P. odpowiedzialny"), f("po"), idx);
    ph.DBF_VG(sgvg, link("PW", "Wpisu dokonał"), f("pw"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Kategoria"), f("kategoria_n"), idx);
    if (mode == ev::mode::Awaria)
        ph.DBF_VG(sgvg, QStringLiteral("Przyczyna"), f("tawarii"), idx);
    if (mode == ev::mode::Eksploatacja)
        ph.DBF_VG(sgvg, QStringLiteral("K. eksploatacji"), DSA->FBN(1, QStringLiteral("sTeksploatacji")), idx);
    // The external company appears only when fz is set, and as a link only when it also has an id.
    if (DSA->FBNI(1, QStringLiteral("fz")) != 0) {
        if (DSA->FBNI(1, QStringLiteral("fz_id")) != 0)
            ph.DBF_VG(sgvg, link("FZ", "Firma zewnętrzna"), f("fz_name"), idx);
        else
            ph.DBF_VG(sgvg, QStringLiteral("Firma zewnętrzna"), f("fz_name"), idx);
    }
    // The last line shows the id followed by the bar code text.
    ph.DBF_VG(sgvg, QStringLiteral("ID"), QString::number(DSA->ID(1)) + u' ' + f("barcode"), idx);
}

void THISTORIA::sgvgAnchorClick(const QString& anchor)
{
    if (DSA->NoRecord(1))
        return;
    // Anchors are compared case-insensitively. PO, PW and FZ open only for a non-zero id, while MM
    // opens the mould whatever its id.
    const auto is = [&anchor](const char* a) { return anchor.compare(QLatin1String(a), Qt::CaseInsensitive) == 0; };
    if (is("MM"))
        TD_FO->GetForm(DSA->FBNI(1, QStringLiteral("forma_id")));
    else if (is("PO") && DSA->FBNI(1, QStringLiteral("po_id")) != 0)
        LorkanPlus->USR->UserInfo(DSA->FBNI(1, QStringLiteral("po_id")));
    else if (is("PW") && DSA->FBNI(1, QStringLiteral("pw_id")) != 0)
        LorkanPlus->USR->UserInfo(DSA->FBNI(1, QStringLiteral("pw_id")));
    else if (is("FZ") && DSA->FBNI(1, QStringLiteral("fz_id")) != 0)
        TD_FO->FirmaFind(DSA->FBNI(1, QStringLiteral("fz_id")));
}

void THISTORIA::resizeEvent(QResizeEvent* e)
{
    TDirectRegister::resizeEvent(e);
    // The description memo follows the window's width, leaving 460 for the label and never going
    // below 100.
    AdvMemo1->setFixedWidth(qMax(100, width() - 460));
}

// --- Add, edit, delete, mode switch ------------------------------------------------------------------------

int THISTORIA::RunEditor(int mode, int id)
{
    // Mode 0 adds the kind stored in addKind_, and 1 edits; any other mode returns 0 without
    // opening an editor.
    if (mode == 0) {
        switch (addKind_) {
        case 1: return TD_FO->NowaEksploatacja();
        case 2: return TD_FO->NoweOstrzezenie();
        default: return TD_FO->Nowa_Awaria(0);
        }
    }
    if (mode != 1)
        return 0;
    // A pending mode switch names the editor; the row still shows the old mode.
    if (flaga_korekty == 1)
        return TD_FO->Awaria_Edit(id);
    if (flaga_korekty == 2)
        return TD_FO->ExploatacjaEdit(id);
    // Without a pending switch the stored mode picks the editor, and modes other than these three
    // return 0.
    switch (DSA->FBNI(1, QStringLiteral("mode"))) {
    case ev::mode::Awaria: return TD_FO->Awaria_Edit(id);
    case ev::mode::Eksploatacja: return TD_FO->ExploatacjaEdit(id);
    case ev::mode::Ostrzezenie: return TD_FO->OstrzezenieEdit(id);
    default: return 0;
    }
}

bool THISTORIA::DeleteCheck(int)
{
    // Only rows whose mode lies between Awaria and Ostrzezenie by code may be deleted.
    const int mode = DSA->FBNI(1, QStringLiteral("mode"));
    return mode >= ev::mode::Awaria && mode <= ev::mode::Ostrzezenie;
}

void THISTORIA::Daodajinformacjoawarii1Click(int tag)
{
    // A tag outside 0..2 falls back to adding a failure.
    addKind_ = tag >= 0 && tag <= 2 ? tag : 0;
    XiButton_AddClick(XiButton_Add);
}

void THISTORIA::XDBGrid1DblClick()
{
    // A data cell edits when adding is allowed too (the template asks the edit right).
    if (click_field.compare(QLatin1String("M"), Qt::CaseInsensitive) != 0 && !SelectMode()
        && (noadd || ActionRefused(EditAction::Add)))
        return;
    TDirectRegister::XDBGrid1DblClick();
}

void THISTORIA::XiButton4Click()
{
    // The switch writes the new mode first, then opens the editor of the new kind, then requeries;
    // every step needs a current row, an editable register and the edit action.
    if (DSA->NoRecord(1) || noedit || ActionRefused(EditAction::Edit))
        return;
    const int profil = LorkanPlus->USR->CU.profil;
    const int mode = DSA->FBNI(1, QStringLiteral("mode"));
    if (!eventMode(mode) || (profil != 1 && profil != 2))
        return;
    const QString tail = QStringLiteral(
        " i przejść do edycji ?<br>uwaga - opcja dla korekty błędnie przyjętej klasyfikacji zdarzenia ");
    const QString question = mode == ev::mode::Eksploatacja
        ? QStringLiteral("<b>Zamienić Eksploatację</b> na <b>Awarię</b>") + tail
        : QStringLiteral("Zamienić <b>Awarię</b> na <b>Eksploatację</b>") + tail;
    if (!LorkanPlus->D->YesNo(question))
        return;
    const int id = DSA->ID(1);
    // The switch only ever swaps the two event modes.
    const int newMode = mode == ev::mode::Eksploatacja ? ev::mode::Awaria : ev::mode::Eksploatacja;
    // The switch holds only over the class shown: a row another workstation
    // switched or deleted meanwhile is refused.
    const QString failure = rowguard::writeAlone(*LorkanPlus->CFG->DB.BaseDataBase, QStringLiteral("ev"), id,
                                                 {{QStringLiteral("mode"), mode, newMode}});
    // When the guarded write fails nothing else changes and no editor opens.
    if (!failure.isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + failure);
        return;
    }
    DataChange = true;
    // flaga_korekty 1 opens the failure editor and 2 the operation editor; it is reset straight
    // after so later edits go by the row's own mode.
    flaga_korekty = newMode == ev::mode::Awaria ? 1 : 2;
    int written = 0;
    RegisterHandlerGuard([&] { written = RunEditor(1, id); });
    flaga_korekty = 0;
    // The row is switched whatever the editor did; a cancel keeps its old values.
    relocateAfterEdit(written > 0 ? written : id, true);
}

void THISTORIA::requeryKeeping(int id) { relocateAfterEdit(id, true); }

// --- Confirmation -------------------------------------------------------------------------------------------

void THISTORIA::XiButton1Click()
{
    if (DSA->NoRecord(1) || !eventMode(DSA->FBNI(1, QStringLiteral("mode"))))
        return;
    if (!LorkanPlus->USR->TU(rights::ConfirmActivities, true))
        return;
    const int id = DSA->ID(1);
    // The list is requeried on the same row only when fp_confirm::Run reports the confirmation as
    // stored.
    if (fp_confirm::Run(*DSA, clock, QStringLiteral("Nie udało się zapisać rekordu<br>")))
        requeryKeeping(id);
}

// --- Build, close, print, export ----------------------------------------------------------------------------

void THISTORIA::AfterBuild()
{
    TLN_Usr& usr = *LorkanPlus->USR;
    const int profil = usr.CU.profil;
    // Profiles 1 to 3 may resize the grid's columns.
    if (profil >= 1 && profil <= 3)
        XDBGrid1->ColumnResizeEnable();
    // Colours the weight column of failures by a_waga 0..3, in bold for 2 and 3, and the OK column
    // by its ok flag; any other field keeps its default look.
    SetCellPainter([](const QString& field, tdb::DataSet& ds, int row, QStyleOptionViewItem& o) {
        const auto value = [&](const char* name) { return ds.field(row, QLatin1String(name)).asInt(); };
        const auto paint = [&o](quint32 back, const QColor& text) {
            o.palette.setColor(QPalette::Base, richtext::fromBgr(back));
            o.palette.setColor(QPalette::Text, text);
        };
        if (field == QLatin1String("SWAGAT")) {
            if (value("mode") != ev::mode::Awaria) {
                paint(0xFFFFFF, Qt::black);
            } else {
                switch (value("a_waga")) {
                case 0: paint(0xC6C6C6, Qt::black); break;
                case 1: paint(0x1CFFFF, Qt::black); break;
                case 2: paint(0x2C82FE, Qt::black); o.font.setBold(true); break;
                case 3: paint(0x0000FF, Qt::yellow); o.font.setBold(true); break;
                default: paint(0xFFFFFF, Qt::black); break;
                }
            }
        } else if (field == QLatin1String("OK")) {
            paint(value("ok") != 0 ? 0xA4FFA4 : 0xA4A4FF, Qt::black);
        }
    });
    partsissues::ShowIssuesTab(*this, QStringLiteral("czesc"), QStringLiteral("Cześć"));
    XiButton_delete->setVisible(!nodelete);
    AttachDateRange();
    AdvMemo1->setFixedWidth(qMax(100, width() - 460));
}

void THISTORIA::BeforeClose()
{
    // The date range is saved under the register's ini key so it comes back on the next opening.
    DTSelect1.DTSave(inikey, 0);
}

QList<TVDOPrintColumn> THISTORIA::PrintColumns()
{
    return {{QStringLiteral("smode"), QStringLiteral("Typ"), 85, 0},
            {QStringLiteral("timeA"), QStringLiteral("Czas"), 70, 0},
            {QStringLiteral("forma"), QStringLiteral("Forma"), 150, 0},
            {QStringLiteral("PO"), QStringLiteral("Pracownik"), 110, 0},
            {QStringLiteral("name"), QStringLiteral("Zdarzenie"), 80, 0}};
}

void THISTORIA::PrintTitles(QString& header, QString& header2)
{
    header = Edit3->text();
    // The second header line is the date range's text and the time the printout was made.
    header2 = DTSelect1.RangeAsStr() + QStringLiteral("  wygenerowany ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

void THISTORIA::ExportColumns()
{
    // The first list holds the descriptive columns and the second the hours and cost fields.
    SetExportFields({{"sWaga", "Waga"}, {"sMode", "Typ"}, {"timea", "Czas zgłoszenia"},
                     {"timeb", "Czas rozpoczęcia"}, {"timee", "Czas zakończenia"}, {"forma", "Forma"},
                     {"name", "Zlecenie"}, {"po", "Odpowiedzialny"}, {"kategoria_n", "Kategoria"},
                     {"sTeksploatacji", "Typ eksploatacji"}},
                    {{"godzinp", "Sz. czas pracy"}, {"downtime", "Sz. czas postoju"}, {"koszt", "Sz. koszt"}});
}

// --- Detailed list ---------------------------------------------------------------------------------------

std::unique_ptr<report::Report> THISTORIA::DetailedList(historia_reports::DetailSource& source)
{
    // With the list open, the descriptions are read in one query on the same filters and matched
    // to rows by id; with the list closed the report has no rows.
    source.rows.clear();
    tdb::DataSet& ds = *DSA->A[1].DS;
    QHash<int, QString> descriptions;
    if (ds.isOpen()) {
        tdb::Query q(ds.query().database(), ds.transaction());
        openOnList(q, historia::DescriptionSelect(FilterState()));
        for (; !q.eof(); q.next())
            descriptions.insert(q.field(0).asInt(), q.field(1).asString());
        q.close();
        // fetchAll makes rowCount cover the whole list and not just the rows fetched so far.
        ds.fetchAll();
        const auto text = [&ds](int row, const char* name) { return ds.field(row, QLatin1String(name)).asString(); };
        const auto time = [&ds](int row, const char* name) {
            const double t = ds.field(row, QLatin1String(name)).asDays();
            // A zero time prints as empty and not as a date.
            return t != 0 ? Tmytime::DateTimeText(t) : QString();
        };
        for (int row = 0; row < ds.rowCount(); ++row) {
            historia_reports::DetailRow d;
            d.kind = text(row, "sMode");
            d.mould = text(row, "forma");
            d.timea = time(row, "timea");
            d.timeb = time(row, "timeb");
            d.timee = time(row, "timee");
            d.name = text(row, "name");
            d.status = text(row, "sOK");
            // The weight of failures only.
            if (ds.field(row, QStringLiteral("mode")).asInt() == ev::mode::Awaria)
                d.weight = text(row, "sWaga");
            d.person = text(row, "po");
            // A row without a loaded description gets an empty string.
            d.description = descriptions.value(ds.field(row, QStringLiteral("id")).asInt());
            source.rows << d;
        }
    }
    std::unique_ptr<report::Report> r = historia_reports::DetailedList(source);
    QString header, header2;
    PrintTitles(header, header2);
    // The titles are the same as those of the simple printout.
    FR_Tool()->SetStdVariable(r.get(), header, header2, td_set.stopka1);
    return r;
}

void THISTORIA::XiButton7Click()
{
    if (noPrint)
        return;
    historia_reports::DetailSource source;
    RegisterHandlerGuard([&] {
        std::unique_ptr<report::Report> r = DetailedList(source);
        FR_Tool()->ShowPreview(r.get(), this);
    });
}

// --- Event sheet ---------------------------------------------------------------------------------------------

std::unique_ptr<report::Report> THISTORIA::PositionSheet()
{
    // There is no sheet without a current row or for a mode outside Awaria to Ostrzezenie; the
    // caller receives nullptr.
    if (DSA->NoRecord(1))
        return nullptr;
    const int mode = DSA->FBNI(1, QStringLiteral("mode"));
    if (mode < ev::mode::Awaria || mode > ev::mode::Ostrzezenie)
        return nullptr;
    tdb::DataSet& ds = *DSA->A[1].DS;
    const auto f = [this](const char* name) { return DSA->FBN(1, QLatin1String(name)); };
    const auto number = [&ds](const char* name) { return ds.field(ds.currentRow(), QLatin1String(name)).asDouble(); };
    historia_reports::EventData d;
    d.mode = mode;
    d.timea = DSA->FBNDateTime(1, QStringLiteral("timea"));
    d.timeb = DSA->FBNDateTime(1, QStringLiteral("timeb"));
    d.timee = DSA->FBNDateTime(1, QStringLiteral("timee"));
    d.status = f("sOK");
    d.person = f("po");
    d.mould = f("forma");
    d.writer = f("pw");
    d.weight = f("sWaga");
    d.category = f("kategoria_n");
    d.cause = f("tawarii");
    d.type = f("sTeksploatacji");
    d.cost = tdb::formatFloat(number("koszt"), QStringLiteral("#,##0.00"));
    d.hours = tdb::formatFloat(number("godzinp"), QStringLiteral("#,##0.00")) + u'h';
    d.downtime = tdb::formatFloat(number("downtime"), QStringLiteral("#,##0.00")) + u'h';
    d.confirmed = f("sPTW");
    // The confirmation date is printed only when fp is set.
    d.confirmedOn = DSA->FBNI(1, QStringLiteral("fp")) != 0 ? DSA->FBNDate(1, QStringLiteral("fp_time")) : QString();
    d.confirmedBy = f("fpo");
    d.formula = f("fp_name");
    // The company is printed only when fz is set.
    d.company = DSA->FBNI(1, QStringLiteral("fz")) != 0 ? f("fz_name") : QString();
    d.description = wideText("txt1");
    d.barcode = f("barcode");
    // Page 2: the event's parts issues, value = the issue's cost, price = cost / quantity.
    if (eventMode(mode)) {
        // The issues are reloaded for the current event before they are read, so the page matches
        // the row printed.
        GetData_rc();
        tdb::DataSet& rc = *DSA->A[kIssuesSlot].DS;
        rc.fetchAll();
        for (int r = 0; r < rc.rowCount(); ++r) {
            const double value = rc.field(r, QStringLiteral("cena")).asDouble();
            const double ile = rc.field(r, QStringLiteral("ile")).asDouble();
            historia_reports::IssueLine line;
            line.date = Tmytime::DateText(rc.field(r, QStringLiteral("data")).asDays());
            line.part = rc.field(r, QStringLiteral("czesc")).asString();
            line.quantity = tdb::formatFloat(ile, QStringLiteral("# ##0.##"));
            // The price is the cost divided by the quantity: a cost of 120 over 4 pieces gives
            // 30.00, and a zero quantity leaves the price empty.
            line.price = ile != 0 ? tdb::formatFloat(value / ile, QStringLiteral("# ##0.00")) : QString();
            line.value = tdb::formatFloat(value, QStringLiteral("# ##0.00"));
            d.issues << line;
        }
        d.issuesSum = tdb::formatFloat(partsissues::CostSum(rc), QStringLiteral("# ##0.00"));
    }
    std::unique_ptr<report::Report> r = historia_reports::PositionSheet(d);
    static const char* const titles[] = {"Zdarzenie: ", "Zadanie: ", "Ostrzeżenie: "};
    FR_Tool()->SetStdVariable(r.get(), QString::fromUtf8(titles[mode]) + f("name"),
                              QStringLiteral("wygenerowany ")
                                  + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                              td_set.stopka1);
    // v_p2v is 'Y' when there are issues and 'N' otherwise, and the value carries its quotes.
    r->setVariable(QStringLiteral("v_p2v"), d.issues.isEmpty() ? QStringLiteral("'N'") : QStringLiteral("'Y'"));
    return r;
}

void THISTORIA::XiButton8Click()
{
    if (!noPrint)
        PreviewReport(PositionSheet());
}
