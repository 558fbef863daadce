#pragma once
// The statistics criteria that the statistics host sets and its pages read,
// and one refresh flag per page, set when the criteria change and cleared by
// the page once it has recomputed. Live for the whole run.
#include <QString>

#include <array>
#include <cstdint>

struct Ts_kryteria {
    double time_start = 0;   // day counts, both ends included
    double time_stop = 0;
    QString time_as_str;     // the window as text
    int time_as_sec = 0;     // the window's length in seconds
    uint8_t target = 0;      // 0 "Formy", 1 "Indeksu Form"; any other value: none chosen
    QString target_as_str;   // that entry's text + ":"
    int select_id = 0;
    QString select_as_str;
};

extern Ts_kryteria stat_kryteria;
extern std::array<bool, 7> stat_odswiez;
