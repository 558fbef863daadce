/*
 * Builds the report layout shared by the month and year pages: a title band with "[ng]" and
 * side-by-side picture cells, a two-row column header, a data band bound to the page's fields, an
 * optional "SUMA" row and a page footer. Column widths are scaled to the page width, then widened
 * so that each caption's longest word, and for numeric columns a sample number, fits. Header row
 * heights follow the tallest wrapped caption. The bands are built as locals and assigned to the
 * report at the end. periodExportFields adds the export entries the two tables share.
 */
#include "app/statistics/statperiodreport.h"

#include "framework/core/ln_wf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kWidth = 1047;   // landscape A4 less 10 mm margins, report pixels
constexpr double kRow = 15;

// A framed, vertically centred cell at the given point size.
report::Cell cell(QRectF rect, const QString& text, bool bold, Qt::Alignment align, int size = 7)
{
    report::Cell c;
    c.rect = rect;
    c.text = text;
    c.font.setPointSize(size);
    c.font.setBold(bold);
    c.align = align | Qt::AlignVCenter;
    c.frame = true;
    return c;
}

} // namespace

// One table column per report column, carrying its field and kind, in the same order.
QList<StatRows::Column> periodRowColumns(const QList<PeriodColumn>& cols)
{
    QList<StatRows::Column> out;
    for (const PeriodColumn& c : cols)
        out.append({c.field, c.kind});
    return out;
}

void buildPeriodReport(report::Report& r, const QString& name, const QList<PeriodColumn>& cols, int pictures,
                       bool sumRow, QList<int>* pictureCells)
{
    r.name = name;
    r.landscape = true;
    // Any bands already in r are dropped; the report is rebuilt from nothing.
    r.bands.clear();

    // Bands are filled here and appended at the end (a reference into the
    // report's band list does not outlive the next append).
    report::Band title;
    title.kind = report::BandKind::Title;
    title.height = 300;
    report::Cell ng = cell(QRectF(0, 0, kWidth, 22), QStringLiteral("[ng]"), true, Qt::AlignLeft, 11);
    ng.frame = false;
    ng.wrap = true;
    title.cells.append(ng);
    const double gap = 10;
    // Picture widths share the page less the gaps: 2 pictures give (1047 − 10) / 2 = 518.5. The
    // max keeps 0 pictures from dividing by zero, and in that case the loop adds no cells.
    const double w = (kWidth - gap * (pictures - 1)) / std::max(pictures, 1);
    for (int i = 0; i < pictures; ++i) {
        // The index is taken before the append, so it is the picture's own index; "[ng]" is cell
        // 0, so the first picture is 1.
        if (pictureCells)
            pictureCells->append(int(title.cells.size()));
        report::Cell pic;
        pic.rect = QRectF(i * (w + gap), 28, w, 262);
        title.cells.append(pic);
    }

    // Widths scaled to the page, then each column made as wide as its
    // caption's longest word and a large number; the captions wrap and
    // their rows grow to the tallest.
    double total = 0;
    for (const PeriodColumn& c : cols)
        total += c.width;
    // Columns whose widths total 500 get a scale of 1047 / 500 ≈ 2.09. A zero total leaves the
    // widths as they are.
    const double scale = total > 0 ? kWidth / total : 1;
    const report::Cell heading = cell({}, {}, true, Qt::AlignHCenter);
    const report::Cell number = cell({}, {}, false, Qt::AlignRight);
    std::vector<double> widths, least;
    for (const PeriodColumn& c : cols) {
        widths.push_back(c.width * scale);
        // A text column (the day, the month's name) keeps its width.
        least.push_back(std::ceil(std::max(report::widestWordWidth(heading.font, c.caption),
                                           c.kind == StatRows::Kind::Text
                                               ? c.width * scale
                                               : report::cellWidthFor(number.font, QStringLiteral("9,999.99")))));
    }
    report::fitWidths(widths, least);
    // A group's caption spans its columns.
    const auto groupWidth = [&](int i) {
        double gw = 0;
        for (int k = i; k < cols.size() && cols[k].group == cols[i].group; ++k)
            gw += widths[size_t(k)];
        return gw;
    };
    // Both header rows start at one row height and grow to the tallest wrapped group caption and
    // column caption respectively.
    double groupRow = kRow, captionRow = kRow;
    for (int i = 0; i < cols.size(); ++i) {
        if (i == 0 || cols[i - 1].group != cols[i].group)
            groupRow = std::max(groupRow, report::wrappedCellHeight(heading.font, groupWidth(i), cols[i].group));
        captionRow = std::max(captionRow, report::wrappedCellHeight(heading.font, widths[size_t(i)], cols[i].caption));
    }

    report::Band header;
    header.kind = report::BandKind::ColumnHeader;
    header.height = groupRow + captionRow;
    report::Band data;
    data.kind = report::BandKind::MasterData;
    data.height = kRow;
    report::Band summary;
    summary.kind = report::BandKind::Summary;
    summary.height = kRow;
    report::Band* sum = sumRow ? &summary : nullptr;
    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const PeriodColumn& c = cols[i];
        const double cw = widths[size_t(i)];
        const Qt::Alignment align = c.kind == StatRows::Kind::Text ? Qt::AlignLeft : Qt::AlignRight;
        if (i == 0 || cols[i - 1].group != c.group) {
            report::Cell g = cell(QRectF(x, 0, groupWidth(i), groupRow), c.group, true, Qt::AlignHCenter);
            g.wrap = true;
            header.cells.append(g);
        }
        report::Cell caption = cell(QRectF(x, groupRow, cw, captionRow), c.caption, true, Qt::AlignHCenter);
        caption.wrap = true;
        header.cells.append(caption);
        report::Cell d = cell(QRectF(x, 0, cw, kRow), QString(), false, align);
        d.field = c.field;
        data.cells.append(d);
        if (sum) {
            // The first column prints "SUMA", text columns print nothing, and numeric ones print
            // the variable named after their field: field "a" prints "[sum_a]".
            const QString text = i == 0 ? QStringLiteral("SUMA")
                : c.kind == StatRows::Kind::Text ? QString()
                                                  : QStringLiteral("[sum_") + c.field + QStringLiteral("]");
            sum->cells.append(cell(QRectF(x, 0, cw, kRow), text, true, i == 0 ? Qt::AlignLeft : align));
        }
        x += cw;
    }

    report::Band footer;
    footer.kind = report::BandKind::PageFooter;
    footer.height = 18;
    // The plant's footer text on the left, the page numbers on the right.
    report::Cell stopka = cell(QRectF(0, 2, kWidth - 120, 14), QStringLiteral("[v_stopka]"), false, Qt::AlignLeft, 7);
    stopka.frame = false;
    report::Cell pages = cell(QRectF(kWidth - 120, 2, 120, 14), QStringLiteral("[Page] z [TotalPages#]"), false,
                              Qt::AlignRight, 8);
    pages.frame = false;
    footer.cells.append(stopka);
    footer.cells.append(pages);

    // The bands go in the order title, header, data, then the summary if asked for, then the
    // footer.
    r.bands = {title, header, data};
    if (sumRow)
        r.bands.append(summary);
    r.bands.append(footer);
}

