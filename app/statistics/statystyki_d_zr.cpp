/*
 * Shows one chosen year month by month. raport asks R_HD for twelve monthly summaries and writes
 * one vds row per month. It feeds two bar charts, one of events and one of planned versus finished
 * orders, then adds a blank row and a SUMA row taken from R_HD->HOutS. columns() defines both the
 * row schema and the report layout, and rowValues fills month rows and the total row the same way.
 * no_set_ keeps the initial year setting from recomputing.
 */
#include "app/statistics/statystyki_d_zr.h"
#include "framework/dataui/numberspin.h"

#include "app/statistics/statisticscharts.h"
#include "app/statistics/statperiodreport.h"
#include "app/statistics/ustatystyki_data.h"
#include "app/statistics/utd_hd.h"
#include "framework/core/ln_wf.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

using K = StatRows::Kind;

const QList<PeriodColumn>& columns()
{
    // The captions are locals, but cols is static and built only on the first call; later calls
    // return that same list.
    const QString aw = QStringLiteral("AWARIE"), ex = QStringLiteral("EKSPLOATACJA"),
                  rc = QStringLiteral("ROZCH. CZĘŚCI Historia awarii i eksploatacji"),
                  pg = QStringLiteral("ZLECENIA DLA MASZYN"),
                  har = QStringLiteral("ROZCH. CZĘŚCI Harmonogram przeglądów"),
                  other = QStringLiteral("ROZCH. CZĘŚCI na inne zdarzenia"), hours = QStringLiteral("suma RGodzin"),
                  costs = QStringLiteral("suma Kosztów");
    static const QList<PeriodColumn> cols{
        {QStringLiteral("miesiac"), QString(), QStringLiteral("Miesiąc"), K::Text, 70},
        {QStringLiteral("a"), aw, QString(), K::Integer, 30},
        {QStringLiteral("a0"), aw, QStringLiteral("Waga 0"), K::Integer, 30},
        {QStringLiteral("a1"), aw, QStringLiteral("1"), K::Integer, 25},
        {QStringLiteral("a2"), aw, QStringLiteral("2"), K::Integer, 25},
        {QStringLiteral("a3"), aw, QStringLiteral("3"), K::Integer, 25},
        {QStringLiteral("a_scp"), aw, hours, K::Float, 50},
        {QStringLiteral("a_sk"), aw, costs, K::Float, 60},
        {QStringLiteral("ex"), ex, QString(), K::Integer, 30},
        {QStringLiteral("ex_scp"), ex, hours, K::Float, 50},
        {QStringLiteral("ex_sk"), ex, costs, K::Float, 60},
        {QStringLiteral("ost"), QStringLiteral("OST RZEŻEŃ"), QString(), K::Integer, 40},
        {QStringLiteral("rc_h_i"), rc, QStringLiteral("Pozycji"), K::Float, 40},
        {QStringLiteral("rc_h_k"), rc, costs, K::Float, 60},
        {QStringLiteral("pg_z"), pg, QStringLiteral("planowane"), K::Integer, 45},
        {QStringLiteral("pg_zk"), pg, QStringLiteral("zakończone"), K::Integer, 45},
        {QStringLiteral("pg_scp"), pg, hours, K::Float, 50},
        {QStringLiteral("pg_sk"), pg, costs, K::Float, 60},
        {QStringLiteral("rc_har_i"), har, QStringLiteral("Pozycji"), K::Float, 40},
        {QStringLiteral("rc_har_k"), har, costs, K::Float, 60},
        {QStringLiteral("rc_i"), other, QStringLiteral("Pozycji"), K::Float, 40},
        {QStringLiteral("rc_k"), other, costs, K::Float, 60},
    };
    return cols;
}

// One row's values from s, by field.
QList<QPair<QString, double>> rowValues(const TSStatystyki& s)
{
    // There are 21 pairs, one for every column except miesiac; each name must exist in columns(),
    // or vds has no such field.
    return {
        {QStringLiteral("a"), s.awarii},
        {QStringLiteral("a0"), s.awarii_p0},
        {QStringLiteral("a1"), s.awarii_p1},
        {QStringLiteral("a2"), s.awarii_p2},
        {QStringLiteral("a3"), s.awarii_p3},
        {QStringLiteral("a_scp"), s.awarie_rg},
        {QStringLiteral("a_sk"), s.awarie_koszt},
        {QStringLiteral("ex"), s.exploatacji},
        {QStringLiteral("ex_scp"), s.exp_rg},
        {QStringLiteral("ex_sk"), s.exp_koszt},
        {QStringLiteral("ost"), s.ostrzezen},
        {QStringLiteral("rc_h_i"), s.rc_hist_pozycji},
        {QStringLiteral("rc_h_k"), s.rc_hist_koszt},
        {QStringLiteral("pg_z"), s.zadan_p},
        {QStringLiteral("pg_zk"), s.zadan_ok},
        {QStringLiteral("pg_scp"), s.zadania_ok_rg},
        {QStringLiteral("pg_sk"), s.zadania_ok_koszt},
        {QStringLiteral("rc_har_i"), s.rc_har_pozycji},
        {QStringLiteral("rc_har_k"), s.rc_har_koszt},
        {QStringLiteral("rc_i"), s.rc_o_pozycji},
        {QStringLiteral("rc_k"), s.rc_o_koszt},
    };
}

} // namespace

// vds's fields come from columns(); both charts get their bar series here, and raport refills
// them.
TSTATYSTYKI_D_ZR::TSTATYSTYKI_D_ZR(QWidget* parent) : StatisticsPage(23, parent), vds(periodRowColumns(columns()))
{
    Chart1 = statcharts::newBarChart(QString(), &bars1_);
    Chart2 = statcharts::newBarChart(QString(), &bars2_);
}

