/*
 * Shared base of the statistics pages. The constructor takes the key, refresh flag, object name
 * and caption from the page's row, BuildForm lays out the common controls, and CommandGetSet turns
 * the host's commands into Recompute, Print and Export. The remaining helpers serve a page's
 * raport().
 */
#include "app/statistics/statisticspage.h"

#include "app/shell/utd_set.h"
#include "app/statistics/statisticscharts.h"
#include "app/statistics/ustatystyki_data.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "platform/report/previewwidget.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

const QList<StatisticsPageRow>& StatisticsPageRows()
{
    static const QList<StatisticsPageRow> rows{
        {21, "TSTATYSTYKI_D_ZO", "Zestawienie ogólne", 5000, 0, 0},
        {22, "TSTATYSTYKI_D_ZMC", "Zestawienie miesięczne", 5100, 1, 1},
        {23, "TSTATYSTYKI_D_ZR", "Zestawienie roczne", 5200, 1, 2},
        {24, "TSTATYSTYKI_D_LM", "Zestawienie dla form (dla indeksu)", 5300, 2, 3},
        {25, "TSTATYSTYKI_D_RC", "Rozchód części", 5400, 4, 6},
        {26, "TSTATYSTYKI_D_LP", "Pracownicy", 5600, 3, 4},
    };
    return rows;
}

StatisticsPageRow StatisticsPageRowOf(int nr)
{
    for (const StatisticsPageRow& r : StatisticsPageRows())
        if (r.nr == nr)
            return r;
    // Any other number gets key 0, an empty name and caption, and refresh flag 0.
    return {0, "", "", 0, 0, 0};
}

StatisticsPage::StatisticsPage(int nr, QWidget* parent)
    : TFormBase(parent),
      windowNr(nr),
      windowKey(StatisticsPageRowOf(nr).key),
      refreshFlag(StatisticsPageRowOf(nr).flag),
      frxReport1(std::make_unique<report::Report>())
{
    setObjectName(QString::fromLatin1(StatisticsPageRowOf(nr).formClass));
    setWindowTitle(QString::fromUtf8(StatisticsPageRowOf(nr).caption));
}

// frxReport1 is destroyed right after this body, while the preview, a child widget, lives on until
// the QWidget base deletes its children; detaching first keeps it from holding a freed report.
StatisticsPage::~StatisticsPage()
{
    // The preview holds the report only by pointer.
    if (frxPreview1)
        frxPreview1->setReport(nullptr);
}

void StatisticsPage::BuildForm()
{
    // A page calls this from its own BuildForm, so a second call returns at once and nothing is
    // built twice.
    if (body_)
        return;
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(4, 4, 4, 4);
    TopBar = new QHBoxLayout;
    body_->addLayout(TopBar);
    TopBar->addStretch(1);
    CheckBox_zoom = new QCheckBox(QStringLiteral("ZOOM"), this);
    CheckBox_zoom->setObjectName(QStringLiteral("CheckBox_zoom"));
    TopBar->addWidget(CheckBox_zoom);
    // frxPreview1 is read when the box toggles, after it has been made below.
    connect(CheckBox_zoom, &QCheckBox::toggled, this,
            [this](bool on) { FR_Tool()->Zoom(on, frxPreview1); });

    Panel_progress = new QLabel(this);
    Panel_progress->setObjectName(QStringLiteral("Panel_progress"));
    Panel_progress->setAlignment(Qt::AlignCenter);
    Panel_progress->setFrameShape(QFrame::StyledPanel);
    Panel_progress->hide();
    body_->addWidget(Panel_progress);

    frxPreview1 = new report::PreviewWidget(this);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    body_->addWidget(frxPreview1, 1);
}

