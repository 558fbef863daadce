/*
 * Implements TTD_Tools against the main database. The lookups of a mould's name and a user's
 * message count go through readOnToolQuery, which runs one statement on the configuration's tool
 * query in a short read-only transaction and throws on failure, so each caller picks its own
 * fallback. Installing or removing a mould builds a guarded machine update and an event row, hands
 * both to a TEvWriter on the main database, then opens the new event through ExploatacjaEdit. The
 * picker helpers copy a chosen mould or user into an edit or filter control.
 */
#include "app/shell/utd_tools.h"

#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "app/events/evwriter.h"
#include "app/shell/utd_fo.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlndebug.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/richtext/richtext.h"

#include <QtDebug>

// TD_Tools is made in utd_fo.cpp, right after TD_FO.

namespace {

tdb::Query* toolQuery() { return LorkanPlus->CFG->DB.TOOLIBQ; }

// One reading statement on the tool query in a read-only transaction of its
// own: `read` gets the query positioned on the first row, or none when there
// is no row. Errors are thrown after the rollback.
template <typename Read>
void readOnToolQuery(const QString& sql, int id, Read&& read)
{
    tdb::Query* q = toolQuery();
    if (!q)
        throw tdb::Error(QStringLiteral("Baza danych nie jest podłączona."));
    tdb::Transaction& t = q->transaction();
    // The query is closed and any transaction still active on it is rolled back, so the read
    // always starts a fresh transaction. Uncommitted work another caller left on this query is
    // lost.
    q->close();
    if (t.isActive())
        t.rollbackQuietly();
    try {
        t.start(tdb::TransactionOptions::readOnlyCommitted());
        q->setSql(sql);
        q->setParam(0, id);
        q->exec();
        // `read` gets null when the statement returned no rows, so every callback must check the
        // pointer before reading fields.
        read(q->eof() ? nullptr : q);
        q->close();
        t.commit();
    } catch (...) {
        q->close();
        t.rollbackQuietly();
        throw;
    }
}

const QString kMachineChangedText =
    QStringLiteral("Obsada maszyny została zmieniona przez innego użytkownika.");

// Whether machine id is still there (an unreadable one counts as there).
bool machineExists(int id)
{
    // found starts true and the catch leaves it so. A read error therefore counts as the machine
    // still existing, and FormaNaMaszynie then reports a concurrent change rather than the
    // writer's deleted-row message.
    bool found = true;
    try {
        readOnToolQuery(QStringLiteral("select id from maszyny where id = :id"), id,
                        [&found](tdb::Query* q) { found = q != nullptr; });
    } catch (const tdb::Error&) {
    }
    return found;
}

} // namespace

bool TTD_Tools::FormaNaMaszynie(int command, int idf, int idm, int shown)
{
    // Only Instalacja counts as installing. Any other command is treated as removal for formaz,
    // the event name and the label, while e_typ stores command as given.
    const bool install = command == ev::etyp::Instalacja;
    const int what = install ? ev::etyp::Instalacja : ev::etyp::Deinstalacja;
    const QString mould = GetFormaName(idf);
    // One present moment for formazdt, timea and the label.
    const double now = Tmytime::Now();
    const TLN_USR_c& cu = LorkanPlus->USR->CU;
    const ev::TEvLabel label = ev::installationLabel(mould, cu.user2, what, now);

    // The guard on coalesce(formaz, 0) = :shown makes the update touch no row when the machine's
    // mould differs from what the caller showed. Example: shown 0 on an empty machine, where
    // another workstation has meanwhile installed mould 7, compares 7 with 0 and matches nothing.
    // A null formaz counts as 0.
    const TEvWriter::Statement machine{
        {QStringLiteral("UPDATE maszyny set  formaz =:formaz, formazdt=:formazdt "),
         QStringLiteral("WHERE id = :id and coalesce(formaz, 0) = :shown")},
        {{QStringLiteral("formaz"), install ? idf : 0},
         {QStringLiteral("formazdt"), TEvWriter::timeValue(now)},
         {QStringLiteral("id"), idm},
         {QStringLiteral("shown"), shown}}};
    const QVariantMap values{
        {QStringLiteral("id_p"), 0},
        {QStringLiteral("ok"), 0},
        {QStringLiteral("id_m"), idf},
        {QStringLiteral("id_po"), cu.id},
        {QStringLiteral("timea"), TEvWriter::timeValue(now)},
        {QStringLiteral("timeb"), TEvWriter::timeValue(0)},
        {QStringLiteral("timee"), TEvWriter::timeValue(0)},
        {QStringLiteral("name"), ev::etypName(what)},
        {QStringLiteral("txt1"), QString()},
        {QStringLiteral("a_typ"), 0},
        {QStringLiteral("e_typ"), command},
        {QStringLiteral("a_kod"), 0},
        {QStringLiteral("a_waga"), ev::waga::Brak},
        {QStringLiteral("glabel"), label.glabel},
        {QStringLiteral("gorder"), label.gorder},
        {QStringLiteral("uwagiw"), QString()},
        {QStringLiteral("godzinp"), 0.0},
        {QStringLiteral("koszt"), 0.0},
        {QStringLiteral("downtime"), 0.0},
        {QStringLiteral("kosztc"), 0.0},
        {QStringLiteral("bw"), 0},
    };
    const QStringList insert{
        QStringLiteral("Insert into EV"),
        QStringLiteral(" (id_p,M,mode,state,ok,id_m,id_pw,id_po,timea,timeb,timee,name,txt1,a_typ,e_typ,a_kod,a_waga,"
                       "ex,fp,pp,compname,username,glabel,gorder,uwagiw,godzinp,koszt,downtime,kosztc,bw,acount)"),
        QStringLiteral("Values (:id_p,0,1,0,:ok,:id_m,:id_pw,:id_po,:timea,:timeb,:timee,:name,:txt1,:a_typ,:e_typ,"
                       ":a_kod,:a_waga,0,0,0,:compname,:username,:glabel,:gorder,:uwagiw,:godzinp,:koszt,:downtime,"
                       ":kosztc,:bw,:acount )"),
    };

    // Every failure path returns through this lambda. The error is escaped because OK_Stop's text
    // is mini-HTML with a line break, and false goes back to the caller.
    const auto failed = [](const QString& error) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie zapisano zmiany obsady maszyny<br>") + richtext::escape(error));
        return false;
    };
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db)
        return failed(QStringLiteral("Baza danych nie jest podłączona."));
    // A query of its own: the helpers of the tool query would roll this transaction back.
    TEvWriter writer(*db);
    if (!writer.insertRow(insert, values, ev::mode::Eksploatacja, idf, 0, {machine})) {
        // No machine row changed: it is gone, or its mould is no longer the one shown.
        if (writer.lastError() == ev::kRowDeletedText && machineExists(idm))
            return failed(kMachineChangedText);
        return failed(writer.lastError());
    }
    // When ExploatacjaEdit is empty, the event stays saved and no editor opens.
    if (ExploatacjaEdit)
        ExploatacjaEdit(writer.newId());
    return true;
}

