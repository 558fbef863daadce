#pragma once
// StatisticsPage: what every page of the statistics host shares. A page is
// a registered window (21..26) docked into the host's page control; the host
// talks to it through CommandGetSet only:
//   1  recompute, when the page's refresh flag (stat_odswiez) is set: the
//      flag is cleared first, "ZOOM" is cleared, then raport() runs;
//   2  print: the report in the separate preview window, then the embedded
//      preview shows it again;
//   3  export();
//   n1 = 0 answers n2; every other command answers 0.
// A recompute that throws (a calculator tdb::Error or anything else) is
// reported once ("Nie udało się obliczyć statystyk<br>" + the error), the
// progress panel is hidden, the cursor restored and the flag set again, so
// the next activation retries.
//
// A page fills TopBar with its own controls (the "ZOOM" box sits at its
// right end), builds frxReport1 in BuildForm and calls ShowReport() at the
// end of raport(). Its charts reach the report's picture cells through
// attachChart (drawn at the cell's size at every prepare).
#include "framework/dataui/formbase.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QChart;
class TLN_WF;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
namespace report { class PreviewWidget; }

// One page of the host: window number, class, tab caption, window key, tab
// picture and refresh flag. The host registers the rows whose class a module
// registered.
struct StatisticsPageRow {
    int nr;
    const char* formClass;
    const char* caption;
    int key;
    int image;
    int flag;
};
const QList<StatisticsPageRow>& StatisticsPageRows();
// The row of window nr; a row of zeros for another number.
StatisticsPageRow StatisticsPageRowOf(int nr);

class StatisticsPage : public TFormBase, public ILN_WF_Form_Interface {
    Q_OBJECT
public:
    // nr: the page's window number in StatisticsPageRows().
    StatisticsPage(int nr, QWidget* parent);
    ~StatisticsPage() override;

    // The preview, the "ZOOM" box, the progress panel; a page calls it
    // first in its own BuildForm.
    void BuildForm() override;
    int CommandGetSet(int n1, int n2) final;

    const int windowNr;
    const int windowKey;
    const int refreshFlag;

    QHBoxLayout* TopBar = nullptr;
    QCheckBox* CheckBox_zoom = nullptr;      // "ZOOM"
    QLabel* Panel_progress = nullptr;        // shown while a loop runs
    report::PreviewWidget* frxPreview1 = nullptr;
    std::unique_ptr<report::Report> frxReport1;

    // Clears "ZOOM" and runs raport(), a failure reported as above. The
    // pages' own controls that recompute call it.
    void Recompute();

protected:
    // Escape in a docked page reaches the host, which closes.
    void keyPressEvent(QKeyEvent* e) override;

    virtual void raport() = 0;
    // Command 3; nothing by default.
    virtual void Export() {}
    // Command 2.
    virtual void Print();

    // The prepared report in the embedded preview, which gets the focus.
    void ShowReport();
    // The preview buttons (all) and the standard header, second header and
    // the footer of the settings (td_set.stopka1).
    void SetStdVariables(const QString& header, const QString& header2);
    // The progress panel with text; pending events run (user input excluded,
    // so no click re-enters a recompute) so it repaints.
    void ProgressStep(const QString& text);
    void ProgressHide();
    // The export dialog over rows (the registry's DSE: no data set, the
    // caption name, the page's key, the entries fields writes through
    // DSE_SetString/DSE_SetInteger/DSE_SetFloat from idx 0). The source is
    // taken off DSE again afterwards.
    void ExportRows(report::DataSource& rows, const QString& name,
                    const std::function<void(TLN_WF& wf, int& idx)>& fields);
    // Picture cell cellIndex of band gets chart, drawn at the cell's size
    // before each print of the band.
    static void attachChart(report::Band& band, int cellIndex, QChart* chart);

    // The wait cursor while it lives.
    class WaitCursor {
    public:
        WaitCursor();
        ~WaitCursor();
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;
    };

private:
    QVBoxLayout* body_ = nullptr;
};
