/*
 * Edits one formal activity, a row of EV with mode 8, in a modal dialog whose layout the
 * constructor builds on the editor road. FormActivate does its work once: a new activity (mode 0)
 * gets today's date, the current user as responsible person and an id drawn from GEN_EV_ID, while
 * edit (1) and clone (2) fill the fields from the row selected by ReadLines. On OK, Errors checks
 * the input, a clone draws its own id and turns into a new activity, and save either writes the
 * guarded update of values(true) or inserts values(false) through InsertLines.
 */
#include "app/maintenance/harmonogram_edit_b.h"

#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "app/events/evwriter.h"
#include "app/maintenance/ev_set_base.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_tools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/headinglabel.h"
#include "framework/dataui/memolimit.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/charcut.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/db/query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The status switch MultiEdit3 maps to these: off writes 0, on writes 2.
constexpr int kStatusPlanned = 0;
constexpr int kStatusFinished = 2;

// Shown when drawId gives no positive id, both at the activation of a new activity and when a
// clone is confirmed.
const QString kNoId = QStringLiteral("Nie udało się pobrać numeru nowej czynności (GEN_EV_ID).");

} // namespace

THARMONOGRAM_EDIT_B::THARMONOGRAM_EDIT_B(QWidget* parent) : TEV_EDIT_ROAD(parent)
{
    setObjectName(QStringLiteral("THARMONOGRAM_EDIT_B"));
    setWindowTitle(QStringLiteral("Czynności formalno prawne"));
    setModal(true);
    QVBoxLayout* outer = HeadedLayout(Label22, Label23, QStringLiteral("Dodaj czynność  "),
                                      QStringLiteral("Czynności organizacyjne, certyfikacje, inspekcje etc."));
    const auto edit = [this](const char* name, TMultiEditTyp typ) { return NewEdit(name, typ); };
    MultiEdit2 = edit("MultiEdit2", meString);
    MultiEdit2->setROnly(true);
    MultiEdit1 = edit("MultiEdit1", meString);
    MultiEdit1->setMeButton(false);
    // The same limit that values applies with leftChars, so typing can never exceed what is
    // stored.
    MultiEdit1->edit()->setMaxLength(ev::kNameLength);
    MultiEdit6 = edit("MultiEdit6", meDate);
    // A bool switch labelled "Zakończone" when on and "Zaplanowane" when off; it starts off, so a
    // new activity is planned.
    MultiEdit3 = edit("MultiEdit3", meBool);
    MultiEdit3->MeOnTxt = QStringLiteral("Zakończone");
    MultiEdit3->MeOffTxt = QStringLiteral("Zaplanowane");
    MultiEdit3->setVBool(false);
    MultiEdit5 = edit("MultiEdit5", meString);
    // Read-only: the person comes only from the picker, which also sets Tag to the user's id.
    MultiEdit5->setROnly(true);
    MultiEdit12 = edit("MultiEdit12", meBool);
    MultiEdit13 = edit("MultiEdit13", meString);
    MultiEdit13->setROnly(true);
    Label51 = NewCompanyMark();
    AdvMemo1 = NewMemo("AdvMemo1", this);
    AdvMemo2 = NewMemo("AdvMemo2", this);
    XiButton3 = NewSilverButton(this, QStringLiteral("XiButton3"), QStringLiteral("?"));

    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    AddColumns(outer, left, right, 1);
    // Adds a caption whose buddy is the first widget, then a row where only that first widget
    // stretches; in the company row MultiEdit12 takes the spare width and MultiEdit13 and Label51
    // keep their size.
    const auto captioned = [this](QVBoxLayout* col, const QString& caption, std::initializer_list<QWidget*> ws) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(*ws.begin());
        col->addWidget(l);
        auto* row = new QHBoxLayout;
        for (QWidget* w : ws)
            row->addWidget(w, w == *ws.begin() ? 1 : 0);
        col->addLayout(row);
    };
    captioned(left, QStringLiteral("Obiekt"), {MultiEdit2});
    captioned(left, QStringLiteral("Czynność"), {MultiEdit1});
    captioned(left, QStringLiteral("Data realizacji "), {MultiEdit6});
    captioned(left, QStringLiteral("Status"), {MultiEdit3});
    captioned(left, QStringLiteral("Osoba odpowiedzialna"), {MultiEdit5});
    captioned(left, QStringLiteral("Wykonawca zewnętrzny"), {MultiEdit12, MultiEdit13, Label51});
    left->addStretch(1);
    captioned(right, QStringLiteral("Opis"), {AdvMemo1});
    captioned(right, QStringLiteral("Uwagi  końcowe"), {AdvMemo2});

    const TOkCancelRow row = OkCancelRow(this);
    XiButton1 = row.ok;
    XiButton2 = row.cancel;
    // Index 0 puts the help button before OK and Cancel in the same row.
    row.row->insertWidget(0, XiButton3);
    outer->addLayout(row.row);
    resize(820, 440);

    connect(MultiEdit2, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit2ButtonClick(); });
    connect(MultiEdit5, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit5ButtonClick(); });
    connect(MultiEdit13, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit13ButtonClick(); });
    connect(MultiEdit13, &TMultiEdit::OnChangeV, this, [this] { MultiEdit13ChangeV(); });
    connect(XiButton3, &QAbstractButton::clicked, this, [this] { XiButton3Click(); });
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { XiButton2Click(); });
}

