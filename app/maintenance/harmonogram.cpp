/*
 * Runs the schedule register: a list of EV rows with mode above 6, with filters, calculated
 * columns, lower tabs and order reports. The constructor sets the statement, rights, sort and find
 * maps and builds the controls and tabs; ds1_calcfields fills each fetched row's calculated
 * columns through calc_ and one clock reading per list. AddFilters and CountQuery share
 * addOtherFilters, so the list and its count take the same conditions. A row change fills the
 * lower tabs through FillImmediateTabs; adding and editing open editor forms by name, and copies
 * go through TEvWriter.
 */
#include "app/maintenance/harmonogram.h"

#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "app/events/evwriter.h"
#include "app/maintenance/fp_confirm.h"
#include "app/maintenance/harmonogram_look.h"
#include "app/maintenance/harmonogram_reports.h"
#include "app/maintenance/historia_query.h"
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
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/report/datasetsource.h"
#include "platform/richtext/richtext.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <cmath>

namespace {

// Dictionary numbers: the index filter reads the first, the checklist category pick the second.
constexpr int kIndexDictionary = 1;
constexpr int kCategoryDictionary = 16;

// Values of p_podmiot as the filters and copy checks use them: 0 a mould, 1 a group index, 2 a
// general task.
enum Subject { Forma = 0, Grupa = 1, Ogolne = 2 };

QString esc(const QString& s) { return richtext::escape(s); }

using harmonogram_look::counterIcons;
using harmonogram_look::kindIcons;

// Indexed by p_status 0 to 3; ds1_calcfields leaves the text empty outside that range.
const char* const kStatus[] = {"Zaplanowane", "W realizacji", "Zakończone", "Anulowane"};
// Both indexed by p_prior 0 to 2: the short letter for the grid, the coloured text for the card.
const char* const kPrior[] = {"N", "S", "W"};
const char* const kPriorHT[] = {"<font color= \"clSilwer\">Niski</font>", "<font color= \"clfuschia\">Sredni</font>",
                                "<font color= \"clRed\">Wysoki</font>"};
// Indexed by a checklist row's status 0 to 2.
const char* const kChecklistStatus[] = {"Zaplanowane", "Zrealizowane", "Anulowane"};

} // namespace

