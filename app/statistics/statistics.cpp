/*
 * Registers the statistics host, its six page classes and the parts issue report TSTAT_B1 with the
 * navigation object, each under its class name through formClassOf. The page names registered here
 * are the formClass strings of StatisticsPageRows(), which the host matches when it registers its
 * pages, so a renamed class has to change in both places.
 */
#include "app/statistics/statistics.h"

#include "app/shell/utd_fo.h"
#include "app/statistics/statystyki_d_lm.h"
#include "app/statistics/statystyki_d_lp.h"
#include "app/statistics/statystyki_d_rc.h"
#include "app/statistics/statystyki_d_zmc.h"
#include "app/statistics/statystyki_d_zo.h"
#include "app/statistics/statystyki_d_zr.h"
#include "app/statistics/statystyki_host.h"
#include "app/statistics/ustat_b1.h"

void StatisticsModule(TTD_FO& fo)
{
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_HOST"), formClassOf<TSTATYSTYKI_HOST>());
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_D_ZO"), formClassOf<TSTATYSTYKI_D_ZO>());
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_D_ZMC"), formClassOf<TSTATYSTYKI_D_ZMC>());
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_D_ZR"), formClassOf<TSTATYSTYKI_D_ZR>());
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_D_LM"), formClassOf<TSTATYSTYKI_D_LM>());
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_D_RC"), formClassOf<TSTATYSTYKI_D_RC>());
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_D_LP"), formClassOf<TSTATYSTYKI_D_LP>());
    fo.RegisterFormClass(QStringLiteral("TSTAT_B1"), formClassOf<TSTAT_B1>());
}
