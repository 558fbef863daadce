/*
 * Turns the entry table F into data-set, grid, card, export, print, find and editor settings. The
 * declaration methods fill entries through validEntry and declare. The derived operations then
 * walk entries 0..99 in order and skip any entry whose FieldName is empty. The card path runs from
 * VGridSetAll or VGridSetFields through writeCardRow, which reads cardValue and cardLabel on DS's
 * current row. The four VGValue switches are shared state: cardLabel reads them through
 * switchValue to decide whether a label becomes a link.
 */
#include "framework/core/varlendataobject.h"

#include "framework/core/do_edit.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/dataset.h"

#include <QHeaderView>

namespace {

// Shown in the card instead of a date when there is no current row, the field is unknown, or the
// stored day count is 0.
const QString kNoDate = QStringLiteral("-- --  --");
// Passed, as an RGB value, to the check-box columns that GridSetColumns builds.
constexpr quint32 kWhite = 0xFFFFFF;
constexpr int kSeparatorHeight = 4;

// The grid title of an entry: its Grid1 title, else its label.
QString gridTitle(const TVarlenFieldsConfig& f) { return f.Grid1.fName.isEmpty() ? f.FName : f.Grid1.fName; }

// The three types that the card blanks to kNoDate and that get date-style grid columns and display
// formats.
bool isDateType(TVfTyp t) { return t == vfDate || t == vfDateTime || t == vfTime; }

} // namespace

// TVarlenDataObject::FindBox is defined in xlorkanplus.cpp, before the root object that sets it.

TVarlenDataObject::TVarlenDataObject() { ResetF(); }

// Resets only entries 0..99. Entry 100 can still be declared, because validEntry accepts it, but
// it keeps whatever it holds.
void TVarlenDataObject::ResetF()
{
    for (int i = 0; i < kEntries; ++i) {
        TVarlenFieldsConfig& f = F[i];
        f.FMode = vfmData;
        f.FType = vfString;
        f.FieldName.clear();
        f.vFormat.clear();

        // Grid1 is rebuilt from its defaults (width 30, no title), and only aRight is carried
        // across the reset.
        const bool aRight = f.Grid1.aRight;
        f.Grid1 = TVFConfigVXGrid{};
        f.Grid1.aRight = aRight;

        // The HTML forms default to non-empty text, so the card uses them and falls back to
        // txton/txtoff only when a caller empties them.
        f.AsBool.txton = QStringLiteral("TAK");
        f.AsBool.txtoff = QStringLiteral("NIE");
        f.AsBool.htmlon = QStringLiteral("<b><font color=\"clBlue\">TAK</font></b>");
        f.AsBool.htmloff = QStringLiteral("<b><font color=\"clRED\">NIE</font></b>");
        f.AsBool.column_mode = 0;

        // The card link target and its switch number outlive a reset, so only a new assignment
        // changes them.
        const QString nameLink = f.VGrid.NameLink;
        const int nrsValue = f.VGrid.NrsValue;
        f.VGrid = TVFConfigVGrid{};
        f.VGrid.NameLink = nameLink;
        f.VGrid.NrsValue = nrsValue;

        f.UseAtFilter = f.UseAtExport = f.UseAtPrint = false;
        f.PrintColWidth = 50;
        f.PrintColStyl = 0;

        // The unit label is the only editor setting kept; use goes back to false, so EditorSet
        // must run again after a reset.
        const QString unit = f.Editor.unit_name;
        f.Editor = TVFConfigEdit{};
        f.Editor.unit_name = unit;
    }
}

// --- Declarations ----------------------------------------------------------------------------

void TVarlenDataObject::declare(int i, TVfTyp type, const QString& aField, const QString& aName, bool InGrid1)
{
    // Does no range check; every caller tests validEntry first. It sets the Grid1 title to the
    // label, while width and the other grid settings keep their current values.
    TVarlenFieldsConfig& f = F[i];
    f.FMode = vfmData;
    f.FType = type;
    f.FieldName = aField;
    f.FName = aName;
    f.Grid1.Use = InGrid1;
    f.Grid1.fName = aName;
}

void TVarlenDataObject::FasString(int i, const QString& aField, const QString& aName, bool InGrid1, int aWidth,
                                  int min, int max)
{
    if (!validEntry(i))
        return;
    declare(i, vfString, aField, aName, InGrid1);
    F[i].Grid1.width = aWidth;
    F[i].Grid1.min = min;
    F[i].Grid1.max = max;
}

