/*
 * Adds or edits one order, an EV row of mode 7, together with its checklist in ev_dp and a list of
 * other planned orders within five days. FormActivate runs once. For an edit it reads the row by
 * idd; for an add it fills in defaults and draws a new id from GEN_EV_ID, so checklist rows can
 * point at the order before the order is saved. Checklist actions write to the database at once,
 * each in its own transaction, whatever OK later does. Cancel on a new order deletes those rows
 * again. OK checks Errors, then save inserts or updates through TEvWriter. While no_set is true,
 * the subject handlers leave the fields alone.
 */
#include "app/maintenance/harmonogram_edit.h"

#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "app/events/evwriter.h"
#include "app/maintenance/ev_set_base.h"
#include "app/maintenance/slownik_dcp_edit.h"
#include "app/shell/maindatabase.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_tools.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerquery.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/headinglabel.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/memolimit.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/numberboxes.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/charcut.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/mytime.h"
#include "framework/util/rowguard.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {

// Dictionary numbers given to DIC->ToMultiEdit: the mould-group picker of MultiEdit3 and the
// order-name picker of MultiEdit1.
constexpr int kGroupDictionary = 1;
constexpr int kOrderNameDictionary = 10;
// The half-width of the window GetData_zz searches: a planned date t covers t - 5 to t + 5.
constexpr int kNearbyDays = 5;

// The ids of the rg2 radio buttons, which follow their order of adding; the same numbers are
// stored as p_podmiot.
enum Subject { Forma = 0, Grupa = 1, Ogolne = 2 };

// Indexed by ev_dp.status 0..2, both for the calculated status text and for the width of the
// status column.
const char* const kStatusTexts[] = {"Zaplanowane", "Zrealizowane", "Anulowane"};

// A statement on the main database in a transaction of its own; "" or the
// error. returned (when given) gets the first column of its result (RETURNING ID).
QString runOne(const QString& sql, const QVariantMap& values, int* returned = nullptr)
{
    // returned is read from the first column straight after exec, so pass it only for statements
    // that give a row back, such as an insert with RETURNING ID.
    return InMainTransaction([&](tdb::Query& q, QString&) {
        q.setSql(sql);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
        if (returned)
            *returned = q.field(0).asInt();
        q.close();
        return true;
    });
}

void reportChecklist(const QString& error)
{
    // The error is escaped, so that text from the database is not taken as markup by the message.
    LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać listy czynności<br>") + richtext::escape(error));
}

} // namespace