TSTATYSTYKI_D_ZR::~TSTATYSTYKI_D_ZR()
{
    delete Chart1;
    delete Chart2;
}

void TSTATYSTYKI_D_ZR::BuildForm()
{
    StatisticsPage::BuildForm();
    auto* label = new QLabel(QStringLiteral("Rok  "), this);
    SpinEdit_rok = new TWholeSpin(this);
    SpinEdit_rok->setObjectName(QStringLiteral("SpinEdit_rok"));
    SpinEdit_rok->setRange(1980, 2190);
    // Keyboard tracking is off, so a half-typed year does not recompute.
    SpinEdit_rok->setKeyboardTracking(false);
    TopBar->insertWidget(0, label);
    TopBar->insertWidget(1, SpinEdit_rok);
    // no_set_ covers the initial setValue, so building the form does not trigger Recompute; later
    // user changes do.
    no_set_ = true;
    connect(SpinEdit_rok, &QSpinBox::valueChanged, this, [this] {
        if (!no_set_)
            Recompute();
    });
    SpinEdit_rok->setValue(QDate::currentDate().year());
    no_set_ = false;
    buildReport();
}

void TSTATYSTYKI_D_ZR::raport()
{
    WaitCursor wait;
    statcharts::clearChart(Chart1);
    statcharts::clearChart(Chart2);
    // Clearing the charts drops the old sets, so five new ones are made per run; they are locals
    // because only this loop appends to them.
    QBarSet* failures = statcharts::addBarSet(bars1_, QStringLiteral("Awarie"), 0x0000FF);
    QBarSet* exploitation = statcharts::addBarSet(bars1_, QStringLiteral("Eksploatacja"), 0xFF0000);
    QBarSet* warnings = statcharts::addBarSet(bars1_, QStringLiteral("Ostrzeżenia"), 0x00FFFF);
    QBarSet* planned = statcharts::addBarSet(bars2_, QStringLiteral("Zlecenia planowane"), 0x008000);
    QBarSet* finished = statcharts::addBarSet(bars2_, QStringLiteral("Zlecenia zakończone"), 0x00FF00);
    // HOutS is reset before sumujMiesiace and read after it for the SUMA row, so the order of
    // reset, summing and reading must be kept.
    R_HD->HOutS->reset();
    vds.clear();
    ProgressStep(QString());

    const int rok = SpinEdit_rok->value();
    R_HD->select_id = stat_kryteria.select_id;
    R_HD->target = stat_kryteria.target;
    const std::vector<TSStatystyki> months = R_HD->sumujMiesiace(rok);
    QStringList categories;
    for (int m = 1; m <= 12; ++m) {
        const QString name = Vsys->myTime.MiesiacAsString(m);
        // Month m is read from index m - 1, with no size check on months.
        const TSStatystyki& h = months[size_t(m - 1)];
        vds.append();
        vds.set(QStringLiteral("miesiac"), name);
        for (const auto& [field, v] : rowValues(h))
            vds.set(field, v);
        statcharts::appendValue(failures, h.awarii);
        statcharts::appendValue(exploitation, h.exploatacji);
        statcharts::appendValue(warnings, h.ostrzezen);
        statcharts::appendValue(planned, h.zadan_p);
        statcharts::appendValue(finished, h.zadan_ok);
        // Only the first three letters go on the axis; rows keep the full name.
        categories.append(name.left(3));   // the axis has room for short names
    }
    statcharts::setBarAxes(Chart1, categories);
    statcharts::setBarAxes(Chart2, categories);

    // Two appends: the first row stays empty as a spacer and the second becomes SUMA, so a full
    // run leaves 14 rows.
    vds.append();
    vds.append();
    vds.set(QStringLiteral("miesiac"), QStringLiteral("SUMA"));
    for (const auto& [field, v] : rowValues(*R_HD->HOutS))
        vds.set(field, v);

    report::Report* fx = frxReport1.get();
    fx->clearVariables();
    // The standard headings are left empty; the page's heading is ng, built from the year, the
    // target text and the selection text.
    SetStdVariables(QString(), QString());
    fx->setVariable(QStringLiteral("ng"), QStringLiteral("Raport za rok ") + QString::number(rok)
                                              + QStringLiteral(" dla ") + stat_kryteria.target_as_str
                                              + QStringLiteral(" ") + stat_kryteria.select_as_str);
    ShowReport();
    ProgressHide();
}

void TSTATYSTYKI_D_ZR::Export()
{
    // Rows come from vds, SUMA row included; the lambda writes the month column first, then the
    // shared period fields.
    ExportRows(vds, QStringLiteral("Zestawienie roczne"), [](TLN_WF& wf, int& i) {
        wf.DSE_SetString(i, QStringLiteral("miesiac"), QStringLiteral("Miesiąc"));
        periodExportFields(wf, i);
    });
}

void TSTATYSTYKI_D_ZR::buildReport()
{
    pictures_.clear();
    // Two charts are requested, so pictures_ should hold two cell indices: value(0) for Chart1 and
    // value(1) for Chart2, each 0 if missing.
    buildPeriodReport(*frxReport1, QStringLiteral("Zestawienie roczne"), columns(), 2, false, &pictures_);
    frxReport1->source = &vds;
    attachChart(frxReport1->bands[0], pictures_.value(0), Chart1);
    attachChart(frxReport1->bands[0], pictures_.value(1), Chart2);
}