void TVarlenDataObject::FasInteger(int i, const QString& aField, const QString& aName, bool InGrid1, int aWidth)
{
    if (!validEntry(i))
        return;
    declare(i, vfInteger, aField, aName, InGrid1);
    F[i].Grid1.width = aWidth;
}

void TVarlenDataObject::FasFloat(int i, const QString& aField, const QString& aName, bool InGrid1, int aWidth,
                                 const QString& aFormat)
{
    if (!validEntry(i))
        return;
    declare(i, vfFloat, aField, aName, InGrid1);
    F[i].Grid1.width = aWidth;
    F[i].vFormat = aFormat;
}

void TVarlenDataObject::FasDate(int i, const QString& aField, const QString& aName, bool InGrid1)
{
    if (validEntry(i))
        declare(i, vfDate, aField, aName, InGrid1);
}

void TVarlenDataObject::FasDateTime(int i, const QString& aField, const QString& aName, bool InGrid1)
{
    if (validEntry(i))
        declare(i, vfDateTime, aField, aName, InGrid1);
}

void TVarlenDataObject::FasTime(int i, const QString& aField, const QString& aName, bool InGrid1)
{
    if (validEntry(i))
        declare(i, vfTime, aField, aName, InGrid1);
}

void TVarlenDataObject::FasBool(int i, const QString& aField, const QString& aName, bool InGrid1, uint8_t column_mode)
{
    if (!validEntry(i))
        return;
    declare(i, vfBool, aField, aName, InGrid1);
    F[i].AsBool.column_mode = column_mode;
}

// Unlike declare, this leaves Grid1.fName as it was. GridSetColumns then falls back to FName when
// the title is empty, but GridCreateColumns uses the empty title as it is.
void TVarlenDataObject::FasCalc(int i, const QString& aField, const QString& aName, bool InGrid1, TVfTyp fType,
                                int aWidth, uint8_t ExpandCols)
{
    if (!validEntry(i))
        return;
    TVarlenFieldsConfig& f = F[i];
    f.FMode = vfmCALC;
    f.FType = fType;
    f.FieldName = aField;
    f.FName = aName;
    f.Grid1.Use = InGrid1;
    f.Grid1.width = aWidth;
    f.Grid1.ExpandCols = ExpandCols;
}

void TVarlenDataObject::FasCalcText(int i, const QString& aField, const QString& aName, bool InGrid1, int aWidth,
                                    bool order)
{
    // FasCalc makes its own range check. The second check protects the extra writes below when i
    // is out of range.
    FasCalc(i, aField, aName, InGrid1, vfString, aWidth, 0);
    if (!validEntry(i))
        return;
    F[i].Grid1.fName = aName;
    F[i].Grid1.use_as_order = order;
}

// Clears both the label and the grid title, so the 25-wide grid column has a blank header.
void TVarlenDataObject::FasMenuColumn(int i)
{
    if (!validEntry(i))
        return;
    TVarlenFieldsConfig& f = F[i];
    f.FMode = vfmCALC;
    f.FType = vfString;
    f.FieldName = QStringLiteral("Menucolumn");
    f.FName.clear();
    f.Grid1.Use = true;
    f.Grid1.width = 25;
    f.Grid1.fName.clear();
}

void TVarlenDataObject::EditorSet(int i, bool notNull, bool noButton, int aWidth)
{
    if (!validEntry(i))
        return;
    TVFConfigEdit& e = F[i].Editor;
    // Setting use is what puts the entry into the generated editor; the other flags matter only
    // with it.
    e.use = true;
    e.notNull = notNull;
    e.noButton = noButton;
    e.aWidth = aWidth;
}

void TVarlenDataObject::PESet(int i, bool tExport, bool tFiltr, bool tPrint, int pWidth, int pStyl)
{
    if (!validEntry(i))
        return;
    TVarlenFieldsConfig& f = F[i];
    f.UseAtExport = tExport;
    f.UseAtFilter = tFiltr;
    f.UseAtPrint = tPrint;
    f.PrintColWidth = pWidth;
    f.PrintColStyl = pStyl;
}

// --- Data set ----------------------------------------------------------------------------------

void TVarlenDataObject::CreateCalcFields(tdb::DataSet& DS) const
{
    // Only calculated entries with a name get a field. A calculated float, date or time type falls
    // through to default and gets no field.
    for (int i = 0; i < kEntries; ++i) {
        const TVarlenFieldsConfig& f = F[i];
        if (f.FMode != vfmCALC || f.FieldName.isEmpty())
            continue;
        switch (f.FType) {
        case vfString: DS.addCalcField(f.FieldName, tdb::FieldKind::Text, tdb::DataSet::kCalcTextSize); break;
        case vfInteger: DS.addCalcField(f.FieldName, tdb::FieldKind::Integer); break;
        case vfBool: DS.addCalcField(f.FieldName, tdb::FieldKind::Boolean); break;
        default: break;
        }
    }
}

