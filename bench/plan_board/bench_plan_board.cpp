// The plan board over the shared plant's 1,000,000 events of ten years (about 100,000 a year,
// 8,000 a month, 270 a day, labels of about 300 characters): "Odczytaj" on
// the busiest month until the month grid's first page and the planner are
// painted offscreen, then a planner click on a day of that month until its
// strip is painted. Floor: the board's three SELECTs with the same parameters
// (the year read with its label column), each fetched completely through a
// bare OO-API cursor loop. Both sides count the cards they would show.
#include "common/bench_support.h"

#include "app/shell/utd_planboard.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/yearplanner.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <ibase.h>
#include <vector>

namespace {

bench::Plant plant;   // the first argument sets the number of events
constexpr int kRuns = 5;
const char* const kYearFloorSql = "select id,mode,ok,p_status,dz,mc,rok,timeA,glabel from EV  where ev.rok = :rok  \n"
                                  "order by gorder, timea";

struct Month {
    int rok = 0, mc = 0, dz = 0;
};

// The month with the most events, and its busiest day.
Month busiest(tdb::Database& db)
{
    Month m;
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral("select first 1 rok, mc, count(*) from ev group by rok, mc order by 3 desc, 1, 2"));
    q.exec();
    m.rok = q.field(0).asInt();
    m.mc = q.field(1).asInt();
    q.close();
    q.setSql(QStringLiteral("select first 1 dz, count(*) from ev where rok = %1 and mc = %2 group by dz "
                            "order by 2 desc, 1").arg(m.rok).arg(m.mc));
    q.exec();
    m.dz = q.field(0).asInt();
    q.close();
    q.transaction().commit();
    return m;
}

// Card counts by the board's rules from the rows of one bare read.
struct Counts {
    long long month = 0, strip = 0;
    QSet<int> days;   // days of the year with a coloured date
};

enum class Read { Month, Year, Day };

