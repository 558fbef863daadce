#pragma once
// TVarlenDataObject: the columns of one register or pane described once, as
// a table of field configurations (entries 0..99; entry 0 is the record's id
// column and never edited), and everything derived from that table: the
// grid's columns and look, display formats, calculated fields, the vertical
// card of the current row, the export field list, the printed column list,
// the find dialog's column list and the generated add/edit/clone dialog.
//
// A window creates one object, calls ResetF, sets Tabela and Editor,
// declares its columns (FasString and its sisters, EditorSet, PESet), then
// calls the derived operations. An entry with an empty FieldName is ignored
// everywhere; the derived operations never look at entry 100.
//
// Card values come from the database and are HTML-escaped before they fill
// a cell or replace "$$$" of a template; labels, links, templates and the
// yes/no forms are the program's own markup.
#include "platform/richtext/richtext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class THtmlGrid;
class TVXDBGrid;
namespace tdb { class DataSet; }

enum TVfMode { vfmData, vfmCALC };
enum TVfTyp { vfString, vfInteger, vfFloat, vfDate, vfDateTime, vfTime, vfBool, vfMemo, vfStringList };

struct TVFConfigAsBool {
    QString txton;           // yes/no texts
    QString txtoff;
    QString htmlon;          // their card forms
    QString htmloff;
    uint8_t column_mode = 0; // 0 check box, 1 check box drawn as a mark, 2 icon column
};

struct TVFConfigEdit {
    bool use = false;             // editable in the generated editor
    int aWidth = 0;               // editor width; 0 = by type
    bool notNull = false;
    bool noButton = false;
    QString unit_name;            // unit text right of the editor
    bool JoinField = false;
    QString JoinFieldName;        // the text column shown for a joined id
    int JoinFieldMode = 0;        // reserved
    int JoinFieldDict = 0;        // dictionary whose picker fills the field
    bool JoinFieldReset = false;  // offer a reset button
    int TextDict = 0;             // dictionary that fills a text; -5 = choose a file
    QString DefaultAsString;
    bool DefaultAsBool = false;
    int DefaultAsInteger = 0;
    double DefaultAsFloat = 0;
    double DefaultAsDateTime = 0; // day count
};

struct TVFConfigVXGrid {
    bool Use = false;
    QString fName;                // title; empty = FName
    int width = 30;
    int max = 0;
    int min = 0;
    bool column_as_ico = false;
    richtext::IconList Img;
    bool use_as_order = false;    // sort by a title click
    int32_t font_color = 0;       // $00BBGGRR
    bool font_boold = false;      // bold
    bool aRight = false;          // right-aligned
    uint8_t ExpandCols = 0;
};

struct TVFConfigVGrid {
    bool Use = false;
    QString fName;                // label; empty = FName
    QString HtmlField;            // template, "$$$" stands for the value
    QString NameLink;             // link target of the label
    int NrsValue = 0;             // 0, or 1..4: the VGValue switch that enables the link
    bool AddSeparator = false;
};

struct TVarlenFieldsConfig {
    TVfMode FMode = vfmData;
    TVfTyp FType = vfString;
    QString FieldName;
    QString FName;
    TVFConfigAsBool AsBool;
    TVFConfigEdit Editor;
    QString vFormat;
    TVFConfigVXGrid Grid1;
    TVFConfigVXGrid Grid2;        // a second grid's column; nothing uses it
    TVFConfigVGrid VGrid;
    bool UseAtFilter = false;
    bool UseAtExport = false;
    bool UseAtPrint = false;
    int PrintColWidth = 50;
    int PrintColStyl = 0;
    QStringList StringL;          // texts of the column's values by number
};

struct TVFConfigMasterEdit {
    QString Header1;              // the editor's two header lines
    QString Header2;
    bool use_generator = false;   // new ids from generator Generator
    QString Generator;
    // The editor reads the record with ExtSQL (parameter "id") instead of
    // its own SELECT; the statement gives the bound columns.
    bool UseExtSQL = false;
    QString ExtSQL;
    QString MemoField;            // a memo column below the rows
    QString MemoLabel;
    bool MemoMini = false;        // small memo
    QString DIDField;             // the column that receives the caller's detail id
};

// One column of the printed list.
struct TVDOPrintColumn {
    QString field;
    QString fname;
    int width = 0;
    uint8_t styl = 0;
};

// One column of the find dialog.
struct TVDOFindColumn {
    QString name;    // label
    QString field;
};

class TVarlenDataObject {
public:
    static constexpr int kEntries = 100;        // 0..99 used
    static constexpr int kExportMax = 21;
    static constexpr int kPrintMax = 16;
    static constexpr int kFindMax = 21;
    static constexpr int kPrintTableWidth = 692;

    TVarlenDataObject();

    QString Tabela;
    TVarlenFieldsConfig F[kEntries + 1];
    TVFConfigMasterEdit Editor;
    int VGValue1 = 0;
    int VGValue2 = 0;
    int VGValue3 = 0;
    int VGValue4 = 0;

