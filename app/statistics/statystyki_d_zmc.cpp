/*
 * Shows one chosen month day by day. The year and month spins pick the month. raport asks R_HD for
 * one summary per day, writes each day as a row of vds, feeds three bar sets, and sums every
 * numeric column into sum_ report variables. BuildForm wires the spins and builds the report,
 * which reads vds as its source and embeds Chart1. no_set_ keeps spin changes made by code from
 * each starting a recompute.
 */
#include "app/statistics/statystyki_d_zmc.h"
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
#include <QPushButton>
#include <QSpinBox>

namespace {

using K = StatRows::Kind;

// Serves the report layout, the vds row schema and the sum variables alike. It is static, so all
// three see one list; the single Text column is skipped when sums are made.
const QList<PeriodColumn>& columns()
{
    static const QList<PeriodColumn> cols{
        {QStringLiteral("dzien"), QStringLiteral("AWARIE"), QStringLiteral("Dzień"), K::Text, 40},
        {QStringLiteral("a"), QStringLiteral("AWARIE"), QString(), K::Integer, 35},
        {QStringLiteral("a0"), QStringLiteral("AWARIE"), QStringLiteral("Waga awarii 0"), K::Integer, 45},
        {QStringLiteral("a1"), QStringLiteral("AWARIE"), QStringLiteral("1"), K::Integer, 30},
        {QStringLiteral("a2"), QStringLiteral("AWARIE"), QStringLiteral("2"), K::Integer, 30},
        {QStringLiteral("a3"), QStringLiteral("AWARIE"), QStringLiteral("3"), K::Integer, 30},
        {QStringLiteral("a_scp"), QStringLiteral("AWARIE"), QStringLiteral("suma RGodzin"), K::Float, 60},
        {QStringLiteral("a_sk"), QStringLiteral("AWARIE"), QStringLiteral("suma Kosztów"), K::Float, 70},
        {QStringLiteral("ex"), QStringLiteral("EKSPLOATACJA"), QString(), K::Integer, 35},
        {QStringLiteral("ex_scp"), QStringLiteral("EKSPLOATACJA"), QStringLiteral("suma RGodzin"), K::Float, 60},
        {QStringLiteral("ex_sk"), QStringLiteral("EKSPLOATACJA"), QStringLiteral("suma Kosztów"), K::Float, 70},
        {QStringLiteral("ost"), QStringLiteral("OST RZEŻEŃ"), QString(), K::Integer, 50},
        {QStringLiteral("rc_h_i"), QStringLiteral("ROZCH. CZĘŚCI"), QStringLiteral("Pozycji"), K::Float, 45},
        {QStringLiteral("rc_h_k"), QStringLiteral("ROZCH. CZĘŚCI"), QStringLiteral("suma Kosztów"), K::Float, 70},
    };
    return cols;
}

} // namespace

// vds takes its fields from columns(), so every field raport sets must be listed there.
TSTATYSTYKI_D_ZMC::TSTATYSTYKI_D_ZMC(QWidget* parent) : StatisticsPage(22, parent), vds(periodRowColumns(columns()))
{
    // raport clears the chart and replaces these bar sets each run, so these first sets only stand
    // until the first computation.
    Chart1 = statcharts::newBarChart(QString(), &bars_);
    failures_ = statcharts::addBarSet(bars_, QStringLiteral("Awarie"), 0x0000FF);
    exploitation_ = statcharts::addBarSet(bars_, QStringLiteral("Eksploatacja"), 0xFF0000);
    warnings_ = statcharts::addBarSet(bars_, QStringLiteral("Ostrzeżenia"), 0x00FFFF);
}

TSTATYSTYKI_D_ZMC::~TSTATYSTYKI_D_ZMC() { delete Chart1; }

void TSTATYSTYKI_D_ZMC::BuildForm()
{
    StatisticsPage::BuildForm();
    SpinEdit_rok = new TWholeSpin(this);
    SpinEdit_rok->setObjectName(QStringLiteral("SpinEdit_rok"));
    SpinEdit_rok->setRange(1980, 2190);
    SpinEdit_mc = new TWholeSpin(this);
    SpinEdit_mc->setObjectName(QStringLiteral("SpinEdit_mc"));
    SpinEdit_mc->setRange(1, 12);
    Button_selektor = new QPushButton(QStringLiteral("<< selektor czasu"), this);
    Button_selektor->setObjectName(QStringLiteral("Button_selektor"));
    int at = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{SpinEdit_rok, SpinEdit_mc, Button_selektor})
        TopBar->insertWidget(at++, w);

    const QDate today = QDate::currentDate();
    // Raised while the initial year and month are set, so the valueChanged handlers connected
    // below do not recompute during form construction.
    no_set_ = true;
    for (QSpinBox* s : {SpinEdit_rok, SpinEdit_mc}) {
        // A half-typed number does not recompute; the value counts once it is finished.
        s->setKeyboardTracking(false);
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!no_set_)
                Recompute();
        });
    }
    SpinEdit_rok->setValue(today.year());
    SpinEdit_mc->setValue(today.month());
    no_set_ = false;
    connect(Button_selektor, &QPushButton::clicked, this, [this] { Button_selektorClick(); });
    buildReport();
}

