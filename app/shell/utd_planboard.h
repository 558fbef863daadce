#pragma once
// TTD_PlanBoard: the plan board model of the main window. It fills the month
// grid, the year strip and the year planner from the events table; the main
// window creates it once, gives it those controls and drives it from their
// handlers.
//
// Each read is one SELECT on the plan-board data set, run as a forward
// cursor: every row is copied into the card model (pd, pd2, pb_rows) and the
// grid cells, and the cursor's buffer holds one row at a time. The grids
// convert a card's text when it is painted and its label when it is shown.
// A day holds as many cards as it has events: the month model and grid grow
// past their 100 rows, the strip past its 100 columns.
#include "platform/richtext/richtext.h"

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QPainter;
class QRect;
class THtmlGrid;
class TYearPlanner;
namespace tdb { class DataSet; }

// One card cell of the month grid or the year strip.
struct TPBCell {
    bool use = false;    // the cell holds a card
    bool ok = false;     // the event's ok flag
    int mode = 0;        // the event's mode
    int id = 0;          // the event's id
    double timeA = 0;    // the event's time
};

// The icon, kind text and colour of a card.
struct TPBLook {
    QString ico;
    QString kind;
    QColor background;
};

// The register a card's event opens in, by the event's mode: the history
// for modes 0 to 2, the schedule for 7 to 10, none for the others.
enum class TPBRegister { None, Historia, Harmonogram };
TPBRegister PlanBoardRegister(int mode);

// Opens the event `id` of a card of `mode` in its register through the window
// factory; true when the data changed and the board is to be read again. A
// register no module has registered opens nothing. The main window gives it
// to the board as openWindow.
bool PlanBoardWindow(int mode, int id);

class TTD_PlanBoard {
public:
    // Rows of the month grid at least (row 0 the header), columns of the strip at least.
    static constexpr int kMonthRows = 100;
    static constexpr int kStripColumns = 100;
    static constexpr int kRowHeight = 43;
    static constexpr int kFixedRowHeight = 40;
    static constexpr int kColumnWidth = 150;
    static constexpr quint32 kGridColor = 0xDDFFFF;       // $00BBGGRR
    static constexpr quint32 kPastDayColor = 0xA4C4FF;
    static constexpr quint32 kFutureDayColor = 0xF5A4FF;

    TTD_PlanBoard();

    THtmlGrid* sg = nullptr;                    // month grid
    THtmlGrid* sg2 = nullptr;                   // year strip
    TYearPlanner* yp = nullptr;                 // year planner
    const richtext::IconList* Images = nullptr; // the main window's image list
    quint16 rok = 0;
    quint16 mc = 0;
    bool sg_ok = false;                         // the month grid is laid out
    // Card cells of the month: day d in slot d-1 (32 slots); card n of a day in
    // cell n, the grid's row n (cell 0 unused); at least 101 cells per slot.
    std::vector<std::vector<TPBCell>> pd;
    // Card cells of the strip: pd2[row][column], 2 rows, at least 101 columns.
    std::array<std::vector<TPBCell>, 2> pd2;
    std::array<int, 32> pb_rows{};              // cards placed on day d (1 to 31)
    int pb2_row = 0;                            // next free cell of the strip
    int pb2_cols = 0;
    bool disable_link = false;                  // always false: cards carry the link
    // The card being placed.
    QString tx;
    QString ico_str;
    QString link_str;
    QColor bg_color;

    // The present moment (a day count) of Dzisiaj and GetDataY.
    std::function<double()> clock;
    // Opens the event of a card (mode, id); true when the data changed.
    std::function<bool(int mode, int id)> openWindow;
    // The data set of the reads; the data module's plan-board set when null.
    tdb::DataSet* source = nullptr;

    void SetPlan();
    void Dzisiaj();
    void GetData();
    void SetPlan2();
    void GetDataY();
    void Karty2(double dt);
    static void Ramka(QPainter& canvas, const QRect& rect);
    void InsertCard(int d, int id, int e_typ, const QString& label, double timeA, int p_status, bool ok, int mode);
    void InsertCard2(int id, int e_typ, const QString& label, double timeA, int p_status, bool ok, int mode);

    // The look of a card by the event's mode, ok, e_typ and p_status.
    static TPBLook CardLook(int mode, bool ok, int e_typ, int p_status);
    // The cell text of a card with the texts of the card being placed.
    QString CardText(double timeA) const;
    // The header text of day n of the month.
    QString HeaderText(int n) const;

    // The month card at a grid cell; an empty cell outside the model.
    TPBCell MonthCard(int row, int col) const;
    // Anchor "S" of a month card: opens its event through openWindow; true
    // when the data changed. Cells without a card open nothing.
    bool OpenCard(int row, int col) const;

    // Cell draws: the month grid frames its card cells of row 1 or more,
    // the strip its cells with text; nothing before the month grid is laid out.
    void MonthCellDraw(QPainter& p, const QRect& rect, int row, int col) const;
    void StripCellDraw(QPainter& p, const QRect& rect, int row, int col) const;

    // The pictures of the card and header icons: image-list entries 0, 1, 4,
    // 5, 7, 8, 9 and 23 (16 x 16).
    static QMap<int, QPixmap> Pictures();

    // The three SELECTs of the board.
    static const char* const kMonthSql;
    static const char* const kYearSql;
    static const char* const kDaySql;

private:
    tdb::DataSet& dataSet() const;
    void applyLook(int mode, bool ok, int e_typ, int p_status);
    void layoutGrid(THtmlGrid& g, int fixedRows) const;
    void placeCard(THtmlGrid& g, int row, int col, const QString& label, double timeA);
    // Runs one SELECT with its parameters as a forward cursor; each row goes to `row`.
    template <class RowFn>
    bool read(const char* sql, const QMap<QString, int>& params, RowFn&& row);
};
