#pragma once
// TDTSelectorBase: turns an HTML combo box into a time filter. The list
// (framework/util/dtrange.h) offers the current year, month and day, the
// twelve months, a custom range, the previous year and the filter off; a
// user's choice computes DTStart..DTStop and calls the window's own change
// handler (saved in txe by Setup) once. The Set… operations select an entry
// without telling the window. The custom range is asked by askRange(), which
// each deliverable fills with its own range picker.
#include "framework/dataui/htmlcombobox.h"

#include <QString>
#include <functional>

class TDTSelectorBase {
public:
    TDTSelectorBase();
    virtual ~TDTSelectorBase() = default;

    THTMLComboBox* Cb = nullptr;   // not owned
    bool DateOnly = false;
    double DTStart = 0;
    double DTStop = 0;
    bool hideRes = false;
    int iconid = 0;
    int iconc = 0;
    THTMLComboBox::Handler txe;    // the window's change handler
    int cid = 0;                   // the index kept across a rebuild
    bool first_set = false;        // the next choice does not tell the window

    // The present; Tmytime::Now unless a test gives another.
    std::function<double()> Clock;

    // Takes hcb over, with the selector's pictures as its icons: a calendar
    // sheet at iconidx, the same sheet struck out at iconclosed.
    void Setup(THTMLComboBox* hcb, int iconidx, int iconclosed);
    // The icons Setup hands its combo box: blank but for those two entries.
    static richtext::IconList Images(int iconidx, int iconclosed);
    void ChangeHeader(THTMLComboBox* Sender);
    void OnClickHeader(THTMLComboBox* Sender);
    void SetBR(bool b);   // b has no effect
    void SetBM(bool b);   // b has no effect
    void SetZ(double dt1, double dt2);
    void SetNone();
    void SetOff();
    bool FActive() const;
    QString RangeAsStr() const;
    qint64 RangeAsSec() const;

protected:
    // Asks for a range with caption, starting from start..stop (dates only
    // under DateOnly); false when cancelled.
    virtual bool askRange(const QString& caption, double& start, double& stop) = 0;
    // The entries again for the current range, the index kept where it still names one.
    void rebuild();
    void selectEntry(int index);

private:
    // Entry index selected with its range computed, the window not told.
    void setComputed(int index);
    // The custom range: today for a start or stop not given; under DateOnly
    // the stop's day ends at kDayEnd. False, nothing changed, when cancelled.
    bool pickRange();
    void plainSelection();
};
