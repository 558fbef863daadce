// The data grid and its model over a real data set, offscreen: the one
// cursor, keys, clicks and the wheel, the frozen row, incremental fetch,
// the sort text, title clicks, column set-ups and the styles.
#include "framework/dataui/vxdbgrid.h"

#include "support/db_fixture.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using tdb::DataSet;

namespace {

class Grid : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        // Rows are numbered by i from 1 to 250: ID is i*10, AMOUNT is i*1.5, M is i mod 2, and D
        // alternates with the parity of i. Grid row r therefore holds i = r+1; for example ID 450
        // is at row 44, and odd rows (even i) carry the date that the D column later declares as
        // empty.
        run({"create table r (id integer not null primary key, name varchar(30), amount double precision,"
             " ts timestamp, d date, m smallint)"});
        run({"execute block as declare i integer = 1; begin"
             " while (i <= 250) do begin"
             "  insert into r values (:i * 10, 'wiersz ' || :i, :i * 1.5,"
             "   dateadd(:i day to timestamp '2024-01-01 08:30:00'),"
             "   iif(mod(:i, 2) = 0, date '1899-12-30', date '2024-05-06'), mod(:i, 2));"
             "  i = i + 1; end end"});
        // The data set is opened before the grid is attached, and the grid is shown and waited on
        // until exposed, so visual rects, scroll bars and paints are real.
        ds = std::make_unique<DataSet>(db);
        ds->setSql("select id, name, amount, ts, d, m from r order by id");
        ds->setDateFormat("yyyy-mm-dd");
        ds->open();
        grid = std::make_unique<TVXDBGrid>();
        grid->setDataSet(ds.get());
        grid->resize(600, 400);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override
    {
        // The grid goes first, while the data set it was handed still exists.
        grid.reset();
        ds.reset();
    }

