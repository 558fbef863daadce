// The charts library: the statistics pages' charts over Qt Charts (see
// chartslibrary.h).
#include "app/statistics/chartslibrary.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace chartsengine {

QChart* newPieChart(const QString& title, QPieSeries** series)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The legend lists every slice's text, one a line, in a small font so
    // that the hours stand whole; the slices carry none, so no two texts
    // meet however small a slice is.
    chart->legend()->setAlignment(Qt::AlignRight);
    QFont small = chart->legend()->font();
    small.setPointSizeF(7);
    chart->legend()->setFont(small);
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto* s = new QPieSeries;
    s->setPieSize(0.85);
    chart->addSeries(s);
    *series = s;
    return chart;
}

void addSlice(QPieSeries* s, const QString& label, const QColor& color, double value)
{
    auto* slice = s->append(label, std::max(value, 0.0));
    slice->setColor(color);
    slice->setBorderColor(Qt::white);
    slice->setLabelVisible(false);
}

QChart* newBarChart(const QString& title, QBarSeries** series)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* s = new QBarSeries;
    chart->addSeries(s);
    auto* x = new QBarCategoryAxis;
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    s->attachAxis(x);
    s->attachAxis(y);
    *series = s;
    return chart;
}

QBarSet* addBarSet(QBarSeries* s, const QString& label, const QColor& color)
{
    auto* set = new QBarSet(label);
    set->setColor(color);
    set->setBorderColor(color);
    s->append(set);
    return set;
}

void appendValue(QBarSet* set, double value) { set->append(value); }

void setBarAxes(QChart* chart, const QStringList& categories)
{
    double top = 0;
    for (QAbstractSeries* a : chart->series())
        if (auto* bars = qobject_cast<QBarSeries*>(a))
            for (QBarSet* set : bars->barSets())
                for (int i = 0; i < set->count(); ++i)
                    top = std::max(top, set->at(i));
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
        if (auto* x = qobject_cast<QBarCategoryAxis*>(axis)) {
            x->clear();
            x->append(categories);
        }
    // Whole-number ticks from 0, about five of them, the top one at or above
    // the largest value.
    const double step = std::max(1.0, std::ceil(top / 5));
    const double max = std::max(1.0, std::ceil(top / step)) * step;
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
        if (auto* y = qobject_cast<QValueAxis*>(axis)) {
            y->setRange(0, max);
            y->setTickType(QValueAxis::TicksDynamic);
            y->setTickAnchor(0);
            y->setTickInterval(step);
        }
}

void clearChart(QChart* chart)
{
    for (QAbstractSeries* a : chart->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(a))
            pie->clear();
        else if (auto* bars = qobject_cast<QBarSeries*>(a))
            bars->clear();
    }
}

void renderChart(QChart* chart, QSizeF size, QSize px, QImage* img)
{
    // The chart is laid out at the cell's size in a scene of its own, then
    // painted scaled; the scene hands it back afterwards.
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    if (chart->layout())
        chart->layout()->activate();
    {
        QPainter p(img);
        p.setRenderHint(QPainter::Antialiasing);
        scene.render(&p, QRectF(QPointF(0, 0), QSizeF(px)), QRectF(QPointF(0, 0), size));
    }
    scene.removeItem(chart);
}

} // namespace chartsengine

extern "C" __attribute__((visibility("default"))) const statcharts::ChartsLibrary* tandrel_charts_library()
{
    using namespace chartsengine;
    static const statcharts::ChartsLibrary library{newPieChart, addSlice,   newBarChart, addBarSet,
                                                   appendValue, setBarAxes, clearChart,  renderChart};
    return &library;
}
