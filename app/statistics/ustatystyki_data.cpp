/*
 * Shared statistics criteria and seven refresh flags, all starting false.
 */
#include "app/statistics/ustatystyki_data.h"

Ts_kryteria stat_kryteria;
std::array<bool, 7> stat_odswiez{};