THARMONOGRAM_EDIT::THARMONOGRAM_EDIT(QWidget* parent) : TEV_EDIT_ROAD(parent)
{
    setObjectName(QStringLiteral("THARMONOGRAM_EDIT"));
    setWindowTitle(QStringLiteral("HARMONOGRAM"));
    // Label22 is only a first caption: FormActivate and prepareNew replace it with "Edytuj
    // zlecenie" or "Dodaj zlecenie".
    QVBoxLayout* outer = HeadedLayout(Label22, Label23, QStringLiteral("Dodaj zlecenie"),
                                      QStringLiteral("Przeglądy i inne czynności wykonywane planowane"));
    const auto edit = [this](const char* name, TMultiEditTyp typ) { return NewEdit(name, typ, 120); };
    const auto button = [this](const char* name, const QString& caption, int tag = 0) {
        auto* b = NewSilverButton(this, QString::fromLatin1(name), caption);
        b->setProperty("Tag", tag);
        return b;
    };
    // Each button's id is its position in items, so checkedId() gives the index directly. Colours
    // are matched by position too; with fewer colours than items, the remaining buttons keep the
    // default text colour.
    const auto radios = [this](const char* name, const QString& title, const QStringList& items,
                               const QList<QColor>& colours, QButtonGroup*& group) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::fromLatin1(name));
        auto* l = new QHBoxLayout(box);
        group = new QButtonGroup(box);
        for (int k = 0; k < items.size(); ++k) {
            auto* r = new QRadioButton(items[k], box);
            if (k < colours.size()) {
                QPalette p = r->palette();
                p.setColor(QPalette::WindowText, colours[k]);
                r->setPalette(p);
            }
            group->addButton(r, k);
            l->addWidget(r);
        }
        return box;
    };

    // The ids 0..3 of these buttons are the p_status values, which readRow sets and values()
    // writes.
    rg1 = radios("rg1", QStringLiteral(" Status zlecenia "),
                 {QStringLiteral("Zaplanowane"), QStringLiteral("W realizacji"), QStringLiteral("Zakończone"),
                  QStringLiteral("Anulowane")},
                 {QColor(0xFF, 0x00, 0xFF), Qt::blue, QColor(0x00, 0x80, 0x00), Qt::red}, rg1Buttons);
    rg2 = radios("rg2", QStringLiteral(" Podmiot zlecenia "),
                 {QStringLiteral("Forma"), QStringLiteral("Grupa Form"), QStringLiteral("Ogólne")}, {}, rg2Buttons);
    MultiEdit2 = edit("MultiEdit2", meString);
    MultiEdit2->setROnly(true);
    MultiEdit3 = edit("MultiEdit3", meString);
    MultiEdit3->setROnly(true);
    MultiEdit1 = edit("MultiEdit1", meString);
    // The same limit values() cuts the name to when it is saved.
    MultiEdit1->edit()->setMaxLength(ev::kNameLength);
    MultiEdit6 = edit("MultiEdit6", meDate);
    HTMLComboBox1 = new THTMLComboBox(this);
    HTMLComboBox1->setObjectName(QStringLiteral("HTMLComboBox1"));
    HTMLComboBox1->setItems({QStringLiteral("Niski"), QStringLiteral("Średni"), QStringLiteral("Wysoki")});
    MultiEdit10 = edit("MultiEdit10", meBool);
    MultiEdit4 = edit("MultiEdit4", meInteger);
    XiButton13 = button("XiButton13", QStringLiteral("+"));
    Panel6 = new QLabel(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    // The Tag is set by CountTest: 1 means the mould counter can be used. Errors rejects the
    // counter rule while it is 0.
    Panel6->setProperty("Tag", 0);
    MultiEdit5 = edit("MultiEdit5", meString);
    MultiEdit5->setROnly(true);
    MultiEdit12 = edit("MultiEdit12", meBool);
    MultiEdit13 = edit("MultiEdit13", meString);
    MultiEdit13->setROnly(true);
    Label51 = NewCompanyMark();
    MultiEdit7 = edit("MultiEdit7", meBool);
    MultiEdit8 = edit("MultiEdit8", meFloat);
    MultiEdit17 = edit("MultiEdit17", meDate);
    MultiEdit9 = edit("MultiEdit9", meDate);
    MultiEdit14 = edit("MultiEdit14", meFloat);
    MultiEdit15 = edit("MultiEdit15", meFloat);
    MultiEdit16 = edit("MultiEdit16", meFloat);

    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    AddColumns(outer, left, right, 2);
    // The caption's buddy is the first widget, and only that widget stretches; buttons or marks
    // after it keep their size.
    const auto captioned = [this](QVBoxLayout* col, const QString& caption, std::initializer_list<QWidget*> ws) {
        if (!caption.isEmpty()) {
            auto* l = new QLabel(caption, this);
            l->setBuddy(*ws.begin());
            col->addWidget(l);
        }
        auto* row = new QHBoxLayout;
        for (QWidget* w : ws)
            row->addWidget(w, w == *ws.begin() ? 1 : 0);
        col->addLayout(row);
    };
    // Captions close to their fields, so that the column fits a 768-px screen.
    left->setSpacing(3);
    left->addWidget(rg1);
    left->addWidget(rg2);
    captioned(left, QString(), {MultiEdit2});
    captioned(left, QString(), {MultiEdit3});
    captioned(left, QStringLiteral("Nazwa zlecenia"), {MultiEdit1});
    captioned(left, QStringLiteral("Planowana data realizacji "), {MultiEdit6});
    captioned(left, QStringLiteral("Priorytet"), {HTMLComboBox1});
    captioned(left, QStringLiteral("Wcześniejsza realizacja  zlecenia po przekroczeniu stanu licznika"), {MultiEdit10});
    captioned(left, QStringLiteral("Licznik"), {MultiEdit4, XiButton13});
    left->addWidget(Panel6);
    captioned(left, QStringLiteral("Osoba odpowiedzialna"), {MultiEdit5});
    captioned(left, QStringLiteral("Zlecenie wykonuje firma obca"), {MultiEdit12});
    captioned(left, QString(), {MultiEdit13, Label51});
    captioned(left, QStringLiteral("Wymaga wyłączenia urządzenia z ruchu"), {MultiEdit7});
    captioned(left, QStringLiteral("Przewidywany czas w godzinach"), {MultiEdit8});
    left->addStretch();

    pg1 = new QTabWidget(this);
    pg1->setObjectName(QStringLiteral("pg1"));
    AdvMemo1 = NewMemo("AdvMemo1", nullptr);
    AdvMemo2 = NewMemo("AdvMemo2", nullptr);

    auto* listPage = new QWidget;
    auto* lp = new QVBoxLayout(listPage);
    XDBGrid_c = new TVXDBGrid(listPage);
    XDBGrid_c->setObjectName(QStringLiteral("XDBGrid_c"));
    lp->addWidget(XDBGrid_c, 1);
    auto* lb = new QHBoxLayout;
    XiButton3 = button("XiButton3", QStringLiteral("Dodaj ze słownika"));
    XiButton5 = button("XiButton5", QStringLiteral("Dodaj"), 0);
    XiButton11 = button("XiButton11", QStringLiteral("Edytuj"), 1);
    XiButton4 = button("XiButton4", QStringLiteral("Usuń"));
    XiButton6 = button("XiButton6", QStringLiteral("Zaplanowane"), 0);
    XiButton7 = button("XiButton7", QStringLiteral("Zrealizowane"), 1);
    XiButton8 = button("XiButton8", QStringLiteral("Anulowane"), 2);
    XiButton9 = button("XiButton9", QStringLiteral("Wszytskie Zrealizowane"));
    XiButton12 = button("XiButton12", QStringLiteral("wszystkie"));
    XiButton10 = button("XiButton10", QStringLiteral("Słowniki czynności"));
    // Two rows: the list's editing, then the status of the chosen activities.
    auto* sb = new QHBoxLayout;
    for (TXiButton* b : {XiButton3, XiButton5, XiButton11, XiButton4})
        lb->addWidget(b);
    lb->addStretch();
    lb->addWidget(XiButton10);
    for (TXiButton* b : {XiButton6, XiButton7, XiButton8, XiButton9, XiButton12})
        sb->addWidget(b);
    sb->addStretch();
    lp->addLayout(lb);
    lp->addLayout(sb);

    auto* nearPage = new QWidget;
    auto* np = new QVBoxLayout(nearPage);
    Panel4 = new QLabel(nearPage);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    XDBGrid_zz = new TVXDBGrid(nearPage);
    XDBGrid_zz->setObjectName(QStringLiteral("XDBGrid_zz"));
    np->addWidget(Panel4);
    np->addWidget(XDBGrid_zz, 1);

    pg1->addTab(AdvMemo1, QStringLiteral("Opis zlecenia"));
    pg1->addTab(listPage, QStringLiteral("Lista czynności"));
    pg1->addTab(AdvMemo2, QStringLiteral("Podsumowanie zlecenia"));
    pg1->addTab(nearPage, QStringLiteral("Inne zlecenia w pobliskim czasie"));
    right->addWidget(pg1, 1);
    auto* work = new QHBoxLayout;
    // The five work fields sit side by side in one row, each with its caption above it.
    const std::pair<const char*, TMultiEdit*> cells[] = {{"Data rozpoczęcia", MultiEdit17},
                                                         {"Data zakończenia", MultiEdit9},
                                                         {"Szacowany czas pracy", MultiEdit14},
                                                         {"Szacowany czas przestoju", MultiEdit15},
                                                         {"Szacowany koszt obsługi zlecenia", MultiEdit16}};
    for (auto [caption, e] : cells) {
        auto* cell = new QVBoxLayout;
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(e);
        cell->addWidget(l);
        cell->addWidget(e);
        work->addLayout(cell);
    }
    right->addLayout(work);

    const TOkCancelRow okRow = OkCancelRow(this);
    XiButton1 = okRow.ok;
    XiButton2 = okRow.cancel;
    XiButton15 = button("XiButton15", QStringLiteral("?"));
    // The help button goes in front of OK and Cancel.
    okRow.row->insertWidget(0, XiButton15);
    outer->addLayout(okRow.row);

    // The checklist and the nearby orders.
    DSA = new TDSARRAY(this);
    DSA->DB = LorkanPlus->CFG->DB.BaseDataBase;
    // Slot 1 is the checklist from ev_dp and slot 2 the nearby orders from ev. Only slot 1 gets
    // the calculation handler, because only it has the sStatus column.
    DSA->CreateDS(1, nullptr, XDBGrid_c, QStringLiteral("ev_dp"));
    DSA->CreateDS(2, nullptr, XDBGrid_zz, QStringLiteral("ev"));
    if (DSA->A[1].DS)
        DSA->A[1].DS->setCalcHandler([this](tdb::DataSet& ds, int row) { ds1_calcfields(ds, row); });
    XDBGrid_c->SetStyl(1, true);
    XDBGrid_zz->SetStyl(1, true);
    XDBGrid_c->setColumns({QStringLiteral("sstatus"), QStringLiteral("kategoria"), QStringLiteral("nazwa"),
                           QStringLiteral("uwagi")});
    // As wide as the longest status text.
    int statusWidth = 80;
    // The column is at least 80 px wide, or the widest of the three status texts plus 10 px in the
    // grid's font.
    for (const char* t : kStatusTexts)
        statusWidth = qMax(statusWidth, XDBGrid_c->fontMetrics().horizontalAdvance(QString::fromUtf8(t)) + 10);
    XDBGrid_c->Column_As_string(QStringLiteral("sstatus"), QStringLiteral("Status"), statusWidth, 0, 0);
    XDBGrid_c->Column_As_string(QStringLiteral("kategoria"), QStringLiteral("Kategoria"), 150, 0, 0);
    XDBGrid_c->Column_As_string(QStringLiteral("nazwa"), QStringLiteral("Nazwa"), 250, 0, 0);
    XDBGrid_c->Column_As_string(QStringLiteral("uwagi"), QStringLiteral("Uwagi"), 250, 0, 0);
    XDBGrid_c->setDrawColumnCellHandler([this](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) {
        tdb::DataSet* ds = DSA->A[1].DS.get();
        // Selected rows always draw white on blue. Other rows are coloured by status: 1 green, 2
        // red, any other value black.
        if (o.state & QStyle::State_Selected) {
            o.palette.setColor(QPalette::Highlight, Qt::blue);
            o.palette.setColor(QPalette::HighlightedText, Qt::white);
        } else if (ds && ds->isOpen() && i.row() < ds->rowCount()) {
            const int st = ds->field(i.row(), QStringLiteral("status")).asInt();
            o.palette.setColor(QPalette::Text, st == 1 ? QColor(0x00, 0x80, 0x00) : st == 2 ? Qt::red : Qt::black);
        }
        XDBGrid_c->DefaultDrawColumnCell(p, o, i);
    });
    XDBGrid_zz->setColumns({QStringLiteral("maszyna"), QStringLiteral("Name"), QStringLiteral("timea")});
    XDBGrid_zz->Column_As_string(QStringLiteral("maszyna"), QStringLiteral("Maszyna"), 250, 0, 0);
    XDBGrid_zz->Column_As_string(QStringLiteral("Name"), QStringLiteral("Nazwa"), 250, 0, 0);
    XDBGrid_zz->Column_as_DT(QStringLiteral("timea"), QStringLiteral("Data "), QStringLiteral("yyyy-MM-dd"), 80);

    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { XiButton2Click(); });
    connect(XiButton15, &QAbstractButton::clicked, this,
            [] { LorkanPlus->D->FastHelp(15, QStringLiteral("Szybka Pomoc")); });
    connect(MultiEdit2, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit2ButtonClick(); });
    connect(MultiEdit3, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit3ButtonClick(); });
    connect(MultiEdit1, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit1ButtonClick(); });
    connect(MultiEdit5, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit5ButtonClick(); });
    connect(MultiEdit13, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit13ButtonClick(); });
    connect(MultiEdit13, &TMultiEdit::OnChangeV, this, [this] { MultiEdit13ChangeV(); });
    connect(MultiEdit2, &TMultiEdit::OnChangeV, this, [this] { MultiEdit2ChangeV(); });
    connect(MultiEdit3, &TMultiEdit::OnChangeV, this, [this] { MultiEdit3ChangeV(); });
    connect(MultiEdit6, &TMultiEdit::OnChangeV, this, [this] { MultiEdit6ChangeV(); });
    connect(rg2Buttons, &QButtonGroup::idClicked, this, [this] { rg2Click(); });
    connect(XiButton13, &QAbstractButton::clicked, this, [this] { XiButton13Click(); });
    connect(XiButton3, &QAbstractButton::clicked, this, [this] { XiButton3Click(); });
    connect(XiButton5, &QAbstractButton::clicked, this, [this] { XiButton5Click(0); });
    connect(XiButton11, &QAbstractButton::clicked, this, [this] { XiButton5Click(1); });
    connect(XiButton4, &QAbstractButton::clicked, this, [this] { XiButton4Click(); });
    // The three status buttons share one handler, and each button's Tag (0, 1 or 2) is the status
    // it writes.
    for (TXiButton* b : {XiButton6, XiButton7, XiButton8})
        connect(b, &QAbstractButton::clicked, this, [this, b] { XiButton6Click(b->property("Tag").toInt()); });
    connect(XiButton9, &QAbstractButton::clicked, this, [this] { XiButton9Click(); });
    connect(XiButton12, &QAbstractButton::clicked, this, [this] { XiButton12Click(); });
    connect(XiButton10, &QAbstractButton::clicked, this, [this] { XiButton10Click(); });
    // no_set stays true until FormActivate has filled the controls, so the change handlers do not
    // clear fields during setup.
    no_set = true;
}

