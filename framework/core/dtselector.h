#pragma once
// TDTSelector: turns an HTML combo box of a register or statistics window into
// a time filter. The list (framework/util/dtrange.h) offers the current year,
// month and day, the twelve months, a custom range, the previous year and the
// filter off; a user's choice computes DTStart..DTStop and calls the window's
// own change handler (saved in txe by Setup) once. The Set… operations select
// an entry without telling the window. The range can be kept in the local INI
// file under the window's section.
//
// The window creates it, sets DateOnly and hideRes, calls Setup, then DTLoad
// or one of SetBR, SetBM, SetZ, SetOff, SetNone; at close usually DTSave.
#include "framework/dataui/htmlcombobox.h"

#include <QString>
#include <functional>

class TDTSelector {
public:
    TDTSelector();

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

    void Setup(THTMLComboBox* hcb, int iconidx, int iconclosed);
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
    // Keys "dts_dtstart" + no, "dts_dtstop" + no, "dt_index" + no of section.
    void DTSave(const QString& section, int no);
    // False, nothing changed, when either stored time is missing or damaged.
    bool DTLoad(const QString& section, int no);

private:
    void rebuild();
    void selectEntry(int index);
    // Entry index selected with its range computed, the window not told.
    void setComputed(int index);
    // The custom range through the range picker; false when cancelled.
    bool pickRange();
    void plainSelection();
};
