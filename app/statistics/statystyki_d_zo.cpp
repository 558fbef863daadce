/*
 * Builds one summary of the chosen target over the criteria's range. raport hands the criteria to
 * R_HD and derives the time base from the range and the Korekta czasu entry. It then runs
 * R_HD->sumuj, fills three pie charts, and publishes the aggregate as report variables.
 * buildReport lays out one title band whose bracketed names refer to those variables and embeds
 * the three charts, plus a page footer. TimeBase and Variables are static and depend only on their
 * arguments.
 */
#include "app/statistics/statystyki_d_zo.h"

#include "app/statistics/statisticscharts.h"
#include "app/statistics/ustatystyki_data.h"
#include "app/statistics/utd_hd.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/report/reportcells.h"

#include <QChart>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QStyle>

#include <cmath>

namespace {

// Formats for hours and money, handed to tdb::formatFloat through num.
const QString kHours = QStringLiteral("#,##0.00 h");
const QString kMoney = QStringLiteral("#,##0.00");

QString num(double v, const QString& f) { return tdb::formatFloat(v, f); }

// Report pixels of the A4 page's printable width.
constexpr double kWidth = 718;

} // namespace

TSTATYSTYKI_D_ZO::TSTATYSTYKI_D_ZO(QWidget* parent) : StatisticsPage(21, parent)
{
    // Each chart is created once with its pie series; fillCharts clears and refills them on every
    // computation.
    Chart1 = statcharts::newPieChart(QString(), &pie1_);
    Chart2 = statcharts::newPieChart(QString(), &pie2_);
    Chart3 = statcharts::newPieChart(QString(), &pie3_);
}

TSTATYSTYKI_D_ZO::~TSTATYSTYKI_D_ZO()
{
    delete Chart1;
    delete Chart2;
    delete Chart3;
}

void TSTATYSTYKI_D_ZO::BuildForm()
{
    StatisticsPage::BuildForm();
    auto* label = new QLabel(QStringLiteral("Korekta czasu"), this);
    HTMLComboBox1 = new THTMLComboBox(this);
    HTMLComboBox1->setObjectName(QStringLiteral("HTMLComboBox1"));
    // Item order is significant: ItemIndex 0, 1 and 2 is the entry TimeBase switches on.
    HTMLComboBox1->setItems({QStringLiteral("Korekta wyłączona - czas wg ustawionego zakresu"),
                             QStringLiteral("1/3 podstawy czasu (1 zmiana robocza)"),
                             QStringLiteral("2/3 podstawy czasu (2 zmiany robocze)")});
    HTMLComboBox1->setItemIndex(0);
    HTMLComboBox1->setMinimumWidth(320);
    // Any change of correction recomputes, since the time base and every ratio built on it change.
    HTMLComboBox1->OnChange = [this](THTMLComboBox*) { Recompute(); };
    XiButton_help = new TXiButton(this);
    XiButton_help->setObjectName(QStringLiteral("XiButton_help"));
    XiButton_help->setGlyph(style()->standardPixmap(QStyle::SP_MessageBoxQuestion));
    connect(XiButton_help, &QAbstractButton::clicked, this,
            [] { LorkanPlus->D->FastHelp(2, QStringLiteral("Szybka Pomoc")); });
    TopBar->insertWidget(0, label);
    TopBar->insertWidget(1, HTMLComboBox1);
    TopBar->insertWidget(2, XiButton_help);
    buildReport();
}

// Entry 1 yields a third and entry 2 two thirds of sec, rounded with RoundHalfEven; any other
// entry returns sec unchanged. A day of 86400 seconds gives 28800 for entry 1 and 57600 for entry
// 2.
int TSTATYSTYKI_D_ZO::TimeBase(int sec, int entry)
{
    switch (entry) {
    case 1: return TLN_Dialog::RoundHalfEven(sec / 3.0);
    case 2: return TLN_Dialog::RoundHalfEven(sec / 3.0 * 2);
    default: return sec;
    }
}