THARMONOGRAM_EDIT::~THARMONOGRAM_EDIT()
{
    // Both grid datasets are closed before the dialog goes.
    if (DSA)
        DSA->CloseAll();
}

// checkedId() is -1 while no button is checked; qMax turns that into 0, so the answer is mould
// subject or planned status.
int THARMONOGRAM_EDIT::subject() const { return qMax(0, rg2Buttons->checkedId()); }
int THARMONOGRAM_EDIT::status() const { return qMax(0, rg1Buttons->checkedId()); }

// --- Statements ---------------------------------------------------------------------------------------

QStringList THARMONOGRAM_EDIT::ReadLines()
{
    // Only a row of mode 7 with the given id is read, so an id of another mode finds nothing. The
    // joins supply the display texts readRow uses: mould name with its code, the responsible and
    // the other person, the group index and the department.
    return {
        QStringLiteral("select F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as forma , trim(u1.nazwisko ||' '|| coalesce(u1.imie, ''))"
                       " as po, u1.id as po_id , trim(u2.nazwisko ||' '|| coalesce(u2.imie, '')) as pw, u2.id as pw_id,"),
        QStringLiteral("  H.*, S.fraza as gindex,  s2.fraza ||' [ '||  s2.kod ||' ]'as wydzial  from ev H"),
        QStringLiteral(" left join formy F on F.id = H.id_m"),
        QStringLiteral("left join ln_users U1 on u1.id = h.id_po"),
        QStringLiteral("left join ln_users U2 on u2.id = h.id_pw"),
        QStringLiteral("Left Join ln_dict S on s.id= H.p_idi "),
        QStringLiteral("left join ln_dict S2 on s2.id = h.p_idw"),
        QStringLiteral("where H.mode =7 and H.id=:id"),
    };
}

