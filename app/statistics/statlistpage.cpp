#include "app/statistics/statlistpage.h"

#include "app/shell/utd_set.h"
#include "app/statistics/ustatystyki_data.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerquery.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/report/datasetsource.h"
#include "platform/report/previewwidget.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>

TStatListPage::TStatListPage(QWidget* parent, int flag) : TFormBase(parent), DSA(new TDSARRAY(this)), flag_(flag)
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    Panel_top = new QHBoxLayout;
    CheckBox_zoom = new QCheckBox(QStringLiteral("ZOOM"), this);
    CheckBox_zoom->setObjectName(QStringLiteral("CheckBox_zoom"));
    Panel_top->addWidget(CheckBox_zoom);
    Panel_top->addStretch();
    main->addLayout(Panel_top);
    frxPreview1 = new report::PreviewWidget(this);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    main->addWidget(frxPreview1, 1);
    connect(CheckBox_zoom, &QAbstractButton::clicked, this, [this] { CheckBox_zoomClick(); });

    DSA->DB = LorkanPlus->CFG->DB.BaseDataBase;
    DSA->CreateDS(1, nullptr, nullptr, QString());
}

TStatListPage::~TStatListPage()
{
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    frxPreview1->setReport(nullptr);
    if (frxReport1)
        frxReport1->source = nullptr;
    DSA->CloseAll();
}

tdb::DataSet& TStatListPage::ds1() const { return *DSA->A[1].DS; }

void TStatListPage::BuildForm()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (TLN_WF::validSlot(Tag))
        inikey = QString::number(LorkanPlus->WF->L[Tag].window_ini_id);
    QApplication::restoreOverrideCursor();
}

int TStatListPage::CommandGetSet(int n1, int n2)
{
    switch (n1) {
    case 0:
        return n2;
    case 1:
        if (stat_odswiez[size_t(flag_)]) {
            stat_odswiez[size_t(flag_)] = false;
            Recompute();
        }
        break;
    case 2:
        Print();
        break;
    case 3:
        Export();
        break;
    default:
        break;
    }
    return 0;
}

void TStatListPage::CheckBox_zoomClick() { FR_Tool()->Zoom(CheckBox_zoom->isChecked(), frxPreview1); }

bool TStatListPage::Load(const std::function<void()>& read, const QString& header, const QString& header2)
{
    QString failure;
    try {
        read();
    } catch (const tdb::Error& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        try {
            ds1().close();
        } catch (const std::exception&) {
        }
        stat_odswiez[size_t(flag_)] = true;
    }
    if (frxReport1) {
        if (!source_)
            source_ = std::make_unique<report::DataSetSource>(ds1());
        frxReport1->source = source_.get();
        FR_Tool()->SetStdVariable(frxReport1.get(), header, header2, td_set.stopka1);
        frxPreview1->setReport(frxReport1.get());
    }
    CheckBox_zoom->setChecked(false);
    CheckBox_zoomClick();
    if (!failure.isEmpty())
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się obliczyć statystyk<br>") + richtext::escape(failure));
    return failure.isEmpty();
}

void TStatListPage::Print()
{
    if (!CanPrint() || !frxReport1)
        return;
    FR_Tool()->ShowPreview(frxReport1.get(), this);
    frxPreview1->setReport(frxReport1.get());
}

void TStatListPage::Export()
{
    if (!PrepareExport())
        return;
    DSA->D_SEvent(1);
    ds1().disableControls();
    RegisterHandlerGuard([] { LorkanPlus->WF->DS_Exporter(); });
    ds1().enableControls();
    DSA->E_SEvent(1, false);
}

void TStatListPage::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    if (first || e->spontaneous())
        return;
    first = true;
    FirstActivation();
}

void TStatListPage::done(int r)
{
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    TFormBase::done(r);
}

void TStatListPage::FormClose()
{
    if (!inikey.isEmpty())
        DSA->OrderStringsSave(1, inikey);
}
