/*
 * Writes and removes the machine–mould pairs of table maszyny_lf through the database helper of
 * Vsys, showing a dialog on every refusal or failure. Link checks for the pair before inserting,
 * so a duplicate never reaches the insert.
 */
#include "app/moulds/maszyny_lf.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/richtext/richtext.h"

#include <QString>

namespace maszyny_lf {

bool Link(tdb::Query& q, int idm, int idf)
{
    const QString table = QStringLiteral("maszyny_lf");
    // A pair already present is an informational refusal rather than an error: the caller gets
    // false and nothing is written.
    if (Vsys->myFib.IsIdAndIdInTable(q, idm, idf, table, QStringLiteral("idm"), QStringLiteral("idf"))) {
        LorkanPlus->D->OK_Info(QStringLiteral("Maszyna jest już na liście"));
        return false;
    }
    if (Vsys->myFib.InsertIntegerAndInteger(q, idm, idf, table, QStringLiteral("idm"), QStringLiteral("idf")))
        return true;
    // The helper's last error is escaped because the dialog text is rich text joined with a line
    // break tag.
    LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać powiązania maszyny z formą<br>")
                           + richtext::escape(Vsys->myFib.lastError()));
    return false;
}

bool Unlink(tdb::Query& q, int idm, int idf)
{
    // Here idf comes first with column idf and idm second with column idm, the reverse of the
    // order Link passes them.
    if (Vsys->myFib.DeleteRecordsIdId(q, idf, idm, QStringLiteral("maszyny_lf"), QStringLiteral("idf"),
                                      QStringLiteral("idm")))
        return true;
    LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się usunąć powiązania maszyny z formą<br>")
                           + richtext::escape(Vsys->myFib.lastError()));
    return false;
}

} // namespace maszyny_lf