// Adds 13 entries: seven whole numbers (a, a0 to a3, ex, ost) and six decimals. Each one is passed
// the same position i by reference.
void periodExportFields(TLN_WF& wf, int& i)
{
    wf.DSE_SetInteger(i, QStringLiteral("a"), QStringLiteral("Awarii"));
    wf.DSE_SetInteger(i, QStringLiteral("a0"), QStringLiteral("AW0"));
    wf.DSE_SetInteger(i, QStringLiteral("a1"), QStringLiteral("AW1"));
    wf.DSE_SetInteger(i, QStringLiteral("a2"), QStringLiteral("AW2"));
    wf.DSE_SetInteger(i, QStringLiteral("a3"), QStringLiteral("AW3"));
    wf.DSE_SetFloat(i, QStringLiteral("a_scp"), QStringLiteral("AGodzin"));
    wf.DSE_SetFloat(i, QStringLiteral("a_sk"), QStringLiteral("AKoszt"));
    wf.DSE_SetInteger(i, QStringLiteral("ex"), QStringLiteral("Ekspl."));
    wf.DSE_SetFloat(i, QStringLiteral("ex_scp"), QStringLiteral("EGodzin"));
    wf.DSE_SetFloat(i, QStringLiteral("ex_sk"), QStringLiteral("EKoszt"));
    wf.DSE_SetInteger(i, QStringLiteral("ost"), QStringLiteral("OST"));
    wf.DSE_SetFloat(i, QStringLiteral("rc_h_i"), QStringLiteral("RC "));
    wf.DSE_SetFloat(i, QStringLiteral("rc_h_k"), QStringLiteral("RC Koszt"));
}