QStringList THARMONOGRAM_EDIT::InsertLines()
{
    // m, mode (7), state, ex, fp and pp are fixed in the statement; the other parameters are bound
    // by name when save inserts through the writer.
    return {
        QStringLiteral("Insert into EV"),
        QStringLiteral(" (id,id_p,m,mode,state,ok,id_m,id_pw,id_po,timea,timeb,timee,name,txt1,txt2,a_kod,a_waga,ex,fp,"
                       "pp,compname,username,glabel,gorder,godzinp,koszt,downtime,fz,fz_id,fz_name,"),
        QStringLiteral("p_prior,p_cm,p_count,p_wz,pdowntime,p_status,p_podmiot,p_idi,p_idw,e_typ)"),
        QStringLiteral("Values (:id,:id_p,0,7,0,:ok,:id_m,:id_pw,:id_po,:timea,:timeb,:timee,:name,:txt1,:txt2,:a_kod,"
                       ":a_waga,0,0,0,:compname,:username,:glabel,:gorder,:godzinp,:koszt,:downtime,:fz,:fz_id,"
                       ":fz_name, "),
        QStringLiteral(" :p_prior,:p_cm,:p_count,:p_wz,:pdowntime,:p_status,:p_podmiot,:p_idi,:p_idw,:e_typ)"),
    };
}

// --- Activation ---------------------------------------------------------------------------------------

void THARMONOGRAM_EDIT::FormActivate()
{
    // Activation may come more than once; first is set before any work, so loading happens only on
    // the first one.
    if (first)
        return;
    first = true;
    no_set = true;
    bool ok = true;
    if (mode == 1) {
        Label22->setText(QStringLiteral("Edytuj zlecenie"));
        QString message;
        if (!readRow(message)) {
            ReadFailed(message);
            ok = false;
        }
    } else {
        prepareNew();
        // idd stays at -1 when there is no TOOLIBQ connection; the error is then shown and neither
        // the lists nor the counter are loaded.
        if (idd <= 0) {
            ReadFailed(QStringLiteral("Nie udało się pobrać numeru nowego zlecenia (GEN_EV_ID)."));
            ok = false;
        }
    }
    // Whether a responsible person may be picked depends on the mode and the current user's
    // profile.
    MultiEdit5->button()->setEnabled(TEV_SET_BASE::PersonPickAllowed(mode, LorkanPlus->USR->CU.profil));
    // The dialog opens on the checklist tab.
    pg1->setCurrentIndex(1);
    if (ok) {
        // These run while no_set is still true: rg2Click only enables controls and tests the
        // counter, and does not clear the values just read.
        rg2Click();
        MultiEdit13ChangeV();
        GetData();
        GetData_zz();
        CountTest();
    }
    no_set = false;
    // Only an edit records the values it read, with each column paired to its control; fz_id and
    // fz_name both belong to MultiEdit13.
    if (ok && mode == 1)
        GuardOpened(values(true), {{"id_m", MultiEdit2}, {"p_idi", MultiEdit3}, {"name", MultiEdit1}, {"timea", MultiEdit6},
                                   {"p_prior", HTMLComboBox1}, {"p_cm", MultiEdit10}, {"p_count", MultiEdit4},
                                   {"id_po", MultiEdit5}, {"fz", MultiEdit12}, {"fz_id", MultiEdit13},
                                   {"fz_name", MultiEdit13}, {"p_wz", MultiEdit7}, {"pdowntime", MultiEdit8},
                                   {"txt1", AdvMemo1}, {"txt2", AdvMemo2}, {"timeb", MultiEdit17}, {"timee", MultiEdit9},
                                   {"godzinp", MultiEdit14}, {"downtime", MultiEdit15}, {"koszt", MultiEdit16}});
}

