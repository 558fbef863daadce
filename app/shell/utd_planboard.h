#pragma once
// TTD_PlanBoard: the plan board model of the main window. It fills the month
// grid, the year strip and the year planner from the events table; the main
// window creates it once, gives it those controls and drives it from their
// handlers.
#include "platform/richtext/richtext.h"

class QTableWidget;
class TYearPlanner;

class TTD_PlanBoard {
public:
    QTableWidget* sg = nullptr;                // month grid
    QTableWidget* sg2 = nullptr;               // year strip
    TYearPlanner* yp = nullptr;                // year planner
    const richtext::IconList* Images = nullptr; // the main window's image list
};
