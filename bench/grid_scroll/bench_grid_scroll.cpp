// Scrolling a grid of 100,000 rows x 10 columns (style 1, 1010 x 710,
// offscreen): first page painted, Ctrl+End, 50 page-ups each painted. Floor:
// the same data set fetching every row, no grid. Prints the paint events of
// the grid's widgets in one run, by widget.
#include "common/bench_support.h"

#include "framework/dataui/vxdbgrid.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWindow>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

int nRows = 100000;   // the first argument sets it
constexpr int kRuns = 7;
constexpr int kPageUps = 50;
// Both loops run this statement, so the floor and the grid read the same ten columns; ordering by
// id makes Ctrl+End land on the last row, index nRows - 1.
const char* const kSelect = "select id, i, b, d, n, s, c, ts, dt, k from bench_rows order by id";

// Paint events of a widget and everything inside it, by the part of the grid they went to.
class PaintCounter : public QObject {
public:
    // An application-wide filter sees every paint event in the process, including those of the
    // grid's child widgets; the destructor removes it, so only paints made while the counter lives
    // are counted.
    explicit PaintCounter(TVXDBGrid& grid) : grid_(grid) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            // Paints of other windows are ignored; only the grid and its descendants are counted.
            if (w == &grid_ || grid_.isAncestorOf(w))
                ++counts_[partOf(w)];
            // The viewport's painted area is summed rectangle by rectangle, e.g. a region of
            // 100x20 and 50x10 adds 2000 + 500 = 2500 pixels; the qint64 cast keeps each product
            // and the total 64-bit.
            if (w == grid_.viewport())
                for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                    cellPixels_ += qint64(r.width()) * r.height();
        }
        // Returning false lets every event reach its widget, so counting never suppresses
        // painting.
        return false;
    }
    // The area ratio divides the summed cell pixels by one viewport's area, so with 52 screens a
    // value of 52.00 means on average one full viewport per screen.
    void print(int screens) const
    {
        int total = 0;
        std::string parts;
        // std::map keeps the parts sorted by name, so the printed list has a stable order.
        for (const auto& [name, n] : counts_) {
            total += n;
            parts += (parts.empty() ? "" : ", ") + name + " " + std::to_string(n);
        }
        std::printf("paint events of one run: %d for %d screens (%s); cells painted over %.2f windows' area\n", total,
                    screens, parts.c_str(), double(cellPixels_) / (grid_.viewport()->width() * grid_.viewport()->height()));
    }

private:
    // The viewport and the scroll bars are also descendants of the grid, so they are tested first;
    // the grid itself becomes "frame", and any other widget is reported by its class name.
    std::string partOf(QWidget* w) const
    {
        if (w == grid_.viewport())
            return "cells";
        if (w == &grid_)
            return "frame";
        if (grid_.verticalHeader()->isAncestorOf(w) || w == grid_.verticalHeader())
            return "indicator";
        if (grid_.horizontalHeader()->isAncestorOf(w) || w == grid_.horizontalHeader())
            return "titles";
        if (w == grid_.verticalScrollBar() || grid_.verticalScrollBar()->isAncestorOf(w))
            return "vertical scroll bar";
        if (w == grid_.horizontalScrollBar() || grid_.horizontalScrollBar()->isAncestorOf(w))
            return "horizontal scroll bar";
        return w->metaObject()->className();
    }
    TVXDBGrid& grid_;
    std::map<std::string, int> counts_;
    qint64 cellPixels_ = 0;
};

// gridLoop clears this after printing, so only the first of kRuns runs installs the counter, and
// the later runs carry no filter.
bool printPaints = true;   // the first run prints its paint events

// Opens the same statement and fetches every row with no widget attached, returning the number of
// rows fetched.
long long floorLoop(tdb::Database& db)
{
    tdb::DataSet ds(db);
    ds.setSql(kSelect);
    ds.open();
    ds.fetchAll();
    return ds.rowCount();
}

// What a step changed, painted as the event loop paints it.
void paintPending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

// sendEvent delivers both events synchronously, so the grid has handled the key before press
// returns.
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
    // Built before show, so the paints that expose the window are counted; on later runs no
    // counter exists.
    std::unique_ptr<PaintCounter> counter(printPaints ? new PaintCounter(grid) : nullptr);
    grid.show();
    QApplication::processEvents();   // the offscreen window is exposed and painted
    // Without an exposed window no paint events would arrive, so the run fails with -1.
    if (!grid.windowHandle() || !grid.windowHandle()->isExposed()) {
        std::fprintf(stderr, "the grid's window was not exposed\n");
        return -1;
    }
    grid.setFocus();
    // Flushes the first page's update requests so they count as the first screen.
    paintPending();
    press(&grid, Qt::Key_End, Qt::ControlModifier);
    paintPending();
    for (int i = 0; i < kPageUps; ++i) {
        press(&grid, Qt::Key_PageUp);
        paintPending();
    }
    if (counter) {
        // The screens are the first page, the Ctrl+End page and the kPageUps page-ups: 50 + 2 =
        // 52.
        counter->print(kPageUps + 2);
        // Removes the filter now, while the grid still exists.
        counter.reset();
        printPaints = false;
    }
    // Each page-up moves back by the whole rows per viewport; e.g. a 680-pixel viewport with
    // 20-pixel rows gives 34 rows per page, so 100000 - 1 - 50*34 = 98299.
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
    // nRows is passed by address so the first argument can change it before anything uses it; a
    // failed start exits with 2.
    const bench::Start<QApplication> start(argc, argv, &nRows);
    if (!start.ok())
        return 2;
    std::printf("rows %d, columns 10, %d page-ups\n", nRows, kPageUps);
    return bench::compare("grid_scroll", kRuns, [](tdb::Database& db) { bench::fillMixedRows(db, nRows); }, [](tdb::Database& db, bench::Bare&) {
        return bench::Loops{[&] { return floorLoop(db); }, [&] { return gridLoop(db); }, &db, &db};
    }, "data set without a grid", "grid");
}
