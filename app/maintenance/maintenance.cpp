/*
 * The maintenance module's form registration. MaintenanceModule pairs each form class of the
 * module with a name in the navigation object fo through formClassOf, one RegisterFormClass call
 * per class, and does nothing else.
 */
#include "app/maintenance/maintenance.h"

#include "app/maintenance/ev_awaria_set.h"
#include "app/maintenance/ev_ekspl_set.h"
#include "app/maintenance/ev_o_set.h"
#include "app/maintenance/harmonogram.h"
#include "app/maintenance/harmonogram_d.h"
#include "app/maintenance/harmonogram_edit.h"
#include "app/maintenance/harmonogram_edit_b.h"
#include "app/maintenance/harmonogram_seria.h"
#include "app/maintenance/historia_d.h"
#include "app/maintenance/historia.h"
#include "app/maintenance/historia_potwierdzenie.h"
#include "app/maintenance/komunikaty.h"
#include "app/maintenance/komunikaty_edit.h"
#include "app/maintenance/lpk.h"
#include "app/maintenance/slownik_dcp.h"
#include "app/maintenance/zpilne.h"
#include "app/shell/utd_fo.h"

// Each name is the class's own name; for the forms whose constructors are shown (TKOMUNIKATY,
// TKOMUNIKATY_EDIT, TLPK, TSLOWNIK_DCP) it also equals the objectName they set.
void MaintenanceModule(TTD_FO& fo)
{
    fo.RegisterFormClass(QStringLiteral("TEV_AWARIA_SET"), formClassOf<TEV_AWARIA_SET>());
    fo.RegisterFormClass(QStringLiteral("TEV_EKSPL_SET"), formClassOf<TEV_EKSPL_SET>());
    fo.RegisterFormClass(QStringLiteral("TEV_O_SET"), formClassOf<TEV_O_SET>());
    fo.RegisterFormClass(QStringLiteral("TSLOWNIK_DCP"), formClassOf<TSLOWNIK_DCP>());
    fo.RegisterFormClass(QStringLiteral("THARMONOGRAM_EDIT"), formClassOf<THARMONOGRAM_EDIT>());
    fo.RegisterFormClass(QStringLiteral("THARMONOGRAM_SERIA"), formClassOf<THARMONOGRAM_SERIA>());
    fo.RegisterFormClass(QStringLiteral("THARMONOGRAM"), formClassOf<THARMONOGRAM>());
    fo.RegisterFormClass(QStringLiteral("THARMONOGRAM_EDIT_B"), formClassOf<THARMONOGRAM_EDIT_B>());
    fo.RegisterFormClass(QStringLiteral("THISTORIA_POTWIERDZENIE"), formClassOf<THISTORIA_POTWIERDZENIE>());
    fo.RegisterFormClass(QStringLiteral("THISTORIA"), formClassOf<THISTORIA>());
    fo.RegisterFormClass(QStringLiteral("TKOMUNIKATY"), formClassOf<TKOMUNIKATY>());
    fo.RegisterFormClass(QStringLiteral("TKOMUNIKATY_EDIT"), formClassOf<TKOMUNIKATY_EDIT>());
    fo.RegisterFormClass(QStringLiteral("TLPK"), formClassOf<TLPK>());
    fo.RegisterFormClass(QStringLiteral("THISTORIA_D"), formClassOf<THISTORIA_D>());
    fo.RegisterFormClass(QStringLiteral("THARMONOGRAM_D"), formClassOf<THARMONOGRAM_D>());
    fo.RegisterFormClass(QStringLiteral("TZPILNE"), formClassOf<TZPILNE>());
}
