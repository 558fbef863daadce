/*
 * Fills two rich-text grids and a year planner with event cards read from the EV table. SetPlan
 * sizes the month grid with one header column per day, and GetData reads the month's rows into
 * InsertCard. InsertCard stacks each day's cards down that day's column and records them in pd, so
 * clicks and frames can be mapped back to events. SetPlan2 and Karty2 do the same for one day's
 * two-row strip in sg2 and pd2, while GetDataY colours each year date in the planner by whether
 * its last event lies before the clock. applyLook stores a card's icon, kind text and colour in
 * members, and placeCard then reads them, so each card needs applyLook called just before
 * placeCard.
 */
#include "app/shell/utd_planboard.h"
#include "app/shell/utd_fo.h"

#include "app/shell/wfdm.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/yearplanner.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/db/daycount.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

#include <QHash>
#include <QHeaderView>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

// Binds :rok and :mc. The grid code reads columns by name through CardColumns, so their order here
// is free.
const char* const TTD_PlanBoard::kMonthSql =
    "select id,mode,ok,p_status,dz,mc,rok,timeA,glabel,e_typ from EV  where ev.rok = :rok and ev.mc =:mc \n"
    "order by gorder, timea";
// The year colours need no label: the planner reads four columns of each row.
const char* const TTD_PlanBoard::kYearSql =
    "select mode,ok,p_status,timeA from EV  where ev.rok = :rok  \n"
    "order by gorder, timea";
// Same columns as kMonthSql, narrowed to one day through :dz, for the strip.
const char* const TTD_PlanBoard::kDaySql =
    "select id,mode,ok,p_status,dz,mc,rok,timeA,glabel,e_typ from EV  where ev.rok = :rok and ev.mc =:mc and dz=:dz \n"
    "order by gorder, timea";

namespace {

// Starting card rows per day. InsertCard grows a day's vector when a day holds more cards than
// this.
constexpr int kCardSlots = 101;
// Appended after the card's time unless disable_link is set.
const QString kLink = QStringLiteral("  <A href=\"S\">szczegóły</A>");

// Splits a day-count timestamp and keeps only the date part.
QDate dateOfDays(double days)
{
    QDate date;
    QTime time;
    tdb::dateAndTimeFromDays(days, &date, &time);
    return date;
}

// Finished orders and failure reports stay off the month grid and the planner.
bool leftOffTheMonth(int mode, int p_status, bool ok)
{
    // Example: mode 7 with p_status 3 is dropped, and mode 3 is dropped only when ok is set.
    return (mode == 7 && p_status == 3) || (mode == 3 && ok);
}

// Unlike the month grid, the strip keeps mode 3 rows whose ok is set.
bool leftOffTheStrip(int mode, int p_status) { return mode == 7 && p_status == 3; }

// p_status 0, 1 and 2 add a suffix to order kinds; any other value adds nothing.
QString orderSuffix(int p_status)
{
    switch (p_status) {
    case 0: return QStringLiteral("-zaplanowane");
    case 1: return QStringLiteral("-realizowane");
    case 2: return QStringLiteral("-zakończone");
    default: return QString();
    }
}

// Refers to the grid's icon list by index; see the keys produced by Pictures.
QString icon(int n) { return QStringLiteral("<img src=\"idx:%1\"> ").arg(n); }

} // namespace

// pd holds 32 day columns of kCardSlots cards each. clock starts as Tmytime::Now and is what
// Dzisiaj and GetDataY read as the current time.
TTD_PlanBoard::TTD_PlanBoard()
    : pd(32, std::vector<TPBCell>(kCardSlots)), clock(&Tmytime::Now)
{
    pd2[0].resize(kCardSlots);
    pd2[1].resize(kCardSlots);
}