// A new order is planned for today (floor drops the time of day), has no start or end date, is
// planned, has mould subject and low priority, and the current user is responsible for it.
void THARMONOGRAM_EDIT::prepareNew()
{
    const TLN_USR_c& cu = LorkanPlus->USR->CU;
    Label22->setText(QStringLiteral("Dodaj zlecenie"));
    MultiEdit6->setVDate(std::floor(Tmytime::Now()));
    MultiEdit17->setVDate(0);
    MultiEdit9->setVDate(0);
    rg1Buttons->button(0)->setChecked(true);
    rg2Buttons->button(Forma)->setChecked(true);
    HTMLComboBox1->setItemIndex(0);
    for (TMultiEdit* e : {MultiEdit10, MultiEdit12, MultiEdit7})
        e->setVBool(false);
    MultiEdit4->setVInt(0);
    for (TMultiEdit* e : {MultiEdit8, MultiEdit14, MultiEdit15, MultiEdit16})
        e->setVFloat(0);
    MultiEdit5->setVString(cu.user2);
    MultiEdit5->Tag = cu.id;
    // The id is drawn before the order exists, so that checklist rows can already carry it as
    // id_ev.
    idd = LorkanPlus->CFG->DB.TOOLIBQ
        ? int(Vsys->myFib.GetGenerator(*LorkanPlus->CFG->DB.TOOLIBQ, QStringLiteral("GEN_EV_ID"), 1))
        : -1;
}

bool THARMONOGRAM_EDIT::readRow(QString& message)
{
    return ReadOne(ReadLines(), QStringLiteral("id"), idd, QStringLiteral("zlecenia"), [this](const tdb::Query& q) {
        readValues = RowValues(q);
        const auto f = [&q](const char* name) { return q.field(QLatin1String(name)); };
        const int st = f("p_status").asInt();
        // A status outside 0..3 or a subject outside 0..2 falls back to button 0.
        if (QAbstractButton* b = rg1Buttons->button(st >= 0 && st <= 3 ? st : 0))
            b->setChecked(true);
        const int sub = f("p_podmiot").asInt();
        if (QAbstractButton* b = rg2Buttons->button(sub >= 0 && sub <= 2 ? sub : 0))
            b->setChecked(true);
        MultiEdit2->setVString(f("forma").asString());
        MultiEdit2->Tag = f("forma_id").asInt();
        MultiEdit3->setVString(f("gindex").asString());
        MultiEdit3->Tag = f("p_idi").asInt();
        MultiEdit1->setVString(f("name").asString());
        MultiEdit6->setVDate(f("timea").asDays());
        // The priority is clamped to the three items, so a stored 5 shows as "Wysoki" and -1 as
        // "Niski".
        HTMLComboBox1->setItemIndex(qBound(0, f("p_prior").asInt(), 2));
        MultiEdit10->setVBool(f("p_cm").asInt() != 0);
        MultiEdit4->setVInt(f("p_count").asInt());
        MultiEdit5->setVString(PersonOf(q, QStringLiteral("po"), QStringLiteral("po_id")));
        MultiEdit5->Tag = f("po_id").asInt();
        MultiEdit12->setVBool(f("fz").asInt() != 0);
        MultiEdit13->setVString(f("fz_name").asString());
        MultiEdit13->Tag = f("fz_id").asInt();
        MultiEdit7->setVBool(f("p_wz").asInt() != 0);
        MultiEdit8->setVFloat(f("pdowntime").asDouble());
        AdvMemo1->setPlainText(f("txt1").asString());
        AdvMemo2->setPlainText(f("txt2").asString());
        MultiEdit17->setVDate(f("timeb").asDays());
        MultiEdit9->setVDate(f("timee").asDays());
        MultiEdit14->setVFloat(f("godzinp").asDouble());
        MultiEdit15->setVFloat(f("downtime").asDouble());
        MultiEdit16->setVFloat(f("koszt").asDouble());
    }, message);
}

// --- Subject, counter, pickers --------------------------------------------------------------------------

void THARMONOGRAM_EDIT::rg2Click()
{
    // Only the mould subject enables the mould, the counter rule, the counter and its panel; the
    // group subject enables only the group field; the general subject enables neither.
    const int s = subject();
    MultiEdit2->setEnabled(s == Forma);
    MultiEdit3->setEnabled(s == Grupa);
    for (QWidget* w : {static_cast<QWidget*>(XiButton13), static_cast<QWidget*>(MultiEdit10),
                       static_cast<QWidget*>(MultiEdit4), static_cast<QWidget*>(Panel6)})
        w->setEnabled(s == Forma);
    // On a user's click, the value of the subject not chosen is cleared, so that values() never
    // writes a stale mould or group.
    if (!no_set) {
        if (s != Grupa) {
            MultiEdit3->setVString(QString());
            MultiEdit3->Tag = 0;
        }
        if (s != Forma) {
            MultiEdit2->setVString(QString());
            MultiEdit2->Tag = 0;
        }
    }
    // The counter depends on the subject and the mould, so it is tested again after every change.
    CountTest();
}

void THARMONOGRAM_EDIT::CountTest()
{
    // The counter is usable only for a chosen mould whose countmode is not 2. No database, a read
    // error or a missing mould row all count as countmode 2.
    bool usable = subject() == Forma && MultiEdit2->Tag > 0;
    int countmode = 2;
    int value = 0;
    if (usable) {
        tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
        try {
            if (!db)
                throw std::runtime_error("no database");
            tdb::Query q(*db);
            q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
            q.setSql(QStringLiteral("select F.counter, F.countmode  from formy F   where F.id=:id"));
            q.setParam(QStringLiteral("id"), MultiEdit2->Tag);
            q.exec();
            if (!q.eof()) {
                value = q.field(0).asInt();
                countmode = q.field(1).asInt();
            }
            q.close();
            q.transaction().commit();
        } catch (const std::exception&) {
            countmode = 2;
            value = 0;
        }
        usable = countmode != 2;
    }
    // The outcome is kept in counter and in Panel6's Tag, which Errors checks when the counter
    // rule is on.
    counter = usable ? value : 0;
    Panel6->setProperty("Tag", usable ? 1 : 0);
    Panel6->setText(usable ? QStringLiteral(" Licznik: ") + QString::number(counter)
                           : QStringLiteral(" Licznik nie może być użyty"));
}

