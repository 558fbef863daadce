/*
 * Registers each form class of the parts module with fo under a string name, pairing the name with
 * formClassOf for that type. The function returns nothing and does nothing besides these
 * registrations. The group covers the spare-parts, mail, resources, documents and standard-parts
 * registers, their editors and panes, the local link form and the mould-equipment pane and editor.
 */
#include "app/parts/parts.h"

#include "app/parts/czesci.h"
#include "app/parts/czesci_d.h"
#include "app/parts/czesci_edit.h"
#include "app/parts/czesci_load.h"
#include "app/parts/mmail.h"
#include "app/parts/mmail_edit.h"
#include "app/parts/czesci_rozchod.h"
#include "app/parts/dokumenty.h"
#include "app/parts/dokumenty_d.h"
#include "app/parts/dokumenty_edit.h"
#include "app/parts/locallink.h"
#include "app/parts/zasoby.h"
#include "app/parts/zasoby_d.h"
#include "app/parts/zasoby_edit.h"
#include "app/parts/normalia.h"
#include "app/parts/normalia_d_www.h"
#include "app/parts/normalia_edit.h"
#include "app/parts/wyposazenie_d.h"
#include "app/parts/wyposazenie_edit.h"
#include "app/shell/utd_fo.h"

void PartsModule(TTD_FO& fo)
{
    // Each name string is separate from the type it is paired with and is matched as written, so
    // renaming a C++ class leaves its key unchanged.
    fo.RegisterFormClass(QStringLiteral("TCZESCI"), formClassOf<TCZESCI>());
    fo.RegisterFormClass(QStringLiteral("TCZESCI_EDIT"), formClassOf<TCZESCI_EDIT>());
    fo.RegisterFormClass(QStringLiteral("TCZESCI_LOAD"), formClassOf<TCZESCI_LOAD>());
    fo.RegisterFormClass(QStringLiteral("TMMAIL"), formClassOf<TMMAIL>());
    fo.RegisterFormClass(QStringLiteral("TMMAIL_EDIT"), formClassOf<TMMAIL_EDIT>());
    fo.RegisterFormClass(QStringLiteral("TCZESCI_RZOCHOD"), formClassOf<TCZESCI_RZOCHOD>());
    fo.RegisterFormClass(QStringLiteral("TCZESCI_D"), formClassOf<TCZESCI_D>());
    fo.RegisterFormClass(QStringLiteral("TZASOBY"), formClassOf<TZASOBY>());
    fo.RegisterFormClass(QStringLiteral("TZASOBY_EDIT"), formClassOf<TZASOBY_EDIT>());
    fo.RegisterFormClass(QStringLiteral("TZASOBY_D"), formClassOf<TZASOBY_D>());
    fo.RegisterFormClass(QStringLiteral("TDOKUMENTY"), formClassOf<TDOKUMENTY>());
    fo.RegisterFormClass(QStringLiteral("TDOKUMENTY_EDIT"), formClassOf<TDOKUMENTY_EDIT>());
    fo.RegisterFormClass(QStringLiteral("TDOKUMENTY_D"), formClassOf<TDOKUMENTY_D>());
    fo.RegisterFormClass(QStringLiteral("TLocalLink"), formClassOf<TLocalLink>());
    // The standard-parts register, its docked web pane and its editor sit next to the equipment
    // pane and editor, which import from that register.
    fo.RegisterFormClass(QStringLiteral("TNORMALIA"), formClassOf<TNORMALIA>());
    fo.RegisterFormClass(QStringLiteral("TNORMALIA_D_WWW"), formClassOf<TNORMALIA_D_WWW>());
    fo.RegisterFormClass(QStringLiteral("TNORMALIA_EDIT"), formClassOf<TNORMALIA_EDIT>());
    fo.RegisterFormClass(QStringLiteral("TWYPOSAZENIE_D"), formClassOf<TWYPOSAZENIE_D>());
    fo.RegisterFormClass(QStringLiteral("TWYPOSAZENIE_EDIT"), formClassOf<TWYPOSAZENIE_EDIT>());
}