// Maps an event to its icon, kind text and background. Mode 1 is split further by e_typ, modes 7
// to 10 add the p_status suffix, and an unknown mode yields empty texts on white.
TPBLook TTD_PlanBoard::CardLook(int mode, bool ok, int e_typ, int p_status)
{
    using richtext::fromBgr;
    const auto finished = [ok](const char* done, const char* open) {
        return QString::fromUtf8(ok ? done : open);
    };
    switch (mode) {
    case 0:
        return ok ? TPBLook{icon(1), QStringLiteral("Awaria zakończona"), fromBgr(0x80FFFF)}
                  : TPBLook{icon(0), QStringLiteral("<blink>Awaria w toku</blink>"), fromBgr(0x80FFFF)};
    case 1:
        switch (e_typ) {
        case 0: return {icon(3), finished("Instalacja zakończona", "Instalacja w toku"), fromBgr(0xAAFFAA)};
        case 1: return {icon(2), finished("Deinstalacja zakończona", "Deinstalacja w toku"), fromBgr(0xAAAAFF)};
        case 2: return {icon(23), finished("Próby zakończone", "Próby w toku"), fromBgr(0xFACEFF)};
        default: return {icon(9), finished("Eksploatacja zakończona", "Eksploatacja w toku"), fromBgr(0x8CE2FF)};
        }
    case 2: return {icon(4), QStringLiteral("Ostrzeżenie"), fromBgr(0x00FFFF)};
    case 3: return {icon(5), QStringLiteral("Zgł. AWARII"), fromBgr(0x9F9FFF)};
    case 4: return {QString(), QStringLiteral("Zgł. Exploat."), Qt::white};
    case 7: return {icon(6), QStringLiteral("Zadanie") + orderSuffix(p_status), fromBgr(0xFFE4BF)};
    case 8: return {icon(7), QStringLiteral("Zadanie OR") + orderSuffix(p_status), fromBgr(0xFFE4BF)};
    case 9: return {icon(9), QStringLiteral("Zadanie N") + orderSuffix(p_status), fromBgr(0xFFE4BF)};
    case 10: return {icon(8), QStringLiteral("Zadanie O") + orderSuffix(p_status), fromBgr(0xFFE4BF)};
    default: return {QString(), QString(), Qt::white};
    }
}

// Leaves its result in members for the next CardText call, so it must run right before each card
// is placed.
void TTD_PlanBoard::applyLook(int mode, bool ok, int e_typ, int p_status)
{
    const TPBLook look = CardLook(mode, ok, e_typ, p_status);
    ico_str = look.ico;
    tx = look.kind;
    bg_color = look.background;
    link_str = disable_link ? QString() : kLink;
}

// Builds the card's HTML: icon, time, optional link, a rule, then the bold kind text.
QString TTD_PlanBoard::CardText(double timeA) const
{
    return ico_str + Tmytime::TimeText(timeA) + link_str + QStringLiteral("<font size=\"3\"><hr></font> <b>") + tx
        + QStringLiteral("</b>");
}

QString TTD_PlanBoard::HeaderText(int n) const
{
    // Days for which DayOfWeek returns 1 or 7 get a red weekday name; all others are black.
    const int w = Tmytime::DayOfWeek(Tmytime::EncodeDateTime(rok, mc, n));
    const QString colour = (w == 1 || w == 7) ? QStringLiteral("clRed") : QStringLiteral("clBlack");
    return QStringLiteral("<img src=\"idx:1\">  <b>") + QString::number(rok) + QLatin1Char('-') + QString::number(mc)
        + QLatin1Char('-') + QString::number(n) + QStringLiteral("</b><br> <font color=\"") + colour
        + QStringLiteral("\" size=\"12\">") + Vsys->myTime.DzienT(w) + QStringLiteral("</font>");
}

tdb::DataSet& TTD_PlanBoard::dataSet() const
{
    // Falls back to the shared data set in WFDM when source is null.
    return source ? *source : WFDM->pFIBDataSetPB;
}

void TTD_PlanBoard::layoutGrid(THtmlGrid& g, int fixedRows) const
{
    // Dropping all rows and columns first means a refilled grid never keeps cells from the
    // previous layout.
    g.setRowCount(0);
    g.setColumnCount(0);
    // Icons are replaced only when the count differs, so a same-sized but different list is not
    // reloaded.
    if (Images && g.icons().size() != Images->size())
        g.setIcons(*Images);
    g.setLazyRichText(true);
    g.setFixedRows(fixedRows);
    g.setFixedRowHeight(kFixedRowHeight);
    g.verticalHeader()->hide();
    g.verticalHeader()->setDefaultSectionSize(kRowHeight);
    g.horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    QPalette pal = g.palette();
    pal.setColor(QPalette::Base, richtext::fromBgr(kGridColor));
    g.setPalette(pal);
    // Two lines of a card fit its row at the column's width.
    QFont font = g.font();
    font.setPointSizeF(7.5);
    g.setFont(font);
    g.setShowGrid(true);
    g.setStyleSheet(QStringLiteral("QTableView { gridline-color: #ffffff; }"));
    g.setSelectionMode(QAbstractItemView::NoSelection);
    g.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    g.setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
}