QList<QPair<QString, QString>> TSTATYSTYKI_D_ZO::Variables(const TSStatystyki& h, int base, int entry,
                                                            const QString& entryText)
{
    // With no failures, the per-failure averages (srka, mttr, mtbf) show "--" instead of dividing
    // by zero.
    const bool noFailures = h.awarii == 0;
    QString zc = QStringLiteral("Czas będący podstawą raportu:<b> ") + Vsys->myTime.SecTcDGM2(base)
        + QStringLiteral("</b>   ");
    // The correction note is appended only for entries 1 and 2; entryText is the combo's visible
    // text.
    if (entry == 1 || entry == 2)
        zc += QStringLiteral("czas skorygowany wg formuły ") + entryText;
    // Failure and waiting hours are turned into seconds to match base. For scap, 2 h of failure
    // and 1 h of waiting over a base of 36000 s give 10800 * 100 / 36000 = 30 before formatting; a
    // base of 0 gives 0.
    const double lost = h.awarie_rg * 3600 + h.wait_rg * 3600;
    // Names must match the bracketed placeholders in buildReport, e.g. [count_a]. mtbf divides
    // base seconds by the failure count and shows it as a time: base 57600 with 4 failures gives
    // 14400 s. srkex has its own guard for zero exploitation events.
    return {
        {QStringLiteral("zc"), zc},
        {QStringLiteral("count_a"), QString::number(h.awarii)},
        {QStringLiteral("count_an"), QString::number(h.awarii_nok)},
        {QStringLiteral("sca"), num(h.awarie_rg + h.wait_rg, kHours)},
        {QStringLiteral("scap"), num(base == 0 ? 0 : lost * 100 / base, QStringLiteral("00.00%"))},
        {QStringLiteral("ska"), num(h.awarie_koszt, kMoney)},
        {QStringLiteral("srka"), noFailures ? QStringLiteral("--") : num(h.awarie_koszt / h.awarii, kMoney)},
        {QStringLiteral("nka"), num(h.awarie_max_koszt, kMoney) + QStringLiteral(", ") + h.awarie_max_koszt_name},
        {QStringLiteral("noa"), num(h.awarie_max_rg, kHours) + QStringLiteral(", ") + h.awarie_max_rg_name},
        {QStringLiteral("wrc"), num(h.rc_hist_koszt, kMoney)},
        {QStringLiteral("mttr"), noFailures ? QStringLiteral("--") : num(h.awarie_rg / h.awarii, QStringLiteral("00.0h"))},
        {QStringLiteral("mtbf"), noFailures ? QStringLiteral("--")
                                            : Vsys->myTime.SecTcDGM2(TLN_Dialog::RoundHalfEven(double(base) / h.awarii))},
        {QStringLiteral("count_o"), QString::number(h.ostrzezen)},
        {QStringLiteral("count_ex"), QString::number(h.exploatacji)},
        {QStringLiteral("scex"), num(h.exp_rg, kHours)},
        {QStringLiteral("skex"), num(h.exp_koszt, kMoney)},
        {QStringLiteral("nkex"), num(h.exp_max_koszt, kMoney) + QStringLiteral(", ") + h.exp_max_koszt_name},
        {QStringLiteral("noex"), num(h.exp_max_rg, kHours) + QStringLiteral(", ") + h.exp_max_rg_name},
        {QStringLiteral("srkex"), h.exploatacji == 0 ? QStringLiteral("--") : num(h.exp_rg / h.exploatacji, kHours)},
        {QStringLiteral("scpo"), num(h.zadania_ok_rg, kHours)},
        {QStringLiteral("ckpo"), num(h.zadania_ok_koszt, kMoney)},
        {QStringLiteral("srcpo"), num(h.rc_har_koszt, kMoney)},
    };
}

void TSTATYSTYKI_D_ZO::raport()
{
    // A select_id of 0 means nothing is chosen; the page returns before touching charts or report,
    // so the previous result stays shown.
    if (stat_kryteria.select_id == 0)
        return;
    WaitCursor wait;
    // KryteriaToHD is called before R_HD->sumuj. podstawa_sec is set before fillCharts, which
    // reads it for the available-time slice.
    KryteriaToHD();
    // Before BuildForm creates the combo, entry 0 applies, which means no correction.
    const int entry = HTMLComboBox1 ? HTMLComboBox1->ItemIndex() : 0;
    podstawa_sec = TimeBase(stat_kryteria.time_as_sec, entry);
    R_HD->sumuj();
    const TSStatystyki& h = *R_HD->HOut;
    fillCharts(h);

    report::Report* fx = frxReport1.get();
    fx->clearVariables();
    SetStdVariables(QStringLiteral("Raport zbiorczy dla ") + stat_kryteria.target_as_str + QStringLiteral(" ")
                        + stat_kryteria.select_as_str,
                    QStringLiteral("Okres czasu raportu ") + stat_kryteria.time_as_str);
    const QString entryText = HTMLComboBox1 ? HTMLComboBox1->currentText() : QString();
    // Every variable is added through FR_Tool()->VAdd; zc is also read back as rich text by the
    // title band's beforePrint.
    for (const auto& [name, value] : Variables(h, podstawa_sec, entry, entryText))
        FR_Tool()->VAdd(fx, name, value);
    ShowReport();
}

