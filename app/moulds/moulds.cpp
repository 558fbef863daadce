/*
 * Registers the moulds module's form classes with the navigation object, each one keyed by its
 * class name as text and paired with the factory from formClassOf. After this the forms can be
 * created from the name alone.
 */
#include "app/moulds/moulds.h"

#include "app/moulds/counter_hist.h"
#include "app/moulds/counter_set.h"
#include "app/moulds/defekty_d.h"
#include "app/moulds/firmy.h"
#include "app/moulds/formy.h"
#include "app/moulds/formy_load.h"
#include "app/moulds/pcalc.h"
#include "app/moulds/smed_editor.h"
#include "app/moulds/wyroby_d.h"
#include "app/moulds/maszyny.h"
#include "app/shell/utd_fo.h"

// The key strings repeat the class names exactly. TMASZYNY, the machine register, is one of the
// ten classes registered here.
void MouldsModule(TTD_FO& fo)
{
    fo.RegisterFormClass(QStringLiteral("TFORMY"), formClassOf<TFORMY>());
    fo.RegisterFormClass(QStringLiteral("TFIRMY"), formClassOf<TFIRMY>());
    fo.RegisterFormClass(QStringLiteral("TWYROBY_D"), formClassOf<TWYROBY_D>());
    fo.RegisterFormClass(QStringLiteral("TDEFEKTY_D"), formClassOf<TDEFEKTY_D>());
    fo.RegisterFormClass(QStringLiteral("TMASZYNY"), formClassOf<TMASZYNY>());
    fo.RegisterFormClass(QStringLiteral("TFORMY_LOAD"), formClassOf<TFORMY_LOAD>());
    fo.RegisterFormClass(QStringLiteral("TPCALC"), formClassOf<TPCALC>());
    fo.RegisterFormClass(QStringLiteral("TSMED_Editor"), formClassOf<TSMED_Editor>());
    fo.RegisterFormClass(QStringLiteral("TCOUNTER_SET"), formClassOf<TCOUNTER_SET>());
    fo.RegisterFormClass(QStringLiteral("TCOUNTER_HIST"), formClassOf<TCOUNTER_HIST>());
}