void TTD_PlanBoard::SetPlan()
{
    // Column count equals the month's length, so column n-1 is day n, and row 0 holds the fixed
    // header.
    const int days = Vsys->myTime.Dni_w_miesiacu(mc, rok);
    sg->setUpdatesEnabled(false);
    layoutGrid(*sg, 1);
    sg->setRowCount(kMonthRows);
    sg->setColumnCount(days);
    // Resets the per-day card counters and all card slots, so GetData starts each day at row 1.
    pb_rows.fill(0);
    for (std::vector<TPBCell>& slot : pd)
        slot.assign(kCardSlots, TPBCell{});
    for (int n = 1; n <= days; ++n)
        sg->setHtml(0, n - 1, HeaderText(n));
    sg->setUpdatesEnabled(true);
    // Enables the frame drawing in MonthCellDraw and StripCellDraw.
    sg_ok = true;
}

void TTD_PlanBoard::Dzisiaj()
{
    const int columns = sg->columnCount();
    // Does nothing until SetPlan has created columns.
    if (columns == 0)
        return;
    const QDate today = dateOfDays(clock());
    const bool thisMonth = today.year() == rok && today.month() == mc;
    int col = 1;
    // In the current month the cursor goes to the column after today, and from day 28 on to the
    // last column. Example: day 15 of 30 columns scrolls to column 14, then selects column 15, day
    // 16. In other months it selects column 1.
    if (thisMonth)
        col = today.day() >= 28 ? columns - 1 : today.day();
    col = std::min(col, columns - 1);
    // Row 1 is the first card row; a grid with only the header row falls back to row 0.
    const int row = std::min(1, sg->rowCount() - 1);
    // Lays out items first so scrollTo works on current geometry.
    sg->doItemsLayout();
    if (thisMonth)
        sg->scrollTo(sg->model()->index(row, std::min(today.day() - 1, columns - 1)));
    sg->setCurrentCell(row, col);
    sg->scrollTo(sg->model()->index(row, col));
}

template <class RowFn>
bool TTD_PlanBoard::read(const char* sql, const QMap<QString, int>& params, RowFn&& row)
{
    // Closes the data set before reusing its query for a new statement.
    tdb::DataSet& ds = dataSet();
    ds.close();
    tdb::Query& q = ds.query();
    try {
        // Replaces the SQL only when it differs from the current text.
        if (q.sql() != QLatin1String(sql))
            q.setSql(QString::fromUtf8(sql));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        // A read transaction is started only when none is active and is left open afterwards.
        if (!ds.transaction().isActive())
            ds.transaction().start();
        q.exec();
        // Each row goes to the callback before next; returning from the callback skips only that
        // row.
        while (!q.eof()) {
            row(q);
            q.next();
        }
        q.close();
        return true;
    } catch (const tdb::Error& e) {
        q.close();
        LorkanPlus->D->OK_Stop(QStringLiteral("Błąd odczytu danych<br>") + richtext::escape(e.message()));
        return false;
    }
}

namespace {

// Column positions of a card SELECT, looked up once per read.
struct CardColumns {
    // Positions are filled from the first row's query, so an empty result never looks them up.
    int id, mode, ok, p_status, dz, timeA, glabel, e_typ;
    explicit CardColumns(const tdb::Query& q)
        : id(q.fieldIndex(QStringLiteral("id"))), mode(q.fieldIndex(QStringLiteral("mode"))),
          ok(q.fieldIndex(QStringLiteral("ok"))), p_status(q.fieldIndex(QStringLiteral("p_status"))),
          dz(q.fieldIndex(QStringLiteral("dz"))), timeA(q.fieldIndex(QStringLiteral("timea"))),
          glabel(q.fieldIndex(QStringLiteral("glabel"))), e_typ(q.fieldIndex(QStringLiteral("e_typ")))
    {
    }
};

} // namespace

