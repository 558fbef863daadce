// The report tool: column widths and variables, export file names, preview
// buttons and keys, and the column-list report laid out from its variables.
#include "framework/dataui/frtool.h"

#include "framework/util/mytime.h"
#include "platform/report/previewwidget.h"
#include "platform/report/report.h"

#include "../../platform/report/report_fixture.h"

#include <QDateTime>
#include <QScrollBar>

#include <algorithm>

#include <gtest/gtest.h>

// TableWidth sets the last counted column to the table width minus all columns before it. The last
// column's own width is dropped: for "three", 692 − 100 − 200 = 392. With ccount 0 nothing
// changes. A count of 17 is read as 16, so column 16 gets 692 − 15 × 10 = 542.
TEST(FrxCC, TableWidthGivesTheLastColumnTheRest)
{
    struct Case {
        const char* name;
        int ccount;
        QList<int> widths;   // columns 1..
        int lastIndex;
        int expected;
    } cases[] = {
        {"three", 3, {100, 200, 55}, 3, 392},
        {"one", 1, {10}, 1, 692},
        {"none", 0, {10, 20}, 1, 10},   // unchanged
        {"seventeen read as sixteen", 17, QList<int>(17, 10), 16, 692 - 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFRXCC x;
        x.ccount = c.ccount;
        // cc is filled from index 1, and no more than kColumns widths are written.
        for (int i = 0; i < c.widths.size() && i < TFRXCC::kColumns; ++i)
            x.cc[i + 1].width = c.widths[i];
        x.TableWidth(692);
        EXPECT_EQ(x.cc[c.lastIndex].width, c.expected);
    }
}

// GenerateVariable first clears every variable, so "stale" is gone. It then sets four fixed ones,
// plus F, L, W and S per column. Names are stored upper-case but found by lower-case lookup.
TEST(FrxCC, GenerateVariableReplacesEveryVariableWithTheColumnsAndTitles)
{
    report::Report r;
    r.setVariable(QStringLiteral("stale"), 1);
    TFRXCC x;
    x.frx = &r;
    x.header = QStringLiteral("O'Reilly");
    x.GenerateVariable();
    EXPECT_EQ(r.variableNames(), (QStringList{"C_COUNT", "V_HEADER", "V_HEADER2", "V_STOPKA"}));
    EXPECT_EQ(r.variable(QStringLiteral("c_count")).toInt(), 0);
    EXPECT_EQ(r.variable(QStringLiteral("v_header")).toString(), QStringLiteral("O'Reilly"));

    x.ccount = 3;
    for (int n = 1; n <= 3; ++n)
        x.cc[n] = {QStringLiteral("f%1").arg(n), QStringLiteral("Kolumna %1").arg(n), n * 10, uint8_t(n == 2)};
    x.GenerateVariable();
    // Three columns times four variables each, plus the four fixed ones.
    EXPECT_EQ(r.variableNames().size(), 4 + 12);
    EXPECT_EQ(r.variable(QStringLiteral("k2_F")).toString(), QStringLiteral("f2"));
    EXPECT_EQ(r.variable(QStringLiteral("k2_L")).toString(), QStringLiteral("Kolumna 2"));
    // The width is stored as an Int, not as text.
    EXPECT_EQ(r.variable(QStringLiteral("k3_W")).typeId(), QMetaType::Int);
    EXPECT_EQ(r.variable(QStringLiteral("k3_W")).toInt(), 30);
    EXPECT_EQ(r.variable(QStringLiteral("k2_S")).toInt(), 1);
}

// Each mark in the given set becomes an underscore, while spaces and Polish letters stay. With the
// time on, "yyyy_MM_dd_HH_mm_" goes first and the seconds (41) are dropped.
TEST(FrTool, ExportFileNameExReplacesMarksKeepsLettersAndPutsTheTimeFirst)
{
    TFR_Tool t;
    const double at = Tmytime::EncodeDateTime(2026, 3, 7, 9, 5, 41);
    struct Case {
        const char* in;
        bool time;
        const char* out;
    } cases[] = {
        {"lista/form.2026", false, "lista_form_2026"},
        {"Lista maszyn", false, "Lista maszyn"},
        {"Łożyska żółte", false, "Łożyska żółte"},
        {"a?b\\c{d}e-f*g%h#i@j!k+l=m", false, "a_b_c_d_e_f_g_h_i_j_k_l_m"},
        {"Tandrel", true, "2026_03_07_09_05_Tandrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // RTF is reset to "rtf" before each call so the later check shows the call leaves RTF
        // untouched. CSV is expected to stay empty.
        t.frxRTFExport1->defaultFileName = QStringLiteral("rtf");
        t.ExportFileNameEx(QString::fromUtf8(c.in), c.time, at);
        // These eight filters all get the same cleaned name.
        for (report::ExportFilter* f : {t.frxPDFExport1.get(), t.frxHTMLExport1.get(), t.frxXLSExport1.get(),
                                        t.frxXMLExport1.get(), t.frxSimpleTextExport1.get(), t.frxJPEGExport1.get(),
                                        t.frxODSExport1.get(), t.frxODTExport1.get()})
            EXPECT_EQ(f->defaultFileName, QString::fromUtf8(c.out)) << f->name().toStdString();
        EXPECT_EQ(t.frxRTFExport1->defaultFileName, QStringLiteral("rtf"));
        EXPECT_TRUE(t.frxCSVExport1->defaultFileName.isEmpty());
    }
}

TEST(FrTool, SetsHidesOnlyPrintInStyleOneAndIgnoresOtherStyles)
{
    TFR_Tool t;
    report::Report r;
    // Style 1 hides only print; every other listed button stays on.
    t.Sets(&r, 1);
    EXPECT_FALSE(r.buttons.print);
    EXPECT_TRUE(r.buttons.exportFile && r.buttons.zoom && r.buttons.find && r.buttons.pageSetup && r.buttons.tools
                && r.buttons.navigator && r.buttons.quickExport);
    // After style 7, print is still hidden from the style-1 call before it. After style 0 it shows
    // again.
    t.Sets(&r, 7);
    EXPECT_FALSE(r.buttons.print);
    t.Sets(&r, 0);
    EXPECT_TRUE(r.buttons.print);
}

TEST(FrTool, PreviewKeysMoveThroughThreePages)
{
    reporttest::RowsSource src;
    src.fields = {QStringLiteral("n")};
    // 150 one-column rows fill exactly three pages in this layout.
    for (int i = 0; i < 150; ++i)
        src.rows.append({QStringLiteral("r%1").arg(i)});
    auto r = CreateColumnListReport();
    r->source = &src;
    TFRXCC x;
    x.frx = r.get();
    x.ccount = 1;
    // A width of 0 is fine here, because TableWidth gives the only column the whole 692.
    x.cc[1] = {QStringLiteral("n"), QStringLiteral("N"), 0, 0};
    x.TableWidth(692);
    x.GenerateVariable();
    report::PreviewWidget w;
    w.resize(500, 400);
    w.show();
    w.setReport(r.get());
    // At 1.5 zoom the page is wider than the 500-pixel view, so there is horizontal scrolling for
    // End, Left and Home to act on.
    w.setZoom(1.5);   // wider than the view
    ASSERT_EQ(w.pageCount(), 3);
    TFR_Tool t;
    // The handler takes the key code by reference: it sets it to 0 when it uses the key and leaves
    // it as it was otherwise.
    auto key = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        int code = k;
        t.PreviewKeyHandler(&w, code, m);
        return code;
    };
    // Ctrl+End jumps to the last page (index 2), and Ctrl+Home jumps to the first.
    EXPECT_EQ(key(Qt::Key_End, Qt::ControlModifier), 0);
    EXPECT_EQ(w.currentPage(), 2);
    EXPECT_EQ(key(Qt::Key_Home, Qt::ControlModifier), 0);
    EXPECT_EQ(w.currentPage(), 0);
    // PageDown scrolls 300 down and Down scrolls 8 more, giving 308. Ctrl+PageDown is not used and
    // does not move the view.
    EXPECT_EQ(key(Qt::Key_PageDown), 0);
    EXPECT_EQ(w.verticalPosition(), 300);
    EXPECT_EQ(key(Qt::Key_PageDown, Qt::ControlModifier), int(Qt::Key_PageDown));   // left alone
    EXPECT_EQ(w.verticalPosition(), 300);
    EXPECT_EQ(key(Qt::Key_Down), 0);
    EXPECT_EQ(w.verticalPosition(), 308);
    // Plain End and Home scroll sideways to the right and left edges, and Left steps 8 back from
    // the maximum. An unused key such as A comes back unchanged.
    EXPECT_EQ(key(Qt::Key_End), 0);
    EXPECT_GT(w.horizontalPosition(), 0);
    EXPECT_EQ(w.horizontalPosition(), w.horizontalScrollBar()->maximum());
    EXPECT_EQ(w.currentPage(), 0);   // End alone stays on the page
    EXPECT_EQ(key(Qt::Key_Left), 0);
    EXPECT_EQ(w.horizontalPosition(), w.horizontalScrollBar()->maximum() - 8);
    EXPECT_EQ(key(Qt::Key_Home), 0);
    EXPECT_EQ(w.horizontalPosition(), 0);
    EXPECT_EQ(key(Qt::Key_A), int(Qt::Key_A));
}

TEST(ColumnList, SixColumnsOverThreePages)
{
    reporttest::RowsSource src;
    src.fields = {QStringLiteral("nazwa"), QStringLiteral("kod"), QStringLiteral("ile"), QStringLiteral("a"),
                  QStringLiteral("b"), QStringLiteral("c")};
    src.rows.append({QStringLiteral("O'Brien <forma>"), QStringLiteral("K1"), qint64(12345), QStringLiteral("a"),
                     QStringLiteral("b"), QStringLiteral("c")});
    for (int i = 1; i < 120; ++i)
        src.rows.append({QStringLiteral("Forma %1").arg(i), QStringLiteral("K"), qint64(i), QStringLiteral("a"),
                         QStringLiteral("b"), QStringLiteral("c")});
    auto r = CreateColumnListReport();
    r->source = &src;
    TFRXCC x;
    x.frx = r.get();
    x.ccount = 6;
    const char* labels[] = {"Nazwa", "Kod", "Ilość", "A", "B", "C"};
    for (int n = 1; n <= 6; ++n)
        x.cc[n] = {src.fields[n - 1], QString::fromUtf8(labels[n - 1]), 100, uint8_t(n == 3)};
    x.header = QStringLiteral("Tandrel");
    x.header2 = QStringLiteral("2026-03-07 09:05");
    x.stopka = QStringLiteral("Zakład <Pół'noc>");
    // The last column gets 692 − 5 × 100 = 192, which is checked at the end through k6_W.
    x.TableWidth(692);
    x.GenerateVariable();
    const report::PreparedReport p = r->prepare();
    ASSERT_EQ(p.pages.size(), 3);
    int rows = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QStringList texts;
        for (const report::DrawnItem& it : p.pages[i].items) {
            if (it.kind != report::DrawnItem::Kind::Text)
                continue;
            texts << it.text;
            // Only the number in the flagged column is right-aligned; "Forma 1" in the first
            // column is not.
            if (it.text == QStringLiteral("12345") || it.text == QStringLiteral("Forma 1")) {
                EXPECT_EQ(bool(it.align & Qt::AlignRight), it.text == QStringLiteral("12345"));
            }
            // Rows are counted by their first-column text, so the total must equal the 120 source
            // rows.
            if (it.text.startsWith(QStringLiteral("Forma ")) || it.text.startsWith(QStringLiteral("O'Brien")))
                ++rows;
        }
        // Both header lines appear only on the first page. Captions, footer and the "n z 3" page
        // mark appear once on every page, with quotes and angle brackets printed as given.
        EXPECT_EQ(texts.count(QStringLiteral("Tandrel")), i == 0 ? 1 : 0);
        EXPECT_EQ(texts.count(QStringLiteral("2026-03-07 09:05")), i == 0 ? 1 : 0);
        EXPECT_EQ(texts.count(QStringLiteral("Ilość")), 1);   // captions on every page
        EXPECT_EQ(texts.count(QStringLiteral("Zakład <Pół'noc>")), 1);
        EXPECT_EQ(texts.count(QStringLiteral("%1 z 3").arg(i + 1)), 1);
        if (i == 0) {
            EXPECT_TRUE(texts.contains(QStringLiteral("O'Brien <forma>")));
        }
    }
    EXPECT_EQ(rows, 120);
    // The title, then the captions, then the first row.
    auto topOf = [&](const QString& text) {
        for (const report::DrawnItem& it : p.pages[0].items)
            if (it.text == text)
                return it.rect.top();
        return -1.0;
    };
    EXPECT_LT(topOf(QStringLiteral("Tandrel")), topOf(QStringLiteral("2026-03-07 09:05")));
    EXPECT_LT(topOf(QStringLiteral("2026-03-07 09:05")), topOf(QStringLiteral("Nazwa")));
    EXPECT_LT(topOf(QStringLiteral("Nazwa")), topOf(QStringLiteral("O'Brien <forma>")));
    ASSERT_EQ(p.rows.size(), 120);
    ASSERT_EQ(p.rows[0].size(), 6);
    // Prepared rows keep the source value itself, so 12345 stays a qint64.
    EXPECT_EQ(p.rows[0][2].value, QVariant(qint64(12345)));
    // The last column took the rest of the table.
    EXPECT_EQ(r->variable(QStringLiteral("k6_W")).toInt(), 192);
}

