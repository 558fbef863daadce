/*
 * Builds the parts issue report window: a header of buttons, a filter panel with the date range
 * and the mould filter, and a report preview. While no_set is true, UpdateReport returns without
 * querying, so range and filter changes do nothing until FO_Preset mode 1 calls BuildReport_rc.
 * BuildReport_rc binds the report to dataset 1 of DSA through source_. Each later change re-runs
 * GetData_RC, which reopens the dataset, refreshes the head and the preview, and reports any
 * failure last. The position is loaded at the first show and saved once at close.
 */
#include "app/statistics/ustat_b1.h"

#include "app/shell/utd_set.h"
#include "app/shell/utd_tools.h"
#include "app/statistics/statlist_data.h"
#include "app/statistics/statlist_queries.h"
#include "app/statistics/statlist_reports.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerquery.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/report/datasetsource.h"
#include "platform/report/previewwidget.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <exception>

namespace {

// Used only for the window position; the date range is never stored under it.
const QString kKey = QStringLiteral("4998");

} // namespace

TSTAT_B1::TSTAT_B1(QWidget* parent) : TFormBase(parent), DSA(new TDSARRAY(this))
{
    setObjectName(QStringLiteral("TSTAT_B1"));
    resize(1010, 710);
    auto* main = new QVBoxLayout(this);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel_header"));
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    XiButton_print = NewSilverButton(header, "XiButton_print", QStringLiteral("Drukuj"));
    CheckBox1 = new QCheckBox(QStringLiteral("ZOOM"), header);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    XiButton_export = NewSilverButton(header, "XiButton_export", QStringLiteral("Export"));
    XiButton_wdefault = NewSilverButton(header, "XiButton_wdefault", QStringLiteral("[ ]"),
                                        QStringLiteral("Domyślny rozmiar i położenie okna"));
    XiButton_close = NewSilverButton(header, "XiButton_close", QStringLiteral("Zamknij"));
    hl->addWidget(XiButton_print);
    hl->addWidget(CheckBox1);
    hl->addWidget(XiButton_export);
    hl->addStretch();
    hl->addWidget(XiButton_wdefault);
    hl->addWidget(XiButton_close);
    main->addWidget(header);

    Panel_filter = new QWidget(this);
    Panel_filter->setObjectName(QStringLiteral("Panel_filter"));
    auto* fl = new QHBoxLayout(Panel_filter);
    fl->setContentsMargins(0, 0, 0, 0);
    HTMLComboBox_dt = TDTSelector::NewBox(Panel_filter, 220);
    MultiFiltr1 = new TMultiFiltr(Panel_filter);
    MultiFiltr1->setObjectName(QStringLiteral("MultiFiltr1"));
    MultiFiltr1->setFCaption(QStringLiteral("Obiekt"));
    MultiFiltr1->setFixedSize(360, 20);
    fl->addWidget(HTMLComboBox_dt);
    fl->addWidget(MultiFiltr1);
    fl->addStretch();
    main->addWidget(Panel_filter);
    // Shown by the report that uses them.
    Panel_filter->hide();
    XiButton_export->hide();

    frxPreview1 = new report::PreviewWidget(this);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    main->addWidget(frxPreview1, 1);

    connect(XiButton_print, &QAbstractButton::clicked, this, [this] { XiButton_printClick(); });
    connect(XiButton_export, &QAbstractButton::clicked, this, [this] { XiButton_exportClick(); });
    connect(XiButton_close, &QAbstractButton::clicked, this, [this] { XiButton_closeClick(); });
    connect(XiButton_wdefault, &QAbstractButton::clicked, this, [this] { XiButton_wdefaultClick(); });
    connect(CheckBox1, &QAbstractButton::clicked, this, [this] { CheckBox1Click(); });
    MultiFiltr1->OnB1Click = [this](QObject*) { MultiFiltr1B1Click(); };
    MultiFiltr1->OnB2Click = [this](QObject*) { MultiFiltr1B2Click(); };

    // Dates only, no resolution choice; the current month, never stored.
    DTSelect1.DateOnly = true;
    DTSelect1.hideRes = true;
    DTSelect1.Attach(HTMLComboBox_dt, [this] { HTMLComboBox_dtChange(); });
    DTSelect1.SetBM(true);

    DSA->DB = LorkanPlus->CFG->DB.BaseDataBase;
    // Five datasets are created, but only dataset 1 is read in this file.
    for (int nr = 1; nr <= 5; ++nr)
        DSA->CreateDS(nr, nullptr, nullptr, QString());
    no_set = true;
}

TSTAT_B1::~TSTAT_B1()
{
    // Members are destroyed in reverse order, so source_ goes before frxReport_rc, while the
    // preview, a child widget, lives until QWidget's destructor. Clearing both links first leaves
    // nothing pointing at a freed object.
    frxPreview1->setReport(nullptr);
    if (frxReport_rc)
        frxReport_rc->source = nullptr;
    // The datasets are closed while DSA, a child object, still exists.
    DSA->CloseAll();
}

void TSTAT_B1::FO_Preset(const TFoPreset& p)
{
    if (p.mode == 1)
        BuildReport_rc();
}

