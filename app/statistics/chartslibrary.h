#pragma once
// The contract between the statistics pages and the charts library that
// carries Qt Charts (libtandrel_charts.so, loaded when the first chart is
// made), so that the program's start maps neither Qt Charts nor the OpenGL
// modules it links. Its one export gives the table of its functions, the
// ones statisticscharts.h declares, colours given as QColor.
#include "app/statistics/statisticscharts.h"

#include <QColor>

namespace statcharts {

struct ChartsLibrary {
    QChart* (*newPieChart)(const QString& title, QPieSeries** series);
    void (*addSlice)(QPieSeries* s, const QString& label, const QColor& color, double value);
    QChart* (*newBarChart)(const QString& title, QBarSeries** series);
    QBarSet* (*addBarSet)(QBarSeries* s, const QString& label, const QColor& color);
    void (*appendValue)(QBarSet* set, double value);
    void (*setBarAxes)(QChart* chart, const QStringList& categories);
    void (*clearChart)(QChart* chart);
    // The chart laid out at size, painted into the px pixels of img.
    void (*renderChart)(QChart* chart, QSizeF size, QSize px, QImage* img);
};

// The export.
using GetChartsLibrary = const ChartsLibrary* (*)();
inline constexpr char kGetChartsLibrary[] = "tandrel_charts_library";
inline constexpr char kChartsLibrary[] = "tandrel_charts";

} // namespace statcharts
