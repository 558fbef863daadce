// Scrolling a grid of 100,000 rows x 10 columns (style 1, 1010 x 710,
// offscreen): first page painted, Ctrl+End, 50 page-ups each painted. Floor:
// the same data set fetching every row, no grid.
#include "common/bench_support.h"

#include "framework/dataui/vxdbgrid.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <cstdio>

namespace {

int nRows = 100000;   // the first argument sets it
constexpr int kRuns = 7;
constexpr int kPageUps = 50;
const char* const kSelect = "select id, i, b, d, n, s, c, ts, dt, k from bench_rows order by id";

long long floorLoop(tdb::Database& db)
{
    tdb::DataSet ds(db);
    ds.setSql(kSelect);
    ds.open();
    ds.fetchAll();
    return ds.rowCount();
}

void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &up);
}

long long gridLoop(tdb::Database& db)
{
    tdb::DataSet ds(db);
    ds.setSql(kSelect);
    ds.setDateTimeFormat("yyyy-mm-dd  hh:mm:ss");
    ds.setFloatFormat("#,##0.00");
    ds.open();
    TVXDBGrid grid;
    grid.setDataSet(&ds);
    grid.SetStyl(1, true);
    grid.resize(1010, 710);
    grid.show();
    QApplication::processEvents();   // the offscreen window is exposed
    if (!grid.windowHandle() || !grid.windowHandle()->isExposed()) {
        std::fprintf(stderr, "the grid's window was not exposed\n");
        return -1;
    }
    grid.setFocus();
    grid.viewport()->repaint();
    press(&grid, Qt::Key_End, Qt::ControlModifier);
    grid.viewport()->repaint();
    for (int i = 0; i < kPageUps; ++i) {
        press(&grid, Qt::Key_PageUp);
        grid.viewport()->repaint();
    }
    const int expected = nRows - 1 - kPageUps * (grid.viewport()->height() / grid.rowHeight());
    if (ds.currentRow() != expected) {
        std::fprintf(stderr, "the grid ended on row %d, not %d\n", ds.currentRow(), expected);
        return -1;
    }
    return ds.rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int asked = bench::sizeArgument(nRows);
    if (asked == 0)
        return 2;
    nRows = asked;
    std::printf("rows %d, columns 10, %d page-ups\n", nRows, kPageUps);
    return bench::compare("grid_scroll", kRuns, [](tdb::Database& db) { bench::fillMixedRows(db, nRows); }, [](tdb::Database& db, bench::Bare&) {
        return bench::Loops{[&] { return floorLoop(db); }, [&] { return gridLoop(db); }, &db, &db};
    }, "data set without a grid", "grid");
}
