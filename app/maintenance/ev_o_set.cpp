/*
 * Builds the warning editor on TEV_SET_BASE with a description, report time, remarks and a
 * detailed memo, and supplies the warning's insert statement and values. Values fixes the fields a
 * warning does not use: ok is 1, the end times are zero, and there are no types or weight. On an
 * update it also clears category, hours, cost and downtime, which the insert never writes.
 */
#include "app/maintenance/ev_o_set.h"

#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "app/events/evwriter.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"

#include <QPlainTextEdit>

TEV_O_SET* EV_O_SET = nullptr;

namespace {

const TEV_SET_BASE::Texts kTexts{
    "sstrzeżenie",
    "Dodaj ostrzeżenie",
    "Edytuj ostrzeżenie",
    "informacje o potencjalnych zagrożeniach, przewidywanych usterkach, nieprawidłowościach w pracy etc.",
    "imgx3 Nie wybrano maszyny<br>",
};

} // namespace

TEV_O_SET::TEV_O_SET(QWidget* parent) : TEV_SET_BASE(parent, kTexts, false)
{
    setObjectName(QStringLiteral("EV_O_SET"));
    EV_O_SET = this;
    addLeft(QStringLiteral("Opis zdarzenia"), MultiEdit3);
    addLeft(QStringLiteral("Czas zgłoszenia zdarzenia"), MultiEdit6);
    addLeft(QStringLiteral("Uwagi dla przełożonych"), MultiEdit10);
    addRight(QStringLiteral("Szczegółowy opis zdarzenia"), AdvMemo1);
    leftColumnEnds();
    resize(820, 420);
}

TEV_O_SET::~TEV_O_SET()
{
    if (EV_O_SET == this)
        EV_O_SET = nullptr;
}

void TEV_O_SET::XiButton2Click()
{
    // idd is zeroed before the base's cancel handling runs, so the cancelled editor no longer
    // holds the row id.
    idd = 0;
    TEV_SET_BASE::XiButton2Click();
}

int TEV_O_SET::EventMode() const { return ev::mode::Ostrzezenie; }

QStringList TEV_O_SET::InsertLines() const
{
    return {
        QStringLiteral("Insert into EV"),
        QStringLiteral(" (id_p,M,mode,state,ok,id_m,id_pw,id_po,timea,timeb,timee,name,txt1,a_typ,e_typ,a_kod,"
                       "a_waga,ex,fp,pp,compname,username,glabel,gorder,uwagiw)"),
        QStringLiteral("Values (:id_p,0,2,0,:ok,:id_m,:id_pw,:id_po,:timea,:timeb,:timee,:name,:txt1,:a_typ,:e_typ,"
                       ":a_kod,:a_waga,0,0,0,:compname,:username,:glabel,:gorder,:uwagiw )"),
    };
}

QVariantMap TEV_O_SET::Values(bool update) const
{
    QVariantMap v = CommonValues();
    const ev::TEvLabel label = ev::warningLabel(MultiEdit1->vString(), MultiEdit2->vString(), MultiEdit3->vString(), timea());
    // A warning counts as finished from the start.
    v.insert(QStringLiteral("ok"), 1);
    // Zero time values stand for the missing start and end times.
    v.insert(QStringLiteral("timeb"), TEvWriter::timeValue(0));
    v.insert(QStringLiteral("timee"), TEvWriter::timeValue(0));
    v.insert(QStringLiteral("a_typ"), 0);
    v.insert(QStringLiteral("e_typ"), ev::etyp::Brak);
    v.insert(QStringLiteral("a_waga"), ev::waga::Brak);
    v.insert(QStringLiteral("glabel"), label.glabel);
    v.insert(QStringLiteral("gorder"), label.gorder);
    // No category, work hours, cost or downtime for a warning.
    if (update)
        for (const char* name : {"kategoria", "godzinp", "koszt", "downtime"})
            v.insert(QLatin1String(name), QVariant());
    return v;
}
