#pragma once
// The statistics pages' charts: pies and bar charts in the system's
// $00BBGGRR colours, and a chart drawn into a picture of a given size.
// Qt Charts is in the charts library (chartslibrary.h), loaded with the
// first chart; should it not load, no chart is made and a picture stays white.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>

class QBarSeries;
class QBarSet;
class QChart;
class QPieSeries;

namespace statcharts {

// A chart of one pie series with a legend on its right listing every
// slice's text.
QChart* newPieChart(const QString& title, QPieSeries** series);
// A slice with its text (in the legend) and colour; a negative value counts as 0.
void addSlice(QPieSeries* s, const QString& label, uint32_t bgr, double value);

// A bar chart of one bar series with a category axis below and a value axis
// from 0 at the left.
QChart* newBarChart(const QString& title, QBarSeries** series);
QBarSet* addBarSet(QBarSeries* s, const QString& label, uint32_t bgr);
void appendValue(QBarSet* set, double value);
// Categories and the value axis (0 .. the largest value, at least 1), after
// the sets are filled.
void setBarAxes(QChart* chart, const QStringList& categories);
// Every slice or set removed, the axes kept.
void clearChart(QChart* chart);

// The chart drawn into an image of size (report pixels) times scale.
QImage renderChart(QChart* chart, QSizeF size, double scale = 3.0);

} // namespace statcharts