    // The defaults of entries 0..99; FName, aRight, unit_name, NameLink,
    // NrsValue and Grid2 keep their values.
    void ResetF();

    // --- Declarations (an entry number outside 0..100 does nothing) -----------------
    // Each: data column of its type, FieldName, FName, Grid1.Use and the
    // Grid1 title := the label.
    void FasString(int i, const QString& aField, const QString& aName, bool InGrid1, int aWidth, int min, int max);
    void FasInteger(int i, const QString& aField, const QString& aName, bool InGrid1, int aWidth);
    void FasFloat(int i, const QString& aField, const QString& aName, bool InGrid1, int aWidth, const QString& aFormat);
    void FasDate(int i, const QString& aField, const QString& aName, bool InGrid1);
    void FasDateTime(int i, const QString& aField, const QString& aName, bool InGrid1);
    void FasTime(int i, const QString& aField, const QString& aName, bool InGrid1);
    void FasBool(int i, const QString& aField, const QString& aName, bool InGrid1, uint8_t column_mode);
    // A calculated column of type fType; the Grid1 title is not set.
    void FasCalc(int i, const QString& aField, const QString& aName, bool InGrid1, TVfTyp fType, int aWidth,
                 uint8_t ExpandCols);
    // The calculated text column "Menucolumn": no label, in the grid, width 25.
    // A calculated text column titled aName in the grid as well; order: a title click sorts by it.
    void FasCalcText(int i, const QString& aField, const QString& aName, bool InGrid1, int aWidth, bool order);
    void FasMenuColumn(int i);
    void EditorSet(int i, bool notNull, bool noButton, int aWidth);
    void PESet(int i, bool tExport, bool tFiltr, bool tPrint, int pWidth, int pStyl);

    // --- Derived operations ---------------------------------------------------------
    // Calculated fields of the vfmCALC entries: text of 100 characters,
    // integer or boolean; other types none. Before DS opens.
    void CreateCalcFields(tdb::DataSet& DS) const;
    // Display formats: vFormat, else "0.##", "yyyy-mm-dd",
    // "yyyy-mm-dd  hh:mm:ss", "hh:mm:ss".
    void AfterOpenSetFormat(tdb::DataSet& DS) const;
    // One grid column per entry in the grid, in entry order, titled by Grid1.
    void GridCreateColumns(TVXDBGrid& grid) const;
    // Title buttons and the sort marker, then each grid column styled by type.
    void GridSetColumns(TVXDBGrid& grid) const;
    // Clears the card and writes one row per card entry of DS's current row,
    // a 4-pixel black separator before entries with AddSeparator; columns
    // sized to their content, the row count set.
    void VGridSetAll(tdb::DataSet& DS, THtmlGrid& SG) const;
    // The card rows of the named entries, in the given order, from row on;
    // row advances; nothing is cleared. Unknown names are skipped.
    void VGridSetFields(int& row, const QStringList& names, THtmlGrid& SG, tdb::DataSet& DS) const;
    // The last entry named aFieldName, ignoring case; -1 when none.
    int IndexByField(const QString& aFieldName) const;
    // Text number aValue of aField's StringL; "?" when there is none.
    QString GetFSi(const QString& aField, int aValue) const;
    // The export field list of the window registry (LorkanPlus->WF->DSE)
    // from entry 0 on: integers, floats, and texts for text, date, date-time
    // and time; at most 21; DSE.c_fields their number.
    void PrepareExport() const;
    // The printed columns, at most 16 in entry order, for the report tool's
    // column list (from its column 1), which prints them at kPrintTableWidth.
    QList<TVDOPrintColumn> PreparePrint() const;
    // The find dialog's columns: at most 21 filterable entries in entry order.
    QList<TVDOFindColumn> FindColumns() const;
    // Opens the find dialog on DS with key ini_id and FindColumns(); with no
    // filterable entry (or no dialog installed) it opens nothing. False then.
    bool Find(int ini_id, tdb::DataSet& DS) const;
    // The generated edit dialog: mode 0 add, 1 edit, 2 clone, record idd,
    // detail id idetail. The id it saved, 0 when cancelled or not opened;
    // *notRead (when given) tells whether record idd could not be read.
    int GoEditor(uint8_t mode, int idd, int idetail, bool* notRead = nullptr);

    // The find dialog Find opens.
    using FindBoxLauncher =
        std::function<void(int idx, tdb::DataSet& DS, const QStringList& names, const QStringList& fields)>;
    static FindBoxLauncher FindBox;

private:
    // The markup of entry a's card row on DS's current row.
    QString cardLabel(int a, const tdb::DataSet& DS) const;
    QString cardValue(int a, const tdb::DataSet& DS) const;
    bool validEntry(int i) const { return i >= 0 && i <= kEntries; }
    void declare(int i, TVfTyp type, const QString& aField, const QString& aName, bool InGrid1);
    void writeCardRow(THtmlGrid& SG, int row, int a, const tdb::DataSet& DS) const;
    int switchValue(int nr) const;
};
