/*
 * The base of the list statistics pages. The constructor gives slot 1 of the page's data-set array
 * the base database, and wraps that data set in a DataSetSource that BuildForm hands to the
 * report. Load runs a page's read step, then sets the standard variables and shows the report
 * whether or not the read threw. FormClose saves slot 1's sort texts, and the closed_ flag makes
 * it run once, whether the page is closed by done or destroyed.
 */
#include "app/statistics/statlistpage.h"

#include "framework/core/dsarray.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerquery.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/dataset.h"
#include "platform/report/datasetsource.h"

#include <QShowEvent>

#include <exception>

TStatListPage::TStatListPage(int nr, QWidget* parent) : StatisticsPage(nr, parent), DSA(new TDSARRAY(this))
{
    DSA->DB = LorkanPlus->CFG->DB.BaseDataBase;
    DSA->CreateDS(1, nullptr, nullptr, QString());
    source_ = std::make_unique<report::DataSetSource>(ds1());
}

TStatListPage::~TStatListPage()
{
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    // The report loses its pointer to source_ here, because source_ is destroyed with this page's
    // members while the base, and the report it holds, are still alive.
    if (frxReport1)
        frxReport1->source = nullptr;
    DSA->CloseAll();
}

tdb::DataSet& TStatListPage::ds1() const { return *DSA->A[1].DS; }

void TStatListPage::BuildForm()
{
    const WaitCursor wait;
    StatisticsPage::BuildForm();
    // The window key is the slot's window_ini_id when Tag names a valid slot with a nonzero id;
    // otherwise it is windowKey.
    inikey = QString::number(TLN_WF::validSlot(Tag) && LorkanPlus->WF->L[Tag].window_ini_id
                                 ? LorkanPlus->WF->L[Tag].window_ini_id
                                 : windowKey);
    BuildPage();
    frxReport1->source = source_.get();
}

void TStatListPage::Load(const std::function<void()>& read, const QString& header, const QString& header2)
{
    try {
        read();
    } catch (...) {
        // A failure to close is swallowed so that the original exception is the one rethrown.
        try {
            ds1().close();
        } catch (const std::exception&) {
        }
        SetStdVariables(header, header2);
        ShowReport();
        throw;
    }
    SetStdVariables(header, header2);
    ShowReport();
}

void TStatListPage::Export()
{
    if (!PrepareExport())
        return;
    // The slot's events and its controls are switched off around the export and restored in the
    // reverse order.
    DSA->D_SEvent(1);
    ds1().disableControls();
    RegisterHandlerGuard([] { LorkanPlus->WF->DS_Exporter(); });
    ds1().enableControls();
    DSA->E_SEvent(1, false);
}

void TStatListPage::showEvent(QShowEvent* e)
{
    StatisticsPage::showEvent(e);
    // Only the first show that does not come from the window system triggers FirstActivation.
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
    StatisticsPage::done(r);
}

void TStatListPage::FormClose()
{
    if (!inikey.isEmpty())
        DSA->OrderStringsSave(1, inikey);
}
