#pragma once
// TStatListPage: what the three statistics list pages share. A page docked
// in the statistics host: slot 1 of its data-set array holds its list (no
// grid), its report shows in the embedded preview beside "ZOOM" (cleared at
// each recompute). Commands: 1 recomputes when the page's refresh flag is
// set (cleared first), 2 prints (the preview window, then the embedded
// preview again), 3 exports with the list's scroll events off; n1 = 0
// answers n2, other commands 0. The first show runs FirstActivation once.
// A failing read is shown once through the dialog service; the page then
// lists no rows and its flag is set again, so the next command 1 retries.
#include "framework/dataui/formbase.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QHBoxLayout;
class TDSARRAY;
namespace report {
class DataSource;
class PreviewWidget;
class Report;
}
namespace tdb { class DataSet; }

class TStatListPage : public TFormBase, public ILN_WF_Form_Interface {
    Q_OBJECT
public:
    TStatListPage(QWidget* parent, int flag);
    ~TStatListPage() override;

    TDSARRAY* DSA;
    QString inikey;       // the page's window key as text
    bool first = false;
    QString click_field;  // nothing reads it
    QCheckBox* CheckBox_zoom;
    report::PreviewWidget* frxPreview1;
    std::unique_ptr<report::Report> frxReport1;

    void BuildForm() override;
    int CommandGetSet(int n1, int n2) override;
    void CheckBox_zoomClick();

    tdb::DataSet& ds1() const;

protected:
    QHBoxLayout* Panel_top;   // the page's own controls go here
    const int flag_;          // refresh flag of stat_odswiez

    // Recompute of command 1.
    virtual void Recompute() = 0;
    virtual void FirstActivation() {}
    // Fills the export set; false: nothing to export.
    virtual bool PrepareExport() = 0;
    virtual bool CanPrint() const { return true; }

    // Runs read inside the page's guard: the report's variables, preview
    // and "ZOOM" afterwards; a failure empties the list, sets the flag
    // again and is shown once. True when read succeeded.
    bool Load(const std::function<void()>& read, const QString& header, const QString& header2);
    void FormClose();

    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Print();
    void Export();
    std::unique_ptr<report::DataSource> source_;
    bool closed_ = false;
};
