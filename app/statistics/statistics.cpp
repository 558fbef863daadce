#include "app/statistics/statistics.h"

#include "app/shell/utd_fo.h"
#include "app/statistics/statystyki_d_zmc.h"
#include "app/statistics/statystyki_d_zo.h"
#include "app/statistics/statystyki_d_zr.h"
#include "app/statistics/statystyki_host.h"

void StatisticsModule(TTD_FO& fo)
{
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_HOST"), formClassOf<TSTATYSTYKI_HOST>());
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_D_ZO"), formClassOf<TSTATYSTYKI_D_ZO>());
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_D_ZMC"), formClassOf<TSTATYSTYKI_D_ZMC>());
    fo.RegisterFormClass(QStringLiteral("TSTATYSTYKI_D_ZR"), formClassOf<TSTATYSTYKI_D_ZR>());
}