// A history event's code is not the schedule's.
THARMONOGRAM::THARMONOGRAM(QWidget* parent) : TEvRegister(parent, QStringLiteral("and mode > 6"))
{
    setObjectName(QStringLiteral("THARMONOGRAM"));
    DirectKey = TRegisterKeys::Harmonogram;
    w_caption = QStringLiteral("Harmonogram zadań");
    ListName = QStringLiteral("Harmonogram");
    PrintHeading = QStringLiteral("Lista zleceń");
    // Each person's name is surname and first name trimmed, so a missing first name leaves no
    // trailing space; fpo names the confirming user through fp_idp.
    SelectLines = {
        QStringLiteral("select F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as forma , trim(u1.nazwisko ||' '|| coalesce(u1.imie, ''))"
                       " as pracowniko, u1.id as po_id , trim(u2.nazwisko ||' '|| coalesce(u2.imie, '')) as pw, u2.id as pw_id,"
                       "trim(u3.nazwisko ||' '|| coalesce(u3.imie, '')) as fpo, F.counter as f_counter,"),
        QStringLiteral("  H.*, S.fraza as gIndex , s2.fraza ||' [ '||  s2.kod ||' ]'as wydzial  from ev H"),
        QStringLiteral(" left join formy F  on F.id = H.id_m"),
        QStringLiteral("left join ln_users U1 on u1.id = h.id_po"),
        QStringLiteral("left join ln_users U2 on u2.id = h.id_pw"),
        QStringLiteral("left join ln_users U3 on u3.id = h.fp_idp"),
        QStringLiteral(" Left Join ln_dict S on s.id= H.p_idi "),
        QStringLiteral("left join ln_dict S2 on s2.id = h.p_idw"),
    };
    // Every join matches one row by key at the most: the count needs none.
    CountLines = {QStringLiteral("select count(*) from ev H")};
    // Repeated inside each CountQuery branch, so counted rows obey the same mode condition.
    BaseClause = QStringLiteral("where H.mode >6");
    AddRight = rights::AddScheduleTasks;
    EditRight = rights::EditScheduleTasks;
    DeleteRight = rights::DeleteScheduleTasks;
    // Maps a sortable display or calculated column to the expression ordered by: sorting on
    // sstatus sorts by p_status, on spodmiot by the mould's name.
    OrderMap = {{QStringLiteral("sstatus"), QStringLiteral("p_status")},
                {QStringLiteral("spodmiot"), QStringLiteral("F.nazwa")},
                {QStringLiteral("pracowniko"), QStringLiteral("u1.nazwisko")},
                {QStringLiteral("name"), QStringLiteral("H.name")},
                {QStringLiteral("timea"), QStringLiteral("H.timea")}};
    FindList = {{QStringLiteral("Status"), QStringLiteral("sstatus")},
                {QStringLiteral("Podmiot"), QStringLiteral("spodmiot")},
                {QStringLiteral("Nazwa"), QStringLiteral("Name")},
                {QStringLiteral("Odpowiedzialny"), QStringLiteral("pracowniko")}};

    // Filters: the status boxes, general and outside orders, the mould,
    // index and person, the date range and the alarm days.
    CheckBox_zaplanowane = AddCheckFilter("CheckBox_zaplanowane", QStringLiteral("Zaplanowane"), true);
    // Three status boxes start ticked and cancelled starts off, so shownStatuses first yields 100,
    // 0, 1 and 2.
    CheckBox_realizacja = AddCheckFilter("CheckBox_realizacja", QStringLiteral("W realizacji"), true);
    CheckBox_zakonczone = AddCheckFilter("CheckBox_zakonczone", QStringLiteral("Zakończone"), true);
    CheckBox_anulowane = AddCheckFilter("CheckBox_anulowane", QStringLiteral("Anulowane"));
    CheckBox_ogolne = AddCheckFilter("CheckBox_ogolne", QStringLiteral("Zlecenia ogólne"));
    CheckBox_fz = AddCheckFilter("CheckBox_fz", QStringLiteral("firmy zewnętrzne"));
    FiltersLayout->addStretch();
    FilterRow();
    MultiFiltr3 = AddMouldFilter("MultiFiltr3", QStringLiteral("fobiekt"));
    MultiFiltr1 = AddDictionaryFilter("MultiFiltr1", QStringLiteral("Indeks"), kIndexDictionary, QStringLiteral("findeks"));
    MultiFiltr8 = AddPickFilter("MultiFiltr8", QStringLiteral("Pracownik"), [](TMultiFiltr* mf) {
        return TD_Tools->UserToMultiFiltr(mf, QStringLiteral("Pracownik odpowiedzialny"));
    });
    FilterRowBeforeBarcode();
    HTMLComboBox_dt = AddDateRangeFilter(DTSelect1);
    // The caption shows td_set.alarm_dni as read at construction.
    XiButton4 = NewButton(AdvTabSheet_nav, "XiButton4", QString::number(td_set.alarm_dni) + QStringLiteral("dni"));
    AddFilterControl(XiButton4);

    // Header: the urgent-work report.
    XiButton_Alarmy = NewButton(Panel_header, "XiButton_Alarmy", QStringLiteral("Alarmy"));
    connect(XiButton_Alarmy, &QAbstractButton::clicked, this, [] { TD_FO->Alarmy(); });
    // Inserted before the header layout's last item.
    if (auto* hl = qobject_cast<QBoxLayout*>(Panel_header->layout()))
        hl->insertWidget(hl->count() - 1, XiButton_Alarmy);

    // Edit tab: "Dodaj " opens its pop-up; the serial copy and quick help 17.
    XiButton_Add->setText(QStringLiteral("Dodaj "));
    PopupMenu_add = new QMenu(this);
    PopupMenu_add->setObjectName(QStringLiteral("PopupMenu_add"));
    // Both entries set addKind_ and then run the road's add, which RunEditor turns into the
    // matching editor.
    PopupMenu_add->addAction(QStringLiteral("Dodaj zlecenie"), this, [this] { Dodajzlecenie1Click(0); });
    PopupMenu_add->addAction(QStringLiteral("Dodaj czynność organizacyjną"), this, [this] { Dodajzlecenie1Click(1); });
    AddMenu = PopupMenu_add;
    XiButton1 = NewButton(AdvTabSheet_edit, "XiButton1", QStringLiteral("Klonowanie seryjne zleceń"));
    XiButton17 = NewButton(AdvTabSheet_edit, "XiButton17", QStringLiteral("?"));
    // Both buttons go before the edit layout's last item, in this order.
    EditLayout->insertWidget(EditLayout->count() - 1, XiButton1);
    EditLayout->insertWidget(EditLayout->count() - 1, XiButton17);
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton17, &QAbstractButton::clicked, this, [] { LorkanPlus->D->FastHelp(17, QStringLiteral("Szybka Pomoc")); });

    // Reports tab: "Lista", "Export" and the summary of an order.
    XiButton_print->setText(QStringLiteral("Lista"));
    XiButton_export->setText(QStringLiteral("Export"));
    XiButton7 = NewButton(AdvTabSheet_reports, "XiButton7", QStringLiteral("Podsumowanie"));
    connect(XiButton7, &QAbstractButton::clicked, this, [this] { XiButton7Click(); });
    ReportsLayout->insertWidget(ReportsLayout->count() - 1, XiButton7);

    // Lower tabs. The checklist of the current order.
    AdvTabSheet_c = new QWidget(this);
    AdvTabSheet_c->setObjectName(QStringLiteral("AdvTabSheet_c"));
    AdvTabSheet_c->hide();
    auto* cl = new QVBoxLayout(AdvTabSheet_c);
    auto* ctop = new QHBoxLayout;
    MultiFiltr7 = new TMultiFiltr(AdvTabSheet_c);
    MultiFiltr7->setObjectName(QStringLiteral("MultiFiltr7"));
    MultiFiltr7->setFCaption(QStringLiteral("kategoria"));
    MultiFiltr7->setFixedSize(260, 20);
    XiButton6 = NewButton(AdvTabSheet_c, "XiButton6", QStringLiteral("ZLECENIE"));
    ctop->addWidget(MultiFiltr7);
    ctop->addStretch();
    ctop->addWidget(XiButton6);
    cl->addLayout(ctop);
    XDBGrid_c = new TVXDBGrid(AdvTabSheet_c);
    XDBGrid_c->setObjectName(QStringLiteral("XDBGrid_c"));
    cl->addWidget(XDBGrid_c, 1);
    // The checklist has its own slot, whose calculated sStatus is filled by checklist_calcfields.
    DSA->CreateDS(kChecklistSlot, nullptr, XDBGrid_c, QStringLiteral("ev_dp"));
    DSA->A[kChecklistSlot].DS->setCalcHandler([this](tdb::DataSet& ds, int row) { checklist_calcfields(ds, row); });
    AddListTab(AdvTabSheet_c, QStringLiteral("Czynności w ramach zlecenia"), [this] { GetData_c(); });
    // The report source wraps this slot's data set, so order reports print the checklist GetData_c
    // last loaded.
    checklistSource_ = std::make_unique<report::DataSetSource>(*DSA->A[kChecklistSlot].DS);
    connect(XiButton6, &QAbstractButton::clicked, this, [this] { XiButton6Click(); });
    MultiFiltr7->OnB1Click = [this](QObject*) { MultiFiltr7B1Click(); };
    // The filter's second button reloads the checklist under the register's handler guard, as a
    // category pick does.
    MultiFiltr7->OnB2Click = [this](QObject*) { RegisterHandlerGuard([this] { GetData_c(); }); };

    // The parts issued against the order.
    partsissues::AddIssuesTab(
        *this, *this, kIssuesSlot, [this] { GetData_rc(); }, [this](int tag) { XiButton11Click(tag); },
        [this] { XiButton13Click(); });
    // Issue rows are calculated by partsissues against the slot's own query.
    DSA->A[kIssuesSlot].DS->setCalcHandler(
        [this](tdb::DataSet& ds, int row) { partsissues::CalcFields(ds, row, *DSA->A[kIssuesSlot].Q); });

    AdvTabSheet_opis1 = new QWidget(this);
    AdvTabSheet_opis1->setObjectName(QStringLiteral("AdvTabSheet_opis1"));
    AdvTabSheet_opis1->hide();
    auto* o1 = new QVBoxLayout(AdvTabSheet_opis1);
    AdvMemo1 = new QPlainTextEdit(AdvTabSheet_opis1);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    AdvMemo1->setReadOnly(true);
    o1->addWidget(AdvMemo1);
    // No loader: FillImmediateTabs fills AdvMemo1 with the row.
    AddListTab(AdvTabSheet_opis1, QStringLiteral("Opis zaplanowanego zlecenia"), [] {});

    AddClosingTab(QStringLiteral("Opis zakończonego zlecenia"), 300, [] {});

    // The tab's controls are kept as members for Potwierdzenie and XiButton5Click.
    const fp_confirm::Tab fp = fp_confirm::AddTab(*this, "XiButton5", "XiButton15",
                                                  QStringLiteral("Formalne potwierdzenie zakończenia"), [] {},
                                                  [this] { XiButton5Click(); });
    AdvTabSheet_fp = fp.page;
    HTMLabel3 = fp.label;
    XiButton5 = fp.confirm;
    XiButton15 = fp.help;

    // Ticking or unticking the marked-rows box ends the alarm mark, so the range is saved again on
    // close.
    connect(CheckBox_Mark, &QCheckBox::toggled, this, [this] { setAlarmMark(false); });
    connect(XiButton4, &QAbstractButton::clicked, this, [this] { XiButton4Click(); });
}