int StatisticsPage::CommandGetSet(int n1, int n2)
{
    switch (n1) {
    case 0: return n2;
    case 1:
        // The flag is cleared before Recompute, which sets it again if raport() throws; an index
        // outside stat_odswiez runs nothing.
        if (refreshFlag >= 0 && refreshFlag < int(stat_odswiez.size()) && stat_odswiez[refreshFlag]) {
            stat_odswiez[refreshFlag] = false;
            Recompute();
        }
        return 0;
    case 2: Print(); return 0;
    case 3: Export(); return 0;
    default: return 0;
    }
}

void StatisticsPage::Recompute()
{
    // toggled fires only on a change, so this unzooms the preview only if ZOOM was on.
    if (CheckBox_zoom)
        CheckBox_zoom->setChecked(false);
    QString error;
    try {
        raport();
        // On success raport() has shown the report itself; the lines below run only after a throw.
        return;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("nieznany błąd");
    }
    ProgressHide();
    if (refreshFlag >= 0 && refreshFlag < int(stat_odswiez.size()))
        stat_odswiez[refreshFlag] = true;
    // The message is rich text (the <br>), so the error text is escaped.
    LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się obliczyć statystyk<br>") + richtext::escape(error));
}

void StatisticsPage::keyPressEvent(QKeyEvent* e)
{
    // Only a docked page ignores Cancel, so the key event goes on to its parent; a page shown as
    // its own window handles it as usual.
    if (!isWindow() && e->matches(QKeySequence::Cancel)) {
        e->ignore();
        return;
    }
    TFormBase::keyPressEvent(e);
}

void StatisticsPage::Print()
{
    FR_Tool()->ShowPreview(frxReport1.get(), this);
    ShowReport();
}

void StatisticsPage::ShowReport()
{
    if (!frxPreview1)
        return;
    frxPreview1->setReport(frxReport1.get());
    if (CheckBox_zoom && CheckBox_zoom->isChecked())
        FR_Tool()->Zoom(true, frxPreview1);
    frxPreview1->setFocus();
}

void StatisticsPage::SetStdVariables(const QString& header, const QString& header2)
{
    FR_Tool()->Sets(frxReport1.get(), 0);
    FR_Tool()->SetStdVariable(frxReport1.get(), header, header2, td_set.stopka1);
}

void StatisticsPage::ProgressStep(const QString& text)
{
    if (Panel_progress) {
        Panel_progress->setText(text);
        Panel_progress->show();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatisticsPage::ProgressHide()
{
    if (Panel_progress)
        Panel_progress->hide();
}

void StatisticsPage::ExportRows(report::DataSource& rows, const QString& name,
                                const std::function<void(TLN_WF& wf, int& idx)>& fields)
{
    TLN_WF& wf = *LorkanPlus->WF;
    // No data set, rows as the source; fields numbers its entries from idx 0, and the final idx
    // becomes c_fields.
    wf.DSE.DS = nullptr;
    wf.DSE.Source = &rows;
    wf.DSE.w_name = name;
    wf.DSE.w_nr = windowKey;
    int idx = 0;
    fields(wf, idx);
    wf.DSE.c_fields = idx;
    wf.DS_Exporter();
    // rows may be a local of the caller, so the pointer is cleared once the dialog returns.
    wf.DSE.Source = nullptr;
}

void StatisticsPage::attachChart(report::Band& band, int cellIndex, QChart* chart)
{
    auto before = band.beforePrint;
    // Any handler already on the band runs first, then the cell gets a fresh picture. chart is
    // kept as a raw pointer, so it must outlive every print of the band; at scale 3 a 200 by 120
    // cell gets a 600 by 360 image.
    band.beforePrint = [before, cellIndex, chart](report::Report& r, report::Band& b, int row) {
        if (before)
            before(r, b, row);
        if (cellIndex >= 0 && cellIndex < b.cells.size())
            b.cells[cellIndex].picture = statcharts::renderChart(chart, b.cells[cellIndex].rect.size());
    };
}

StatisticsPage::WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

StatisticsPage::WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }
