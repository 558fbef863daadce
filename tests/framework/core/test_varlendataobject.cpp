// The field-configured data object on a fixture table of a fresh embedded
// database: card rows in a real THtmlGrid, the declarations and what the
// grid, the data set's formats, the export, print and find lists make of them.
#include "framework/core/varlendataobject.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/dataset.h"
#include "support/db_fixture.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

class DataObject : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        run({"create table VDO_T (id integer not null primary key, nazwa varchar(50), ile integer, cena double precision,"
             " b smallint, d date, dt timestamp, t time, opis blob sub_type text)"});
        run({"insert into VDO_T values (1, '<b>&', 5, 2.5, 1, '2024-05-06', '2024-05-06 07:08:09', '07:08:09', 'x')",
             "insert into VDO_T values (2, '', 0, 0, 0, '1899-12-30', '1899-12-30 00:00:00', '00:00:00', null)"});
    }

    // Opens ds on the fixture ordered by id, calculated fields of o filled with a text that needs escaping.
    void open(tdb::DataSet& ds, const TVarlenDataObject& o)
    {
        ds.setSql(QStringLiteral("select * from VDO_T order by id"));
        o.CreateCalcFields(ds);
        ds.setCalcHandler([](tdb::DataSet& d, int row) {
            if (d.fieldIndex(QStringLiteral("OPIS_C")) >= 0)
                d.setCalcValue(row, QStringLiteral("OPIS_C"), QStringLiteral("<i>x</i> & y"));
        });
        ds.open();
        o.AfterOpenSetFormat(ds);
    }
};

// Each case below moves the data set to a row, sets VGValue2 and refills the whole card before
// checking one card row, so a case never depends on what an earlier case wrote.
TEST_F(DataObject, CardRowsShowTheCurrentRowEscapedWithTheProgramsOwnMarkup)
{
    TVarlenDataObject o;
    // Starts from cleared entries; the second test shows ResetF clears names, use flags, order and
    // bold while keeping labels and other settings.
    o.ResetF();
    o.FasInteger(0, "ID", "Id", true, 40);
    o.FasString(1, "NAZWA", "Nazwa", true, 100, 0, 0);
    // With a link name the label becomes an anchor, but only while VGValue2 is 1 and the value is
    // not empty, as the Nazwa cases show.
    o.F[1].VGrid.NameLink = "nazwa_link";
    o.F[1].VGrid.NrsValue = 2;
    o.FasBool(2, "B", "Aktywny", true, 0);
    o.FasDate(3, "D", "Data", true);
    // The separator takes card row 3 as a 4-pixel black empty row, so the date lands on card row 4
    // and every later entry moves down by one.
    o.F[3].VGrid.AddSeparator = true;
    o.FasDateTime(4, "DT", "Czas", true);
    o.FasTime(5, "T", "Godzina", true);
    o.FasInteger(6, "ILE", "Ilość", true, 40);
    // The template's $$$ takes the value and its own markup stays unescaped, giving "<b>5</b>
    // szt." for row 1; the VGrid name replaces the label Ilość with Sztuk.
    o.F[6].VGrid.HtmlField = "<b>$$$</b> szt.";
    o.F[6].VGrid.fName = "Sztuk";
    o.FasCalc(7, "OPIS_C", "Opis", false, vfString, 100, 0);
    // Only entries 0 to 7 are put on the card; entry 8 is declared afterwards with Use left off,
    // so the card has 8 field rows plus the separator, 9 in all.
    for (int i = 0; i <= 7; ++i)
        o.F[i].VGrid.Use = true;
    o.FasString(8, "OPIS", "Nie na karcie", false, 10, 0, 0);

    tdb::DataSet ds(db);
    open(ds, o);
    THtmlGrid sg;
    LorkanPlus->WF->WC_VGrid(&sg, "Karta");

    const QString link = "<A href=\"nazwa_link\" >Nazwa</a>";
    const QString dashes = "-- --  --";
    struct Case {
        int row;   // data set row
        int vg2;
        int grid;  // card row
        QString label, value;
    };
    // Card rows: Id 0, Nazwa 1, Aktywny 2, separator 3, Data 4, Czas 5, Godzina 6, Sztuk 7, Opis
    // 8. Values from the data are HTML-escaped ("<b>&" becomes "&lt;b&gt;&amp;"). Yes/no shows TAK
    // in blue or NIE in red. The 1899-12-30 date and time of row 2 show as dashes.
    const Case cases[] = {
        {0, 1, 0, "Id", "1"},
        {0, 1, 1, link, "&lt;b&gt;&amp;"},
        {0, 0, 1, "Nazwa", "&lt;b&gt;&amp;"},
        {1, 1, 1, "Nazwa", ""},   // never linked for an empty value
        {0, 1, 2, "Aktywny", "<b><font color=\"clBlue\">TAK</font></b>"},
        {1, 1, 2, "Aktywny", "<b><font color=\"clRED\">NIE</font></b>"},
        {0, 1, 4, "Data", "2024-05-06"},
        {1, 1, 4, "Data", dashes},
        {0, 1, 5, "Czas", "2024-05-06  07:08:09"},
        {1, 1, 5, "Czas", dashes},
        {0, 1, 6, "Godzina", "07:08:09"},
        {1, 1, 6, "Godzina", dashes},
        {0, 1, 7, "Sztuk", "<b>5</b> szt."},
        {0, 1, 8, "Opis", "&lt;i&gt;x&lt;/i&gt; &amp; y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " VGValue2 " << c.vg2 << " card row " << c.grid);
        ds.setCurrentRow(c.row);
        o.VGValue2 = c.vg2;
        o.VGridSetAll(ds, sg);
        // The row count stays 9 whichever data row or VGValue2 is used, because VGridSetAll
        // rewrites the card rather than appending to it.
        ASSERT_EQ(sg.rowCount(), 9);
        EXPECT_EQ(sg.html(c.grid, 0), c.label);
        EXPECT_EQ(sg.html(c.grid, 1), c.value);
    }
    // The separator before the date: 4 pixels, black, empty.
    EXPECT_EQ(sg.rowHeight(3), 4);
    EXPECT_EQ(sg.item(3, 0)->background().color(), QColor(Qt::black));
    EXPECT_EQ(sg.html(3, 0), QString());

    // VGridSetFields writes the named rows from row on and clears nothing.
    int row = 2;
    // Names match ignoring case ("ile" finds ILE), and "brak" has no entry, so it writes nothing
    // and does not advance. Two rows are written from 2 and row ends at 4; row 0 keeps its Id
    // label.
    o.VGridSetFields(row, {"ile", "brak", "NAZWA"}, sg, ds);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(sg.html(2, 1), "<b>5</b> szt.");
    EXPECT_EQ(sg.html(3, 0), link);
    EXPECT_EQ(sg.html(0, 0), "Id");
}

// Checks how one set of declarations shapes grid columns, data set display formats, name look-ups
// and what ResetF keeps.
TEST_F(DataObject, DeclarationsDriveGridFormatsAndLists)
{
    TVarlenDataObject o;
    o.FasInteger(0, "ID", "Id", true, 40);
    o.FasDate(1, "D", "Data", true);
    o.FasDateTime(2, "DT", "Czas", true);
    o.FasTime(3, "T", "Godzina", true);
    o.FasFloat(4, "CENA", "Cena", true, 60, "");
    // Entries 5 and 6 differ only in case; 5 is not used in the grid, and IndexByField later
    // returns 6, the last match.
    o.FasString(5, "Nazwa", "Pierwsza", false, 100, 20, 300);
    o.FasString(6, "nazwa", "Nazwa", true, 120, 0, 0);
    o.F[6].Grid1.fName = "";            // the title falls back to the label
    o.F[6].Grid1.use_as_order = true;
    o.F[6].Grid1.font_boold = true;
    o.F[6].Grid1.aRight = true;
    o.F[6].StringL = QStringList{"zero", "jeden"};
    // This yes/no entry is declared with 1; the grid column B is expected to be a check box drawn
    // as a mark.
    o.FasBool(7, "B", "Aktywny", true, 1);
    // Entry 8 reuses field D but stays out of the grid, so its width of 90 does not affect the D
    // column, which is drawn at 70.
    o.FasDate(8, "D", "Data 2", false);
    o.F[8].Grid1.width = 90;
    o.FasMenuColumn(9);

    // Declared width 30 stays in the configuration; the grid draws by type.
    EXPECT_EQ(o.F[1].Grid1.width, 30);
    EXPECT_EQ(o.F[9].FieldName, "Menucolumn");
    EXPECT_EQ(o.F[9].Grid1.width, 25);

    tdb::DataSet ds(db);
    open(ds, o);
    // The float entry's empty format becomes "0.##", so 2.5 is displayed as "2.5".
    EXPECT_EQ(ds.displayFormat("CENA"), "0.##");
    EXPECT_EQ(ds.displayFormat("D"), "yyyy-mm-dd");
    EXPECT_EQ(ds.displayFormat("DT"), "yyyy-mm-dd  hh:mm:ss");
    EXPECT_EQ(ds.displayFormat("T"), "hh:mm:ss");
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("CENA")), "2.5");
    // Changing vFormat and calling AfterOpenSetFormat again reformats the already open data set:
    // 2.5 becomes "2.500".
    o.F[4].vFormat = "0.000";
    o.AfterOpenSetFormat(ds);
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("CENA")), "2.500");

    TVXDBGrid grid;
    grid.setDataSet(&ds);
    o.F[9].Grid1.Use = false;   // the menu column is calculated; this data set has none
    // Columns are created for the entries in use, in entry order, and GridSetColumns then applies
    // titles, widths, alignment, bold and sort flags.
    o.GridCreateColumns(grid);
    o.GridSetColumns(grid);
    // The lower-case entry "nazwa" gives the column NAZWA; entries 5, 8 and 9 get no column.
    EXPECT_EQ(grid.columnFields(), (QStringList{"ID", "D", "DT", "T", "CENA", "NAZWA", "B"}));
    // Both grid options come from entry 6's use_as_order; only that column gets a title button and
    // sort marker, and D does not.
    EXPECT_TRUE(grid.options().testFlag(TVXDBGrid::TitleButtons));
    EXPECT_TRUE(grid.options().testFlag(TVXDBGrid::AutoSortMarker));
    struct Width {
        const char* field;
        int width;
    };
    // Widths follow the type: date 70, timestamp 128, time 70. The float and integer columns keep
    // their declared 60 and 40.
    for (const Width& w : {Width{"D", 70}, Width{"DT", 128}, Width{"T", 70}, Width{"CENA", 60}, Width{"ID", 40}})
        EXPECT_EQ(grid.columnWidth(QString::fromLatin1(w.field)), w.width) << w.field;
    const DataSetModel& m = *grid.dataModel();
    const GridColumn& nazwa = m.column(grid.columnIndex("NAZWA"));
    EXPECT_EQ(nazwa.title, "Nazwa");
    EXPECT_TRUE(nazwa.titleButton && nazwa.autoSortMarker && nazwa.bold);
    EXPECT_TRUE(nazwa.alignment & Qt::AlignRight);
    EXPECT_FALSE(m.column(grid.columnIndex("D")).titleButton);
    EXPECT_EQ(m.column(grid.columnIndex("B")).kind, GridColumn::Kind::CheckBox);
    EXPECT_TRUE(m.column(grid.columnIndex("B")).checkAsMark);
    // Row 2's 1899-12-30 date is shown in the grid as "--------".
    EXPECT_EQ(m.cellText(1, grid.columnIndex("D")), "--------");
    EXPECT_EQ(m.cellText(0, grid.columnIndex("D")), "2024-05-06");

    // Look-ups: the last equal name ignoring case; "?" outside the list or for no entry.
    EXPECT_EQ(o.IndexByField("NAZWA"), 6);
    EXPECT_EQ(o.IndexByField("brak"), -1);
    EXPECT_EQ(o.IndexByField(""), -1);
    EXPECT_EQ(o.GetFSi("NAZWA", 1), "jeden");
    // 2 is past the end of a two-item list and -1 is negative; both give "?".
    for (int v : {2, -1})
        EXPECT_EQ(o.GetFSi("NAZWA", v), "?") << v;
    EXPECT_EQ(o.GetFSi("brak", 0), "?");

    // ResetF keeps the label, alignment, unit, link and its switch.
    o.F[6].Editor.unit_name = "szt.";
    o.F[6].VGrid.NameLink = "l";
    o.F[6].VGrid.NrsValue = 3;
    o.EditorSet(6, true, true, 50);
    // After EditorSet, ResetF clears the field name, the use, bold and order flags and the editor
    // flags, and sets the grid width back to 30. PrintColWidth 50 and the yes/no text TAK remain.
    o.ResetF();
    const TVarlenFieldsConfig& f = o.F[6];
    EXPECT_EQ(f.FName, "Nazwa");
    EXPECT_TRUE(f.Grid1.aRight);
    EXPECT_EQ(f.Editor.unit_name, "szt.");
    EXPECT_EQ(f.VGrid.NameLink, "l");
    EXPECT_EQ(f.VGrid.NrsValue, 3);
    EXPECT_TRUE(f.FieldName.isEmpty());
    EXPECT_FALSE(f.Grid1.Use || f.Grid1.font_boold || f.Grid1.use_as_order || f.Editor.use || f.Editor.notNull);
    EXPECT_EQ(f.Grid1.width, 30);
    EXPECT_EQ(f.PrintColWidth, 50);
    EXPECT_EQ(f.AsBool.txton, "TAK");
}

// Same entries marked for export, print and find show the lists differ in type filter and limit.
TEST_F(DataObject, ExportPrintAndFindTakeTheirMarkedEntriesUpToTheirLimits)
{
    TVarlenDataObject o;
    // 36 entries, 25 of them exportable: every fifth a yes/no, every seventh a memo; all marked for every list.
    int exportable = 0;
    // Bools are at i%5==4 (4, 9, …, 34: 7 entries). Memos are at i%7==6 unless already a bool (6,
    // 13, 20, 27: 4 entries; 34 is a bool). That leaves 36-11=25 exportable entries.
    for (int i = 0; i < 36; ++i) {
        const QString n = QStringLiteral("F%1").arg(i);
        if (i % 5 == 4) {
            o.FasBool(i, n, n, true, 0);
        } else if (i % 7 == 6) {
            o.FasString(i, n, n, true, 10, 0, 0);
            o.F[i].FType = vfMemo;
        } else {
            if (i % 3 == 0)
                o.FasInteger(i, n, n, true, 10);
            else if (i % 3 == 1)
                o.FasFloat(i, n, n, true, 10, "");
            else
                o.FasDate(i, n, n, true);
            ++exportable;
        }
        // Print width is 40+i and style is i%3, so entry 15 prints 55 wide and entry 14 has style
        // 2.
        o.PESet(i, true, false, true, 40 + i, i % 3);
    }
    ASSERT_EQ(exportable, 25);
    o.PESet(37, true, true, true, 10, 0);   // no name: ignored everywhere

    TDS_Export_set& dse = LorkanPlus->WF->DSE;
    dse = TDS_Export_set();
    // The export skips bools and memos and stops at 21 of the 25 exportable entries, in entry
    // order. Its mode is 1 for integer, 2 for float and 0 for date.
    o.PrepareExport();
    EXPECT_EQ(dse.c_fields, 21);
    int last = -1;
    for (int k = 0; k < 21; ++k) {
        const int i = dse.f[k].field.mid(1).toInt();
        EXPECT_GT(i, last) << "entry order";
        last = i;
        EXPECT_TRUE(o.F[i].FType != vfBool && o.F[i].FType != vfMemo) << k;
        const uint8_t mode = o.F[i].FType == vfInteger ? 1 : o.F[i].FType == vfFloat ? 2 : 0;
        EXPECT_EQ(dse.f[k].mode, mode) << k;
        EXPECT_EQ(dse.f[k].flabel, o.F[i].FName);
    }

    // Print has no type filter: 16 columns F0 to F15 in a row, including bool F4 and memo F6.
    const QList<TVDOPrintColumn> print = o.PreparePrint();
    ASSERT_EQ(print.size(), 16);
    EXPECT_EQ(print[0].field, "F0");
    EXPECT_EQ(print[15].field, "F15");
    EXPECT_EQ(print[15].width, 55);
    EXPECT_EQ(print[14].styl, 2);

    // Find opens nothing without a filterable entry, else the marked ones.
    struct Call {
        int idx = 0;
        QStringList names, fields;
        int count = 0;
    } call;
    // FindBox is a static hook, so Find calls this recorder instead of opening a box. It is reset
    // to nullptr at the end so later tests do not reach this lambda.
    TVarlenDataObject::FindBox = [&call](int idx, tdb::DataSet&, const QStringList& names, const QStringList& fields) {
        call.idx = idx;
        call.names = names;
        call.fields = fields;
        ++call.count;
    };
    tdb::DataSet ds(db);
    EXPECT_FALSE(o.Find(7, ds));
    EXPECT_EQ(call.count, 0);
    o.F[3].UseAtFilter = true;
    o.F[1].UseAtFilter = true;
    o.F[1].FName = "Pierwsza";
    // Names and fields come in entry order (F1 before F3) whatever order they were marked in; the
    // names use FName, so F1 shows as Pierwsza.
    EXPECT_TRUE(o.Find(7, ds));
    EXPECT_EQ(call.count, 1);
    EXPECT_EQ(call.idx, 7);
    EXPECT_EQ(call.names, (QStringList{"Pierwsza", "F3"}));
    EXPECT_EQ(call.fields, (QStringList{"F1", "F3"}));
    for (int i = 0; i < 36; ++i)
        o.F[i].UseAtFilter = true;
    // With all 36 entries marked, the find list is still capped at 21.
    EXPECT_EQ(o.FindColumns().size(), 21);
    TVarlenDataObject::FindBox = nullptr;
}

} // namespace
