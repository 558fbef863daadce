// The column list of 10,000 rows x 6 columns written as PDF through
// TFR_Tool::SaveAsPDF (layout of the bands, then the PDF filter). Floor: a
// bare QPdfWriter loop painting the same texts (title, captions on every
// page, the rows, "n z N" footers) with the same page breaks. Both read the
// same data set, fetched whole.
#include "common/bench_support.h"
#include "common/column_list.h"

#include "framework/dataui/frtool.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/report/datasetsource.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 7;
const char* const kSelect = bench::kColumnListSelect;
const int* const kWidths = bench::kColumnListWidths;
const char* const* const kCaptions = bench::kColumnListCaptions;

// Fetches the whole data set, paints every page into an in-memory buffer, then writes it to path.
// Returns the rows painted, or -1 when the file cannot be written.
long long floorLoop(tdb::Database& db, const QString& path)
{
    tdb::DataSet ds(db);
    ds.setSql(kSelect);
    ds.open();
    ds.fetchAll();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    // At 600 dpi, scaling by 600/96 lets all coordinates be given in 96-dpi pixels.
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    p.scale(600.0 / 96.0, 600.0 / 96.0);
    // mm is about 3.78 pixels. bottom lies 10 mm above the foot of the 297 mm A4 page, about
    // 1084.7.
    const double mm = 96.0 / 25.4, left = 10 * mm, top = 10 * mm, bottom = 297 * mm - 10 * mm;
    QFont normal(QStringLiteral("DejaVu Sans"));
    normal.setPixelSize(12);
    QFont bold = normal;
    bold.setBold(true);
    QFont title = bold;
    title.setPixelSize(17);
    // Same page breaks as the column list: title 50, captions 20, rows 18, footer 22.
    const int firstPage = int((bottom - 22 - top - 50 - 20) / 18), otherPage = int((bottom - 22 - top - 20) / 18);
    // With top about 37.8, firstPage is 53 and otherPage is 55. For 10,000 rows that gives 1 +
    // (10000 - 53 + 54) / 55 = 182 pages, the last one partial.
    const int pages = kRows <= firstPage ? 1 : 1 + (kRows - firstPage + otherPage - 1) / otherPage;
    int row = 0;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            pdf.newPage();
        double y = top;
        if (page == 1) {
            p.setFont(title);
            p.drawText(QRectF(left, y, 692, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lista testowa"));
            p.setFont(normal);
            p.drawText(QRectF(left, y + 28, 692, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2026-03-07 09:05"));
            y += 50;
        }
        p.setFont(bold);
        double x = left;
        for (int c = 0; c < 6; ++c) {
            p.drawRect(QRectF(x, y, kWidths[c], 20));
            p.drawText(QRectF(x + 2, y, kWidths[c] - 4, 20), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kCaptions[c]));
            x += kWidths[c];
        }
        y += 20;
        p.setFont(normal);
        // row runs across pages and stops at kRows.
        for (int n = 0; n < (page == 1 ? firstPage : otherPage) && row < kRows; ++n, ++row) {
            x = left;
            for (int c = 0; c < 6; ++c) {
                p.drawRect(QRectF(x, y, kWidths[c], 18));
                // The clip is saved and restored so it reaches only this cell's text and not the
                // next cell's border.
                p.save();
                const QRectF r(x + 2, y, kWidths[c] - 4, 18);
                p.setClipRect(r);
                p.drawText(r, (c == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, ds.displayText(row, c));
                p.restore();
                x += kWidths[c];
            }
            y += 18;
        }
        p.drawText(QRectF(left, bottom - 18, 460, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Stopka"));
        p.drawText(QRectF(left + 460, bottom - 18, 232, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1 z %2").arg(page).arg(pages));
    }
    // Ends the PDF into bytes before the file is written.
    p.end();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return -1;
    return row;
}

// Same fetch as the floor, then layout and PDF through SaveAsPDF. Returns the data set's rows, or
// -1 with the error printed.
long long layerLoop(tdb::Database& db, const QString& path)
{
    tdb::DataSet ds(db);
    ds.setSql(kSelect);
    ds.open();
    ds.fetchAll();
    report::DataSetSource source(ds);
    const auto r = bench::columnList(ds, &source);
    QString error;
    if (!FR_Tool()->SaveAsPDF(r.get(), path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return -1;
    }
    return ds.rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv);
    QTemporaryDir dir;
    std::printf("rows %d, columns 6\n", kRows);
    return bench::compare("report_pdf", kRuns, [](tdb::Database& db) { bench::fillMixedRows(db, kRows); },
                          [&](tdb::Database& db, bench::Bare&) {
                              // Each side overwrites its own file in the temporary directory on
                              // every run.
                              return bench::Loops{[&] { return floorLoop(db, dir.filePath(QStringLiteral("floor.pdf"))); },
                                                  [&] { return layerLoop(db, dir.filePath(QStringLiteral("layer.pdf"))); }};
                          }, "bare QPdfWriter", "column list");
}