void TSTATYSTYKI_D_ZMC::Button_selektorClick()
{
    // Both spins are set under no_set_, so moving year and month together ends in exactly one
    // Recompute and never computes a half-updated month.
    no_set_ = true;
    SpinEdit_rok->setValue(Vsys->myTime.Rok(stat_kryteria.time_start));
    SpinEdit_mc->setValue(Vsys->myTime.Mies(stat_kryteria.time_start));
    no_set_ = false;
    Recompute();
}

void TSTATYSTYKI_D_ZMC::raport()
{
    WaitCursor wait;
    // Clearing the chart drops the previous sets, so fresh ones are added and the member pointers
    // replaced before any value is appended.
    statcharts::clearChart(Chart1);
    failures_ = statcharts::addBarSet(bars_, QStringLiteral("Awarie"), 0x0000FF);
    exploitation_ = statcharts::addBarSet(bars_, QStringLiteral("Eksploatacja"), 0xFF0000);
    warnings_ = statcharts::addBarSet(bars_, QStringLiteral("Ostrzeżenia"), 0x00FFFF);
    vds.clear();
    ProgressStep(QString());

    const int rok = SpinEdit_rok->value();
    const int mc = SpinEdit_mc->value();
    // The loop stops at the smaller of days and perDay's size: if days is 30 but perDay holds 28
    // entries, only 28 rows are written.
    const int days = Vsys->myTime.Dni_w_miesiacu(mc, rok);
    // R_HD is shared: its select_id and target are overwritten from the criteria before each
    // sumujDni call.
    R_HD->select_id = stat_kryteria.select_id;
    R_HD->target = stat_kryteria.target;
    const std::vector<TSStatystyki> perDay = R_HD->sumujDni(rok, mc);
    QStringList categories;
    // QHash::operator[] starts each total at 0.0, so the first += stores that day's value.
    QHash<QString, double> sums;
    for (int d = 1; d <= days && d <= int(perDay.size()); ++d) {
        const TSStatystyki& h = perDay[size_t(d - 1)];
        vds.append();
        const QList<QPair<QString, double>> values{
            {QStringLiteral("a"), h.awarii},          {QStringLiteral("a0"), h.awarii_p0},
            {QStringLiteral("a1"), h.awarii_p1},      {QStringLiteral("a2"), h.awarii_p2},
            {QStringLiteral("a3"), h.awarii_p3},      {QStringLiteral("a_scp"), h.awarie_rg},
            {QStringLiteral("a_sk"), h.awarie_koszt}, {QStringLiteral("ex"), h.exploatacji},
            {QStringLiteral("ex_scp"), h.exp_rg},     {QStringLiteral("ex_sk"), h.exp_koszt},
            {QStringLiteral("ost"), h.ostrzezen},     {QStringLiteral("rc_h_i"), h.rc_hist_pozycji},
            {QStringLiteral("rc_h_k"), h.rc_hist_koszt},
        };
        vds.set(QStringLiteral("dzien"), QString::number(d));
        for (const auto& [field, v] : values) {
            vds.set(field, v);
            sums[field] += v;
        }
        statcharts::appendValue(failures_, h.awarii);
        statcharts::appendValue(exploitation_, h.exploatacji);
        statcharts::appendValue(warnings_, h.ostrzezen);
        // One label per written row, so the axis never has more categories than bars.
        categories.append(QString::number(d));
    }
    statcharts::setBarAxes(Chart1, categories);

    report::Report* fx = frxReport1.get();
    fx->clearVariables();
    SetStdVariables(QString(), QString());
    fx->setVariable(QStringLiteral("ng"), QStringLiteral("Raport miesięczny za  ") + QString::number(mc)
                                              + QStringLiteral("-") + QString::number(rok) + QStringLiteral("  dla ")
                                              + stat_kryteria.target_as_str + QStringLiteral(" ")
                                              + stat_kryteria.select_as_str);
    // Each numeric column's total is formatted by its own kind and published as sum_<field>, e.g.
    // sum_a for the failure count; dzien gets none.
    for (const PeriodColumn& c : columns())
        if (c.kind != K::Text)
            fx->setVariable(QStringLiteral("sum_") + c.field, vds.displayTextOf(c.kind, sums.value(c.field)));
    ShowReport();
    ProgressHide();
}

void TSTATYSTYKI_D_ZMC::Export()
{
    // Exported rows come from vds; the lambda writes the day column first, then the shared period
    // fields.
    ExportRows(vds, QStringLiteral("Zestawienie miesięczne "), [](TLN_WF& wf, int& i) {
        wf.DSE_SetString(i, QStringLiteral("dzien"), QStringLiteral("Dzień"));
        periodExportFields(wf, i);
    });
}

void TSTATYSTYKI_D_ZMC::buildReport()
{
    // buildPeriodReport refills pictures_ with picture cell indices; with one chart requested,
    // value(0) is Chart1's cell, and 0 if the list stays empty.
    pictures_.clear();
    buildPeriodReport(*frxReport1, QStringLiteral("Zestawienie miesięczne"), columns(), 1, true, &pictures_);
    // The report prints straight from vds, so whatever raport last wrote there is what appears.
    frxReport1->source = &vds;
    attachChart(frxReport1->bands[0], pictures_.value(0), Chart1);
}
