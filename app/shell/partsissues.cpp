#include "app/shell/partsissues.h"

#include "framework/core/ln_usr.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"

namespace partsissues {

namespace {
constexpr int kRightHidePrices = 16;
}

QString KindName(int typ)
{
    static const QString kinds[] = {QStringLiteral("Inne"), QStringLiteral("Historia"), QStringLiteral("Harmonogram")};
    return typ >= 0 && typ <= 2 ? kinds[typ] : QString();
}

void CalcFields(tdb::DataSet& ds, int row, tdb::Query& q)
{
    const int typ = ds.field(row, QStringLiteral("typ")).asInt();
    ds.setCalcValue(row, QStringLiteral("sRCMODE"), KindName(typ));
    QString spz;
    if (typ == 0)
        spz = ds.field(row, QStringLiteral("rpodmiot")).asString();
    else if (typ == 1 || typ == 2)
        spz = Vsys->myFib.GetString(q, ds.field(row, QStringLiteral("id_ev")).asInt(), QStringLiteral("ev"),
                                    QStringLiteral("name"));
    ds.setCalcValue(row, QStringLiteral("spz"), spz);
}

bool CostsHidden()
{
    const TLN_Usr& u = *LorkanPlus->USR;
    return !u.CU.zalogowany || (u.CU.profil != 1 && u.CU.profil != 2) || u.TUNR(kRightHidePrices);
}

} // namespace partsissues