void TTD_PlanBoard::GetData()
{
    // Day numbers beyond the column count set by SetPlan are skipped below.
    const int days = sg->columnCount();
    std::optional<CardColumns> c;
    sg->setUpdatesEnabled(false);
    read(kMonthSql, {{QStringLiteral("rok"), rok}, {QStringLiteral("mc"), mc}}, [&](const tdb::Query& q) {
        if (!c)
            c.emplace(q);
        const int mode = q.field(c->mode).asInt();
        const int p_status = q.field(c->p_status).asInt();
        const bool ok = TmyFibDataBase::SQLBool(q.field(c->ok).asInt());
        if (leftOffTheMonth(mode, p_status, ok))
            return;
        // A row without a time has no day of the month.
        const int d = q.field(c->dz).asInt();
        if (d < 1 || d > days)
            return;
        InsertCard(d, q.field(c->id).asInt(), q.field(c->e_typ).asInt(), q.field(c->glabel).asString(),
                   q.field(c->timeA).asDays(), p_status, ok, mode);
    });
    sg->setUpdatesEnabled(true);
}

void TTD_PlanBoard::placeCard(THtmlGrid& g, int row, int col, const QString& label, double timeA)
{
    g.setCellColor(row, col, bg_color);
    g.setHtml(row, col, CardText(timeA));
    g.setComment(row, col, label);
}

void TTD_PlanBoard::InsertCard(int d, int id, int e_typ, const QString& label, double timeA, int p_status, bool ok,
                               int mode)
{
    if (d < 1 || d > 31)
        return;
    // pb_rows counts cards per day, so the day's first card goes to row 1, below the header.
    // Example: the third card on day 5 lands in pd[4][3] and grid cell (3, 4).
    const int n = ++pb_rows[size_t(d)];
    std::vector<TPBCell>& slot = pd[size_t(d - 1)];
    if (size_t(n) >= slot.size())
        slot.resize(size_t(n) + 1);
    slot[size_t(n)] = TPBCell{true, ok, mode, id, timeA};
    applyLook(mode, ok, e_typ, p_status);
    // The grid gains rows as the busiest day grows, so every column shares the tallest day's
    // height.
    if (n >= sg->rowCount())
        sg->setRowCount(n + 1);
    placeCard(*sg, n, d - 1, label, timeA);
}

void TTD_PlanBoard::SetPlan2()
{
    sg2->setUpdatesEnabled(false);
    layoutGrid(*sg2, 0);
    // The strip has two rows and fills them column by column, starting at the left.
    sg2->setRowCount(2);
    sg2->setColumnCount(kStripColumns);
    for (std::vector<TPBCell>& row : pd2)
        row.assign(kCardSlots, TPBCell{});
    pb2_row = 0;
    pb2_cols = 0;
    sg2->setUpdatesEnabled(true);
}

void TTD_PlanBoard::GetDataY()
{
    // Old colours are cleared first, so dates without events lose their colour.
    yp->clearDateColors();
    const int year = yp->year();
    const double now = clock();
    // Inserting again overwrites a day's entry, so the last row of that day in gorder, timea order
    // decides its colour.
    QHash<QDate, bool> past;   // the last event read of each day: not later than now
    read(kYearSql, {{QStringLiteral("rok"), year}}, [&](const tdb::Query& q) {
        // kYearSql has no id or label, so its columns are read by position: mode, ok, p_status,
        // timeA.
        const int mode = q.field(0).asInt();
        const bool ok = TmyFibDataBase::SQLBool(q.field(1).asInt());
        if (leftOffTheMonth(mode, q.field(2).asInt(), ok))
            return;
        const double t = q.field(3).asDays();
        const QDate date = dateOfDays(t);
        // Rows whose time falls outside the planner's year are ignored.
        if (date.year() == year)
            past.insert(date, t <= now);
    });
    const QColor pastColor = richtext::fromBgr(kPastDayColor);
    const QColor futureColor = richtext::fromBgr(kFutureDayColor);
    for (auto it = past.cbegin(); it != past.cend(); ++it)
        yp->setDateColor(it.key(), it.value() ? pastColor : futureColor);
    yp->update();
}

void TTD_PlanBoard::Karty2(double dt)
{
    // Resets the strip cursor, so the day's cards are written again from cell (0, 0).
    pb2_row = 0;
    pb2_cols = 0;
    const QDate day = dateOfDays(dt);
    std::optional<CardColumns> c;
    sg2->setUpdatesEnabled(false);
    read(kDaySql,
         {{QStringLiteral("rok"), day.year()}, {QStringLiteral("mc"), day.month()}, {QStringLiteral("dz"), day.day()}},
         [&](const tdb::Query& q) {
             if (!c)
                 c.emplace(q);
             const int mode = q.field(c->mode).asInt();
             const int p_status = q.field(c->p_status).asInt();
             if (leftOffTheStrip(mode, p_status))
                 return;
             InsertCard2(q.field(c->id).asInt(), q.field(c->e_typ).asInt(), q.field(c->glabel).asString(),
                         q.field(c->timeA).asDays(), p_status, TmyFibDataBase::SQLBool(q.field(c->ok).asInt()), mode);
         });
    sg2->setUpdatesEnabled(true);
}