void TVarlenDataObject::AfterOpenSetFormat(tdb::DataSet& DS) const
{
    for (int i = 0; i < kEntries; ++i) {
        const TVarlenFieldsConfig& f = F[i];
        if (f.FieldName.isEmpty())
            continue;
        QString standard;
        switch (f.FType) {
        case vfFloat: standard = QStringLiteral("0.##"); break;
        case vfDate: standard = QStringLiteral("yyyy-mm-dd"); break;
        case vfDateTime: standard = QStringLiteral("yyyy-mm-dd  hh:mm:ss"); break;
        case vfTime: standard = QStringLiteral("hh:mm:ss"); break;
        // Strings, integers, booleans, memos and string lists keep the data set's own display
        // format.
        default: continue;
        }
        // A declared vFormat replaces the standard one. For example, FasFloat with "0.00" shows 2
        // as "2.00", whereas the default "0.##" would show "2".
        DS.setDisplayFormat(f.FieldName, f.vFormat.isEmpty() ? standard : f.vFormat);
    }
}

// --- Grid --------------------------------------------------------------------------------------

void TVarlenDataObject::GridCreateColumns(TVXDBGrid& grid) const
{
    // Two passes: first the whole column set in entry order, then each column's title. Setting
    // titles needs the columns to exist already.
    QStringList fields;
    for (int i = 0; i < kEntries; ++i)
        if (F[i].Grid1.Use && !F[i].FieldName.isEmpty())
            fields << F[i].FieldName;
    grid.setColumns(fields);
    for (int i = 0; i < kEntries; ++i) {
        const TVarlenFieldsConfig& f = F[i];
        if (f.Grid1.Use && !f.FieldName.isEmpty())
            grid.updateColumn(f.FieldName, [&f](GridColumn& g) { g.title = f.Grid1.fName; });
    }
}

void TVarlenDataObject::GridSetColumns(TVXDBGrid& grid) const
{
    // The options are added to the grid's existing ones, not replacing them.
    grid.setOptions(grid.options() | TVXDBGrid::TitleButtons | TVXDBGrid::AutoSortMarker);
    for (int i = 0; i < kEntries; ++i) {
        const TVarlenFieldsConfig& f = F[i];
        const TVFConfigVXGrid& g = f.Grid1;
        if (!g.Use || f.FieldName.isEmpty())
            continue;
        const QString& n = f.FieldName;
        const QString title = gridTitle(f);
        // Date columns left at the declared default width get the width of their text.
        const auto dateWidth = [&g](int wide) { return g.width == 30 ? wide : g.width; };
        switch (f.FType) {
        case vfString:
        case vfFloat: grid.Column_As_string(n, title, g.width, g.min, g.max); break;
        case vfInteger:
            if (g.column_as_ico)
                grid.Column_as_ico(n, title, g.Img, g.width);
            else
                grid.Column_As_string(n, title, g.width, g.min, g.max);
            break;
        // Example: a date declared through FasDate keeps width 30 and gets 70. A width of 40 set
        // afterwards stays 40. A date-time at 30 gets 128.
        case vfDate: grid.Column_as_DT(n, title, QStringLiteral("1899-12-30"), dateWidth(70)); break;
        case vfDateTime: grid.Column_as_DT(n, title, QStringLiteral("1899-12-30  00:00:00"), dateWidth(128)); break;
        case vfTime: grid.Column_as_DT(n, title, QStringLiteral("00:00:00"), dateWidth(70)); break;
        case vfBool:
            // Mode 2 draws an icon from Img. Modes 0 and 1 draw a check box, and mode 1 passes
            // true for the marked drawing.
            if (f.AsBool.column_mode == 2)
                grid.Column_as_ico(n, title, g.Img, g.width);
            else
                grid.Column_As_CheckBox(n, title, g.width, f.AsBool.column_mode == 1, qint32(kWhite));
            break;
        case vfMemo:
        // Memo and string-list entries get no column type and skip the styling below.
        case vfStringList: continue;
        }
        grid.updateColumn(n, [&g](GridColumn& c) {
            c.titleButton = c.autoSortMarker = g.use_as_order;
            // font_color is stored as $00BBGGRR and converted from that byte order.
            c.fontColor = richtext::fromBgr(quint32(g.font_color));
            c.bold = g.font_boold;
            if (g.aRight)
                c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        });
        // ExpandCols is applied to every styled column, including those declared with the default
        // 0.
        grid.setColumnExpandCols(n, g.ExpandCols);
    }
}

