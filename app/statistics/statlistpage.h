#pragma once
// TStatListPage: the statistics page of a list (windows 24 to 26), on the
// host's page base: slot 1 of its own data-set array holds the list (no
// grid) and is the report's source. Load reads the list inside the page's
// recompute: a failure closes the list, so the page shows no rows, before the
// base reports it and sets the flag again. Command 3 exports the list with
// its scroll events and controls off. The first show of the page runs
// FirstActivation once; closing saves slot 1's sort texts under inikey, and
// the data sets are closed when the page goes.
#include "app/statistics/statisticspage.h"

#include <QString>

#include <functional>
#include <memory>

class TDSARRAY;
namespace report { class DataSource; }
namespace tdb { class DataSet; }

class TStatListPage : public StatisticsPage {
    Q_OBJECT
public:
    TStatListPage(int nr, QWidget* parent);
    ~TStatListPage() override;

    TDSARRAY* DSA;
    QString inikey;       // the page's window key: the section of its sort texts
    bool first = false;
    QString click_field;  // nothing reads it

    // The base's controls, then the page's own (BuildPage).
    void BuildForm() override;
    tdb::DataSet& ds1() const;

protected:
    virtual void BuildPage() {}
    virtual void FirstActivation() {}
    // Fills the export set over ds1(); false: nothing to export.
    virtual bool PrepareExport() = 0;
    void Export() override;

    // read, then the standard variables and the report in the preview; a
    // failure of read closes the list, shows the empty report and goes on
    // to the base.
    void Load(const std::function<void()>& read, const QString& header, const QString& header2);
    void FormClose();

    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    std::unique_ptr<report::DataSource> source_;
    bool closed_ = false;
};