    int gridRow() const { return grid->currentIndex().row(); }
    QPoint cellCenter(int row, int col) const { return grid->visualRect(grid->dataModel()->index(row, col)).center(); }
    // This is the first visible row: the vertical header's logical row at the top edge of the
    // viewport.
    int topRow() const { return grid->verticalHeader()->logicalIndexAt(0); }
    // It sends one wheel event straight to the viewport at a fixed point. Angle is in eighths of a
    // degree, 120 per notch, and pixels is the optional pixel delta.
    void wheel(QPoint angle, QPoint pixels = {})
    {
        QWheelEvent e(QPointF(50, 50), grid->viewport()->mapToGlobal(QPointF(50, 50)), pixels, angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
    }

    std::unique_ptr<DataSet> ds;
    std::unique_ptr<TVXDBGrid> grid;
};

TEST_F(Grid, CodeMovesTheCursorAndTheViewFollowsWithOneNotification)
{
    QSignalSpy current(ds.get(), &DataSet::currentRowChanged);
    QSignalSpy scrolls(ds.get(), &DataSet::afterScroll);
    // ID 450 is i = 45, row 44. The one move must fire exactly one currentRowChanged and one
    // afterScroll.
    ASSERT_TRUE(ds->locate("ID", 450));
    EXPECT_EQ(gridRow(), 44);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(scrolls.count(), 1);

    ds->last();                                   // rows the model has not seen yet
    // Going to the last row makes the model take in all 250 rows and scroll the current one into
    // view.
    EXPECT_EQ(grid->dataModel()->rowCount(), 250);
    EXPECT_EQ(gridRow(), 249);
    EXPECT_TRUE(grid->visualRect(grid->currentIndex()).intersects(grid->viewport()->rect()));
    EXPECT_EQ(current.count(), 2);
    EXPECT_EQ(scrolls.count(), 2);

    ds->setScrollEvents(false);                   // no hook, the view still lands on the row
    ds->locate("ID", 100);
    EXPECT_EQ(gridRow(), 9);
    EXPECT_EQ(scrolls.count(), 2);
    // Turning the events back on does not replay the hook that was skipped.
    ds->setScrollEvents(true);
    EXPECT_EQ(scrolls.count(), 2);
}

TEST_F(Grid, ClicksKeysAndTheWheelMoveTheDataSet)
{
    grid->SetStyl(1, false);
    grid->setFocus();
    QSignalSpy scrolls(ds.get(), &DataSet::afterScroll);
    // A click on row 5 moves the data set itself, with one afterScroll.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(5, 1));
    EXPECT_EQ(ds->currentRow(), 5);
    EXPECT_EQ(scrolls.count(), 1);

    // A page is the number of whole rows the viewport holds; PageDown and PageUp move by it.
    const int page = grid->viewport()->height() / grid->rowHeight();
    // Each step names a move, performs it and gives the row expected afterwards. The rows imply
    // three rows per full notch (249-page becomes 246-page) and that partial notches add up: one
    // -20 alone moves nothing, and two make a third of a notch, which is one row.
    struct Step {
        const char* what;
        std::function<void()> act;
        int row;
    } steps[] = {
        {"down", [&] { QTest::keyClick(grid.get(), Qt::Key_Down); }, 6},
        {"page down", [&] { QTest::keyClick(grid.get(), Qt::Key_PageDown); }, 6 + page},
        {"up", [&] { QTest::keyClick(grid.get(), Qt::Key_Up); }, 5 + page},
        {"ctrl+end", [&] { QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier); }, 249},
        {"page up", [&] { QTest::keyClick(grid.get(), Qt::Key_PageUp); }, 249 - page},
        {"wheel notch up", [&] { wheel({0, 120}); }, 246 - page},
        {"two sixths of a notch down", [&] { wheel({0, -20}); wheel({0, -20}); }, 247 - page},
        {"a third of a notch up", [&] { wheel({0, 40}); }, 246 - page},
        {"pixels of one row", [&] { wheel({0, 0}, {0, grid->rowHeight()}); }, 245 - page},
        {"ctrl+home", [&] { QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier); }, 0},
    };
    // Every step must raise afterScroll exactly once and leave the data set and the view on the
    // same row.
    for (const Step& s : steps) {
        const int before = scrolls.count();
        s.act();
        EXPECT_EQ(scrolls.count(), before + 1) << s.what;
        EXPECT_EQ(ds->currentRow(), s.row) << s.what;
        EXPECT_EQ(gridRow(), s.row) << s.what;
    }
    EXPECT_EQ(scrolls.count(), 1 + int(std::size(steps)));   // one hook per move, none echoed by the view
}

TEST_F(Grid, WheelStepIsTheDeliverablesSetting)
{
    const int saved = TVXDBGrid::DefaultWheelRows;
    // The value is read when SetStyl applies the style, so it can be restored at once; the grid
    // keeps the step it took.
    TVXDBGrid::DefaultWheelRows = 1;
    grid->SetStyl(1, false);
    TVXDBGrid::DefaultWheelRows = saved;
    EXPECT_EQ(grid->wheelRows(), 1);
    ds->setCurrentRow(10);
    // One notch down with a step of one row moves row 10 to 11.
    wheel({0, -120});
    EXPECT_EQ(ds->currentRow(), 11);
}

TEST_F(Grid, DisabledControlsNeitherFollowNorMove)
{
    ds->setCurrentRow(3);
    // While controls are disabled the grid neither follows the data set nor passes clicks and keys
    // to it.
    ds->disableControls();
    // ID 2000 is i = 200, row 199; the view stays on row 3.
    ds->locate("ID", 2000);
    EXPECT_EQ(gridRow(), 3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(6, 1));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    // The click on row 6 and the Down key were both ignored, leaving the data set on 199.
    EXPECT_EQ(ds->currentRow(), 199);
    // Enabling again brings the view to row 199, and the model catches up with every row the data
    // set fetched to get there.
    ds->enableControls();
    EXPECT_EQ(gridRow(), 199);
    EXPECT_EQ(grid->dataModel()->rowCount(), ds->rowCount());
}

