#include "app/parts/parts.h"

#include "app/parts/czesci.h"
#include "app/parts/czesci_edit.h"
#include "app/parts/czesci_load.h"
#include "app/parts/zasoby.h"
#include "app/parts/zasoby_d.h"
#include "app/parts/zasoby_edit.h"
#include "app/shell/utd_fo.h"

void PartsModule(TTD_FO& fo)
{
    fo.RegisterFormClass(QStringLiteral("TCZESCI"), formClassOf<TCZESCI>());
    fo.RegisterFormClass(QStringLiteral("TCZESCI_EDIT"), formClassOf<TCZESCI_EDIT>());
    fo.RegisterFormClass(QStringLiteral("TCZESCI_LOAD"), formClassOf<TCZESCI_LOAD>());
    fo.RegisterFormClass(QStringLiteral("TZASOBY"), formClassOf<TZASOBY>());
    fo.RegisterFormClass(QStringLiteral("TZASOBY_EDIT"), formClassOf<TZASOBY_EDIT>());
    fo.RegisterFormClass(QStringLiteral("TZASOBY_D"), formClassOf<TZASOBY_D>());
}