void TTD_PlanBoard::InsertCard2(int id, int e_typ, const QString& label, double timeA, int p_status, bool ok,
                                int mode)
{
    // Cards fill top then bottom, then move one column right. Example: five cards land at (0,0),
    // (1,0), (0,1), (1,1) and (0,2).
    std::vector<TPBCell>& row = pd2[size_t(pb2_row)];
    if (size_t(pb2_cols) >= row.size()) {
        // Both rows grow together, so pd2[0] and pd2[1] always keep the same length.
        pd2[0].resize(size_t(pb2_cols) + 1);
        pd2[1].resize(size_t(pb2_cols) + 1);
    }
    row[size_t(pb2_cols)] = TPBCell{true, ok, mode, id, timeA};
    applyLook(mode, ok, e_typ, p_status);
    // The grid only gains columns, so a day with fewer cards leaves the earlier columns in place.
    if (pb2_cols >= sg2->columnCount())
        sg2->setColumnCount(pb2_cols + 1);
    placeCard(*sg2, pb2_row, pb2_cols, label, timeA);
    if (pb2_row == 0) {
        pb2_row = 1;
    } else {
        pb2_row = 0;
        ++pb2_cols;
    }
}

QMap<int, QPixmap> TTD_PlanBoard::Pictures()
{
    // Each icon is a 16x16 transparent, antialiased pixmap. The map keys are the indexes that
    // icon() refers to.
    const auto draw = [](const std::function<void(QPainter&)>& paint) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
        return pm;
    };
    // Draws a vertical bar from top to bottom, with a dot 3 pixels below it.
    const auto bang = [](QPainter& p, const QColor& c, double top, double bottom) {
        p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, top), QPointF(8, bottom));
        p.drawPoint(QPointF(8, bottom + 3));
    };
    QMap<int, QPixmap> m;
    // Failure in progress: a red disc with an exclamation mark.
    m[0] = draw([&](QPainter& p) {
        p.setPen(QPen(QColor(0x90, 0, 0), 1));
        p.setBrush(QColor(0xE0, 0x20, 0x20));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        bang(p, Qt::white, 4, 8.5);
    });
    // Finished (and the day header): a green disc with a tick.
    m[1] = draw([](QPainter& p) {
        p.setPen(QPen(QColor(0, 0x70, 0), 1));
        p.setBrush(QColor(0x30, 0xB0, 0x40));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
    });
    // Warning: a yellow triangle with an exclamation mark.
    m[4] = draw([&](QPainter& p) {
        p.setPen(QPen(QColor(0x80, 0x60, 0), 1));
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5)}));
        bang(p, Qt::black, 5.5, 9.5);
    });
    // Failure report: a red flag.
    m[5] = draw([](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
        p.drawLine(QPointF(3, 1.5), QPointF(3, 15));
        p.setPen(QPen(QColor(0x90, 0, 0), 1));
        p.setBrush(QColor(0xE8, 0x30, 0x20));
        p.drawPolygon(QPolygonF({QPointF(3.5, 2), QPointF(14, 5), QPointF(3.5, 9)}));
    });
    // Formal activity: a clipboard with lines.
    m[7] = draw([](QPainter& p) {
        p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1));
        p.setBrush(QColor(0xB0, 0x80, 0x50));
        p.drawRoundedRect(QRectF(2.5, 2, 11, 13.5), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 4, 8, 10));
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRect(QRectF(5.5, 1, 5, 2.5));
        p.setPen(QPen(QColor(0x40, 0x60, 0xA0), 1));
        for (double y : {6.5, 9.0, 11.5})
            p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    });
    // Measuring equipment: a dial with a needle.
    m[8] = draw([](QPainter& p) {
        p.setPen(QPen(QColor(0x30, 0x30, 0x60), 1.2));
        p.setBrush(QColor(0xF0, 0xF4, 0xFF));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(QColor(0x30, 0x30, 0x60), 1));
        for (int i = 0; i < 5; ++i) {
            // Five ticks at 200°, 145°, 90°, 35° and -20°. The sine is subtracted because screen y
            // grows downward.
            const double a = (200.0 - i * 55.0) * M_PI / 180.0;
            p.drawLine(QPointF(8 + 5 * std::cos(a), 8 - 5 * std::sin(a)), QPointF(8 + 6.3 * std::cos(a), 8 - 6.3 * std::sin(a)));
        }
        p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(11.5, 4.5));
        p.setBrush(QColor(0x30, 0x30, 0x60));
        p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
    });
    // Exploitation and tools: a spanner.
    m[9] = draw([](QPainter& p) {
        p.setPen(QPen(QColor(0x50, 0x58, 0x60), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 13), QPointF(9.5, 6.5));
        p.setPen(QPen(QColor(0x50, 0x58, 0x60), 1));
        p.setBrush(QColor(0x90, 0x98, 0xA0));
        p.drawEllipse(QPointF(11, 5), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::transparent);
        // Clear mode erases instead of painting, cutting the jaw opening and a hole out of the
        // spanner head.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawPolygon(QPolygonF({QPointF(11, 5), QPointF(16, 0), QPointF(16, 3), QPointF(13.5, 5.5)}));
        p.drawEllipse(QPointF(11.2, 4.8), 1.5, 1.5);
    });
    // Trials: a flask.
    m[23] = draw([](QPainter& p) {
        const QPolygonF flask({QPointF(6, 1.5), QPointF(10, 1.5), QPointF(10, 6), QPointF(14.5, 14.5),
                               QPointF(1.5, 14.5), QPointF(6, 6)});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0x90, 0xE0));
        p.drawPolygon(QPolygonF({QPointF(4.2, 9.5), QPointF(11.8, 9.5), QPointF(14.5, 14.5), QPointF(1.5, 14.5)}));
        p.setPen(QPen(QColor(0x30, 0x40, 0x60), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(flask);
        p.drawLine(QPointF(5, 1.5), QPointF(11, 1.5));
    });
    return m;
}

