#pragma once
// TZPILNE: "Lista zadań pilnych i przeterminowanych", the overview of work
// needing attention now, shown as a report in an embedded preview: failure
// reports not confirmed (ZA), failures not finished (NA), orders in progress
// (HT), planned work due within the alarm days (H) and overdue planned work
// (HP). The five lists are read once, at the first activation, at one present
// moment (clock); the window is a snapshot. A list that cannot be read is
// reported and the window closes.
#include "framework/dataui/formbase.h"

#include <QString>

#include <functional>
#include <memory>

namespace report { class Report; class DataSetSource; class PreviewWidget; }
namespace tdb { class DataSet; }

class QCheckBox;
class TDSARRAY;
class TXiButton;

class TZPILNE : public TFormBase {
    Q_OBJECT
public:
    explicit TZPILNE(QWidget* parent = nullptr);
    ~TZPILNE() override;

    // Slots of the lists.
    enum List { NA = 1, H = 2, HP = 3, HT = 4, ZA = 5 };

    // The present (a day count); Tmytime::Now unless a test gives another.
    std::function<double()> clock;
    bool first = false;
    TDSARRAY* DSA;
    std::unique_ptr<report::Report> frxReport1;
    report::PreviewWidget* frxPreview1;
    TXiButton* XiButton_print;   // "Drukuj"
    QCheckBox* CheckBox1;        // "ZOOM"

    // The statement of list nr with its parameters bound, for the present now.
    static void SetStatement(tdb::DataSet& ds, int nr, double now, int alarmDays);
    // The report data set of list nr (null before the first activation).
    report::DataSetSource* Source(int nr) const;

    void FormActivate();
    void XiButton_printClick();
    void CheckBox1Click();
    void ds_calcfields(tdb::DataSet& ds, int row);

protected:
    void showEvent(QShowEvent* e) override;

private:
    class Lines;
    void buildReport();
    std::unique_ptr<report::DataSetSource> sources_[6];
    std::unique_ptr<Lines> lines_;
    // The columns the subject of a planned row is made from, in data set ds.
    struct SubjectColumns {
        const tdb::DataSet* ds = nullptr;
        int podmiot = -1, forma = -1, gIndex = -1, narzedzie = -1, karta = -1, text = -1;
    };
    SubjectColumns subjectColumns_;
};
