/*
 * Builds the exploitation-event editor on TEV_SET_BASE. The constructor adds a group of four
 * category choices, renames the base's duration and recompute buttons, adds a help button and lays
 * out the shared work fields. The checked id of the group is the row's e_typ. LoadOwn sets it from
 * a read row, PrepareOwn presets installation for a new row, and Values writes it back together
 * with the fixed failure fields of an exploitation row.
 */
#include "app/maintenance/ev_ekspl_set.h"

#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/query.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TEV_EKSPL_SET* EV_EKSPL_SET = nullptr;

namespace {

const TEV_SET_BASE::Texts kTexts{
    "eksploatacjia",
    "Dodaj Informację o czynnosciach eksploatacyjnych",
    "Edytuj informację o czynnościach eksploatacyjnych",
    "Czynności nie będące obsługą awarii a planowanymi czynnościami eksploatacji",
    "imgx3 Nie wybrano maszyny<br>",
};

} // namespace

TEV_EKSPL_SET::TEV_EKSPL_SET(QWidget* parent) : TEV_SET_BASE(parent, kTexts, true)
{
    setObjectName(QStringLiteral("EV_EKSPL_SET"));
    // The destructor clears this pointer only while it still points here, so a newer editor that
    // replaced it is left registered.
    EV_EKSPL_SET = this;

    rg1Box = new QGroupBox(QStringLiteral("Kategoria eksploatacji"), this);
    rg1Box->setObjectName(QStringLiteral("rg1"));
    rg1 = new QButtonGroup(this);
    auto* items = new QVBoxLayout(rg1Box);
    // The order of these entries sets button ids 0 to 3, which are stored as e_typ. LoadOwn and
    // PrepareOwn pass ev::etyp::Instalacja to Inna as ids, so the two must match.
    const struct {
        const char* text;
        const char* colour;
    } entries[] = {
        {"Instalacja formy ", "blue"},
        {"Deinstalacja formy", "red"},
        {"Próba formy", "green"},
        {"Inna czyność eksploatacyjna", "black"},
    };
    int index = 0;
    for (const auto& e : entries) {
        auto* b = new QRadioButton(QString::fromUtf8(e.text), rg1Box);
        b->setObjectName(QStringLiteral("rg1_%1").arg(index));
        b->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(e.colour)));
        // The id is the entry's position, taken before the increment.
        rg1->addButton(b, index++);
        items->addWidget(b);
    }

    // The base's shared buttons are kept under this editor's own names.
    XiButton4 = StartDurationButton;
    XiButton4->setObjectName(QStringLiteral("XiButton4"));
    XiButton5 = EndDurationButton;
    XiButton5->setObjectName(QStringLiteral("XiButton5"));
    XiButton6 = RecomputeButton;
    XiButton6->setObjectName(QStringLiteral("XiButton6"));
    XiButton7 = newButton("XiButton7", QStringLiteral("?"));
    XiButton7->setFixedSize(24, 22);

    // The caption is empty because the group box shows its own title.
    addLeft(QString(), rg1Box);
    addLeft(QStringLiteral("Opis zdarzenia / zadania"), MultiEdit3);
    addBeside(XiButton7);
    layOutWork(QStringLiteral("Status zadania"), QStringLiteral("Zadanie ZAKOŃCZONE"),
               QStringLiteral("Zadanie NIE ZAKOŃCZONE"), QStringLiteral("Szczegółowy opis "));
    connect(XiButton7, &QAbstractButton::clicked, this,
            [] { LorkanPlus->D->FastHelp(5, QStringLiteral("Szybka Pomoc")); });
    resize(900, 600);
}

TEV_EKSPL_SET::~TEV_EKSPL_SET()
{
    if (EV_EKSPL_SET == this)
        EV_EKSPL_SET = nullptr;
}

int TEV_EKSPL_SET::rg1Index() const { return rg1->checkedId(); }

void TEV_EKSPL_SET::setRg1Index(int index)
{
    // button returns null for an id with no item, such as -1, and the group is then cleared
    // instead.
    if (QAbstractButton* b = rg1->button(index)) {
        b->setChecked(true);
        return;
    }
    // No item: none checked.
    rg1->setExclusive(false);
    for (QAbstractButton* b : rg1->buttons())
        b->setChecked(false);
    rg1->setExclusive(true);
}

int TEV_EKSPL_SET::EventMode() const { return ev::mode::Eksploatacja; }

void TEV_EKSPL_SET::LoadOwn(const tdb::Query& q)
{
    // A code outside the four categories is "Inna czyność eksploatacyjna".
    const int e_typ = q.field(QStringLiteral("e_typ")).asInt();
    // A code below Instalacja or above Inna checks the Inna button; a code inside the range checks
    // its own button.
    setRg1Index(e_typ >= ev::etyp::Instalacja && e_typ <= ev::etyp::Inna ? e_typ : ev::etyp::Inna);
}

// A new event starts with the installation category checked.
void TEV_EKSPL_SET::PrepareOwn() { setRg1Index(ev::etyp::Instalacja); }

QStringList TEV_EKSPL_SET::InsertLines() const
{
    return {
        QStringLiteral("Insert into EV"),
        QStringLiteral(" (id_p,M,mode,state,ok,id_m,id_pw,id_po,timea,timeb,timee,name,txt1,a_typ,e_typ,a_kod,"
                       "a_waga,ex,fp,pp,compname,username,glabel,gorder,uwagiw,godzinp,koszt,downtime,kosztc,bw,"
                       "acount)"),
        QStringLiteral("Values (:id_p,0,1,0,:ok,:id_m,:id_pw,:id_po,:timea,:timeb,:timee,:name,:txt1,:a_typ,:e_typ,"
                       ":a_kod,:a_waga,0,0,0,:compname,:username,:glabel,:gorder,:uwagiw,:godzinp,:koszt,:downtime,"
                       ":kosztc,:bw,:acount )"),
    };
}

QVariantMap TEV_EKSPL_SET::Values(bool update) const
{
    QVariantMap v = CommonValues();
    const ev::TEvLabel label = ev::exploitationLabel(MultiEdit1->vString(), MultiEdit2->vString(),
                                                     MultiEdit3->vString(), timea(), timeb(), timee(), finished());
    // a_typ 0 and a_waga Brak are written because an exploitation event has no failure type or
    // weight.
    v.insert(QStringLiteral("a_typ"), 0);
    v.insert(QStringLiteral("e_typ"), rg1Index());
    v.insert(QStringLiteral("a_waga"), ev::waga::Brak);
    v.insert(QStringLiteral("glabel"), label.glabel);
    v.insert(QStringLiteral("gorder"), label.gorder);
    // An exploitation event has no category.
    if (update)
        v.insert(QStringLiteral("kategoria"), QVariant());
    return v;
}