void THARMONOGRAM_EDIT::XiButton13Click()
{
    // The answer is added to the mould's current counter, not to the value already in the field: a
    // counter of 120000 and an answer of 5000 set 125000. Cancel leaves the field as it was.
    const std::optional<int64_t> added =
        LorkanPlus->D->GetIntegerAnswer(QStringLiteral("Dodaj do licznika"), QStringLiteral("Dodaj do licznika"), 0,
                                        0, 9999999);
    if (added)
        MultiEdit4->setVInt(int(*added + counter));
}

// A newly picked mould has its own counter, so it is tested again.
void THARMONOGRAM_EDIT::MultiEdit2ButtonClick()
{
    TD_Tools->FormaToMultiEdit(MultiEdit2);
    CountTest();
}

void THARMONOGRAM_EDIT::MultiEdit3ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kGroupDictionary, MultiEdit3); }

void THARMONOGRAM_EDIT::MultiEdit1ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kOrderNameDictionary, MultiEdit1); }

void THARMONOGRAM_EDIT::MultiEdit5ButtonClick()
{
    // A cancelled pick keeps the person.
    if (MultiEdit5->button()->isEnabled())
        TD_Tools->UserToMultiEdit(MultiEdit5, QStringLiteral("Pracownik odpowiedzialny"));
}

void THARMONOGRAM_EDIT::MultiEdit13ButtonClick() { TD_FO->FirmaSetEx(MultiEdit13); }

// The company mark shows only while a company is picked (Tag above 0).
void THARMONOGRAM_EDIT::MultiEdit13ChangeV() { Label51->setVisible(MultiEdit13->Tag > 0); }

void THARMONOGRAM_EDIT::MultiEdit2ChangeV()
{
    // Picking a mould clears the group, and MultiEdit3ChangeV does the reverse. Neither reacts
    // during setup or when its own field is emptied (Tag 0), so clearing one never clears the
    // other.
    if (no_set || MultiEdit2->Tag <= 0)
        return;
    MultiEdit3->setVString(QString());
    MultiEdit3->Tag = 0;
}

void THARMONOGRAM_EDIT::MultiEdit3ChangeV()
{
    if (no_set || MultiEdit3->Tag <= 0)
        return;
    MultiEdit2->setVString(QString());
    MultiEdit2->Tag = 0;
}

void THARMONOGRAM_EDIT::MultiEdit6ChangeV()
{
    // Only after activation: until then FormActivate loads the nearby list itself.
    if (first)
        GetData_zz();
}

// --- Checklist and nearby orders ------------------------------------------------------------------------

void THARMONOGRAM_EDIT::ds1_calcfields(tdb::DataSet& ds, int row)
{
    const int st = ds.field(row, QStringLiteral("status")).asInt();
    // A status outside 0..2 shows an empty text.
    ds.setCalcValue(row, QStringLiteral("sStatus"), st >= 0 && st <= 2 ? QString::fromUtf8(kStatusTexts[st]) : QString());
}

void THARMONOGRAM_EDIT::GetData()
{
    // The checklist is every ev_dp row with id_ev equal to idd, sorted by name regardless of case,
    // with its category name from the dictionary.
    tdb::DataSet* ds = DSA->A[1].DS.get();
    if (!ds)
        return;
    try {
        TRegisterQuery q;
        q.add(QStringLiteral("select EC.*, S.fraza as kategoria from EV_DP EC "));
        q.add(QStringLiteral("Left Join ln_dict S on s.id= EC.id_w "));
        q.add(QStringLiteral("where id_ev = :idt2 order by upper (nazwa)"));
        q.bind(QStringLiteral("idt2"), idd);
        q.applyTo(*ds);
        // The calculated sStatus field is declared again before each open, which ds1_calcfields
        // fills.
        ds->clearCalcFields();
        ds->addCalcField(QStringLiteral("sStatus"), tdb::FieldKind::Text, 20);
        ds->open();
    } catch (const std::exception&) {
        // The list stays empty; the order itself is not affected.
    }
}

void THARMONOGRAM_EDIT::GetData_zz()
{
    // The nearby list shows planned mode-7 orders other than this one, between five days before
    // and five days after the planned date. The machine name is joined only for mould-subject rows
    // with a mould set.
    tdb::DataSet* ds = DSA->A[2].DS.get();
    if (!ds)
        return;
    const double t = MultiEdit6->vDate();
    Panel4->setText(QStringLiteral(" Zaplanowane zlecenia +/- 5 dni od ustalonej daty: ") + Tmytime::DateTimeText(t));
    try {
        TRegisterQuery q;
        q.add(QStringLiteral("select EV.ID, EV.name, EV.timea, M.nazwa ||' [ '|| M.symbol1 ||' ]' as maszyna from EV"));
        q.add(QStringLiteral("left join maszyny M on M.formaz = EV.id_m and EV.p_podmiot = 0 and EV.id_m > 0"));
        q.add(QStringLiteral("where EV.p_status=0 and EV.mode=7   and (EV.timea >= :t1) and (EV.timea <= :t2)   and "
                             "EV.id<> :idp    order by upper (nazwa)"));
        q.bind(QStringLiteral("t1"), TEvWriter::timeValue(t - kNearbyDays));
        q.bind(QStringLiteral("t2"), TEvWriter::timeValue(t + kNearbyDays));
        q.bind(QStringLiteral("idp"), idd);
        q.applyTo(*ds);
        ds->open();
    } catch (const std::exception&) {
        // Only a help for planning: an unreadable list stays empty.
    }
}

void THARMONOGRAM_EDIT::reloadChecklist(int id)
{
    // An id of 0 keeps the row that was current before the reload, and the list is positioned only
    // when that id is above 0.
    const int keep = id ? id : DSA->ID(1);
    GetData();
    if (keep > 0)
        DSA->LocateId(1, keep);
}

