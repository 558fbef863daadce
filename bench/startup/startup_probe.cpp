// Preloaded into the shipped program by bench_startup (LD_PRELOAD), so that
// the program binary runs as it is: when the application object is made, it
// watches the main window and writes "idle" once the occupancy page shows
// its filled grid painted, the user logged in (the status bar's six panels,
// "panel0" to "panel5")
// and the event loop is about to wait. Qt Widgets only, which the program
// loads anyway. BENCH_STARTUP_ROWS names the rows the grid must hold.
#include "startup/idle_report.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>

namespace {

constexpr int kOccupancyPage = 2;
constexpr int kStatusPanels = 6;

template <class W>
W* named(const char* name)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = top->findChild<W*>(QLatin1String(name)))
            return w;
    return nullptr;
}

// Waits for the occupancy grid to be made, then reports through IdleReport.
class Watch : public QObject {
public:
    Watch() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!armed_ && e->type() == QEvent::Show) {
            if (auto* grid = named<QTableWidget>("sg1")) {
                armed_ = true;
                qApp->removeEventFilter(this);
                const int rows = qEnvironmentVariableIntValue("BENCH_STARTUP_ROWS");
                new bench::IdleReport(grid->viewport(), [grid, rows] {
                    const auto* pages = named<QTabWidget>("AdvPageControl1");
                    const QWidget* bar = named<QWidget>("sb1");
                    return pages && pages->currentIndex() == kOccupancyPage && grid->rowCount() == rows && bar
                        && bar->findChild<QWidget*>(QStringLiteral("panel%1").arg(kStatusPanels - 1))
                        && !bar->findChild<QWidget*>(QStringLiteral("panel%1").arg(kStatusPanels));
                });
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool armed_ = false;
};

void startWatch() { new Watch; }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWatch)