THARMONOGRAM_EDIT_B::~THARMONOGRAM_EDIT_B() = default;

// --- Statements ---------------------------------------------------------------------------------------

QStringList THARMONOGRAM_EDIT_B::ReadLines()
{
    // The mould is shown as its name followed by kod1 in brackets, and each person as surname plus
    // first name, trimmed when the first name is null. The mode 8 filter means an id of another
    // kind finds no row.
    return {
        QStringLiteral("select F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as forma , trim(u1.nazwisko ||' '|| coalesce(u1.imie, ''))"
                       " as po, u1.id as po_id , trim(u2.nazwisko ||' '|| coalesce(u2.imie, '')) as pw, u2.id as pw_id,"),
        QStringLiteral("  H.* from ev H"),
        QStringLiteral(" left join formy F on F.id = H.id_m"),
        QStringLiteral("left join ln_users U1 on u1.id = h.id_po"),
        QStringLiteral("left join ln_users U2 on u2.id = h.id_pw"),
        QStringLiteral("where H.mode =8 and H.id=:id"),
    };
}

QStringList THARMONOGRAM_EDIT_B::InsertLines()
{
    // mode is written as the literal 8, matching the filter in ReadLines; m, state, ex, fp, pp,
    // p_cm and p_podmiot are fixed at 0.
    return {
        QStringLiteral("Insert into EV"),
        QStringLiteral(" (id,id_p,m,mode,state,ok,id_m,id_pw,id_po,timea,name,a_kod,a_waga,ex,fp,pp,compname,username,"
                       "glabel,gorder,fz,fz_id,fz_name,p_cm,p_status,p_podmiot,txt1,txt2,e_typ)"),
        QStringLiteral("Values (:id,:id_p,0,8,0,:ok,:id_m,:id_pw,:id_po,:timea,:name,:a_kod,:a_waga,0,0,0,:compname,"
                       ":username,:glabel,:gorder,:fz,:fz_id,:fz_name,0,:p_status,0,:txt1,:txt2,:e_typ )"),
    };
}

// --- Activation ---------------------------------------------------------------------------------------

int THARMONOGRAM_EDIT_B::drawId()
{
    // Returns -1 when no TOOLIBQ connection is set, otherwise the GEN_EV_ID generator value as
    // int; callers treat any value <= 0 as a failure.
    return LorkanPlus->CFG->DB.TOOLIBQ
        ? int(Vsys->myFib.GetGenerator(*LorkanPlus->CFG->DB.TOOLIBQ, QStringLiteral("GEN_EV_ID"), 1))
        : -1;
}