// --- Card --------------------------------------------------------------------------------------

int TVarlenDataObject::switchValue(int nr) const
{
    // Any number outside 1..4, including the default NrsValue 0, counts as 1. This keeps such a
    // link enabled whenever NameLink and a value are present.
    switch (nr) {
    case 1: return VGValue1;
    case 2: return VGValue2;
    case 3: return VGValue3;
    case 4: return VGValue4;
    default: return 1;
    }
}

QString TVarlenDataObject::cardValue(int a, const tdb::DataSet& DS) const
{
    const int row = DS.currentRow();
    const int col = DS.fieldIndex(F[a].FieldName);
    // Returns an empty text when the data set has no current row or lacks the field.
    if (row < 0 || col < 0)
        return {};
    return DS.displayText(row, col);
}

QString TVarlenDataObject::cardLabel(int a, const tdb::DataSet& DS) const
{
    const TVarlenFieldsConfig& f = F[a];
    QString label = f.VGrid.fName.isEmpty() ? f.FName : f.VGrid.fName;
    // Example: NameLink set, value "12", NrsValue 2 and VGValue2 = 0 gives a plain label. With
    // VGValue2 = 1 the label becomes an anchor.
    if (!f.VGrid.NameLink.isEmpty() && !cardValue(a, DS).isEmpty() && switchValue(f.VGrid.NrsValue) != 0)
        label = QStringLiteral("<A href=\"") + f.VGrid.NameLink + QStringLiteral("\" >") + label + QStringLiteral("</a>");
    return label;
}

void TVarlenDataObject::writeCardRow(THtmlGrid& SG, int row, int a, const tdb::DataSet& DS) const
{
    const TVarlenFieldsConfig& f = F[a];
    const int r = DS.currentRow();
    const int col = DS.fieldIndex(f.FieldName);
    const bool hasValue = r >= 0 && col >= 0;

    // The database value is escaped before any template or replacement, so the markup added below
    // is the only markup in the cell.
    QString value = richtext::escape(cardValue(a, DS));
    // For a date with no value or day count 0, the escaped text is dropped and kNoDate is shown
    // instead.
    if (isDateType(f.FType) && (!hasValue || DS.field(r, col).asDays() == 0))
        value = kNoDate;
    else if (f.FType == vfBool) {
        // Any non-zero number reads as on. A missing row or field reads as off.
        const bool on = hasValue && DS.field(r, col).asDouble() != 0;
        const QString& html = on ? f.AsBool.htmlon : f.AsBool.htmloff;
        value = !html.isEmpty() ? html : (on ? f.AsBool.txton : f.AsBool.txtoff);
    }
    // Example: template "<b>$$$ kg</b>" and value "5" give "<b>5 kg</b>". Every "$$$" is replaced.
    if (!f.VGrid.HtmlField.isEmpty())
        value = QString(f.VGrid.HtmlField).replace(QStringLiteral("$$$"), value);

    // Grows the grid only when needed, so VGridSetFields can write past the current last row.
    if (SG.rowCount() <= row)
        SG.setRowCount(row + 1);
    SG.setHtml(row, 0, cardLabel(a, DS));
    SG.setHtml(row, 1, value);
}

void TVarlenDataObject::VGridSetAll(tdb::DataSet& DS, THtmlGrid& SG) const
{
    // Repainting is held off while rows are rebuilt, then restored to its earlier state rather
    // than forced on.
    const bool updates = SG.updatesEnabled();
    SG.setUpdatesEnabled(false);
    SG.clearContents();
    SG.setRowCount(0);
    // Column 0 holds labels and column 1 values, so at least two columns must exist.
    if (SG.columnCount() < 2)
        SG.setColumnCount(2);
    int row = 0;
    for (int a = 0; a < kEntries; ++a) {
        const TVarlenFieldsConfig& f = F[a];
        if (!f.VGrid.Use || f.FieldName.isEmpty())
            continue;
        // The separator takes its own row before the entry, so each such entry uses two rows.
        if (f.VGrid.AddSeparator) {
            SG.setRowCount(row + 1);
            SG.setRowColor(row, Qt::black);
            SG.setRowHeight(row, kSeparatorHeight);
            ++row;
        }
        writeCardRow(SG, row, a, DS);
        ++row;
    }
    // Sets the row count to exactly the rows written.
    SG.setRowCount(row);
    SG.resizeColumnsToContents();
    SG.setUpdatesEnabled(updates);
}