TEST(ColumnList, AColumnOfNoWidthPrintsNothing)
{
    reporttest::RowsSource src;
    src.fields = {QStringLiteral("a"), QStringLiteral("b")};
    src.rows.append({QStringLiteral("widać"), QStringLiteral("ukryte")});
    auto r = CreateColumnListReport();
    r->source = &src;
    TFRXCC x;
    x.frx = r.get();
    x.ccount = 2;
    x.cc[1] = {QStringLiteral("a"), QStringLiteral("A"), 692, 0};
    x.cc[2] = {QStringLiteral("b"), QStringLiteral("B"), 50, 0};
    // 692 − 692 = 0. A column of no width prints neither its cells nor its caption.
    x.TableWidth(692);   // the second gets 0
    x.GenerateVariable();
    const report::PreparedReport p = r->prepare();
    QStringList texts;
    for (const report::DrawnItem& it : p.pages[0].items)
        texts << it.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("widać")));
    EXPECT_FALSE(texts.contains(QStringLiteral("ukryte")));
    EXPECT_FALSE(texts.contains(QStringLiteral("B")));
}

TEST(ColumnList, EveryCaptionAndCellShowsItsWholeTextAndTheTableKeepsItsWidth)
{
    // The history's five columns: a date-time in 70 px, a long mould name,
    // a caption longer than its column.
    reporttest::RowsSource src;
    src.fields = {QStringLiteral("smode"), QStringLiteral("timeA"), QStringLiteral("forma"), QStringLiteral("PO"),
                  QStringLiteral("name")};
    const QDateTime time(QDate(2026, 12, 17), QTime(23, 59, 59));
    src.rows.append({QStringLiteral("Awaria"), time,
                     QStringLiteral("Obudowa przekładni ślimakowej z gniazdem łożyska [PRZ-2026/ŁÓDŹ-17]"),
                     QStringLiteral("Grzegorzewski-Szczęśniak"), QStringLiteral("Pęknięcie tulei")});
    src.rows.append({QStringLiteral("Ostrzeżenie"), time, QStringLiteral("Kubek"), QString(), QStringLiteral("Luz")});
    auto r = CreateColumnListReport();
    r->source = &src;
    TFRXCC x;
    x.frx = r.get();
    x.ccount = 5;
    const int widths[] = {85, 70, 150, 80, 80};
    const char* labels[] = {"Typ", "Czas", "Forma", "Odpowiedzialny", "Zdarzenie"};
    for (int n = 1; n <= 5; ++n)
        x.cc[n] = {src.fields[n - 1], QString::fromUtf8(labels[n - 1]), widths[n - 1], 0};
    // Only the last column is changed: 692 − (85 + 70 + 150 + 80) = 307. The earlier widths, such
    // as 70 for the time, stay as given.
    x.TableWidth(692);
    x.GenerateVariable();
    const report::PreparedReport p = r->prepare();
    // Each text that misfits reports does not fit its cell, and each one fails the test.
    for (const report::TextMisfit& m : report::misfits(p))
        ADD_FAILURE() << m.text.toStdString() << ": " << m.what.toStdString();
    // left starts very large and right at 0, so the frames found narrow them to the table's outer
    // edges.
    double left = 1e9, right = 0, nameHeight = 0, dateWidth = 0;
    for (const report::DrawnItem& it : p.pages.value(0).items) {
        if (it.kind == report::DrawnItem::Kind::Frame) {
            left = std::min(left, it.rect.left());
            right = std::max(right, it.rect.right());
        }
        if (it.text.startsWith(QStringLiteral("Obudowa")))
            nameHeight = it.rect.height();
        // displayText is the time as the report shows it, used to find its cell.
        if (it.text == src.displayText(0, QStringLiteral("timeA")))
            dateWidth = it.rect.width();
    }
    EXPECT_NEAR(right - left, 692, 0.5);
    // The long name wraps and its row grows; the time keeps to one line.
    EXPECT_GT(nameHeight, 18);
    // The time cell plus padding on both sides must be at least as wide as its text needs, within
    // 0.5, so the time keeps to one line.
    EXPECT_GE(dateWidth + 2 * report::kCellPadding, report::cellWidthFor(report::Cell{}.font, src.displayText(0, QStringLiteral("timeA"))) - 0.5);
    // The variables keep the widths the caller gave.
    EXPECT_EQ(r->variable(QStringLiteral("k2_W")).toInt(), 70);
}