void TTD_PlanBoard::Ramka(QPainter& canvas, const QRect& rect)
{
    // Saving and restoring keeps the caller's pen and brush unchanged.
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(richtext::fromBgr(kGridColor), 1));
    // Shrinking by one pixel keeps the 1-pixel outline inside the cell. An outer frame in the grid
    // colour and an inner black frame are drawn one pixel apart.
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    canvas.setPen(QPen(Qt::black, 1));
    canvas.drawRect(inner.adjusted(0, 0, -1, -1));
    canvas.restore();
}

TPBCell TTD_PlanBoard::MonthCard(int row, int col) const
{
    // pd is indexed by column (day - 1), then row. Any position outside it yields a default card
    // instead of failing.
    if (col < 0 || size_t(col) >= pd.size() || row < 0 || size_t(row) >= pd[size_t(col)].size())
        return {};
    return pd[size_t(col)][size_t(row)];
}

bool TTD_PlanBoard::OpenCard(int row, int col) const
{
    const TPBCell card = MonthCard(row, col);
    // Returns false for an empty cell or when no openWindow callback is set; otherwise the
    // callback's result is returned.
    if (!card.use || !openWindow)
        return false;
    return openWindow(card.mode, card.id);
}

void TTD_PlanBoard::MonthCellDraw(QPainter& p, const QRect& rect, int row, int col) const
{
    // Row 0 is the day header and never gets a frame.
    if (sg_ok && row >= 1 && MonthCard(row, col).use)
        Ramka(p, rect);
}

void TTD_PlanBoard::StripCellDraw(QPainter& p, const QRect& rect, int row, int col) const
{
    // Frames any strip cell that has HTML, whatever event it holds.
    if (sg_ok && sg2 && !sg2->html(row, col).isEmpty())
        Ramka(p, rect);
}

TPBRegister PlanBoardRegister(int mode)
{
    // Modes 0 to 2 map to Historia, modes 7 to 10 to Harmonogram, and every other mode to None.
    if (mode >= 0 && mode <= 2)
        return TPBRegister::Historia;
    if (mode >= 7 && mode <= 10)
        return TPBRegister::Harmonogram;
    return TPBRegister::None;
}

// Has the (mode, id) to bool shape that OpenCard calls openWindow with. It reports TD_FO's
// DataChange flag after the window call returns.
bool PlanBoardWindow(int mode, int id)
{
    TD_FO->PlanBoardWindow(mode, id);
    return TD_FO->DataChange;
}
