/*
 * Failure editor built on TEV_SET_BASE. The constructor adds the failure fields: outside company,
 * category and cause picked from dictionaries, and weight. LoadOwn fills these fields from a read
 * EV row, PrepareOwn resets them for a new failure, and OwnErrors checks the outside company.
 * InsertLines and Values give the INSERT text and the parameters the writer binds, including the
 * card label and sort key from failureLabel. EventMode reports mode 0, and EV_AWARIA_SET points at
 * the live editor.
 */
#include "app/maintenance/ev_awaria_set.h"

#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "app/events/evwriter.h"
#include "app/shell/utd_fo.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/charcut.h"
#include "framework/util/vsys.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Set in the constructor; the destructor clears it only while it still points at that editor.
TEV_AWARIA_SET* EV_AWARIA_SET = nullptr;

namespace {

const TEV_SET_BASE::Texts kTexts{
    "awarie",
    "Dodaj awarię ",
    "Edytuj awarię",
    "niespodziewane zdarzenie: awaria, usterka, postój z przyczyn technicznych itp.",
    "imgx3 Nie wybrano obiektu<br>",
};

// The numbers ToMultiEdit takes for the category picker (16) and the cause picker (18).
constexpr int kCategoryDictionary = 16;
constexpr int kCauseDictionary = 18;

} // namespace

TEV_AWARIA_SET::TEV_AWARIA_SET(QWidget* parent) : TEV_SET_BASE(parent, kTexts, true)
{
    setObjectName(QStringLiteral("EV_AWARIA_SET"));
    EV_AWARIA_SET = this;

    MultiEdit12 = NewEdit("MultiEdit12", meBool);
    MultiEdit12->setMinimumWidth(60);
    MultiEdit13 = NewEdit("MultiEdit13", meString);
    // Capped at kNameLength, matching the cut Values applies to fz_name.
    MultiEdit13->edit()->setMaxLength(ev::kNameLength);
    // Stays disabled until the outside-company box is ticked; MultiEdit12ChangeV keeps the two in
    // step.
    MultiEdit13->setEnabled(false);
    Label51 = NewCompanyMark();
    MultiEdit4 = NewEdit("MultiEdit4", meString);
    MultiEdit4->setROnly(true);
    MultiEdit5 = NewEdit("MultiEdit5", meString);
    MultiEdit5->setROnly(true);
    HTMLComboBox1 = new QComboBox(this);
    HTMLComboBox1->setObjectName(QStringLiteral("HTMLComboBox1"));
    // The item index is the a_waga code: "WAGA 1 niska" is index 0, which is waga::Niska. Values
    // writes currentIndex() unchanged.
    HTMLComboBox1->addItems({QStringLiteral("WAGA 1  niska"), QStringLiteral("WAGA 2  średnia"),
                             QStringLiteral("WAGA 3  poważna"), QStringLiteral("WAGA 4  krytyczna")});
    HTMLComboBox1->setCurrentIndex(0);

    // The base's start, end and recompute buttons are also reached through these names.
    XiButton3 = StartDurationButton;
    XiButton3->setObjectName(QStringLiteral("XiButton3"));
    XiButton4 = EndDurationButton;
    XiButton4->setObjectName(QStringLiteral("XiButton4"));
    XiButton5 = RecomputeButton;
    XiButton5->setObjectName(QStringLiteral("XiButton5"));
    XiButton6 = newButton("XiButton6", QStringLiteral("?"));
    XiButton7 = newButton("XiButton7", QStringLiteral("?"));

    addLeft(QStringLiteral("Pracę wykonała firma obca"), MultiEdit12);
    addBeside(MultiEdit13);
    addBeside(Label51);
    addLeft(QStringLiteral("Opis zdarzenia"), MultiEdit3);
    addBeside(XiButton6);
    addLeft(QStringLiteral("Kategoria "), MultiEdit4);
    addLeft(QStringLiteral("Przyczyna"), MultiEdit5);
    addLeft(QStringLiteral("Waga zdarzenia"), HTMLComboBox1);
    addBeside(XiButton7);
    layOutWork(QStringLiteral("Status zdarzenia"), QStringLiteral("Zdarzenie ZAKOŃCZONE"),
               QStringLiteral("Zdarzenie NIE ZAKOŃCZONE"), QStringLiteral("Szczegółowy opis"));
    for (TXiButton* b : {XiButton6, XiButton7})
        b->setFixedSize(24, 22);

    connect(MultiEdit4, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit4ButtonClick(); });
    connect(MultiEdit5, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit5ButtonClick(); });
    connect(MultiEdit12, &TMultiEdit::OnChangeV, this, [this] { MultiEdit12ChangeV(); });
    connect(MultiEdit13, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit13ButtonClick(); });
    connect(MultiEdit13, &TMultiEdit::OnChangeV, this, [this] { MultiEdit13ChangeV(); });
    connect(XiButton6, &QAbstractButton::clicked, this,
            [] { LorkanPlus->D->FastHelp(4, QStringLiteral("Szybka Pomoc")); });
    connect(XiButton7, &QAbstractButton::clicked, this,
            [] { LorkanPlus->D->FastHelp(7, QStringLiteral("Szybka Pomoc")); });
    resize(900, 640);
}

TEV_AWARIA_SET::~TEV_AWARIA_SET()
{
    if (EV_AWARIA_SET == this)
        EV_AWARIA_SET = nullptr;
}

void TEV_AWARIA_SET::FO_Preset(const TFoPreset& p)
{
    TEV_SET_BASE::FO_Preset(p);
    idd_zgloszenia = p.id(1);
}