void THARMONOGRAM_EDIT_B::FormActivate()
{
    // Later activations leave the fields as the user changed them.
    if (first)
        return;
    first = true;
    // no_set stays true while the fields are filled from defaults or the row and is cleared once
    // filling is done.
    no_set = true;
    Label22->setText(mode == 1 ? QStringLiteral("Edytuj czynność ")
                               : mode == 2 ? QStringLiteral("Sklonuj czynność") : QStringLiteral("Dodaj czynność  "));
    if (mode == 0) {
        const TLN_USR_c& cu = LorkanPlus->USR->CU;
        // floor drops the time of day: a Now of 45123.75 becomes 45123, today's date with no time.
        MultiEdit6->setVDate(std::floor(Tmytime::Now()));
        MultiEdit5->setVString(cu.user2);
        MultiEdit5->Tag = cu.id;
        MultiEdit3->setVBool(false);
        MultiEdit12->setVBool(false);
        // Only a new activity draws here; a clone keeps the read id until OK.
        idd = drawId();
        if (idd <= 0)
            ReadFailed(kNoId);
    } else {
        QString message;
        if (!readRow(message))
            ReadFailed(message);
    }
    // Whether the person may be changed depends on the mode and the user's profile;
    // MultiEdit5ButtonClick checks the same button state.
    MultiEdit5->button()->setEnabled(TEV_SET_BASE::PersonPickAllowed(mode, LorkanPlus->USR->CU.profil));
    // Sets the "BF" mark from the company id just filled in.
    MultiEdit13ChangeV();
    no_set = false;
    // Only an edit whose row was read is guarded; each pair ties a column of the map to the widget
    // that supplies it.
    if (mode == 1 && !readValues.isEmpty())
        GuardOpened(values(true), {{"p_status", MultiEdit3}, {"id_m", MultiEdit2}, {"id_po", MultiEdit5},
                                   {"name", MultiEdit1}, {"timea", MultiEdit6}, {"fz", MultiEdit12},
                                   {"fz_id", MultiEdit13}, {"fz_name", MultiEdit13}, {"txt1", AdvMemo1},
                                   {"txt2", AdvMemo2}});
}

bool THARMONOGRAM_EDIT_B::readRow(QString& message)
{
    // ReadOne binds idd to :id; readValues keeps the raw row, and the lambda copies the fields
    // into the widgets.
    return ReadOne(ReadLines(), QStringLiteral("id"), idd, QStringLiteral("czynności"), [this](const tdb::Query& q) {
        readValues = RowValues(q);
        const auto f = [&q](const char* name) { return q.field(QLatin1String(name)); };
        // Any nonzero status shows as finished, and saving writes it back as 0 or 2 only.
        MultiEdit3->setVBool(f("p_status").asInt() != 0);
        MultiEdit2->setVString(f("forma").asString());
        MultiEdit2->Tag = f("forma_id").asInt();
        MultiEdit5->setVString(PersonOf(q, QStringLiteral("po"), QStringLiteral("po_id")));
        MultiEdit5->Tag = f("po_id").asInt();
        MultiEdit1->setVString(f("name").asString());
        MultiEdit6->setVDate(f("timea").asDays());
        MultiEdit12->setVBool(f("fz").asInt() != 0);
        MultiEdit13->setVString(f("fz_name").asString());
        MultiEdit13->Tag = f("fz_id").asInt();
        AdvMemo1->setPlainText(f("txt1").asString());
        AdvMemo2->setPlainText(f("txt2").asString());
    }, message);
}

// --- Pickers --------------------------------------------------------------------------------------------

void THARMONOGRAM_EDIT_B::MultiEdit2ButtonClick() { TD_Tools->FormaToMultiEdit(MultiEdit2); }

void THARMONOGRAM_EDIT_B::MultiEdit5ButtonClick()
{
    // A cancelled pick keeps the person.
    if (MultiEdit5->button()->isEnabled())
        TD_Tools->UserToMultiEdit(MultiEdit5, QStringLiteral("Pracownik odpowiedzialny"));
}

void THARMONOGRAM_EDIT_B::MultiEdit13ButtonClick() { TD_FO->FirmaSetEx(MultiEdit13); }

// The mark shows only for a positive company id, so a typed-in or cleared company hides it.
void THARMONOGRAM_EDIT_B::MultiEdit13ChangeV() { Label51->setVisible(MultiEdit13->Tag > 0); }

void THARMONOGRAM_EDIT_B::XiButton3Click() { LorkanPlus->D->FastHelp(9, QStringLiteral("Szybka Pomoc")); }

// --- Saving ---------------------------------------------------------------------------------------------