TEST_F(Grid, FrozenRowStaysOnItsLineThroughAReopen)
{
    grid->SetStyl(1, false);
    ds->setCurrentRow(120);
    // Row 120 is current with row 112 at the top, eight lines down the view.
    grid->verticalScrollBar()->setValue(112);
    ASSERT_EQ(topRow(), 112);
    // Between DisablePosition and EnablePosition, the reopen and the locate of ID 1210 (row 120
    // again) must leave the view as it was: row 120 current, 112 on top, and positioning enabled
    // afterwards.
    grid->DisablePosition();
    ds->open();                       // the rows come again, the view would start at the top
    ds->locate("ID", 1210);
    grid->EnablePosition();
    EXPECT_EQ(gridRow(), 120);
    EXPECT_EQ(topRow(), 112);
    EXPECT_FALSE(grid->positionDisabled());
}

TEST_F(Grid, SortedRowsStayInStepWithTheModel)
{
    // ID 500 is i = 50, row 49.
    ds->locate("ID", 500);
    // True gives descending order: row 0 then holds ID 2500, the largest amount, and i = 50 moves
    // to 250 - 50 = 200.
    ds->sortRows({{ds->fieldIndex("AMOUNT"), true}});
    const DataSetModel* m = grid->dataModel();
    EXPECT_EQ(m->rowCount(), 250);
    for (int row : {0, 1, 200, 249})
        EXPECT_EQ(m->data(m->index(row, 0)).toString(), ds->field(row, "ID").asString()) << row;
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "2500");
    EXPECT_EQ(gridRow(), 200);        // the cursor's row at its new place
    // The row below 200 in descending order holds i = 49, ID 490.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(gridRow() + 1, 1));
    EXPECT_EQ(ds->field(ds->currentRow(), "ID").asInt(), 490);
}

TEST_F(Grid, OrderTextsAndTheirOrderBy)
{
    // The calculated field is added and the set reopened so the order text may name "opis".
    ds->addCalcField("opis", tdb::FieldKind::Text);
    ds->open();
    // Text is what setOrderFields receives, fields is the normalised list it keeps, and orderBy is
    // the clause GetOrderString builds. Names match regardless of case and come out upper-cased;
    // DESC is kept and ASC dropped.
    struct Case {
        const char* text;
        const char* fields;
        const char* orderBy;
    } cases[] = {
        {"name DESC", "NAME DESC", "order by upper(NAME ) DESC"},
        {"name", "NAME", "order by upper(NAME)"},
        {"name ASC", "NAME", "order by upper(NAME)"},
        {"  NaMe   desc ", "NAME DESC", "order by upper(NAME ) DESC"},
        {"id DESC", "ID DESC", "order by ID DESC"},
        {"id", "ID", "order by ID"},
        {"ts DESC", "TS DESC", "order by TS DESC"},
        {"amount", "AMOUNT", "order by AMOUNT"},
        {"name DESC, id", "NAME DESC,ID", "order by upper(NAME ) DESC"},
        {"tchange ASC", "tchange", "order by upper(tchange)"},   // a name the caller accepts
        {"opis", "opis", ""},                                   // calculated: not in the statement
        {"nosuch", "", ""},
        {"name DESC, nosuch", "", ""},
        {"name; delete from r", "", ""},
        {"name DESC --", "", ""},
        {"upper(name)", "", ""},
        {"name,,id", "", ""},
        {"", "", ""},
    };
    // Text columns such as NAME are ordered through upper(), other columns bare, and only the
    // first field reaches the clause. A calculated field is kept but gives no clause. Any unknown
    // name, extra SQL, expression or empty item rejects the whole text.
    for (const Case& c : cases) {
        // The second argument lists extra names accepted though they are not columns of the data
        // set.
        grid->setOrderFields(c.text, {"tchange"});
        EXPECT_EQ(grid->orderFields(), c.fields) << c.text;
        EXPECT_EQ(grid->GetOrderString(), c.orderBy) << c.text;
    }
    EXPECT_TRUE(grid->ParseOrderFields("tchange ASC").isEmpty());   // not accepted without the caller's name

    // Set before the data set is open: read again once its columns exist.
    DataSet later(db);
    later.setSql("select id, name from r");
    TVXDBGrid g;
    g.setDataSet(&later);
    // Given while the columns are still unknown, the text reads empty but is kept and applied once
    // the open creates the columns.
    g.setOrderFields("name DESC");
    EXPECT_EQ(g.orderFields(), "");
    later.open();
    EXPECT_EQ(g.orderFields(), "NAME DESC");
    EXPECT_EQ(g.GetOrderString(), "order by upper(NAME ) DESC");
}