THARMONOGRAM::~THARMONOGRAM() = default;

// --- Columns and calculated fields ---------------------------------------------------------------------------

void THARMONOGRAM::DeclareColumns(TVarlenDataObject& d)
{
    // Column numbers come from ++i, so each call takes the next number and a column inserted in
    // the middle renumbers all after it. The last four stay out of the grid; sPriorHT and aCMax
    // are read by the card, sPTW by the order report.
    int i = 0;
    d.FasBool(++i, QStringLiteral("M"), QStringLiteral("M"), true, 0);
    d.F[i].Grid1.width = 22;
    d.FasInteger(++i, QStringLiteral("p_cm"), QStringLiteral("L"), true, 22);
    // Shown as icons from counterIcons rather than numbers.
    d.F[i].Grid1.column_as_ico = true;
    d.F[i].Grid1.Img = counterIcons();
    d.FasCalc(++i, QStringLiteral("sICO"), QString(), true, vfInteger, 18, 0);
    d.F[i].Grid1.column_as_ico = true;
    d.F[i].Grid1.Img = kindIcons();
    const auto calc = [&](const char* field, const char* caption, int width, bool inGrid, bool order) {
        d.FasCalcText(++i, QLatin1String(field), QString::fromUtf8(caption), inGrid, width, order);
    };
    calc("sPrior", "Priorytet", 22, true, false);
    calc("sZa", "Dni", 90, true, false);
    calc("sstatus", "Status", 90, true, true);
    calc("spodmiot", "Podmiot", 150, true, true);
    d.FasString(++i, QStringLiteral("Name"), QStringLiteral("Nazwa"), true, 250, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasDate(++i, QStringLiteral("timea"), QStringLiteral("Data "), true);
    d.F[i].Grid1.width = 80;
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("pracowniko"), QStringLiteral("Odpowiedzialny"), true, 150, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    calc("sPriorHT", "", 0, false, false);
    calc("sPTW", "", 0, false, false);
    d.FasCalc(++i, QStringLiteral("aCCount"), QString(), false, vfInteger, 0, 0);
    d.FasCalc(++i, QStringLiteral("aCMax"), QString(), false, vfInteger, 0, 0);
}

void THARMONOGRAM::ds1_calcfields(tdb::DataSet& ds, int row)
{
    // The fixed texts made once: every fetched row writes them.
    static const QString status[] = {QString::fromUtf8(kStatus[0]), QString::fromUtf8(kStatus[1]),
                                     QString::fromUtf8(kStatus[2]), QString::fromUtf8(kStatus[3])};
    static const QString prior[] = {QString::fromLatin1(kPrior[0]), QString::fromLatin1(kPrior[1]),
                                    QString::fromLatin1(kPrior[2])};
    static const QString priorHT[] = {QString::fromLatin1(kPriorHT[0]), QString::fromLatin1(kPriorHT[1]),
                                      QString::fromLatin1(kPriorHT[2])};
    // Runs for each fetched row. Each text goes through calc_, whose index is negative for a
    // column the data set lacks; text then writes nothing.
    const CalcColumns::Row c = calc_.at(ds, row);
    const auto text = [&](int k, QStringView t) {
        if (const int col = calc_[k]; col >= 0)
            ds.setCalcText(row, col, t);
    };
    const int mode = c.number(colMode);
    const int st = c.number(colStatus);
    const int subject = c.number(colSubject);
    // The days of one list count from one reading of the clock, taken at its
    // first row: each reading costs a time-zone lookup.
    if (row == 0 || now_ == 0)
        now_ = clock();
    const bool order = mode == ev::mode::Przeglad;
    const int pr = c.number(colPrior);
    // Priority texts only for orders with p_prior 0, 1 or 2; every other row gets empty texts.
    const bool priorKnown = order && pr >= 0 && pr <= 2;
    text(colSPrior, priorKnown ? QStringView(prior[pr]) : QStringView());
    text(colSPriorHT, priorKnown ? QStringView(priorHT[pr]) : QStringView());
    text(colSStatus, st >= 0 && st <= 3 ? QStringView(status[st]) : QStringView());
    // The subject text follows p_podmiot: the mould's label, GRUPA: with the index phrase, or a
    // fixed text; any other value leaves it empty.
    if (subject == Forma)
        text(colSPodmiot, ds.field(row, calc_[colForma]).asString());
    else if (subject == Grupa)
        text(colSPodmiot, QStringLiteral("GRUPA: ") + ds.field(row, calc_[colGindex]).asString());
    else if (subject == Ogolne)
        text(colSPodmiot, u"Zadanie ogólne");
    else
        text(colSPodmiot, QStringView());
    // Modes 7, 8, 9 and 10 pick icons 0, 1, 6 and 7 of kindIcons; any other mode gets -1.
    const int ico = mode == 7 ? 0 : mode == 8 ? 1 : mode == 9 ? 6 : mode == 10 ? 7 : -1;
    c.set(colSICO, ico);
    // The days text is made only for planned rows, from timea and the list's clock reading.
    text(colSZa, st == 0 ? ev::sZaText(ds.field(row, calc_[colTimea]).asDays(), now_) : QString());
    int counter = -1;
    int over = 0;
    // The counter check applies only to a planned order on a mould with p_cm 1; a null mould
    // counter gives -1. aCMax is 1 when the colCount value is below the counter: 500 against 520
    // gives 1, which the card shows as PRZEKROCZONY. Rows outside the check get -1 and 0.
    if (order && c.number(colCm) == 1 && subject == Forma && st == 0) {
        counter = ds.field(row, calc_[colCounter]).isNull() ? -1 : ds.field(row, calc_[colCounter]).asInt();
        over = c.number(colCount) < counter ? 1 : 0;
    }
    c.set(colACCount, counter);
    c.set(colACMax, over);
    // TAK or Nie by fp, for orders only.
    text(colSPTW, order ? (c.number(colFp) != 0 ? u"TAK" : u"Nie") : QStringView());
}

void THARMONOGRAM::checklist_calcfields(tdb::DataSet& ds, int row)
{
    // A status outside 0 to 2 gives an empty text.
    const int st = ds.field(row, QStringLiteral("status")).asInt();
    ds.setCalcValue(row, QStringLiteral("sStatus"),
                    st >= 0 && st <= 2 ? QString::fromUtf8(kChecklistStatus[st]) : QString());
}

// --- Query and filters -----------------------------------------------------------------------------------

QList<int> THARMONOGRAM::shownStatuses() const
{
    // 100 is always first and AddFilters writes it directly, skipping element 0, so with every box
    // off the list keeps only p_status = 100. The others follow in the order cancelled, planned,
    // in progress, finished.
    QList<int> s{100};
    if (CheckBox_anulowane->isChecked())
        s << 3;
    if (CheckBox_zaplanowane->isChecked())
        s << 0;
    if (CheckBox_realizacja->isChecked())
        s << 1;
    if (CheckBox_zakonczone->isChecked())
        s << 2;
    return s;
}

void THARMONOGRAM::AddFilters(TRegisterQuery& q)
{
    const QList<int> statuses = shownStatuses();
    // One parenthesised or-list: the default boxes give and( H.p_status =100 or H.p_status = 0 or
    // H.p_status = 1 or H.p_status = 2 ).
    q.add(QStringLiteral("and( H.p_status =100"));
    for (qsizetype k = 1; k < statuses.size(); ++k)
        q.add(QStringLiteral("or H.p_status = ") + QString::number(statuses[k]));
    q.add(QStringLiteral(")"));
    addOtherFilters(q);
}

TRegisterQuery THARMONOGRAM::CountQuery(const TRegisterQuery& list)
{
    // The mould's and the range's indexes stay the engine's choice.
    if (one_select_mode || MultiFiltr3->filtr_on() || DTSelect1.FActive())
        return TEvRegister::CountQuery(list);
    // Each status with the mode as one range of EV_STATUS_MODE_TIMEA: the
    // engine reads the counted rows only, not every row of a mode above 6.
    TRegisterQuery c;
    // A count statement of its own: the base clause, one branch per shown status each repeating
    // the mode condition, and a plan naming the index once per branch. Both lists grow in one
    // loop, so their lengths match: statuses 100 and 0 give two branches joined by or and two
    // index names.
    c.lines = CountLines;
    c.add(BaseClause);
    QStringList branches, plan;
    for (int s : shownStatuses()) {
        branches << QStringLiteral("H.p_status = ") + QString::number(s) + QStringLiteral(" and H.mode > 6");
        plan << QStringLiteral("EV_STATUS_MODE_TIMEA");
    }
    c.add(QStringLiteral("and (") + branches.join(QStringLiteral(" or ")) + u')');
    // The same other filters as the list, so the count matches it.
    addOtherFilters(c);
    c.add(QStringLiteral("plan (H index (") + plan.join(QStringLiteral(", ")) + QStringLiteral("))"));
    return c;
}

// Shared by the list and the count. Each filter that is on adds its condition and binds its
// parameter; ids appears twice in one condition under one binding.
void THARMONOGRAM::addOtherFilters(TRegisterQuery& q)
{
    // The index: group orders of the phrase, or orders of moulds carrying it.
    if (MultiFiltr1->filtr_on()) {
        q.add(QStringLiteral("and ((H.p_podmiot=1 and H.p_idi=:ids) or (H.p_podmiot=0 and H.id_m in (select idF "
                             "from formy_L LI where LI.ids + 0 = :ids)))"));
        q.bind(QStringLiteral("ids"), MultiFiltr1->idd);
    }
    if (MultiFiltr3->filtr_on()) {
        // Restricts to mould subjects, so group and general orders drop out.
        q.add(QStringLiteral("and H.id_m= :idm and p_podmiot=0"));
        q.bind(QStringLiteral("idm"), MultiFiltr3->idd);
    }
    if (MultiFiltr8->filtr_on()) {
        q.add(QStringLiteral("and h.id_po =:pod "));
        q.bind(QStringLiteral("pod"), MultiFiltr8->idd);
    }
    if (CheckBox_Mark->isChecked())
        q.add(MarkCondition);
    if (CheckBox_ogolne->isChecked())
        q.add(QStringLiteral("and H.p_podmiot = 2"));
    // DTSelect1 is given the range condition with its two parameters and decides whether it
    // applies.
    DTSelect1.AddCondition(q, QStringLiteral("and h.timea>= :day  and h.timea <= :day2 "));
    if (CheckBox_fz->isChecked())
        q.add(QStringLiteral("and H.FZ = 1"));
}

// Resetting the filters ends the alarm mark.
void THARMONOGRAM::ResetFilters() { setAlarmMark(false); }

// Ignored while DSA->flag is set; any other filter change ends the alarm mark before the usual
// handling.
void THARMONOGRAM::FilterChanged()
{
    if (DSA->flag)
        return;
    setAlarmMark(false);
    TDirectRegister::FilterChanged();
}

// The alarm mark lives in XiButton4's dynamic Tag property: 10 while the alarm range is shown, 0
// otherwise; BeforeClose reads it.
void THARMONOGRAM::setAlarmMark(bool on) { XiButton4->setProperty("Tag", on ? 10 : 0); }

void THARMONOGRAM::XiButton4Click()
{
    // The range runs from the start of today to alarm_dni days later: clock 45000.6 with alarm_dni
    // 7 gives 45000 to 45007.
    const double today = std::floor(clock());
    DTSelect1.SetZ(today, today + td_set.alarm_dni);
    setAlarmMark(true);
    GetData_1(false);
}

// Runs the pick handler the constructor gave the filter.
void THARMONOGRAM::MultiFiltr8B1Click() { MultiFiltr8->OnB1Click(MultiFiltr8); }

void THARMONOGRAM::MultiFiltr7B1Click()
{
    // A nonzero result from the dictionary pick means the filter changed, and only then is the
    // checklist reloaded.
    if (LorkanPlus->DIC->ToMultiFiltr(kCategoryDictionary, MultiFiltr7) != 0)
        RegisterHandlerGuard([this] { GetData_c(); });
}

// --- Lower tabs and card -----------------------------------------------------------------------------------

void THARMONOGRAM::GetData_c()
{
    TDSARRAYI& slot = DSA->A[kChecklistSlot];
    // Nothing is read while DSA->flag is set or the slot is unused or disabled.
    if (DSA->flag || !slot.use || slot.SelectDisable)
        return;
    tdb::DataSet& ds = *slot.DS;
    TRegisterQuery q;
    q.add(QStringLiteral("select EC.*, S.fraza as kategoria from EV_DP EC  Left Join ln_dict S on s.id= EC.id_w "));
    q.add(QStringLiteral("where id_ev = :idt2 "));
    // Bound to the id of slot 1's current row.
    q.bind(QStringLiteral("idt2"), DSA->ID(1));
    if (MultiFiltr7->filtr_on()) {
        q.add(QStringLiteral("and EC.id_w = :idk"));
        q.bind(QStringLiteral("idk"), MultiFiltr7->idd);
    }
    q.add(QStringLiteral(" order by upper (nazwa)"));
    // A checklist that cannot be read stays empty; the list above is what matters.
    try {
        q.applyTo(ds);
        // sStatus is declared anew on each load, after the old calculated columns are cleared.
        ds.clearCalcFields();
        ds.addCalcField(QStringLiteral("sStatus"), tdb::FieldKind::Text, 100);
        ds.open();
    } catch (const std::exception&) {
        ds.close();
    }
}

void THARMONOGRAM::GetData_rc()
{
    // Loads the issues of slot 1's current event through partsissues, with part and mould labels.
    partsissues::LoadEventIssues(*DSA, kIssuesSlot,
                                 QStringLiteral("select R.*,F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as "
                                                "forma, c.nazwa ||' [ '||  C.symbol ||' ]'as czesc from czesci_r  R"),
                                 *this);
}

void THARMONOGRAM::XiButton11Click(int tag)
{
    // Tag 1 edits the current issue, any other tag adds one; both need the parts-issue right and a
    // current row that is an order.
    if (!LorkanPlus->USR->TUNR(rights::EditPartsIssues) || DSA->NoRecord(1))
        return;
    if (DSA->FBNI(1, QStringLiteral("mode")) != ev::mode::Przeglad) {
        LorkanPlus->D->OK_Info(QStringLiteral("Rozchód części tylko dla zleceń"));
        return;
    }
    const bool edit = tag == 1;
    if (edit && DSA->NoRecord(kIssuesSlot))
        return;
    // 0 when the issue list is empty, which only an add reaches.
    const int issue = DSA->NoRecord(kIssuesSlot) ? 0 : DSA->ID(kIssuesSlot);
    tdb::DataSet& ds = *DSA->A[1].DS;
    const double timeA = ds.field(ds.currentRow(), QStringLiteral("timea")).asDays();
    // A cancelled dialog or a zero rID leaves the list as it is; otherwise the issue list is
    // reloaded and moved to rID.
    if (!TD_FO->RCzesci(edit ? 1 : 0, 2, issue, 0, DSA->ID(1), timeA) || TD_FO->RV.rID == 0)
        return;
    relocateListAfterEdit(kIssuesSlot, XDBGrid_RC, [this] { GetData_rc(); }, TD_FO->RV.rID);
}

void THARMONOGRAM::XiButton13Click()
{
    partsissues::DeleteEventIssue(*DSA, kIssuesSlot, QStringLiteral("RHr "), [this] { GetData_rc(); });
}

void THARMONOGRAM::Potwierdzenie()
{
    // Button and tab text both depend on the row being an order; no row counts as mode -1, so the
    // button is off.
    const int mode = DSA->NoRecord(1) ? -1 : DSA->FBNI(1, QStringLiteral("mode"));
    XiButton5->setEnabled(mode == ev::mode::Przeglad);
    HTMLabel3->setHTMLText(fp_confirm::TabText(*DSA, mode == ev::mode::Przeglad));
}

void THARMONOGRAM::FillImmediateTabs()
{
    const bool none = DSA->NoRecord(1);
    // With no row every text is emptied.
    AdvMemo1->setPlainText(none ? QString() : DSA->FBN(1, QStringLiteral("txt1")));
    AdvMemo2->setPlainText(none ? QString() : DSA->FBN(1, QStringLiteral("txt2")));
    QString work;
    // The work summary shows only for a finished order, p_status 2.
    if (!none && DSA->FBNI(1, QStringLiteral("mode")) == ev::mode::Przeglad && DSA->FBNI(1, QStringLiteral("p_status")) == 2) {
        tdb::DataSet& ds = *DSA->A[1].DS;
        const auto number = [&ds](const char* name) { return ds.field(ds.currentRow(), QLatin1String(name)).asDouble(); };
        work = historia::WorkText(number("godzinp"), number("downtime"), std::nullopt, number("koszt"));
    }
    HTMLabel4->setHTMLText(work);
    const int mode = none ? 0 : DSA->FBNI(1, QStringLiteral("mode"));
    // The order sheet and summary buttons share one condition, the modes orderReport accepts.
    XiButton6->setEnabled(mode == ev::mode::Przeglad || mode == ev::mode::CzynnoscFP);
    XiButton7->setEnabled(XiButton6->isEnabled());
    Potwierdzenie();
}

std::unique_ptr<report::Report> THARMONOGRAM::orderReport(bool summary)
{
    // Null without a row or for modes other than order and formal task. The checklist is reloaded
    // first because the report prints from its data set.
    if (DSA->NoRecord(1))
        return nullptr;
    const int mode = DSA->FBNI(1, QStringLiteral("mode"));
    if (mode != ev::mode::Przeglad && mode != ev::mode::CzynnoscFP)
        return nullptr;
    GetData_c();
    tdb::DataSet& ds = *DSA->A[1].DS;
    const auto f = [this](const char* name) { return DSA->FBN(1, QLatin1String(name)); };
    const auto number = [&ds](const char* name) { return ds.field(ds.currentRow(), QLatin1String(name)).asDouble(); };
    harmonogram_reports::OrderData d;
    d.subject = f("spodmiot");
    d.name = f("name");
    d.plannedDate = DSA->FBNDate(1, QStringLiteral("timea"));
    d.person = f("pracowniko");
    d.description = f("txt1");
    d.barcode = f("barcode");
    d.start = DSA->FBNDate(1, QStringLiteral("timeb"));
    d.end = DSA->FBNDate(1, QStringLiteral("timee"));
    d.hours = tdb::formatFloat(number("godzinp"), QStringLiteral("#,##0.00")) + u'h';
    d.downtime = tdb::formatFloat(number("downtime"), QStringLiteral("#,##0.00")) + u'h';
    d.cost = tdb::formatFloat(number("koszt"), QStringLiteral("#,##0.00"));
    d.confirmed = f("sPTW");
    // The confirmation date shows only when fp is nonzero.
    d.confirmedOn = DSA->FBNI(1, QStringLiteral("fp")) != 0 ? DSA->FBNDate(1, QStringLiteral("fp_time")) : QString();
    d.confirmedBy = f("fpo");
    d.formula = f("fp_name");
    d.closing = f("txt2");
    if (summary)
        summaryIssues(d);
    std::unique_ptr<report::Report> r =
        summary ? harmonogram_reports::Summary(d) : harmonogram_reports::OrderSheet(d);
    const QString generated =
        QStringLiteral(" wygenerowany ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    FR_Tool()->SetStdVariable(r.get(),
                              summary ? QStringLiteral("Raport wykonania zaplanowanych czyności ")
                                      : QStringLiteral("Zlecenie na wykonania zaplanowanych czyności "),
                              generated, td_set.stopka1);
    if (summary)
        r->setVariable(QStringLiteral("v_p2v"), d.issues.isEmpty() ? QStringLiteral("'N'") : QStringLiteral("'Y'"));
    r->source = checklistSource_.get();
    return r;
}

void THARMONOGRAM::summaryIssues(harmonogram_reports::OrderData& d)
{
    // Reloads the issues under the handler guard; a data set left closed adds no rows and leaves
    // issuesSum unset.
    RegisterHandlerGuard([this] { GetData_rc(); });
    tdb::DataSet& ds = *DSA->A[kIssuesSlot].DS;
    if (!ds.isOpen())
        return;
    // One report line per issue row, in data-set order.
    for (int row = 0; row < ds.rowCount(); ++row) {
        const auto field = [&ds, row](const char* name) { return ds.field(row, QLatin1String(name)); };
        const double cost = field("cena").asDouble();
        d.issues.append({field("sRCMODE").asString(), field("czesc").asString(), field("forma").asString(),
                         Tmytime::DateText(field("data").asDays()), tdb::formatFloat(cost, QStringLiteral("# ##0.00")),
                         tdb::formatFloat(field("ile").asDouble(), QStringLiteral("0.##"))});
    }
    d.issuesSum = tdb::formatFloat(partsissues::CostSum(ds), QStringLiteral("# ##0.00"));
    d.issueCostsHidden = cena_rc_hide;
}

std::unique_ptr<report::Report> THARMONOGRAM::OrderSheet() { return orderReport(false); }

std::unique_ptr<report::Report> THARMONOGRAM::Summary() { return orderReport(true); }

void THARMONOGRAM::XiButton6Click() { PreviewReport(OrderSheet()); }

void THARMONOGRAM::XiButton7Click()
{
    // noPrint bars the summary only; the order sheet button has no such check.
    if (!noPrint)
        PreviewReport(Summary());
}

void THARMONOGRAM::CardFill()
{
    // CardBegin decides whether there is a card to fill; the same idx goes to each DBF_VG call, in
    // call order.
    if (!CardBegin())
        return;
    const TLN_PHTML& ph = *LorkanPlus->PH;
    const auto f = [this](const char* name) { return esc(DSA->FBN(1, QLatin1String(name))); };
    const auto bold = [](const QString& s) { return QStringLiteral("<b>") + s + QStringLiteral("</b>"); };
    const int mode = DSA->FBNI(1, QStringLiteral("mode"));
    static const char* const kinds[] = {"<b>Zlecenie</b>", "<b>Zlecenie czynności Formalno / prawnej</b>",
                                        "<b>Zlecenie dla narzędzia</b>", "<b>Zlecenie dla opomiarowania</b>"};
    int idx = 0;
    // The kind text is picked by mode - 7 for modes 7 to 10; other modes show an empty kind.
    ph.DBF_VG(sgvg, QStringLiteral("Rodzaj"), mode >= 7 && mode <= 10 ? QString::fromUtf8(kinds[mode - 7]) : QString(), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Nazwa"), f("name"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Podmiot"), f("spodmiot"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Status"), bold(f("sstatus")), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Na dzień"), bold(DSA->FBNDate(1, QStringLiteral("timea"))), idx);
    // Priority and counter rows only for orders, the counter rows only with p_cm nonzero; the
    // current counter is asked for by the mould id.
    if (mode == ev::mode::Przeglad) {
        ph.DBF_VG(sgvg, QStringLiteral("Priorytet"), bold(DSA->FBN(1, QStringLiteral("sPriorHT"))), idx);
        if (DSA->FBNI(1, QStringLiteral("p_cm")) != 0) {
            ph.DBF_VG(sgvg, QStringLiteral("Uwzględniony licznik"),
                      DSA->FBNI(1, QStringLiteral("aCMax")) != 0 ? QStringLiteral("<b>PRZEKROCZONY</b>") : QString(), idx);
            ph.DBF_VG(sgvg, QStringLiteral("  Ustawiony licznik"), f("p_count"), idx);
            ph.DBF_VG(sgvg, QStringLiteral("  Aktualny licznik"), QString::number(TD_Tools->GetFormCounter(DSA->FBNI(1, QStringLiteral("id_m")))), idx);
        }
    }
    // The anchors PO, PW and FZ are resolved by sgvgAnchorClick.
    ph.DBF_VG(sgvg, QStringLiteral("<a href=\"PO\">P. odpowiedzialny</a>"), f("pracowniko"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("<a href=\"PW\">Wpisu dokonał</a>"), f("pw"), idx);
    // A company picked from the company register links to it.
    if (DSA->FBNI(1, QStringLiteral("fz")) != 0)
        ph.DBF_VG(sgvg,
                  DSA->FBNI(1, QStringLiteral("fz_id")) != 0 ? QStringLiteral("<a href=\"FZ\">Firma zewnętrzna</a>")
                                                             : QStringLiteral("Firma zewnętrzna"),
                  f("fz_name"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("ID"), QString::number(DSA->ID(1)) + u' ' + f("barcode"), idx);
}

void THARMONOGRAM::sgvgAnchorClick(const QString& anchor)
{
    if (DSA->NoRecord(1))
        return;
    // Anchors compare case-insensitively; a person's card opens only for an id above 0.
    const auto is = [&anchor](const char* name) { return anchor.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const auto card = [this](const char* column) {
        if (const int id = DSA->FBNI(1, QLatin1String(column)); id > 0)
            LorkanPlus->USR->UserInfo(id);
    };
    if (is("PO"))
        card("po_id");
    else if (is("PW"))
        card("pw_id");
    else if (is("FZ"))
        TD_FO->FirmaFind(DSA->FBNI(1, QStringLiteral("fz_id")));
}

// --- Add, edit, copy ----------------------------------------------------------------------------------------

int THARMONOGRAM::DodajEdytuj(int command, int kind, int id)
{
    // command 0 adds, so the preset's id is 0; kind 0 opens the order editor, any other the
    // formal-task editor. The result is the editor's id_out.
    TFoPreset p;
    p.mode = command;
    p.ids = {command == 0 ? 0 : id};
    TFoResult r;
    TD_FO->OpenDirect(kind == 0 ? QStringLiteral("THARMONOGRAM_EDIT") : QStringLiteral("THARMONOGRAM_EDIT_B"), p, &r);
    return r.id_out;
}

int THARMONOGRAM::RunEditor(int mode, int id)
{
    // A new row uses the kind chosen in the add pop-up. An order is edited only with mode 1, a
    // formal task goes to its editor with the given mode, and anything else returns 0.
    if (mode == 0)
        return DodajEdytuj(0, addKind_, 0);
    const int rowMode = DSA->FBNI(1, QStringLiteral("mode"));
    if (mode == 1 && rowMode == ev::mode::Przeglad)
        return DodajEdytuj(1, 0, id);
    if (rowMode == ev::mode::CzynnoscFP)
        return DodajEdytuj(mode, 1, id);
    return 0;
}

void THARMONOGRAM::Dodajzlecenie1Click(int tag)
{
    // Any tag other than 1 means an order.
    addKind_ = tag == 1 ? 1 : 0;
    XiButton_AddClick(XiButton_Add);
}

bool THARMONOGRAM::copyAllowed(int requiredStatus)
{
    // Refuses, with a message, a row whose status is not requiredStatus or whose subject is a
    // group; mould and general subjects pass.
    if (DSA->FBNI(1, QStringLiteral("p_status")) != requiredStatus) {
        LorkanPlus->D->OK_Info(requiredStatus == 2
                                   ? QStringLiteral("Można klonować tylko zlecenia o statusie <b>Zakończone</b>")
                                   : QStringLiteral("Można klonować tylko zlecenia o statusie <b>Zaplanowane</b>"));
        return false;
    }
    const int subject = DSA->FBNI(1, QStringLiteral("p_podmiot"));
    if (subject != Forma && subject != Ogolne) {
        LorkanPlus->D->OK_Info(
            QStringLiteral("Można klonować tylko zlecenia których podmiotem jest obiekt lub zlecenia ogólne "));
        return false;
    }
    return true;
}

QString THARMONOGRAM::CopyLabel(double newDate) const
{
    return ev::orderCopyLabel(DSA->FBN(1, QStringLiteral("name")), DSA->FBN(1, QStringLiteral("spodmiot")),
                              DSA->FBN(1, QStringLiteral("pracowniko")), newDate)
        .glabel;
}

void THARMONOGRAM::XiButton_CloneClick()
{
    // A formal task is cloned by the road's add with XiButton_Clone as sender. An order must be
    // finished; its copy is written dated now, the list moves to it and the editor opens on it,
    // and a saved edit moves the list again.
    if (noadd || ActionRefused(EditAction::Add) || DSA->NoRecord(1))
        return;
    const int mode = DSA->FBNI(1, QStringLiteral("mode"));
    if (mode == ev::mode::CzynnoscFP) {
        XiButton_AddClick(XiButton_Clone);
        return;
    }
    if (mode != ev::mode::Przeglad || !copyAllowed(2))
        return;
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db)
        return;
    const double now = clock();
    TEvWriter w(*db);
    if (!w.copyOrder(DSA->ID(1), now, CopyLabel(now))) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się skopiować zlecenia<br>") + esc(w.lastError()));
        return;
    }
    const int copy = w.newId();
    // Set as soon as the copy exists, whether or not the editor then saves.
    DataChange = true;
    relocateAfterEdit(copy, false);
    // The editor opens on the copy by its id, shown in the list or not.
    const int written = DodajEdytuj(1, 0, copy);
    if (written > 0)
        relocateAfterEdit(written, true);
}

void THARMONOGRAM::XiButton1Click()
{
    // Serial cloning of a planned order: THARMONOGRAM_SERIA fills TD_Tools->thm, and each of
    // entries 1 to 20 in use gets one copy on its date.
    if (noadd || ActionRefused(EditAction::Add) || DSA->NoRecord(1))
        return;
    if (DSA->FBNI(1, QStringLiteral("mode")) != ev::mode::Przeglad || !copyAllowed(0))
        return;
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db)
        return;
    const int id = DSA->ID(1);
    // Labels are taken from the source row before the markers' re-query moves anything.
    const QString name = DSA->FBN(1, QStringLiteral("name"));
    const QString subject = DSA->FBN(1, QStringLiteral("spodmiot"));
    const QString person = DSA->FBN(1, QStringLiteral("pracowniko"));
    XiButton_MResetClick();
    TFoPreset p;
    p.ids = {id};
    if (!TD_FO->OpenDirect(QStringLiteral("THARMONOGRAM_SERIA"), p))
        return;
    TEvWriter w(*db);
    QStringList failed;
    int copies = 0;
    for (int k = 1; k <= 20; ++k) {
        const TTD_Tools::TTD_Thm& t = TD_Tools->thm[k];
        if (!t.inUse)
            continue;
        // A failed copy is listed by its date and the loop goes on; the error shown at the end is
        // the writer's last.
        if (w.copyOrder(id, t.date, ev::orderCopyLabel(name, subject, person, t.date).glabel))
            ++copies;
        else
            failed << Tmytime::DateText(t.date);
    }
    // DataChange only when at least one copy was written; the list returns to the source row
    // either way.
    if (copies > 0)
        DataChange = true;
    relocateAfterEdit(id, true);
    if (!failed.isEmpty())
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się skopiować zlecenia na %1 dni: ").arg(failed.size())
                               + failed.join(QStringLiteral(", ")) + QStringLiteral("<br>") + esc(w.lastError()));
}