void TSTATYSTYKI_D_ZO::fillCharts(const TSStatystyki& h)
{
    for (QChart* c : {Chart1, Chart2, Chart3})
        statcharts::clearChart(c);
    statcharts::addSlice(pie1_, QStringLiteral("Niska"), 0xC0C0C0, h.awarii_p0);
    statcharts::addSlice(pie1_, QStringLiteral("średnia"), 0x00FFFF, h.awarii_p1);
    statcharts::addSlice(pie1_, QStringLiteral("Poważna"), 0x4080FF, h.awarii_p2);
    statcharts::addSlice(pie1_, QStringLiteral("Krytyczna"), 0x0000FF, h.awarii_p3);

    // A negative available time (more failure and waiting hours than the
    // base) draws as an empty slice; its text keeps the hours.
    const double available = podstawa_sec - h.awarie_rg * 3600 - h.wait_rg * 3600;
    // A base of 28800 s with 3 h of failure and 2 h of waiting leaves 28800 - 10800 - 7200 = 10800
    // s, so the label shows 10800 / 3600 = 3 hours.
    statcharts::addSlice(pie2_, QStringLiteral("Dostępny: ") + num(available / 3600, kHours), 0x00FF00, available);
    statcharts::addSlice(pie2_, QStringLiteral("Awarii: ") + num(h.awarie_rg, kHours), 0x0000FF, h.awarie_rg * 3600);
    statcharts::addSlice(pie2_, QStringLiteral("Oczekiwania: ") + num(h.wait_rg, kHours), 0xFF0000, h.wait_rg * 3600);

    statcharts::addSlice(pie3_, QStringLiteral("Zaplanowane"), 0xC0C0C0, h.zadan_p);
    statcharts::addSlice(pie3_, QStringLiteral("Realizowane"), 0x00FFFF, h.zadan_r);
    statcharts::addSlice(pie3_, QStringLiteral("Zakończone"), 0x00FF00, h.zadan_ok);
}