bool TTD_Tools::FormaToMultiEdit(TMultiEdit* me)
{
    if (!me)
        return false;
    // GetForm opens the register positioned on the id now in Tag and returns 0 when nothing was
    // chosen. The chosen row's text is then taken from L[1].OutText.
    const int id = TD_FO->GetForm(me->Tag);
    if (id == 0)
        return false;
    me->Tag = id;
    me->setVString(LorkanPlus->WF->L[1].OutText);
    return true;
}

bool TTD_Tools::FormaToMultiFiltr(TMultiFiltr* mf)
{
    if (!mf)
        return false;
    // Passing 0 opens the register without positioning on a row.
    const int id = TD_FO->GetForm(0);
    if (id == 0)
        return false;
    // The register's text is plain; the filter shows mini-HTML.
    mf->set_filtr(richtext::escape(LorkanPlus->WF->L[1].OutText), id);
    return true;
}

bool TTD_Tools::UserToMultiEdit(TMultiEdit* me, const QString& w_name)
{
    TLN_Usr& u = *LorkanPlus->USR;
    // The null check comes first, so a missing control never opens the picker. A UserGet result
    // above 0 means a user was picked, and RU then holds that user.
    if (!me || u.UserGet(w_name, QString()) <= 0)
        return false;
    me->Tag = u.RU.id;
    me->setVString(u.RU.user2);
    return true;
}

bool TTD_Tools::UserToMultiFiltr(TMultiFiltr* mf, const QString& w_name)
{
    TLN_Usr& u = *LorkanPlus->USR;
    if (!mf || u.UserGet(w_name, QString()) <= 0)
        return false;
    mf->set_filtr(richtext::escape(u.RU.user2), u.RU.id);
    return true;
}

QString TTD_Tools::GetFormaName(int id)
{
    QString text;
    try {
        // Example: nazwa "Obudowa" and kod1 "A12" give "Obudowa [A12]". With no row, text stays
        // empty.
        readOnToolQuery(QStringLiteral("select nazwa,kod1 from formy F where F.id = :id "), id, [&](tdb::Query* row) {
            if (row)
                text = row->field(0).asString() + QStringLiteral(" [") + row->field(1).asString()
                    + QStringLiteral("]");
        });
    } catch (const std::exception&) {
        // Any std::exception from the read gives an empty name instead of propagating.
        return QString();
    }
    return text;
}

int TTD_Tools::GetFormCounter(int fid)
{
    tdb::Query* q = toolQuery();
    // Gives -1 when no tool query is configured, the same value as for a missing mould.
    return q ? ev::mouldCounter(*q, fid) : -1;
}

int TTD_Tools::MMCount(int ido)
{
    int count = 0;
    try {
        readOnToolQuery(QStringLiteral("select count(*) as mc from mmail M where M.mode=0 and M.id_o =:ido"), ido,
                        [&](tdb::Query* row) { count = row ? row->field(0).asInt() : 0; });
    } catch (const std::exception& e) {
        // The error goes both to the Qt warning stream and to the debug window, then 0 is
        // returned, so callers see no messages instead of a failure.
        const QString message = QStringLiteral("MMCount: ") + QString::fromUtf8(e.what());
        qWarning().noquote() << message;
        LorkanPlus->QDebug->SMessageTime(message, false);
        return 0;
    }
    return count;
}
