#include "app/moulds/moulds.h"

#include "app/moulds/firmy.h"
#include "app/moulds/formy.h"
#include "app/shell/utd_fo.h"

void MouldsModule(TTD_FO& fo)
{
    fo.RegisterFormClass(QStringLiteral("TFORMY"), formClassOf<TFORMY>());
    fo.RegisterFormClass(QStringLiteral("TFIRMY"), formClassOf<TFIRMY>());
}