void TSTATYSTYKI_D_ZO::buildReport()
{
    report::Report& r = *frxReport1;
    r.name = QStringLiteral("Zestawienie ogólne");
    // Bands are cleared first, so a repeated buildReport rebuilds the layout instead of adding to
    // it.
    r.bands.clear();

    using report::text;
    report::Band& title = r.addBand(report::BandKind::Title, 1010);
    QList<report::Cell>& cs = title.cells;
    cs.append(text(0, 0, kWidth, 22, QStringLiteral("[v_header]"), true, 12));
    cs.append(text(0, 22, kWidth, 18, QStringLiteral("[v_header2]")));
    // zc starts with empty text; its index is kept so beforePrint can later set its rich text.
    report::Cell zc = text(0, 44, kWidth, 18, QString());
    const int zcIndex = int(cs.size());
    cs.append(zc);

    // Charts 1 and 2 side by side.
    cs.append(text(0, 68, 350, 18, QStringLiteral("Podział awarii ze względu na wagę"), true));
    cs.append(text(368, 68, 350, 18, QStringLiteral("Stosunek czasu awarii do czasu raportu [scap]"), true));
    // pic1, pic2 and pic3 are read before their cells are appended, so each equals its cell's
    // index, which attachChart uses.
    const int pic1 = int(cs.size());
    cs.append(text(0, 88, 350, 200, QString()));
    const int pic2 = int(cs.size());
    cs.append(text(368, 88, 350, 200, QString()));

    // y is the running vertical position: each line adds 17, and each section adds 6 before and 24
    // after its 20-high framed caption. Starting at 300, the AWARIE caption sits at 306 and its
    // first line at 330.
    double y = 300;
    const auto line = [&](const QString& label, const QString& value) {
        cs.append(text(10, y, 460, 17, label));
        cs.append(text(470, y, kWidth - 470, 17, value, true));
        y += 17;
    };
    const auto section = [&](const QString& caption) {
        y += 6;
        report::Cell c = text(0, y, kWidth, 20, caption, true, 10);
        c.frame = true;
        cs.append(c);
        y += 24;
    };
    section(QStringLiteral("AWARIE"));
    line(QStringLiteral("Zarejestrowanych awarii"), QStringLiteral("[count_a]"));
    line(QStringLiteral("Niezakończonych "), QStringLiteral("[count_an]"));
    line(QStringLiteral("Suma czasu awarii"), QStringLiteral("[sca]"));
    line(QStringLiteral("Suma kosztów awarii"), QStringLiteral("[ska]"));
    line(QStringLiteral("Średni koszt jednej awarii"), QStringLiteral("[srka]"));
    line(QStringLiteral("Najbardziej kosztowna awaria  (bez kosztów części)"), QStringLiteral("[nka]"));
    line(QStringLiteral("Najdłużej obsługiwana awaria  (bez kosztów części)"), QStringLiteral("[noa]"));
    line(QStringLiteral("Wartość rozchodu części dla awarii"), QStringLiteral("[wrc]"));
    line(QStringLiteral("MTTR Średni czas obsługi awarii (Czas awarii / ilość awarii)"), QStringLiteral("[mttr]"));
    line(QStringLiteral("MTBF Średni czas między awariami (Podstawa czasu raportu / ilość awarii)"),
         QStringLiteral("[mtbf]"));
    section(QStringLiteral("CZYNNOŚCI EKSPLOATACYJNE"));
    line(QStringLiteral("Ilość zgłoszonych ostrzeżeń"), QStringLiteral("[count_o]"));
    line(QStringLiteral("Ilość zarejestrowanych czynności eksploatacyjnych"), QStringLiteral("[count_ex]"));
    line(QStringLiteral("Suma czasu eksploatacji"), QStringLiteral("[scex]"));
    line(QStringLiteral("Suma kosztów eksploatacji"), QStringLiteral("[skex]"));
    line(QStringLiteral("Najbardziej kosztowna czynność"), QStringLiteral("[nkex]"));
    line(QStringLiteral("Najdłużej obsługiwana czynność"), QStringLiteral("[noex]"));
    line(QStringLiteral("Średni czas jednej czynności"), QStringLiteral("[srkex]"));
    section(QStringLiteral("PRZEGLĄDY"));
    cs.append(text(0, y, 350, 18, QStringLiteral("Podział przeglądów według statusu"), true));
    cs.append(text(368, y, 350, 18, QStringLiteral("Podsumowanie przeglądów zrealizowanych"), true));
    const int pic3 = int(cs.size());
    cs.append(text(0, y + 20, 350, 200, QString()));
    // The pie and the three summary rows start at y0; the band ends 210 below it, which leaves
    // room for the 200-high picture.
    const double y0 = y + 20;
    cs.append(text(378, y0, 200, 17, QStringLiteral("Suma czasu przeglądów")));
    cs.append(text(578, y0, 140, 17, QStringLiteral("[scpo]"), true));
    cs.append(text(378, y0 + 17, 200, 17, QStringLiteral("Suma kosztów")));
    cs.append(text(578, y0 + 17, 140, 17, QStringLiteral("[ckpo]"), true));
    cs.append(text(378, y0 + 34, 200, 17, QStringLiteral("Suma kosztów rozchodu części")));
    cs.append(text(578, y0 + 34, 140, 17, QStringLiteral("[srcpo]"), true));
    title.height = y0 + 210;

    // "zc" holds markup.
    title.beforePrint = [zcIndex](report::Report& rep, report::Band& b, int) {
        b.cells[zcIndex].richText = rep.variable(QStringLiteral("zc")).toString();
    };
    attachChart(title, pic1, Chart1);
    attachChart(title, pic2, Chart2);
    attachChart(title, pic3, Chart3);

    report::Band& footer = r.addBand(report::BandKind::PageFooter, 20);
    footer.cells.append(text(0, 2, 500, 16, QStringLiteral("[v_stopka]")));
    report::Cell pages = text(500, 2, kWidth - 500, 16, QStringLiteral("[Page] z [TotalPages#]"));
    pages.align = Qt::AlignRight | Qt::AlignVCenter;
    footer.cells.append(pages);
}
