#include "app/moulds/moulds.h"

#include "app/moulds/formy.h"
#include "app/moulds/maszyny.h"
#include "app/shell/utd_fo.h"

void MouldsModule(TTD_FO& fo)
{
    fo.RegisterFormClass(QStringLiteral("TFORMY"), formClassOf<TFORMY>());
    fo.RegisterFormClass(QStringLiteral("TMASZYNY"), formClassOf<TMASZYNY>());
}