QStringList THARMONOGRAM_EDIT_B::Errors() const
{
    // Each line carries the "imgx3" marker and ends with <br>; an empty list means the input is
    // accepted. Checks run in order: object, name, company.
    QStringList lines;
    if (MultiEdit2->Tag <= 0)
        lines << QStringLiteral("imgx3 Nie wybrano obiektu<br>");
    if (MultiEdit1->vString().trimmed().isEmpty())
        lines << QStringLiteral("imgx3 Nie podano nazwy czynności<br>");
    // The company name is needed only when the outside-company switch is on.
    if (MultiEdit12->vBool() && MultiEdit13->vString().trimmed().isEmpty())
        lines << QStringLiteral("imgx3 Wybrano firmę zewnętrzną ale jej nie określono<br>");
    return lines;
}

QVariantMap THARMONOGRAM_EDIT_B::values(bool update) const
{
    const int st = MultiEdit3->vBool() ? kStatusFinished : kStatusPlanned;
    // glabel and gorder are derived from the object, name, person, date and status, so they follow
    // every edit of these fields.
    const ev::TEvLabel label =
        ev::formalActivityLabel(MultiEdit2->vString(), MultiEdit1->vString(), MultiEdit5->vString(), MultiEdit6->vDate(), st);
    // Keys are the bind names of the statements; texts are cut to kNameLength or kTextLength
    // before writing.
    QVariantMap v{
        {QStringLiteral("id_p"), 0},
        {QStringLiteral("ok"), ev::orderOk(st)},
        {QStringLiteral("id_m"), MultiEdit2->Tag},
        {QStringLiteral("id_po"), MultiEdit5->Tag},
        {QStringLiteral("timea"), TEvWriter::timeValue(MultiEdit6->vDate())},
        {QStringLiteral("name"), leftChars(MultiEdit1->vString(), ev::kNameLength)},
        {QStringLiteral("a_waga"), QVariant()},
        {QStringLiteral("glabel"), label.glabel},
        {QStringLiteral("gorder"), label.gorder},
        {QStringLiteral("fz"), MultiEdit12->vBool() ? 1 : 0},
        {QStringLiteral("fz_id"), MultiEdit13->Tag},
        {QStringLiteral("fz_name"), leftChars(MultiEdit13->vString(), ev::kNameLength)},
        {QStringLiteral("p_status"), st},
        {QStringLiteral("txt1"), leftChars(AdvMemo1->toPlainText(), ev::kTextLength)},
        {QStringLiteral("txt2"), leftChars(AdvMemo2->toPlainText(), ev::kTextLength)},
    };
    // An update adds p_wz and pdowntime as nulls; an insert adds a null a_kod and e_typ -1, which
    // InsertLines binds.
    if (update) {
        v.insert(QStringLiteral("p_wz"), QVariant());
        v.insert(QStringLiteral("pdowntime"), QVariant());
    } else {
        v.insert(QStringLiteral("a_kod"), QVariant());
        v.insert(QStringLiteral("e_typ"), -1);
    }
    return v;
}

bool THARMONOGRAM_EDIT_B::save()
{
    // An edit writes through the guard set up in FormActivate; new activities and clones insert
    // with idd as their id.
    if (mode == 1)
        return WriteGuarded(values(true));
    return Write([&](TEvWriter& w) {
        return w.insertRow(InsertLines(), values(false), ev::mode::CzynnoscFP, MultiEdit2->Tag, idd);
    });
}

void THARMONOGRAM_EDIT_B::XiButton1Click()
{
    // idd_out is cleared before validation, so a refused OK leaves it at 0.
    idd_out = 0;
    if (ShowErrors(Errors()))
        return;
    // A clone needs its own id, or saving would reuse the id of the row it was read from.
    if (mode == 2) {
        const int id = drawId();
        if (id <= 0) {
            LorkanPlus->D->OK_Stop(kNoId);
            return;
        }
        idd = id;
        // A failed save keeps the drawn id: another "OK" does not draw again.
        mode = 0;
    }
    // SaveDone runs only after a successful write; after a failure the dialog stays open with its
    // input.
    if (save())
        SaveDone();
}

// Cancel works the same in every mode; nothing is written.
void THARMONOGRAM_EDIT_B::XiButton2Click() { Cancel(); }
