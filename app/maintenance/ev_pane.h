#pragma once
// TEvPane: the common road of the event panes of the mould register (the
// history and schedule panes): the read-only grid of one mould's EV rows
// (MasterParam "idx" on id_m) with a date-range row above it. The range,
// dates only, starts as the current year at every build; a change reloads;
// while it is on, the rows lie within day .. day2, day2 by the registers'
// own end rule, so a pane and its register list the same rows.
#include "framework/core/dtselector.h"
#include "framework/core/registerpane.h"

#include <functional>

class THTMLComboBox;

class TEvPane : public TRegisterPane {
    Q_OBJECT
public:
    // modes: the condition on H.mode of the pane's rows, e.g. "( h.mode>6)";
    // order: the grid's order without a saved one (newest first). Slot 1's table is EV.
    TEvPane(QWidget* parent, const QString& modes, const QString& order = QStringLiteral("timea DESC"));

    // The present (a day count); Tmytime::Now unless a test gives another.
    std::function<double()> clock;
    TDTSelector DTSelect1;
    THTMLComboBox* HTMLComboBox_dt;

    void BuildForm() override;
    void AddFilters(TRegisterQuery& q) override;
    int CommandGetSet(int n1, int n2) override;
    void HTMLComboBox_dtChange();

    // EV's columns as the panes read them (the long texts glabel, txt1 and
    // txt2 stay out), each with the prefix "H.".
    static QString EvColumns();

private:
    bool commanded_ = false;
};