void TSTAT_B1::BuildReport_rc()
{
    Panel_filter->show();
    XiButton_export->show();
    report_nr = 1;
    setWindowTitle(QStringLiteral("Zestawienie rozchodu części"));
    // Both no_set and report_nr must be set before UpdateReport, or it returns without reading.
    no_set = false;
    frxReport_rc = statlists::PartsIssues(false);
    // The report reads its rows through source_, which wraps dataset 1.
    source_ = std::make_unique<report::DataSetSource>(*DSA->A[1].DS);
    frxReport_rc->source = source_.get();
    PrepareExport();
    UpdateReport();
}

void TSTAT_B1::PrepareExport() { statlists::PartsExport(DSA->A[1].DS.get()); }

void TSTAT_B1::UpdateReport()
{
    if (no_set)
        return;
    if (report_nr == 1)
        GetData_RC();
}

void TSTAT_B1::GetData_RC()
{
    tdb::DataSet& ds = *DSA->A[1].DS;
    // The mould is used only while the filter is on. When the filter is off, 0 is passed even if
    // id_maszyny still holds an earlier pick.
    const int mould = MultiFiltr1->filtr_on() ? id_maszyny : 0;
    const TRegisterQuery q = statlists::issueReport(DTSelect1.FActive(), DTSelect1.DTStart, DTSelect1.DTStop, mould);
    QString failure;
    try {
        ds.close();
        q.applyTo(ds);
        ds.open();
        DSA->NumericFormat(1, QStringLiteral("ic"), QStringLiteral("# ###"));
        DSA->NumericFormat(1, QStringLiteral("ile"), QStringLiteral("# ##0.##"));
        DSA->NumericFormat(1, QStringLiteral("wartosc"), QStringLiteral("# ##0.00"));
    } catch (const tdb::Error& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // After a failure the dataset is closed again so the report lists no rows; a close that throws
    // as well is ignored.
    if (!failure.isEmpty()) {
        try {
            ds.close();
        } catch (const std::exception&) {
        }
    }
    // The report gets its settings and head variables before it is attached to the preview.
    FR_Tool()->Sets(frxReport_rc.get(), 0);
    // The filter shows mini-HTML; the report prints plain text.
    const QString filter = QTextDocumentFragment::fromHtml(MultiFiltr1->filtr_txt()).toPlainText();
    // Example: a filter text of "<b>F12</b>" becomes "F12", and the head reads "Zestawienie
    // rozchodu części dla F12".
    const QString head = filter.isEmpty() ? QStringLiteral("Zestawienie rozchodu części")
                                          : QStringLiteral("Zestawienie rozchodu części dla ") + filter;
    FR_Tool()->SetStdVariable(frxReport_rc.get(), head,
                              DTSelect1.RangeAsStr() + QStringLiteral("  wygenerowany ")
                                  + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                              td_set.stopka1);
    frxPreview1->setReport(frxReport_rc.get());
    // Every rebuild starts with zoom off and applies that state to the preview.
    CheckBox1->setChecked(false);
    CheckBox1Click();
    // The message comes after the preview is set, so the empty report is already on screen.
    if (!failure.isEmpty())
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się obliczyć statystyk<br>") + richtext::escape(failure));
}

void TSTAT_B1::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // Shows raised by the system, such as restoring from minimised, do not load the position.
    if (!e->spontaneous())
        FormActivate();
}

void TSTAT_B1::FormActivate()
{
    if (first)
        return;
    first = true;
    LorkanPlus->WF->WindowPositionLoad(this, kKey);
}

void TSTAT_B1::done(int r)
{
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    TFormBase::done(r);
}

void TSTAT_B1::FormClose() { LorkanPlus->WF->WindowPositionSave(this, kKey); }

void TSTAT_B1::HTMLComboBox_dtChange() { UpdateReport(); }

void TSTAT_B1::MultiFiltr1B1Click()
{
    // When the picker reports no choice, id_maszyny and the report stay as they were.
    if (!TD_Tools->FormaToMultiFiltr(MultiFiltr1))
        return;
    id_maszyny = MultiFiltr1->idd;
    UpdateReport();
}

void TSTAT_B1::MultiFiltr1B2Click()
{
    id_maszyny = 0;
    UpdateReport();
}

void TSTAT_B1::XiButton_printClick()
{
    if (!frxReport_rc)
        return;
    FR_Tool()->ShowPreview(frxReport_rc.get(), this);
    // Attaches the report to the embedded preview again after the separate preview window.
    frxPreview1->setReport(frxReport_rc.get());
}

void TSTAT_B1::XiButton_exportClick()
{
    // Only report 1 has an export.
    if (report_nr != 1)
        return;
    // Re-runs the export setup on dataset 1 right before exporting.
    PrepareExport();
    DSA->D_SEvent(1);
    RegisterHandlerGuard([] { LorkanPlus->WF->DS_Exporter(); });
    DSA->E_SEvent(1, false);
}

void TSTAT_B1::XiButton_closeClick() { close(); }

void TSTAT_B1::XiButton_wdefaultClick()
{
    // Clears the maximised or minimised state so that the resize and the centring take effect.
    setWindowState(Qt::WindowNoState);
    resize(1010, 710);
    if (const QScreen* sc = screen())
        move(sc->availableGeometry().center() - rect().center());
}

void TSTAT_B1::CheckBox1Click() { FR_Tool()->Zoom(CheckBox1->isChecked(), frxPreview1); }