// --- Confirmation ---------------------------------------------------------------------------------------------

void THARMONOGRAM::XiButton5Click()
{
    // Only an order can be confirmed, and only with the confirm-activities right.
    if (DSA->NoRecord(1) || DSA->FBNI(1, QStringLiteral("mode")) != ev::mode::Przeglad)
        return;
    if (!LorkanPlus->USR->TU(rights::ConfirmActivities, true))
        return;
    const int id = DSA->ID(1);
    // Run returns true after the dialog's OK even when the write failed, so the list is refreshed
    // on the row in both cases.
    if (fp_confirm::Run(*DSA, clock, QStringLiteral("Nie udało się zapisać potwierdzenia<br>")))
        relocateAfterEdit(id, true);
}

// --- Build, close, print, export ----------------------------------------------------------------------------

void THARMONOGRAM::AfterBuild()
{
    const int profil = LorkanPlus->USR->CU.profil;
    // Column resizing only for profiles 1 to 3.
    if (profil >= 1 && profil <= 3)
        XDBGrid1->ColumnResizeEnable();
    XiButton1->setEnabled(!noadd);
    SetCellPainter([](const QString& field, tdb::DataSet& ds, int row, QStyleOptionViewItem& o) {
        const auto value = [&](const char* name) { return ds.field(row, QLatin1String(name)); };
        const auto paint = [&o](const QColor& back, const QColor& text) {
            o.palette.setColor(QPalette::Base, back);
            o.palette.setColor(QPalette::Text, text);
        };
        // harmonogram_look paints first; when it paints nothing, a nonempty priority cell turns
        // bold, yellow for p_prior 1, red with white text for 2, otherwise white.
        if (!harmonogram_look::paintCell(field, ds, row, o) && field == QLatin1String("SPRIOR")
            && !value("sPrior").asString().isEmpty()) {
            o.font.setBold(true);
            const int pr = value("p_prior").asInt();
            if (pr == 1)
                paint(Qt::yellow, Qt::black);
            else if (pr == 2)
                paint(Qt::red, Qt::white);
            else
                paint(Qt::white, Qt::black);
        }
    });
    XDBGrid_c->SetStyl(1, true);
    XDBGrid_c->setColumns({QStringLiteral("sStatus"), QStringLiteral("kategoria"), QStringLiteral("nazwa"),
                           QStringLiteral("uwagi")});
    XDBGrid_c->Column_As_string(QStringLiteral("sStatus"), QStringLiteral("Status"), 80, 0, 0);
    XDBGrid_c->Column_As_string(QStringLiteral("kategoria"), QStringLiteral("Kategoria"), 150, 0, 0);
    XDBGrid_c->Column_As_string(QStringLiteral("nazwa"), QStringLiteral("Nazwa"), 250, 0, 0);
    XDBGrid_c->Column_As_string(QStringLiteral("uwagi"), QStringLiteral("Uwagi"), 250, 0, 0);
    XDBGrid_c->setDrawColumnCellHandler([this](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& index) {
        tdb::DataSet* ds = DSA->A[kChecklistSlot].DS.get();
        // Status colours only for unselected rows inside the open data set: 1 dark green, 2 red,
        // others black.
        if (ds && ds->isOpen() && index.row() < ds->rowCount() && !(o.state & QStyle::State_Selected)) {
            const int st = ds->field(index.row(), QStringLiteral("status")).asInt();
            o.palette.setColor(QPalette::Text, st == 1 ? Qt::darkGreen : st == 2 ? Qt::red : Qt::black);
        }
        XDBGrid_c->XdbgridDrawCellHeader(p, o, index);
    });
    partsissues::ShowIssuesTab(*this, QStringLiteral("czesc"), QStringLiteral("Cześć"));
    AttachDateRange();
}

// Saves the date range unless the alarm mark is on.
void THARMONOGRAM::BeforeClose()
{
    // An alarm range is never kept.
    if (XiButton4->property("Tag").toInt() != 10)
        DTSelect1.DTSave(inikey, 0);
}

QList<TVDOPrintColumn> THARMONOGRAM::PrintColumns()
{
    return {{QStringLiteral("timea"), QStringLiteral("Data"), 70, 0},
            {QStringLiteral("spodmiot"), QStringLiteral("Podmiot zlecenia"), 150, 0},
            {QStringLiteral("sStatus"), QStringLiteral("Status"), 90, 0},
            {QStringLiteral("pracowniko"), QStringLiteral("Odpowiedzialny"), 100, 0},
            {QStringLiteral("name"), QStringLiteral("Nazwa"), 80, 0}};
}

void THARMONOGRAM::ExportColumns()
{
    SetExportFields({{"sPrior", "Priorytet"}, {"timeA", "Czas"}, {"sZa", "Dni"}, {"sstatus", "Status"},
                     {"spodmiot", "Podmiot"}, {"name", "Zlecenie"}, {"pracowniko", "Odpowiedzialny"}});
}
