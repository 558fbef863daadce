#pragma once
// TR_HD: the statistics calculator over the events (EV) and the parts
// issues (czesci_r) of one time window and one target: a mould (target 0),
// the moulds of a mould index entry (target 1), or every mould (any other
// target). sumuj() computes HOut and adds a part of it into the running
// totals HOutS, which only their users reset.
//
// The engine sums: reads run one after another on the statistics data set
// (WFDM's pFIBDataSet_HD unless DataSet_HD names another), one statement
// of the window's event counters grouped by mode, outcome, weight and
// status, one of the names of its maxima (over the months reaching them
// only) and one of its issue sums; the month and day splits read each table
// once for all their windows. A database error reaches the caller as tdb::Error with
// HOut reset and HOutS as it was.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tdb { class DataSet; }

// Counts are integers, hours, costs and quantities double.
struct TSStatystyki {
    int records = 0;
    int awarii = 0;
    int awarii_ok = 0;
    int awarii_nok = 0;
    int awarii_p0 = 0;
    int awarii_p1 = 0;
    int awarii_p2 = 0;
    int awarii_p3 = 0;
    double awarie_rg = 0;
    double downtime_rg = 0;
    double wait_rg = 0;
    double awarie_koszt = 0;
    double awarie_max_rg = 0;
    double awarie_max_koszt = 0;
    QString awarie_max_rg_name;
    QString awarie_max_koszt_name;
    int exploatacji = 0;
    int exploatacji_ok = 0;
    int exploatacji_nok = 0;
    double exp_rg = 0;
    double exp_koszt = 0;
    double exp_max_rg = 0;
    double exp_max_koszt = 0;
    QString exp_max_rg_name;
    QString exp_max_koszt_name;
    int ostrzezen = 0;
    int zgloszen = 0;
    int zadan_p = 0;
    int zadan_ok = 0;
    int zadan_r = 0;
    double zadania_ok_rg = 0;
    double zadania_ok_koszt = 0;
    int zadan_fp_p = 0;
    int zadan_fp_ok = 0;
    int zadan_n_p = 0;
    int zadan_n_ok = 0;
    int zadan_o_p = 0;
    int zadan_o_ok = 0;
    double rc_hist_pozycji = 0;   // quantities keep their fractions
    double rc_har_pozycji = 0;
    double rc_o_pozycji = 0;
    double rc_hist_koszt = 0;
    double rc_har_koszt = 0;
    double rc_o_koszt = 0;

    // Every count, hour and cost 0, every name empty.
    void reset() { *this = TSStatystyki{}; }
};

class TR_HD {
public:
    TR_HD();
    ~TR_HD();

    std::unique_ptr<TSStatystyki> HOut;    // the last computation
    std::unique_ptr<TSStatystyki> HOutS;   // running totals
    double time_start = 0;   // day counts, both ends included
    double time_stop = 0;
    int select_id = 0;
    uint8_t target = 0;
    QString target_name;
    int rok = 0;       // not used
    int miesiac = 0;   // not used

    // The data set the reads run on; null: WFDM->pFIBDataSet_HD.
    tdb::DataSet* DataSet_HD = nullptr;

    // The window of a month, of a day: from midnight to the next midnight
    // minus one second.
    void rok_mc(int rok, int mc);
    void rok_mc_dz(int rok, int mc, int dz);
    // HOut for the window and target, added into HOutS.
    void sumuj();
    // The twelve months of year rok, the days of month mc: each entry what
    // sumuj() gives for that month's (rok_mc) or day's (rok_mc_dz) window,
    // the names of the maxima left out; all added into HOutS in order, HOut
    // the last. The window becomes the year's, the month's.
    std::vector<TSStatystyki> sumujMiesiace(int rok);
    std::vector<TSStatystyki> sumujDni(int rok, int mc);
    // The value of the issues of kind typ of mould id dated in the window; 0 without any.
    double GetSumRC(int id, int typ, double dtStart, double dtStop);

private:
    tdb::DataSet& hd() const;
    std::vector<TSStatystyki> compute(int split, int periods);
    void addToTotals(const TSStatystyki& h);
};

// The criteria's window, target and selection into R_HD.
void KryteriaToHD();

// Created at load, never freed.
extern TR_HD* const R_HD;