TEST_F(Grid, TitleClicksFlipTheSortOfOrderColumnsOnly)
{
    grid->SetStyl(1, true);
    // Each UseOrders call replaces the order columns, so afterwards only NAME and TS sort; names
    // match regardless of case.
    grid->UseOrders({"ID", "name"});
    grid->UseOrders({"name", "ts"});   // the first call's ID is off again
    EXPECT_TRUE(grid->options() & TVXDBGrid::TitleButtons);
    grid->setOrderFields("name DESC");
    QSignalSpy changed(grid.get(), &TVXDBGrid::orderChanged);
    // It clicks five pixels inside the left edge of the field's title section.
    auto clickTitle = [&](const char* field) {
        QHeaderView* h = grid->horizontalHeader();
        const int c = grid->columnIndex(field);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
    };
    // A click on the current order column flips its direction. A click on another order column
    // makes it the sole ascending order. A click on a column that is not an order column changes
    // nothing and emits no orderChanged.
    struct Step {
        const char* field;
        const char* order;
        int notices;
    } steps[] = {
        {"NAME", "NAME", 1}, {"NAME", "NAME DESC", 2}, {"ID", "NAME DESC", 2}, {"TS", "TS", 3}, {"AMOUNT", "TS", 3},
    };
    for (const Step& s : steps) {
        clickTitle(s.field);
        EXPECT_EQ(grid->orderFields(), s.order) << s.field;
        EXPECT_EQ(changed.count(), s.notices) << s.field;
    }
    // The final TS order is ascending, so the clause carries no DESC.
    EXPECT_EQ(grid->GetOrderString(), "order by TS");
}