void THARMONOGRAM_EDIT::XiButton3Click()
{
    // Each picked dictionary activity is copied into this order's checklist by the database
    // procedure, one transaction each. A failure does not stop the rest, and only the last error
    // is shown.
    if (!TD_FO->SL_dcp_get())
        return;
    const QList<int> ids = LorkanPlus->WF->ID_LIST.t_id;
    if (ids.isEmpty())
        return;
    new_dp = true;
    QString lastError;
    for (int ids1 : ids) {
        const QString e = runOne(QStringLiteral("execute procedure copy_dcp_to_ev_dp(:idp,:ids)"),
                                 {{QStringLiteral("idp"), idd}, {QStringLiteral("ids"), ids1}});
        if (!e.isEmpty())
            lastError = e;
    }
    if (!lastError.isEmpty())
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się dodać wszystkich czynności<br>")
                               + richtext::escape(lastError));
    reloadChecklist(0);
}

void THARMONOGRAM_EDIT::XiButton5Click(int tag)
{
    // Tag 0 adds a checklist row and tag 1 edits the current one. An edit starts from the fields
    // of the current row.
    const bool edit = tag == 1;
    if (edit && DSA->NoRecord(1))
        return;
    TDcpFields f;
    const int rowId = edit ? DSA->ID(1) : 0;
    if (edit) {
        f.nazwa = DSA->FBN(1, QStringLiteral("Nazwa"));
        f.id_w = DSA->FBNI(1, QStringLiteral("ID_W"));
        f.kategoria = DSA->FBN(1, QStringLiteral("Kategoria"));
        f.uwagi = DSA->FBN(1, QStringLiteral("Uwagi"));
    }
    // An edit writes only what was changed, over the row as the list showed it.
    rowguard::Guard guard = edit ? TSLOWNIK_DCP_EDIT::EditGuard(QStringLiteral("ev_dp"), *DSA->A[1].DS, f)
                                 : rowguard::Guard(QStringLiteral("ev_dp"));
    // written receives the row id: the edited id, or the new id from RETURNING ID. After a cancel
    // or a failure the list keeps its current row.
    int written = 0;
    const bool ok = TSLOWNIK_DCP_EDIT::EditAndWrite(
        this, edit ? QStringLiteral("Edytuj") : QStringLiteral("Dodaj"),
        edit ? QStringLiteral("Edytuj czynność dla przeglądów (czynności) okresowych")
             : QStringLiteral("Dodaj czynność dla przeglądów (czynności) okresowych"),
        f, [&](const TDcpFields& v) {
            if (edit) {
                written = rowId;
                return TSLOWNIK_DCP_EDIT::WriteGuarded(guard, rowId, v);
            }
            // A new activity belongs to this order's id and always starts with status 0.
            QVariantMap values{{QStringLiteral("nazwa"), v.nazwa},
                               {QStringLiteral("id_w"), v.id_w},
                               {QStringLiteral("uwagi"), v.uwagi}};
            values.insert(QStringLiteral("id_ev"), idd);
            return runOne(QStringLiteral("Insert into ev_dp (nazwa,id_w,uwagi,id_ev,status ) Values ( "
                                         ":nazwa,:id_w,:uwagi,:id_ev,0 ) RETURNING ID"),
                          values, &written);
        });
    reloadChecklist(ok ? written : 0);
}

void THARMONOGRAM_EDIT::XiButton4Click()
{
    if (DSA->NoRecord(1))
        return;
    // The list is read again only when the delete went through, and is then moved to a
    // neighbouring row.
    if (DSA->RecordDelete(1, QStringLiteral("nazwa")))
        RegisterRelocateAfterDelete(*DSA, [this] { GetData(); });
}

void THARMONOGRAM_EDIT::XiButton6Click(int tag)
{
    if (DSA->NoRecord(1))
        return;
    // The status holds only over the one shown: a row another workstation
    // changed or deleted meanwhile is told (the list read again shows it).
    const tdb::DataSet& ds = *DSA->A[1].DS;
    const QVariant shown = ds.field(ds.currentRow(), QStringLiteral("status")).asVariant();
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    // Without a database no write is tried, and the message is shown instead.
    const QString failure = db ? rowguard::writeAlone(*db, QStringLiteral("ev_dp"), DSA->ID(1),
                                                      {{QStringLiteral("status"), shown, tag}})
                               : QStringLiteral("Baza danych nie jest podłączona.");
    if (!failure.isEmpty())
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać listy czynności<br>") + failure);
    reloadChecklist(0);
}

void THARMONOGRAM_EDIT::XiButton9Click()
{
    // Every checklist row of this order is set to status 1 in one statement, whatever each row's
    // status was.
    const QString e = runOne(QStringLiteral(" update ev_dp set status =1 where id_ev = :idev"), {{QStringLiteral("idev"), idd}});
    if (!e.isEmpty())
        reportChecklist(e);
    reloadChecklist(0);
}

void THARMONOGRAM_EDIT::XiButton12Click()
{
    // Asks before deleting every checklist row of this order; the list is read again without
    // positioning, since no row is left.
    if (!LorkanPlus->D->YesNo(QStringLiteral("Usunąć wszystkie czynnosci ?")))
        return;
    const QString e = runOne(QStringLiteral("delete from ev_dp where id_ev =:id_ev"), {{QStringLiteral("id_ev"), idd}});
    if (!e.isEmpty())
        reportChecklist(e);
    GetData();
}

void THARMONOGRAM_EDIT::XiButton10Click() { TD_FO->SlownikDCP(); }

// --- Saving ---------------------------------------------------------------------------------------------

