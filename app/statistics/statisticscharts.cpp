/*
 * Forwards each chart call to the charts library's table, turning the system's $00BBGGRR colours
 * into QColor on the way. The library is looked up once, when the first chart is made, and every
 * call that takes a chart, series or set does nothing for a null one.
 */
#include "app/statistics/statisticscharts.h"

#include "app/statistics/chartslibrary.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/programlibrary.h"

#include <QDebug>

namespace statcharts {

namespace {

const ChartsLibrary* charts()
{
    // A function-local static, so the lookup runs once; a failed load is logged once and its null
    // result is kept, so no later chart retries it.
    static const ChartsLibrary* const library = [] {
        QString error;
        const auto get = reinterpret_cast<GetChartsLibrary>(shell::programLibraryExport(
            QLatin1String(kChartsLibrary), QStringLiteral(TANDREL_CHARTS_BUILD_DIR), kGetChartsLibrary, &error));
        if (!get)
            qWarning().noquote() << error;
        return get ? get() : nullptr;
    }();
    return library;
}

} // namespace

QChart* newPieChart(const QString& title, QPieSeries** series)
{
    *series = nullptr;
    const ChartsLibrary* c = charts();
    return c ? c->newPieChart(title, series) : nullptr;
}

void addSlice(QPieSeries* s, const QString& label, uint32_t bgr, double value)
{
    // A non-null s comes only from newPieChart reaching the loaded library, so charts() needs no
    // second check here.
    if (s)
        charts()->addSlice(s, label, richtext::fromBgr(bgr), value);
}

QChart* newBarChart(const QString& title, QBarSeries** series)
{
    *series = nullptr;
    const ChartsLibrary* c = charts();
    return c ? c->newBarChart(title, series) : nullptr;
}

QBarSet* addBarSet(QBarSeries* s, const QString& label, uint32_t bgr)
{
    return s ? charts()->addBarSet(s, label, richtext::fromBgr(bgr)) : nullptr;
}

void appendValue(QBarSet* set, double value)
{
    if (set)
        charts()->appendValue(set, value);
}

void setBarAxes(QChart* chart, const QStringList& categories)
{
    if (chart)
        charts()->setBarAxes(chart, categories);
}

void clearChart(QChart* chart)
{
    if (chart)
        charts()->clearChart(chart);
}

QImage renderChart(QChart* chart, QSizeF size, double scale)
{
    const QSize px = (size * scale).toSize();
    // At least 1 by 1 pixel; a size of 200 by 100 at the default scale 3 gives 600 by 300.
    QImage img(px.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    if (chart)
        charts()->renderChart(chart, size, px, &img);
    return img;
}

} // namespace statcharts