TEST_F(Grid, ColumnSetUpsShapeTheCells)
{
    const QPixmap red = [] { QPixmap p(8, 8); p.fill(Qt::red); return p; }();
    const QPixmap blue = [] { QPixmap p(8, 8); p.fill(Qt::blue); return p; }();
    // Cells holding the date given as the column's empty value show dashes; the odd rows carry it.
    grid->Column_as_DT("d", "Data", "1899-12-30", 70);
    // M becomes a check box: 1 is checked, 0 unchecked, and no text is shown. The colour argument
    // is read with red in the low byte, so 0x00FFFF gives red FF, green FF, blue 00.
    grid->Column_As_CheckBox("M", "MK", 20, true, 0x00FFFF);
    // The two numbers after the width are a minimum and a maximum. Zero and zero leave the column
    // freely sizable, while 50 and 100 clamp a user resize, so 300 becomes 100.
    grid->Column_As_string("name", "Nazwa", 120, 0, 0);
    grid->Column_As_string("amount", "Kwota", 80, 50, 100);
    const DataSetModel* m = grid->dataModel();
    // columnIndex matches field names regardless of case.
    const int d = grid->columnIndex("D"), mk = grid->columnIndex("m"), name = grid->columnIndex("NAME");
    EXPECT_EQ(m->data(m->index(1, d)).toString(), "--------");   // the empty date
    EXPECT_EQ(m->data(m->index(0, d)).toString(), "2024-05-06");
    EXPECT_EQ(m->data(m->index(0, mk), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m->data(m->index(1, mk), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(m->data(m->index(0, mk)).toString(), "");
    EXPECT_EQ(m->column(mk).color, QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(m->headerData(name, Qt::Horizontal).toString(), "Nazwa");

    QHeaderView* h = grid->horizontalHeader();
    // The date-time set-up gives its column a fixed size.
    EXPECT_EQ(h->sectionResizeMode(d), QHeaderView::Fixed);
    EXPECT_EQ(h->sectionResizeMode(name), QHeaderView::Interactive);   // 0 and 0: freely sizable
    h->resizeSection(grid->columnIndex("AMOUNT"), 300);
    EXPECT_EQ(grid->columnWidth("amount"), 100);                        // held to its maximum
    h->resizeSection(name, 333);
    EXPECT_EQ(grid->columnWidth("name"), 333);

    // The values 0,1 map to the labels, which are split at commas outside double quotes, so value
    // 1 shows the quoted label with its comma.
    grid->Column_as_list("M", "Lista", "0,1", "Nie,\"Tak, na pewno\"", 60);
    grid->updateColumn("m", [](GridColumn& g) { g.kind = GridColumn::Kind::Text; });
    EXPECT_EQ(m->data(m->index(0, mk)).toString(), "Tak, na pewno");
    EXPECT_EQ(m->data(m->index(1, mk)).toString(), "Nie");
    EXPECT_EQ(m->data(m->index(0, mk), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // The value picks the icon by index: m = 1 (row 0) takes the second, blue, and m = 0 takes the
    // first, red.
    grid->Column_as_ico("m", "Ikona", {red, blue}, 20);
    EXPECT_EQ(m->data(m->index(0, mk), Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(m->data(m->index(1, mk), Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(0, 0), QColor(Qt::red));

    ds->open();                                                         // settings outlive a re-open
    EXPECT_EQ(grid->columnWidth("NAME"), 333);
    EXPECT_EQ(h->sectionSize(name), 333);
    EXPECT_EQ(m->data(m->index(1, d)).toString(), "--------");
}

// A date or date-time column declared narrower than its text (any set-up,
// bold rows too) is drawn as wide as its widest text, any column at least
// as wide as its heading.
TEST_F(Grid, DateAndDateTimeColumnsAreAsWideAsTheirTexts)
{
    // It is closed first so the set-ups below are made before the fields exist.
    ds->close();
    ds->setDateTimeFormat("yyyy-mm-dd  hh:mm:ss");
    grid->Column_as_DT("ts", "Czas nadania", "1899-12-30  00:00:00", 120);
    grid->Column_As_string("d", "Data", 40, 0, 0);
    grid->Column_As_string("name", "Nazwa", 30, 0, 0);
    grid->Column_As_string("amount", "Kwota wpłaty w złotych", 30, 0, 0);
    ds->open();   // the columns were set before the fields were known
    // Widths are checked against the bold font, the widest a row may be drawn with, plus four
    // pixels.
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    QHeaderView* h = grid->horizontalHeader();
    // The sample texts are just the widest strings of each format; the column must be wider than
    // they are.
    EXPECT_GT(h->sectionSize(grid->columnIndex("TS")), fm.horizontalAdvance("2026-12-17  23:59:59") + 4);
    EXPECT_GT(h->sectionSize(grid->columnIndex("D")), fm.horizontalAdvance("2026-12-17") + 4);
    // A heading shows whole; a column wider than its heading keeps its width.
    const QFontMetrics hm(h->font());
    EXPECT_GT(h->sectionSize(grid->columnIndex("AMOUNT")), hm.horizontalAdvance("Kwota wpłaty w złotych"));
    EXPECT_GE(h->sectionSize(grid->columnIndex("NAME")), hm.horizontalAdvance("Nazwa") + 2 * grid->titleColumnMargin() + 1);
    // An explicit width wider than the heading is taken exactly.
    grid->Column_As_string("name", "Nazwa", 150, 0, 0);
    EXPECT_EQ(h->sectionSize(grid->columnIndex("NAME")), 150);
    ds->open();   // and after a re-open
    EXPECT_GT(h->sectionSize(grid->columnIndex("TS")), fm.horizontalAdvance("2026-12-17  23:59:59") + 4);
}

TEST_F(Grid, ColumnGroupsVisibilityPositionsAndTheMovingHook)
{
    QHeaderView* h = grid->horizontalHeader();
    // The two columns after NAME, which are AMOUNT and TS, form its group.
    grid->setColumnExpandCols("name", 2);   // amount and ts belong to name
    grid->Column_Visible("D", false);
    EXPECT_TRUE(h->isSectionHidden(grid->columnIndex("d")));
    EXPECT_FALSE(grid->isColumnVisible("d"));
    // The first call collapses the groups, hiding their members; the second call at the end shows
    // them again.
    grid->ColumnCUNCollaps();
    EXPECT_TRUE(h->isSectionHidden(grid->columnIndex("AMOUNT")));
    EXPECT_TRUE(h->isSectionHidden(grid->columnIndex("TS")));
    EXPECT_FALSE(h->isSectionHidden(grid->columnIndex("M")));
    grid->setColumnExpandCols("name", 1);   // a collapsed group that shrinks shows what it left
    EXPECT_TRUE(h->isSectionHidden(grid->columnIndex("AMOUNT")));
    EXPECT_FALSE(h->isSectionHidden(grid->columnIndex("TS")));
    // Growing the group again while it is collapsed hides TS anew.
    grid->setColumnExpandCols("name", 2);
    EXPECT_TRUE(h->isSectionHidden(grid->columnIndex("TS")));
    grid->ColumnCUNCollaps();
    EXPECT_FALSE(h->isSectionHidden(grid->columnIndex("AMOUNT")));
    EXPECT_TRUE(h->isSectionHidden(grid->columnIndex("D")));   // hidden on its own, stays hidden

    // After M moves to the front the order is M, ID, NAME, AMOUNT, TS, D, so ID is at position 1.
    grid->setColumnPosition("m", 0);
    EXPECT_EQ(grid->columnPosition("M"), 0);
    EXPECT_EQ(grid->columnFields().first(), "M");
    int asked = 0;
    bool accept = false;
    // The handler gets visual from and to positions, and its result decides whether the move
    // stands: a refused move is undone.
    grid->setColumnMovingHandler([&](int from, int to) {
        ++asked;
        EXPECT_EQ(from, 1);
        EXPECT_EQ(to, 3);
        return accept;
    });
    h->moveSection(1, 3);   // as a drag of the user ends
    EXPECT_EQ(grid->columnPosition("ID"), 1);
    accept = true;
    h->moveSection(1, 3);
    EXPECT_EQ(grid->columnPosition("ID"), 3);
    EXPECT_EQ(asked, 2);
    // setColumnWidth also finds the column regardless of case.
    grid->setColumnWidth("Ts", 190);
    EXPECT_EQ(h->sectionSize(grid->columnIndex("TS")), 190);
}

TEST_F(Grid, StylesAndTheSelectionDrawing)
{
    // This takes a snapshot of everything a style sets, compared as a whole.
    const auto state = [&] {
        return std::make_tuple(int(grid->options()), grid->rowHeight(), grid->fixedColor(), grid->lineColor(), grid->wheelRows(),
                               grid->showHints());
    };
    const auto before = state();
    // Styles 0 and 4 change none of it and install no drawing handler; passing true as the second
    // argument is what installs one.
    for (quint8 styl : {0, 4}) {
        grid->SetStyl(styl, false);
        EXPECT_EQ(state(), before) << int(styl);
        EXPECT_FALSE(grid->hasDrawColumnCellHandler());
    }
    grid->SetStyl(4, true);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(grid->hasDrawColumnCellHandler());

    // Style 3 drops titles, tabs and row scrolling and hides the header.
    grid->SetStyl(3, false);
    EXPECT_EQ(grid->options(), TVXDBGrid::ColLines | TVXDBGrid::RowLines | TVXDBGrid::RowSelect);
    EXPECT_TRUE(grid->horizontalHeader()->isHidden());
    grid->SetStyl(1, false);
    EXPECT_EQ(grid->options(), TVXDBGrid::Titles | TVXDBGrid::ColLines | TVXDBGrid::RowLines | TVXDBGrid::Tabs
                                   | TVXDBGrid::RowSelect | TVXDBGrid::RowScroll);
    EXPECT_EQ(grid->lineColor(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(grid->dataModel()->column(0).titleColor, QColor(0xDF, 0xE0, 0xCE));
    EXPECT_EQ(grid->wheelRows(), TVXDBGrid::DefaultWheelRows);
    EXPECT_TRUE(grid->showHints());

    // Selected row: blue and white with the focus, light blue without; other rows white.
    grid->setFocus();
    ds->setCurrentRow(2);
    QApplication::processEvents();
    const QPoint sel = cellCenter(2, 1) + QPoint(-20, 0), other = cellCenter(4, 1) + QPoint(-20, 0);
    auto pixel = [&](QPoint at) { return grid->viewport()->grab().toImage().pixelColor(at); };
    // With the handler removed, the default palette highlight is painted.
    grid->setDrawColumnCellHandler(nullptr);
    EXPECT_EQ(pixel(sel), grid->palette().color(QPalette::Active, QPalette::Highlight));   // until the drawing is on
    grid->SetStyl(1, true);
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(pixel(sel), QColor(0, 0, 0xFF));
    EXPECT_EQ(pixel(other), QColor(Qt::white));
    grid->clearFocus();
    EXPECT_EQ(pixel(sel), QColor(0xCC, 0xCC, 0xFF));
    // It scans the whole width of the selected cell along the sample line for any white pixel.
    const QImage img = grid->viewport()->grab().toImage();
    bool whiteText = false;
    for (int x = 0; x < grid->columnWidth(1); ++x)
        whiteText = whiteText || img.pixelColor(grid->visualRect(grid->dataModel()->index(2, 1)).left() + x, sel.y()) == Qt::white;
    EXPECT_FALSE(whiteText);   // black text when unfocused
}

// Text wider than its column is cut at the column's edges (a long name at
// the right, a right-aligned number at the left): the window shows what a
// drawing by a painter with a clip of its own paints, before and after a
// scroll step that paints part of the cells.
TEST_F(Grid, CutTextShowsWhatAClippedDrawingPaints)
{
    // All rows are fetched so row 200 exists.
    ds->fetchAll();
    grid->SetStyl(1, true);
    // The narrow widths make the name and amount texts of row 200 overflow their columns.
    grid->Column_As_string("name", "N", 38, 0, 0);
    grid->Column_As_string("amount", "K", 16, 0, 0);
    const auto widerThanItsColumn = [&](int row, int col) {
        return grid->fontMetrics().horizontalAdvance(grid->dataModel()->cellText(row, col)) > grid->columnWidth(col) - 4;
    };
    ASSERT_TRUE(widerThanItsColumn(200, 1));
    ASSERT_TRUE(widerThanItsColumn(200, 2));
    grid->setFocus();
    ds->setCurrentRow(200);
    QApplication::processEvents();
    QWidget* cells = grid->viewport();
    const auto shown = [&] {
        const QPoint at = cells->mapTo(grid.get(), QPoint(0, 0));
        return grid->screen()->grabWindow(grid->winId(), at.x(), at.y(), cells->width(), cells->height()).toImage();
    };
    // Step 0 compares after a full repaint; step 1 compares after the Up key, which paints only
    // part of the cells.
    for (int step = 0; step < 2; ++step) {
        cells->repaint();
        // This is a reference render through a painter clipped to the viewport, compared with what
        // a grab of the window shows.
        QImage clipped(cells->size(), QImage::Format_RGB32);
        {
            QPainter p(&clipped);
            p.setClipRect(clipped.rect());
            cells->render(&p);
        }
        EXPECT_EQ(shown().convertToFormat(QImage::Format_RGB32), clipped) << step;
        QTest::keyClick(grid.get(), Qt::Key_Up);
        QApplication::processEvents();
    }
}

// Paint events a widget receives.
class PaintCount : public QObject {
public:
    // It is installed as an event filter that returns false, so every event still reaches the
    // widget, and it adds one for each paint.
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        n += e->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(Grid, AScrollStepRepaintsTheCellsOnceAndNoTitle)
{
    grid->setFocus();
    QApplication::processEvents();
    PaintCount cells(grid->viewport()), titles(grid->horizontalHeader()->viewport());
    // Counted in pages, the keys lead to page, 2 pages, 2 pages+1, page+1 and finally page, as the
    // last check expects.
    const int keys[] = {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Up};
    int steps = 0;
    for (int key : keys) {
        const int before = cells.n;
        QTest::keyClick(grid.get(), Qt::Key(key));
        QApplication::processEvents();
        // Each key must cause exactly one viewport paint once the event queue is drained.
        EXPECT_EQ(cells.n - before, 1) << "step " << steps;
        ++steps;
    }
    EXPECT_EQ(titles.n, 0);
    EXPECT_EQ(ds->currentRow(), grid->viewport()->height() / grid->rowHeight());   // a page down
}

// Where a widget was asked to paint since the last reset.
class PaintedRegion : public QObject {
public:
    // This holds the union of the regions of all paint events since region was last cleared.
    explicit PaintedRegion(QWidget* w) { w->installEventFilter(this); }
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A page step that moves the slider along its groove repaints the scroll bar
// where the slider was and where it is, and the bar then shows what a whole
// repaint draws; a step that reaches an end repaints the whole bar.
TEST_F(Grid, AMovedSliderRepaintsItsOldAndNewPlaceOnly)
{
    // All rows are fetched so the scroll range is final before measuring, and the first PageDown
    // moves the slider off the top end.
    ds->fetchAll();
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_PageDown);
    QApplication::processEvents();
    QScrollBar* bar = grid->verticalScrollBar();
    // It computes the slider rectangle from the bar's current state through its style, as the bar
    // lays it out.
    const auto sliderRect = [bar] {
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.subControls = QStyle::SC_All;
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        opt.upsideDown = bar->invertedAppearance();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    };
    const auto shown = [this, bar] {
        const QPoint at = bar->mapTo(grid.get(), QPoint(0, 0));
        return grid->screen()->grabWindow(grid->winId(), at.x(), at.y(), bar->width(), bar->height()).toImage();
    };
    PaintedRegion painted(bar);
    for (int step = 0; step < 3; ++step) {
        painted.region = QRegion();
        // Each page step must repaint both slider places yet less than half the bar's height, and
        // the window must then match a full grab of the bar.
        const QRect before = sliderRect();
        QTest::keyClick(grid.get(), Qt::Key_PageDown);
        QApplication::processEvents();
        const QRect after = sliderRect();
        ASSERT_NE(after, before) << step;
        EXPECT_TRUE(painted.region.contains(before) && painted.region.contains(after)) << step;
        EXPECT_LT(painted.region.boundingRect().height(), bar->height() / 2) << step;
        EXPECT_EQ(shown().convertToFormat(QImage::Format_RGB32), bar->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << step;
    }
    painted.region = QRegion();
    // Ctrl+End reaches the end, and there the whole bar must be repainted.
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(painted.region.boundingRect(), bar->rect());
    EXPECT_EQ(shown().convertToFormat(QImage::Format_RGB32), bar->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

class BigGrid : public EmbeddedDb {};

TEST_F(BigGrid, HundredThousandRowsShowAFirstPageAfterOneBatch)
{
    run({"create table big (id integer not null primary key, s varchar(20))"});
    run({"execute block as declare i integer = 0; begin while (i < 100000) do begin"
         " insert into big values (:i, 'r' || :i); i = i + 1; end end"});
    DataSet ds(db);
    ds.setSql("select id, s from big order by id");
    // The set is opened before any grid exists, and only its first batch is fetched.
    ds.open();
    TVXDBGrid grid;
    grid.SetStyl(1, false);
    grid.setDataSet(&ds);
    grid.resize(1010, 710);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // This is grabbed right after exposure: the first page must already be drawn from that one
    // batch.
    const QImage first = grid.viewport()->grab().toImage();
    EXPECT_EQ(ds.rowCount(), DataSet::kDefaultBatch);
    EXPECT_EQ(grid.dataModel()->rowCount(), DataSet::kDefaultBatch);
    EXPECT_EQ(grid.verticalHeader()->logicalIndexAt(0), 0);
    int ink = 0;   // text of the second row was drawn
    for (int x = 0; x < grid.columnWidth(0); ++x)
        for (int y = grid.rowHeight(); y < 2 * grid.rowHeight(); ++y)
            ink += first.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(ink, 0);
    grid.setFocus();
    // Ctrl+End makes the data set fetch up to the last of the 100000 rows, index 99999, and the
    // view follows.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ds.currentRow(), 99999);
    EXPECT_EQ(grid.currentIndex().row(), 99999);
}

} // namespace