QStringList THARMONOGRAM_EDIT::Errors() const
{
    // Each line starts with imgx3 and ends with a break; an empty list means the order may be
    // saved. The counter rule needs Panel6's Tag 1, and the outside-company flag needs a company
    // name.
    QStringList lines;
    const int s = subject();
    if (s == Forma && MultiEdit2->Tag <= 0)
        lines << QStringLiteral("imgx3 Nie wybrano obiektu<br>");
    if (s == Grupa && MultiEdit3->Tag <= 0)
        lines << QStringLiteral("imgx3 Nie wybrano grupy (indeksu) form<br>");
    if (MultiEdit1->vString().trimmed().isEmpty())
        lines << QStringLiteral("imgx3 Nie podano nazwy zlecenia<br>");
    if (MultiEdit10->vBool() && Panel6->property("Tag").toInt() == 0)
        lines << QStringLiteral("imgx3 Wybrano niepoprawnie obsługę licznika w/g licznika<br>");
    if (MultiEdit12->vBool() && MultiEdit13->vString().trimmed().isEmpty())
        lines << QStringLiteral("imgx3 Wybrano firmę zewnętrzną ale jej nie określono<br>");
    for (const TMultiEdit* e : numberBoxesInError(this))
        lines << QStringLiteral("imgx3 ") + numberErrorLine(e) + QStringLiteral("<br>");
    return lines;
}

QVariantMap THARMONOGRAM_EDIT::values(bool update) const
{
    const int st = status();
    const int sub = subject();
    // The subject text for the label is the mould or the group name; a general order has none.
    const QString subjectText = sub == Forma ? MultiEdit2->vString() : sub == Grupa ? MultiEdit3->vString() : QString();
    const ev::TEvLabel label = ev::orderLabel(MultiEdit1->vString(), sub, subjectText, MultiEdit5->vString(),
                                              MultiEdit6->vDate(), MultiEdit9->vDate(), st);
    // The mould id is written only for mould subject and the group id only for group subject, so
    // after a change of subject the other one is stored as 0. Texts are cut to the EV column
    // lengths.
    QVariantMap v{
        {QStringLiteral("id_p"), 0},
        {QStringLiteral("ok"), ev::orderOk(st)},
        {QStringLiteral("id_m"), sub == Forma ? qMax(0, MultiEdit2->Tag) : 0},
        {QStringLiteral("id_po"), MultiEdit5->Tag},
        {QStringLiteral("timea"), TEvWriter::timeValue(MultiEdit6->vDate())},
        {QStringLiteral("name"), leftChars(MultiEdit1->vString(), ev::kNameLength)},
        {QStringLiteral("txt1"), leftChars(AdvMemo1->toPlainText(), ev::kTextLength)},
        {QStringLiteral("txt2"), leftChars(AdvMemo2->toPlainText(), ev::kTextLength)},
        {QStringLiteral("a_waga"), QVariant()},
        {QStringLiteral("glabel"), label.glabel},
        {QStringLiteral("gorder"), label.gorder},
        {QStringLiteral("godzinp"), MultiEdit14->vFloat()},
        {QStringLiteral("koszt"), MultiEdit16->vFloat()},
        {QStringLiteral("downtime"), MultiEdit15->vFloat()},
        {QStringLiteral("fz"), MultiEdit12->vBool() ? 1 : 0},
        {QStringLiteral("fz_id"), MultiEdit13->Tag},
        {QStringLiteral("fz_name"), leftChars(MultiEdit13->vString(), ev::kNameLength)},
        {QStringLiteral("p_prior"), qMax(0, HTMLComboBox1->ItemIndex())},
        {QStringLiteral("p_cm"), MultiEdit10->vBool() ? 1 : 0},
        {QStringLiteral("p_count"), MultiEdit4->vInt()},
        {QStringLiteral("p_wz"), MultiEdit7->vBool() ? 1 : 0},
        {QStringLiteral("pdowntime"), MultiEdit8->vFloat()},
        {QStringLiteral("p_status"), st},
        {QStringLiteral("p_podmiot"), sub},
        {QStringLiteral("p_idi"), sub == Grupa ? qMax(0, MultiEdit3->Tag) : 0},
        {QStringLiteral("p_idw"), 0},
    };
    // An update supplies timeB and timee. An insert supplies timeb and timee, and adds a_kod as
    // null and e_typ as -1.
    if (update) {
        v.insert(QStringLiteral("timeB"), TEvWriter::timeValue(MultiEdit17->vDate()));
        v.insert(QStringLiteral("timee"), TEvWriter::timeValue(MultiEdit9->vDate()));
    } else {
        v.insert(QStringLiteral("timeb"), TEvWriter::timeValue(MultiEdit17->vDate()));
        v.insert(QStringLiteral("timee"), TEvWriter::timeValue(MultiEdit9->vDate()));
        v.insert(QStringLiteral("a_kod"), QVariant());
        v.insert(QStringLiteral("e_typ"), -1);
    }
    return v;
}

bool THARMONOGRAM_EDIT::save()
{
    const bool update = mode == 1;
    // A new order is inserted as an inspection, under the id drawn earlier, with the mould id or
    // 0. An update writes through the row guard recorded when the row was read.
    const int idf = subject() == Forma ? MultiEdit2->Tag : 0;
    return Write([&](TEvWriter& w) {
        return update ? w.updateRow(rowGuard, values(true), idd)
                      : w.insertRow(InsertLines(), values(false), ev::mode::Przeglad, idf, idd);
    });
}

void THARMONOGRAM_EDIT::XiButton1Click()
{
    // idd_out is reset first, so that a refused or failed save reports no id; errors stop before
    // anything is written.
    idd_out = 0;
    if (ShowErrors(Errors()))
        return;
    if (save())
        SaveDone();
}

void THARMONOGRAM_EDIT::XiButton2Click() { reject(); }

// This path serves Cancel and any other close. For a new order whose id was drawn, the checklist
// rows carrying that id are deleted unless Tag is 10. idd_out and Tag are cleared before the base
// dialog closes.
void THARMONOGRAM_EDIT::reject()
{
    // A new order's checklist rows go with it, however they were added.
    if (mode == 0 && idd > 0 && Tag != 10) {
        const QString e = runOne(QStringLiteral("delete from ev_dp where id_ev =:idev "), {{QStringLiteral("idev"), idd}});
        if (!e.isEmpty())
            reportChecklist(e);
        // With idd zeroed, the rows are not deleted twice if reject runs again.
        idd = 0;
    }
    idd_out = 0;
    Tag = 0;
    TEV_EDIT_ROAD::reject();
}