void TVarlenDataObject::VGridSetFields(int& row, const QStringList& names, THtmlGrid& SG, tdb::DataSet& DS) const
{
    // Unlike VGridSetAll, this does not clear, disable updates or resize columns; it only appends
    // from row.
    if (SG.columnCount() < 2)
        SG.setColumnCount(2);
    for (const QString& n : names) {
        const int a = IndexByField(n);
        if (a < 0)
            continue;
        writeCardRow(SG, row, a, DS);
        ++row;
    }
}

// --- Look-ups ----------------------------------------------------------------------------------

int TVarlenDataObject::IndexByField(const QString& aFieldName) const
{
    // Returning early for an empty name means entries with an empty FieldName can never match.
    if (aFieldName.isEmpty())
        return -1;
    int found = -1;
    // The loop does not stop at a match, so with duplicate names the highest entry number wins.
    for (int i = 0; i < kEntries; ++i)
        if (F[i].FieldName.compare(aFieldName, Qt::CaseInsensitive) == 0)
            found = i;
    return found;
}

QString TVarlenDataObject::GetFSi(const QString& aField, int aValue) const
{
    const int i = IndexByField(aField);
    // Returns "?" for an unknown field and for any number outside StringL, including negative
    // ones.
    if (i < 0 || aValue < 0 || aValue >= F[i].StringL.size())
        return QStringLiteral("?");
    return F[i].StringL[aValue];
}

// --- Export, print, find -----------------------------------------------------------------------

void TVarlenDataObject::PrepareExport() const
{
    TLN_WF& wf = *LorkanPlus->WF;
    int idx = 0;
    for (int i = 0; i < kEntries && idx < kExportMax; ++i) {
        const TVarlenFieldsConfig& f = F[i];
        if (!f.UseAtExport || f.FieldName.isEmpty())
            continue;
        // Date, date-time and time columns are exported as strings. Booleans, memos and string
        // lists are not exported.
        switch (f.FType) {
        case vfInteger: wf.DSE_SetInteger(idx, f.FieldName, f.FName); break;
        case vfFloat: wf.DSE_SetFloat(idx, f.FieldName, f.FName); break;
        case vfString:
        case vfDate:
        case vfDateTime:
        case vfTime: wf.DSE_SetString(idx, f.FieldName, f.FName); break;
        default: break;
        }
    }
    wf.DSE.c_fields = idx;
}

QList<TVDOPrintColumn> TVarlenDataObject::PreparePrint() const
{
    QList<TVDOPrintColumn> columns;
    // Counting stops at 16 columns; later printable entries are dropped.
    for (int i = 0; i < kEntries && columns.size() < kPrintMax; ++i) {
        const TVarlenFieldsConfig& f = F[i];
        if (f.UseAtPrint && !f.FieldName.isEmpty())
            columns.append({f.FieldName, f.FName, f.PrintColWidth, uint8_t(f.PrintColStyl)});
    }
    return columns;
}

QList<TVDOFindColumn> TVarlenDataObject::FindColumns() const
{
    QList<TVDOFindColumn> columns;
    // Same cap rule as printing, at 21 columns.
    for (int i = 0; i < kEntries && columns.size() < kFindMax; ++i) {
        const TVarlenFieldsConfig& f = F[i];
        if (f.UseAtFilter && !f.FieldName.isEmpty())
            columns.append({f.FName, f.FieldName});
    }
    return columns;
}

bool TVarlenDataObject::Find(int ini_id, tdb::DataSet& DS) const
{
    const QList<TVDOFindColumn> columns = FindColumns();
    // Returns false without opening anything when no entry is filterable or no launcher is
    // installed.
    if (columns.isEmpty() || !FindBox)
        return false;
    // Two parallel lists with the same index order, one of labels and one of field names.
    QStringList names, fields;
    for (const TVDOFindColumn& c : columns) {
        names << c.name;
        fields << c.field;
    }
    FindBox(ini_id, DS, names, fields);
    return true;
}

// --- Editor ------------------------------------------------------------------------------------

int TVarlenDataObject::GoEditor(uint8_t mode, int idd, int idetail, bool* notRead)
{
    // The editor itself is built by TDO_EDIT from this object's entries and Editor settings.
    return TDO_EDIT::GoEditor(*this, mode, idd, idetail, notRead);
}