int TEV_AWARIA_SET::EventMode() const { return ev::mode::Awaria; }

void TEV_AWARIA_SET::MultiEdit4ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kCategoryDictionary, MultiEdit4); }

void TEV_AWARIA_SET::MultiEdit5ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kCauseDictionary, MultiEdit5); }

void TEV_AWARIA_SET::MultiEdit12ChangeV() { MultiEdit13->setEnabled(MultiEdit12->vBool()); }

void TEV_AWARIA_SET::MultiEdit13ButtonClick()
{
    // The chosen company may change Tag, so the company mark's visibility is refreshed straight
    // after.
    TD_FO->FirmaSetEx(MultiEdit13);
    MultiEdit13ChangeV();
}

// The mark shows only while a company with a nonzero Tag is chosen.
void TEV_AWARIA_SET::MultiEdit13ChangeV() { Label51->setVisible(MultiEdit13->Tag != 0); }

QStringList TEV_AWARIA_SET::OwnErrors() const
{
    // Fails only when the box is ticked and the company name is blank after trimming; a typed name
    // with Tag 0 passes.
    if (MultiEdit12->vBool() && MultiEdit13->vString().trimmed().isEmpty())
        return {QStringLiteral("imgx3 Wybrano firmę zewnętrzną ale jej nie określono<br>")};
    return {};
}

void TEV_AWARIA_SET::LoadOwn(const tdb::Query& q)
{
    MultiEdit4->setVString(q.field(QStringLiteral("kategoria")).asString());
    MultiEdit4->Tag = q.field(QStringLiteral("kategoria_id")).asInt();
    MultiEdit5->setVString(q.field(QStringLiteral("Tawarii")).asString());
    MultiEdit5->Tag = q.field(QStringLiteral("Tawarii_id")).asInt();
    const int waga = q.field(QStringLiteral("a_waga")).asInt();
    // A stored -1 (waga::Brak) or any out-of-range weight clears the selection (index -1), and
    // Values then writes -1 back.
    HTMLComboBox1->setCurrentIndex(waga >= 0 && waga < HTMLComboBox1->count() ? waga : -1);
    MultiEdit12->setVBool(q.field(QStringLiteral("fz")).asInt() != 0);
    MultiEdit13->Tag = q.field(QStringLiteral("FZ_id")).asInt();
    MultiEdit13->setVString(q.field(QStringLiteral("FZ_name")).asString());
    // Called directly after loading, so the company field's enablement and the mark follow the
    // loaded fz and FZ_id.
    MultiEdit12ChangeV();
    MultiEdit13ChangeV();
}

void TEV_AWARIA_SET::PrepareOwn()
{
    old_timea = MultiEdit6->vDateTime();
    // A new failure starts at weight index 0 (Niska), with no outside company.
    HTMLComboBox1->setCurrentIndex(0);
    MultiEdit12->setVBool(false);
    MultiEdit12ChangeV();
    MultiEdit13ChangeV();
}

QStringList TEV_AWARIA_SET::InsertLines() const
{
    // mode, m, state, ex and fp and pp are literals here, so the writer's filling of those names
    // does not apply. It still fills :compname, :username, :id_pw and :acount.
    return {
        QStringLiteral("Insert into EV"),
        QStringLiteral(" (id_p,m,mode,state,ok,id_m,id_pw,id_po,timea,timeb,timee,name,txt1,a_typ,kategoria,e_typ,"
                       "a_kod,a_waga,ex,fp,pp,compname,username,glabel,gorder,uwagiw,godzinp,koszt,downtime,kosztc,"
                       "fz,fz_id,fz_name,bw,acount)"),
        QStringLiteral("Values (:id_p,0,0,0,:ok,:id_m,:id_pw,:id_po,:timea,:timeb,:timee,:name,:txt1,:a_typ,"
                       ":kategoria,:e_typ,:a_kod,:a_waga,0,0,0,:compname,:username,:glabel,:gorder,:uwagiw,:godzinp,"
                       ":koszt,:downtime,:kosztc,:fz,:fz_id,:fz_name,:bw,:acount )"),
    };
}

QVariantMap TEV_AWARIA_SET::Values(bool) const
{
    // CommonValues comes from the base; the failure's own columns are added on top of it.
    QVariantMap v = CommonValues();
    // The label uses the mould, person and description fields and the three times, and finished()
    // chooses gorder 40 or 5.
    const ev::TEvLabel label = ev::failureLabel(MultiEdit1->vString(), MultiEdit2->vString(), MultiEdit3->vString(),
                                                timea(), timeb(), timee(), finished());
    v.insert(QStringLiteral("a_typ"), MultiEdit5->Tag);
    v.insert(QStringLiteral("kategoria"), MultiEdit4->Tag);
    // Failures have no exploitation category, so e_typ is always -1.
    v.insert(QStringLiteral("e_typ"), ev::etyp::Brak);
    v.insert(QStringLiteral("a_waga"), HTMLComboBox1->currentIndex());
    v.insert(QStringLiteral("glabel"), label.glabel);
    v.insert(QStringLiteral("gorder"), label.gorder);
    v.insert(QStringLiteral("fz"), MultiEdit12->vBool() ? 1 : 0);
    v.insert(QStringLiteral("fz_id"), MultiEdit13->Tag);
    // Cut to kNameLength, like the field's maximum length, before it is written.
    v.insert(QStringLiteral("fz_name"), leftChars(MultiEdit13->vString(), ev::kNameLength));
    return v;
}