// One SELECT with integer parameters, every row fetched; `row` sees mode, ok,
// p_status and the day of timeA of each.
void bareRead(bench::Bare& bare, Firebird::ITransaction* tra, const char* sql, const std::vector<int>& params,
              const std::function<void(int mode, int ok, int p_status, int date)>& row)
{
    // The engine takes positional parameters: each ":name" becomes "?", in order.
    const QByteArray positional = QString::fromUtf8(sql).replace(QRegularExpression(QStringLiteral(":[a-z]+")),
                                                                 QStringLiteral("?")).toUtf8();
    Firebird::IStatement* stmt = bare.att->prepare(&bare.st, tra, 0, positional.constData(), 3,
                                                   Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    bare.check();
    Firebird::IMessageMetadata* in = stmt->getInputMetadata(&bare.st);
    bare.check();
    std::vector<unsigned char> inBuf(in->getMessageLength(&bare.st));
    for (unsigned i = 0; i < in->getCount(&bare.st); ++i) {
        const int v = params[i];
        std::memcpy(&inBuf[in->getOffset(&bare.st, i)], &v, sizeof v);   // INTEGER parameters
        const short notNull = 0;
        std::memcpy(&inBuf[in->getNullOffset(&bare.st, i)], &notNull, sizeof notNull);
    }
    Firebird::IMessageMetadata* out = stmt->getOutputMetadata(&bare.st);
    bare.check();
    std::vector<unsigned char> buf(out->getMessageLength(&bare.st));
    const auto intAt = [&](unsigned col) {
        short null = 0;
        std::memcpy(&null, &buf[out->getNullOffset(&bare.st, col)], sizeof null);
        int v = 0;
        if (!null)
            std::memcpy(&v, &buf[out->getOffset(&bare.st, col)], sizeof v);
        return v;
    };
    Firebird::IResultSet* rs = stmt->openCursor(&bare.st, tra, in, inBuf.data(), out, 0);
    bare.check();
    // Columns: id, mode, ok, p_status, dz, mc, rok, timeA, ... ; timeA's date is its first word.
    while (rs->fetchNext(&bare.st, buf.data()) == Firebird::IStatus::RESULT_OK) {
        row(intAt(1), intAt(2), intAt(3), intAt(7));
        ++bare.counts.rows;
    }
    bare.check();
    ++bare.counts.prepares;
    ++bare.counts.executes;
    rs->close(&bare.st);
    out->release();
    in->release();
    stmt->free(&bare.st);
    bare.check();
}

long long floorLoop(bench::Bare& bare, const Month& m)
{
    Counts c;
    Firebird::ITransaction* tra = bare.startReadOnly();
    bareRead(bare, tra, TTD_PlanBoard::kMonthSql, {m.rok, m.mc}, [&](int mode, int ok, int ps, int) {
        if (!((mode == 7 && ps == 3) || (mode == 3 && ok)))
            ++c.month;
    });
    bareRead(bare, tra, kYearFloorSql, {m.rok}, [&](int mode, int ok, int ps, int date) {
        if (!((mode == 7 && ps == 3) || (mode == 3 && ok)))
            c.days.insert(date);
    });
    bareRead(bare, tra, TTD_PlanBoard::kDaySql, {m.rok, m.mc, m.dz}, [&](int mode, int, int ps, int) {
        if (!(mode == 7 && ps == 3))
            ++c.strip;
    });
    tra->commit(&bare.st);
    bare.check();
    return c.month * 1000000LL + c.strip * 1000LL + c.days.size();
}

// The main window's two board pages, offscreen.
struct Pages {
    QWidget host;
    THtmlGrid* sg = new THtmlGrid(&host);
    THtmlGrid* sg2 = new THtmlGrid(&host);
    TYearPlanner* yp = new TYearPlanner(&host);
    richtext::IconList icons;
    TTD_PlanBoard board;

    explicit Pages(tdb::DataSet& source)
    {
        host.resize(1500, 950);
        sg->setGeometry(0, 0, 1500, 500);
        yp->setGeometry(0, 500, 1500, 340);
        sg2->setGeometry(0, 840, 1500, 110);
        const QMap<int, QPixmap> pictures = TTD_PlanBoard::Pictures();
        for (int i = 0; i < 30; ++i)
            icons << pictures.value(i, QPixmap(16, 16));
        board.sg = sg;
        board.sg2 = sg2;
        board.Images = &icons;
        board.SetPlan2();
        board.yp = yp;
        board.source = &source;
        sg->setCellDrawHook([this](QPainter& p, const QRect& r, int row, int col) { board.MonthCellDraw(p, r, row, col); });
        sg2->setCellDrawHook([this](QPainter& p, const QRect& r, int row, int col) { board.StripCellDraw(p, r, row, col); });
        host.show();
    }

    static void paint(QWidget& w)
    {
        QImage img(w.size(), QImage::Format_RGB32);
        w.render(&img);
    }

    // "Odczytaj" on a month: the grid read and laid out; painted when asked.
    void readMonth(int rok, int mc)
    {
        board.rok = quint16(rok);
        board.mc = quint16(mc);
        yp->setYear(rok);
        board.SetPlan();
        board.Dzisiaj();
        board.GetData();
        board.GetDataY();
    }

    long long run(const Month& m)
    {
        readMonth(m.rok, m.mc);
        paint(*sg);
        paint(*yp);
        board.SetPlan2();
        board.Karty2(Tmytime::EncodeDateTime(m.rok, m.mc, m.dz));
        paint(*sg2);
        long long month = 0, strip = 0, days = 0;
        for (int d = 1; d <= 31; ++d)
            month += board.pb_rows[size_t(d)];
        for (const std::vector<TPBCell>& row : board.pd2)
            for (const TPBCell& cell : row)
                strip += cell.use ? 1 : 0;
        for (QDate d(m.rok, 1, 1); d.year() == m.rok; d = d.addDays(1))
            days += yp->dateColor(d).isValid() ? 1 : 0;
        return month * 1000000LL + strip * 1000LL + days;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &plant.events);
    if (!start.ok())
        return 2;
    std::printf("events %d over ten years on %d moulds, labels of about 300 characters\n", plant.events, plant.moulds);
    // The pages and their data set live in the loops, which end before the attachment.
    return bench::compare("plan_board", kRuns, [](tdb::Database& db) { bench::fillPlant(db, plant); }, [](tdb::Database& db, bench::Bare& bare) {
        const Month month = busiest(db);
        auto source = std::make_shared<tdb::DataSet>(db);
        auto pages = std::make_shared<Pages>(*source);
        // The month read's memory, after a read of an empty month has set the pages up.
        pages->readMonth(month.rok + 20, month.mc);
        Pages::paint(*pages->sg);
        const long long before = bench::residentBytes();
        pages->readMonth(month.rok, month.mc);
        const long long after = bench::residentBytes();
        long long cards = 0;
        for (int d = 1; d <= 31; ++d)
            cards += pages->board.pb_rows[size_t(d)];
        std::printf("busiest month %d-%02d (%lld cards), strip day %d; resident memory growth of the month read "
                    "%.1f MB\n", month.rok, month.mc, cards, month.dz, double(after - before) / (1024.0 * 1024.0));
        return bench::Loops{[&bare, month] { return floorLoop(bare, month); },
                            [source, pages, month] { return pages->run(month); }, &db};
    }, "three bare SELECTs", "plan board");
}
